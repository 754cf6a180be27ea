#include "ui/views/GranulizerViews.h"
#include "ui/views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The granulizer: the floor grid in perspective and the grains' position, fading and thickness.

namespace
{
constexpr float w = 300.0f, h = 202.0f;

GrainRecord grainAt (float age, float pan, float height, float progress)
{
    GrainRecord g;
    g.age = age;
    g.length = 2000.0f;
    g.pan = pan;
    g.height = height;
    g.progress = progress;
    g.amplitude = 1.0f;
    g.envelopeShape = 0.0f;
    return g;
}
}

TEST (GranulizerView, TheGridLiesOnTheFloorInTheAccentsDarkerShade)
{
    ControlTest::InitialMetrics metrics;
    const auto grid = GranulizerViewBackground::buildGrid (w, h);
    EXPECT_EQ (ViewTest::subPathCount (grid), 17 + 7);

    // Line j = 1 runs from (31 × 0.5 W, 20.5 H) at the viewer to the horizon at depth 14; the
    // cross line at depth 8 spans the whole width at 0.75 H.
    const auto points = ViewTest::vertices (grid);
    EXPECT_NEAR (points[18].x, 15.5f * w, 1e-2f);
    EXPECT_NEAR (points[18].y, 20.5f * h, 1e-2f);
    EXPECT_NEAR (points[19].x, (3.0f / 14.0f + 1.0f) * 0.5f * w, 1e-3f);
    EXPECT_NEAR (points[19].y, 0.64285713f * h, 1e-3f);
    EXPECT_NEAR (points[34 + 6].y, 0.75f * h, 1e-3f);
    EXPECT_NEAR (points[34 + 6].x, -w, 1e-3f);

    GranulizerViewBackground background;
    background.setSize ((int) w, (int) h);
    const auto image = Gui::snapshot (background, "granulizer-grid");
    EXPECT_FALSE (background.gridPath.isEmpty()) << "built on the first paint";

    // Row 151 is half covered by the line at 151.5 (0.75 H): its colour is the grid's.
    const auto onLine = Gui::pixel (image, 20, 151);
    EXPECT_GT (onLine.getAlpha(), 60);
    EXPECT_TRUE (Gui::near (onLine.withAlpha ((juce::uint8) 0xff), juce::Colour (0xff0083b1), 4)) << Gui::hex (onLine);
    EXPECT_EQ (Gui::pixel (image, 20, 100).getAlpha(), 0) << "above the horizon";

    background.setSize (100, 100);
    EXPECT_TRUE (background.gridPath.isEmpty()) << "a resize drops the cached grid";
}

TEST (GranulizerView, AGrainSitsInTheSceneFadesWithDepthAndSwellsOverItsLife)
{
    ControlTest::InitialMetrics metrics;
    GrainsComponent grains;

    // Age 0, pan 0, height 0.5: the middle of the width, 0.45 H down.
    const auto start = grains.strokeFor (grainAt (0.0f, 0.0f, 0.5f, 0.5f), w, h);
    ASSERT_TRUE (start.has_value());
    EXPECT_NEAR (start->start.x, w / 2.0f, 1e-3f);
    EXPECT_NEAR (start->start.y, 0.45f * h, 1e-3f);
    EXPECT_EQ (start->colour.getAlpha(), 0xff);
    EXPECT_NEAR (start->thickness, 6.0f, 1e-4f) << "mid-life: twice the amplitude, three thin lines";

    struct Case
    {
        float age, progress, thickness;
        int alpha;
        const char* name;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0xff, "born: no thickness" },
        { 0.0f, 1.0f, 0.0f, 0xff, "ended: no thickness" },
        { 0.0f, 0.25f, 3.0f, 0xff, "halfway up the raised cosine" },
        { 50000.0f, 0.5f, 6.0f, 128, "halfway to the back" },
        { 100000.0f, 0.5f, 6.0f, 0, "at z = 10.1: invisible" },
        { 200000.0f, 0.5f, 6.0f, 0, "beyond it" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto stroke = grains.strokeFor (grainAt (c.age, 0.0f, 0.5f, c.progress), w, h);
        ASSERT_TRUE (stroke.has_value());
        EXPECT_NEAR (stroke->thickness, c.thickness, 1e-3f);
        EXPECT_EQ ((int) stroke->colour.getAlpha(), c.alpha);
    }

    // Reversed grains run toward the viewer, so their far end is the nearer, lower point.
    auto forward = grainAt (1000.0f, 2.0f, 0.2f, 1.0f);
    forward.length = 1000.0f;
    auto reversed = forward;
    reversed.reversed = true;
    EXPECT_LT (grains.strokeFor (forward, w, h)->end.y, grains.strokeFor (reversed, w, h)->end.y);
}

TEST (GranulizerView, GrainsDrawInTheirColoursAndAColourIndexOutsideTheListDrawsNothing)
{
    ControlTest::InitialMetrics metrics;
    GrainsComponent grains;
    grains.setSize ((int) w, (int) h);

    // Four grains side by side, one per colour, each a thick vertical-ish stroke.
    for (int i = 0; i < 4; ++i)
    {
        auto g = grainAt (0.0f, -0.6f + 0.4f * (float) i, 0.5f, 0.5f);
        g.length = 50000.0f;
        g.colourIndex = i;
        grains.grains.push_back (g);
    }
    auto image = Gui::snapshot (grains, "granulizer-grains");
    const juce::uint32 colours[] = { 0xffff6759, 0xff54bd61, 0xffffcc00, 0xff00b8f8 };
    for (int i = 0; i < 4; ++i)
    {
        const auto stroke = *grains.strokeFor (grains.grains[(size_t) i], w, h);
        const auto at = (stroke.start + (stroke.end - stroke.start) * 0.25f).toInt(); // on the stroke's centre line
        EXPECT_TRUE (Gui::near (Gui::pixel (image, at.x, at.y), juce::Colour (colours[i]), 2))
            << i << " " << Gui::hex (Gui::pixel (image, at.x, at.y));
    }

    // The same grains with indices past either end of the list: only the frame is drawn.
    for (auto& g : grains.grains)
        g.colourIndex = g.colourIndex < 2 ? -1 - g.colourIndex : 2 + g.colourIndex;
    EXPECT_FALSE (grains.strokeFor (grains.grains[0], w, h).has_value());
    image = Gui::snapshot (grains, "granulizer-grains-bad-colour");
    EXPECT_EQ (Gui::countPixels (image, image.getBounds().reduced (2), [] (juce::Colour c) { return c.getAlpha() > 0; }),
               0);

    // An empty list, as in this product: the frame alone.
    grains.grains.clear();
    image = Gui::snapshot (grains, "granulizer-empty");
    EXPECT_TRUE (ViewTest::isWhite (Gui::pixel (image, 0, 100)));
    EXPECT_EQ (Gui::pixel (image, 150, 100).getAlpha(), 0);
}

TEST (GranulizerView, BothLayersTogether)
{
    ControlTest::InitialMetrics metrics;
    juce::Component stack;
    GranulizerViewBackground background;
    GrainsComponent grains;
    for (juce::Component* layer : std::initializer_list<juce::Component*> { &background, &grains })
    {
        stack.addAndMakeVisible (*layer);
        layer->setBounds (0, 0, 300, 202);
    }
    stack.setSize (300, 202);
    juce::Random random (7);
    for (int i = 0; i < 40; ++i)
    {
        auto g = grainAt (random.nextFloat() * 60000.0f, random.nextFloat() * 8.0f - 4.0f, random.nextFloat(),
                          random.nextFloat());
        g.length = 20000.0f;
        g.colourIndex = i % 4;
        g.envelopeShape = 0.2f;
        grains.grains.push_back (g);
    }
    const auto image = ViewTest::onBackground (stack, "granulizer");
    EXPECT_GT (Gui::countPixels (image, image.getBounds(),
                                 [] (juce::Colour c) { return c.getRed() > 120 && c.getGreen() < 150; }),
               10);
}
