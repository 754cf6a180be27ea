#include "ui/GuiTestHarness.h"
#include "ui/icons/IconPath.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
bool nearRect (juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance)
{
    return std::abs (a.getX() - b.getX()) <= tolerance && std::abs (a.getY() - b.getY()) <= tolerance
           && std::abs (a.getWidth() - b.getWidth()) <= tolerance
           && std::abs (a.getHeight() - b.getHeight()) <= tolerance;
}

    // Coverage across one row of a white stroke, in pixels: the stroke's width where it crosses
    // the row at a right angle.
float coveredWidth (const juce::Image& image, int y, int fromX, int toX)
{
    float sum = 0.0f;
    for (int x = fromX; x < toX; ++x)
        sum += (float) image.getPixelAt (x, y).getAlpha() / 255.0f;
    return sum;
}

struct Icon
{
    const char* name;
    std::function<std::unique_ptr<IconPath>()> make;
};

const Icon icons[] = {
    { "undo", [] { return std::make_unique<UndoPath>(); } },
    { "dice", [] { return std::make_unique<DicePath>(); } },
    { "web", [] { return std::make_unique<WebUrlPath>(); } },
    { "pack", [] { return std::make_unique<PresetPackPath>(); } },
    { "star", [] { return std::make_unique<StarPath>(); } },
};
}

TEST (UiIconPath, EachIconFillsItsShareOfTheBox)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> bounds;
    };
    // The undo arc is a run of short lines every 0.05 radians, so its right edge falls a hair
    // short of the circle's.
    const Case cases[] = {
        { "undo", { 30.0f, 24.0f, 40.0f, 46.0f } },
        { "dice", { 18.0f, 18.0f, 64.0f, 64.0f } },
        { "web", { 15.0f, 15.0f, 70.0f, 70.0f } },
        { "pack", { 18.0f, 25.0f, 64.0f, 50.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto& icon : icons)
            if (juce::String (icon.name) == c.name)
            {
                const auto bounds = icon.make()->createPath (0.0f, 0.0f, 100.0f, 100.0f).getBounds();
                EXPECT_TRUE (nearRect (bounds, c.bounds, 0.01f)) << bounds.toString();
            }
    }
}

TEST (UiIconPath, TheStarIsPlacedByTheHeightAloneWithItsFirstPointStraightUp)
{
    const auto path = StarPath().createPath (0.0f, 0.0f, 200.0f, 100.0f);
    const auto points = Gui::startAndLinePoints (path);
    ASSERT_EQ (points.size(), 10u);

    EXPECT_NEAR (points[0].x, 50.0f, 1.0e-4f);
    EXPECT_NEAR (points[0].y, 15.0f, 1.0e-4f);

    // Outer points at 35 from (50, 50), inner ones at 15: centred on the left, not in the box.
    juce::Point<float> sum;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float radius = points[i].getDistanceFrom ({ 50.0f, 50.0f });
        EXPECT_NEAR (radius, i % 2 == 0 ? 35.0f : 15.0f, 1.0e-3f) << i;
        if (i % 2 == 0)
            sum += points[i];
    }
    EXPECT_NEAR (sum.x / 5.0f, 50.0f, 1.0e-3f);
    EXPECT_NEAR (sum.y / 5.0f, 50.0f, 1.0e-3f);
}

TEST (UiIconPath, TheBoxPositionChangesNoPath)
{
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        auto path = icon.make();
        EXPECT_EQ (path->createPath (37.0f, -12.5f, 80.0f, 60.0f), path->createPath (0.0f, 0.0f, 80.0f, 60.0f));
    }
}

TEST (UiIconPath, WithNoHeightTheArcsVanishAndEveryPointLiesOnTheTopEdge)
{
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        for (const auto p : Gui::startAndLinePoints (icon.make()->createPath (0.0f, 0.0f, 100.0f, 0.0f)))
            EXPECT_EQ (p.y, 0.0f);
    }
    // Only the corners' lines remain: no arc segments at all.
    EXPECT_LE (Gui::startAndLinePoints (UndoPath().createPath (0.0f, 0.0f, 100.0f, 0.0f)).size(), 7u);
}

TEST (UiIconPath, RedoIsTheUndoArrowInAMirror)
{
    const auto undo = UndoPath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    const auto redo = mirroredAcrossVerticalCentre (undo, 100.0f);

    const auto undoPoints = Gui::startAndLinePoints (undo);
    const auto redoPoints = Gui::startAndLinePoints (redo);
    ASSERT_EQ (undoPoints.size(), redoPoints.size());
    for (size_t i = 0; i < undoPoints.size(); ++i)
    {
        EXPECT_NEAR (redoPoints[i].x, 100.0f - undoPoints[i].x, 1.0e-4f) << i;
        EXPECT_NEAR (redoPoints[i].y, undoPoints[i].y, 1.0e-4f) << i;
    }
    // The arrow head points right: the redo bounds are the undo bounds flipped about x = 50.
    EXPECT_TRUE (nearRect (redo.getBounds(), { 30.0f, 24.0f, 40.0f, 46.0f }, 0.01f)) << redo.getBounds().toString();
    EXPECT_NEAR (redoPoints[0].x, 70.0f, 1.0e-4f);

    // And so are the header's images, pixel for pixel up to the rasteriser's rounding.
    const auto undoImage = renderIconImage (undo, 100.0f, 1.5f);
    const auto redoImage = renderIconImage (redo, 100.0f, 1.5f);
    Gui::writePng (undoImage, "icon-undo");
    Gui::writePng (redoImage, "icon-redo");
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (std::abs ((int) undoImage.getPixelAt (x, y).getAlpha()
                          - (int) redoImage.getPixelAt (99 - x, y).getAlpha())
                > 8)
                ++differing;
    EXPECT_EQ (differing, 0);
}

TEST (UiIconPath, TheHeaderImagesStrokeInWhiteAtAThirtiethOfTheirSizeTimesTheFactor)
{
    const auto dice = renderIconImage (DicePath().createPath (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.0f);
    const auto undo = renderIconImage (UndoPath().createPath (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.5f);
    Gui::writePng (dice, "icon-dice");

    EXPECT_EQ (dice.getWidth(), 100);
    EXPECT_EQ (dice.getHeight(), 100);
    EXPECT_EQ (dice.getFormat(), juce::Image::ARGB);

    // The die's left side (x = 18) crossed at mid-height, away from its pips: 100 / 30 px wide.
    EXPECT_NEAR (coveredWidth (dice, 50, 10, 26), 100.0f / 30.0f, 0.05f);
    // The undo arc's right edge (x = 70) at mid-height: 100 / 30 × 1.5 = 5 px.
    EXPECT_NEAR (coveredWidth (undo, 50, 60, 80), 5.0f, 0.1f);

    // White where drawn, transparent elsewhere (the corner is far from every line).
    EXPECT_TRUE (Gui::near (dice.getPixelAt (18, 50), juce::Colours::white, 1)) << Gui::hex (dice.getPixelAt (18, 50));
    EXPECT_EQ (dice.getPixelAt (2, 2).getAlpha(), 0);
}
