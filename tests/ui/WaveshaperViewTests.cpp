/*
 * Tests the waveshaper control and the shaping table view. Most checks turn a painted path into
 * point lists with subPaths and compare the points with the pixel mapping. On the waveshaper side,
 * the tests cover the curve for each transfer type, drags that write the two linked parameters,
 * the level line and dimming, and the builder codes 21 and 32 with their linked-entry counts. On
 * the table side, they cover the press mapping, a frame line that follows a slot position within
 * the table, and frame stacking in 3D. A gallery test paints every type and both table modes into
 * images.
 */
#include "ui/SampleShaperTestSupport.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/views/TableWaveshaperWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

// The waveshaper curve and its drag, and the shaping table's frames and press.

namespace
{
using ShaperTest::ViewList;
using Mouse = Gui::MouseEvents;

// Returns one point list for each startNewSubPath, holding its start and every lineTo. Quadratic,
// cubic and close elements add no points.
std::vector<std::vector<juce::Point<float>>> subPaths (const juce::Path& path)
{
    std::vector<std::vector<juce::Point<float>>> result;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            result.emplace_back();
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            result.back().push_back ({ it.x1, it.y1 });
    }
    return result;
}

// Builds a code 21 control linked to the level and bias entries, with margins off so its window
// fills the 480 by 320 control.
struct WaveshaperTest : ::testing::Test
{
    WaveshaperTest()
    {
        control = ControlTest::build<WaveshaperViewContainer> (processor.entry (ViewList::unrelated), "Shaper", 21,
                                                               { processor.entry (ViewList::shapeLevel),
                                                                 processor.entry (ViewList::shapeBias) });
        control->marginLeft = control->marginRight = control->marginTop = control->marginBottom = false;
        control->setSize (480, 320); // a grid unit is 100 pixels high; five eighths of the width 300 wide
    }

    WaveshaperWindow& window() { return *control->window; }

    // Members are built in the order declared, so the metrics exist before the control is built
    // and outlive it.
    ControlTest::InitialMetrics metrics;
    ShaperTest::ViewProcessor processor;
    std::unique_ptr<WaveshaperViewContainer> control;
};
}

// Samples run from index i of −100 to 100, with input x = i / 62.5, so they span input ±1.6. Pixel
// x is 240 + 150·x and pixel y is 160 − 100·y. For example, i = 50 gives input 0.8, which maps to
// (360, 80).
TEST_F (WaveshaperTest, TypeZeroIsTheDiagonalClippedAtOneJoinedToTheEdges)
{
    Gui::snapshot (*control, "WaveshaperWindow");
    const auto paths = subPaths (window().curve);
    ASSERT_EQ (paths.size(), 1u);
    const auto& points = paths[0];
    // 201 samples plus one edge point at each end. The first sample (i = −100) lands on (0, 260),
    // the same point as the left edge point.
    ASSERT_EQ (points.size(), 203u);

    const float w = 480.0f, h = 320.0f;
    EXPECT_LT (points.front().getDistanceFrom ({ 0.0f, h / 2.0f + 100.0f }), 1.0e-3f); // the left edge at output −1
    EXPECT_LT (points.back().getDistanceFrom ({ w, h / 2.0f - 100.0f }), 1.0e-3f);     // the right edge at output +1
    for (int i = -100; i <= 100; ++i)
    {
        const float x = (float) i / 62.5f;
        const float y = juce::jlimit (-1.0f, 1.0f, x);
        // Sample i is stored at index i + 101 because index 0 holds the left edge point.
        EXPECT_NEAR (points[(size_t) (i + 101)].x, w / 2.0f + x * 150.0f, 1.0e-3f) << i;
        EXPECT_NEAR (points[(size_t) (i + 101)].y, h / 2.0f - y * 100.0f, 1.0e-3f) << i;
    }
}

TEST_F (WaveshaperTest, EachTypeGivesItsCurve)
{
    struct Case
    {
        int type;
        float x, y;
    };
    const Case cases[] = {
        { 1, 1.0f, 1.0f },                     // the cubic soft clip reaches 1 at 1 ...
        { 1, 1.2f, 1.0f },                     // ... and stays there
        { 2, 1.0f, 1.0f },         { 3, 1.0f, 0.9999725f },               // 1 − e^(−10.5), just below 1
        { 3, -1.0f, -0.9999725f }, { 4, 0.5f, std::sqrt (0.5f) },
        { 5, 0.5f, -0.5f },                    // Chebyshev polynomials of degree 2 to 5
        { 5, -1.2f, 1.0f },        { 6, 0.5f, -1.0f },
        { 7, 0.5f, -0.5f },        { 8, 0.5f, 0.5f },
        { 8, -1.3f, -1.0f },       { 9, 1.0f, 1.0f },
        { 9, 0.0f, 0.0f },         { 10, 0.0625f, 0.5f },                 // the fourth root at drive 1
        { 10, -0.0625f, -0.5f },   { 11, 0.0f, 0.0f },
    };
    // All cases use the same three trailing arguments, so only the type and input vary.
    for (const auto& c : cases)
        EXPECT_NEAR (WaveshaperWindow::transfer (c.type, c.x, 1.0f, 0.0f, 0.0f), c.y, 2.0e-6f)
            << "type " << c.type << " at " << c.x;

    // Type 5 ends flat at +1 on both sides, so the start at −1 makes a jump at the left edge.
    window().shaperType = 5;
    // The snapshot repaints, which rebuilds curve for the new type.
    Gui::snapshot (*control, "WaveshaperChebyshev2");
    const auto points = subPaths (window().curve)[0];
    // Equal x for the first two points makes the jump vertical. Its 200 pixels are two grid units,
    // from −1 to +1.
    EXPECT_EQ (points[0].x, points[1].x);
    EXPECT_NEAR (points[0].y - points[1].y, 200.0f, 1.0e-3f);

    // Type 12 is past the last type (the gallery paints types below typeCount), and it yields an
    // empty curve.
    window().shaperType = 12;
    Gui::snapshot (*control, "WaveshaperNoType");
    EXPECT_TRUE (window().curve.isEmpty());
}

TEST_F (WaveshaperTest, ADragWritesBothParametersByGridUnits)
{
    control->attach (processor.parameters);
    processor.set (ViewList::shapeLevel, 50.0f);

    // Moving up 100 pixels (one grid unit) raises the level by 100, from 50 to 150, and leaves the
    // bias alone.
    Mouse::pressDragRelease (window(), { 200.0f, 200.0f }, { 200.0f, 100.0f }, Mouse::left()); // up one grid unit
    EXPECT_NEAR (processor.value (ViewList::shapeLevel), 150.0f, 0.01f);
    EXPECT_NEAR (processor.value (ViewList::shapeBias), 0.0f, 1.0e-4f);

    // Moving right 300 pixels, five eighths of the width, adds 1 to the bias. Moving down 50
    // pixels, half a unit, takes 50 off the level (150 to 100).
    Mouse::pressDragRelease (window(), { 100.0f, 100.0f }, { 400.0f, 150.0f },
                             Mouse::left()); // right five eighths, down half
    EXPECT_NEAR (processor.value (ViewList::shapeLevel), 100.0f, 0.01f);
    EXPECT_NEAR (processor.value (ViewList::shapeBias), 1.0f, 1.0e-4f);

    // A right-button drag writes neither parameter.
    Mouse::pressDragRelease (window(), { 100.0f, 100.0f }, { 400.0f, 300.0f }, Mouse::right());
    EXPECT_NEAR (processor.value (ViewList::shapeLevel), 100.0f, 0.01f);
    EXPECT_NEAR (processor.value (ViewList::shapeBias), 1.0f, 1.0e-4f);
}

TEST_F (WaveshaperTest, APressBeforeAttachOrWithoutParametersWritesNothing)
{
    // Not attached: no tree to open a history step in.
    Mouse::pressDragRelease (window(), { 200.0f, 200.0f }, { 200.0f, 100.0f }, Mouse::left());
    // The level is still 0 from the start, so the drag before attach wrote nothing.
    EXPECT_EQ (processor.value (ViewList::shapeLevel), 0.0f);

    // Without linked entries it draws its curve and ignores drags.
    auto plain = ControlTest::build<WaveshaperViewContainer> (processor.entry (ViewList::unrelated), "Shaper", 21);
    ASSERT_NE (plain, nullptr);
    plain->setSize (480, 320);
    plain->attach (processor.parameters);
    Mouse::pressDragRelease (*plain->window, { 200.0f, 200.0f }, { 200.0f, 100.0f }, Mouse::left());
    EXPECT_EQ (processor.value (ViewList::shapeLevel), 0.0f);
    // Without linked entries the window has no host parameter to write to.
    EXPECT_EQ (plain->window->hostParameter0, nullptr);
}

TEST_F (WaveshaperTest, TheLevelLineNeedsTheParameterAndInactiveDimsTheCurve)
{
    const auto at = [&] (const char* name, int x, int y) { return Gui::pixel (Gui::snapshot (*control, name), x, y); };

    // The level line lies over the grey zero line, white once the parameter is bound.
    const auto unbound = at ("WaveshaperUnbound", 60, 160);
    control->attach (processor.parameters);
    const auto bound = at ("WaveshaperBound", 60, 160);
    EXPECT_GT (bound.getAlpha(), 150) << Gui::hex (bound);
    EXPECT_GT (bound.getBrightness(), unbound.getBrightness() + 0.3f) << Gui::hex (bound) << " " << Gui::hex (unbound);
    EXPECT_LT (unbound.getAlpha(), 120) << Gui::hex (unbound);

    // A point on the diagonal (input 0.6), away from the grid: the accent, then at 0.4 opacity.
    control->setAccentColour (juce::Colour (0xff54bd61));
    // Input 0.6 maps to x = 240 + 0.6·150 = 330 and y = 160 − 0.6·100 = 100, on the type 0
    // diagonal.
    const auto active = at ("WaveshaperGreen", 330, 100);
    control->setInactive (true);
    const auto dimmed = at ("WaveshaperInactive", 330, 100);
    // The colour is compared with its alpha forced to 255. The wider tolerance for the dimmed
    // pixel allows for blending.
    EXPECT_TRUE (Gui::near (active.withAlpha ((juce::uint8) 255), juce::Colour (0xff54bd61), 2)) << Gui::hex (active);
    EXPECT_TRUE (Gui::near (dimmed.withAlpha ((juce::uint8) 255), juce::Colour (0xff54bd61), 6)) << Gui::hex (dimmed);
    EXPECT_GT (active.getAlpha(), 120);
    // The inactive curve keeps about 0.4 of the active alpha, within 3.
    EXPECT_NEAR (dimmed.getAlpha(), 0.4f * active.getAlpha(), 3.0f);
}

TEST_F (WaveshaperTest, BuilderCodesTwentyOneAndThirtyTwo)
{
    EXPECT_EQ (window().parameter0, processor.parameter (ViewList::shapeLevel));
    EXPECT_EQ (window().parameter1, processor.parameter (ViewList::shapeBias));
    // A code 21 control is not polled by a timer. The code 32 control below is.
    EXPECT_FALSE (control->pollByTimer);

    // The window lies inside the margins, under the title.
    control->marginLeft = control->marginRight = control->marginTop = control->marginBottom = true;
    control->resized();
    const float thick = control->getMarginLeft();
    // With margins on, the window starts one margin in from the left and two down from the top. It
    // is 2 margins narrower and 4 margins shorter, which leaves two margins below it.
    EXPECT_EQ (window().getBounds(),
               juce::Rectangle<int> ((int) thick, (int) (2 * thick), (int) (480 - 2 * thick), (int) (320 - 4 * thick)));

    // Code 21 needs two linked entries, so building with one throws std::out_of_range.
    EXPECT_THROW (ControlTest::build (processor.entry (ViewList::unrelated), "Shaper", 21,
                                      { processor.entry (ViewList::shapeLevel) }),
                  std::out_of_range);

    auto sample = ControlTest::build<SampleViewContainer> (processor.entry (ViewList::display), "Sample", 32,
                                                           processor.sampleLinked());
    ASSERT_NE (sample, nullptr);
    EXPECT_TRUE (sample->pollByTimer);
    EXPECT_EQ (sample->linked[7], processor.parameter (ViewList::fade));
    auto seven = processor.sampleLinked();
    seven.pop_back();
    EXPECT_THROW (ControlTest::build (processor.entry (ViewList::display), "Sample", 32, seven), std::out_of_range);
}

//==================================================================================================
namespace
{
// The table window is 400 by 200 with four values per frame, so frame points fall 100 pixels
// apart.
struct TableTest : ::testing::Test
{
    TableTest()
    {
        window.setSize (400, 200);
        window.frameLength = 4;
    }

        /** Frames of frameLength values each, frame k holding k / 10 everywhere, between two
            guard frames of 5 that no frame line may read. */
    void giveFrames (int count)
    {
        // Allocates count + 2 frames, all filled with 5, so the first and last frames act as
        // guards.
        memory.assign ((size_t) (count + 2) * 4, 5.0f);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < 4; ++i)
                memory[(size_t) (k + 1) * 4 + (size_t) i] = (float) k / 10.0f;
        // The table starts after the first guard frame. A read one frame too early or too late
        // would return 5.
        window.table = memory.data() + 4;
        frameCount = count;
        window.frameCountSource = &frameCount;
        changed = true;
        // The changed flag is set so that updateFromSources picks up the new frames.
        window.tableChanged = &changed;
        window.updateFromSources();
    }

    ControlTest::InitialMetrics metrics;
    TableWaveshaperWindow window;
    std::vector<float> memory;
    int frameCount = 0;
    bool changed = false;
};
}

TEST_F (TableTest, APressWritesTheVerticalFromTheTopAndTheHorizontalFromTheLeft)
{
    ShaperTest::ViewProcessor processor;
    window.tree = &processor.parameters;
    window.verticalParameter = processor.parameters.getParameter ("TableVertical");
    window.horizontalParameter = processor.parameters.getParameter ("TableHorizontal");

    // The vertical runs from 0 at the bottom to 100 at the top, and the horizontal from −100 at
    // the left to 100 at the right. So (0, 0) writes 100 and −100.
    Mouse::click (window, { 0.0f, 0.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (ViewList::tableVertical), 100.0f, 1.0e-3f);
    EXPECT_NEAR (processor.value (ViewList::tableHorizontal), -100.0f, 1.0e-3f);

    // At (200, 150) the vertical is 100·(1 − 150/200) = 25 and the horizontal is halfway across,
    // which is 0.
    Mouse::pressDragRelease (window, { 0.0f, 0.0f }, { 200.0f, 150.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (ViewList::tableVertical), 25.0f, 1.0e-3f);
    EXPECT_NEAR (processor.value (ViewList::tableHorizontal), 0.0f, 1.0e-3f);

    // A right click leaves the vertical at 25.
    Mouse::click (window, { 300.0f, 20.0f }, Mouse::right());
    EXPECT_NEAR (processor.value (ViewList::tableVertical), 25.0f, 1.0e-3f);

    // Before its owner binds anything a press writes nothing and paints the empty frame.
    TableWaveshaperWindow bare;
    bare.setSize (100, 100);
    Mouse::click (bare, { 10.0f, 10.0f }, Mouse::left());
    // With no sources bound, updateFromSources reports no change.
    EXPECT_FALSE (bare.updateFromSources());
    Gui::snapshot (bare, "TableWaveshaperBare");
    EXPECT_TRUE (bare.curve.isEmpty());
}

TEST_F (TableTest, TheFrameLineFollowsThePositionAndNeverReadsOutsideTheTable)
{
    giveFrames (3);
    ControlTest::SlotProcessor slots;
    window.positionSource = EngineOutputSlot::find (slots.parameters, ControlTest::SlotList::level);
    ASSERT_TRUE (window.positionSource.exists());

    // 2D: base 0.5, scale 0.45; position 0.25 lies halfway between frames 0 and 1 (value 0.05).
    struct Case
    {
        float slot, value;
    };
    // Frames hold 0, 0.1 and 0.2. A slot value of 0.25 lands halfway between frames 0 and 1. Slot
    // values of 1, −1 and 2 are held to the last and first frames, so the guard frames are never
    // read.
    const Case cases[] = { { 0.25f, 0.05f }, { 1.0f, 0.2f }, { -1.0f, 0.0f }, { 2.0f, 0.2f } };
    for (const auto& c : cases)
    {
        slots.getKernel().writeOutput (ControlTest::SlotList::level, 0, c.slot);
        window.updateFromSources();
        Gui::snapshot (window, "TableWaveshaperFromSlot");
        const auto points = subPaths (window.curve);
        ASSERT_EQ (points.size(), 1u);
        ASSERT_EQ (points[0].size(), 4u);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ (points[0][i].x, (float) i * 100.0f);
            // For 0.05 the expected y is (0.5 − 0.45·0.05)·200 = 95.5.
            EXPECT_NEAR (points[0][i].y, (0.5f - 0.45f * c.value) * 200.0f, 1.0e-3f) << "slot " << c.slot;
        }
    }
}

TEST_F (TableTest, InThreeDEveryShownFrameIsStackedTheFirstLowest)
{
    window.threeD = true;
    for (int count : { 1, 2, 4, 5, 7 })
    {
        giveFrames (count);
        Gui::snapshot (window, "TableWaveshaperStack" + juce::String (count));
        const auto frames = subPaths (window.frames);
        // At most five frames are stacked, so seven frames still give five paths.
        const int shown = std::min (count, 5);
        ASSERT_EQ ((int) frames.size(), shown) << count << " frames";

        // The first frame lowest and each later one higher; a single frame sits in the middle.
        for (size_t k = 1; k < frames.size(); ++k)
            EXPECT_LT (frames[k][0].y, frames[k - 1][0].y) << count << " frames, frame " << k;
        if (count == 1)
            EXPECT_FLOAT_EQ (frames[0][0].y, 100.0f);
        else
            EXPECT_NEAR (frames.back()[0].y,
                         ((float) shown * 0.0f + 1.0f) / (float) (shown + 2) * 200.0f
                             - 0.38f / (float) shown * (float) (count - 1) / 10.0f * 200.0f,
                         1.0e-3f);
    }
}

TEST (WaveshaperGallery, EveryTypeDrawsItsCurveOnTheEditorBackground)
{
    // All twelve types side by side, and a five-frame table in 2D and 3D, as the editor shows them.
    ControlTest::InitialMetrics metrics;
    // The twelve types are painted into 160 by 120 cells, six to a row.
    const int w = 160, h = 120;
    WaveshaperWindow window;
    window.setSize (w, h);

    const auto image = Gui::paintImage (6 * w, 2 * h, "WaveshaperTypes",
                                        [&] (juce::Graphics& g)
                                        {
                                            g.fillAll (juce::Colour (0xff1d1d1d));
                                            for (int type = 0; type < WaveshaperWindow::typeCount; ++type)
                                            {
                                                // Restores the origin after each cell, so each
                                                // setOrigin is taken from the image corner.
                                                juce::Graphics::ScopedSaveState state (g);
                                                g.setOrigin ((type % 6) * w, (type / 6) * h);
                                                window.shaperType = type;
                                                window.paintEntireComponent (g, false);
                                            }
                                        });
    for (int type = 0; type < WaveshaperWindow::typeCount; ++type)
    {
        // Each cell is inset by 2 pixels so a neighbour's edge pixels are not counted. More than
        // 80 matching pixels are expected in each cell.
        const juce::Rectangle<int> cell ((type % 6) * w + 2, (type / 6) * h + 2, w - 4, h - 4);
        EXPECT_GT (Gui::countPixels (image, cell, [] (juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 80; }),
                   w / 2)
            << "type " << type;
    }

    // Frames from a gentle to a hard curve.
    std::vector<float> table (5 * 400);
    // Frame k is tanh((1 + 2k)·t) / tanh(1 + 2k), where t = i / 200 − 1 runs from −1 to just under
    // 1. The division scales each frame to −1 at t = −1.
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 400; ++i)
            table[(size_t) (k * 400 + i)] = std::tanh ((1.0f + 2.0f * (float) k) * ((float) i / 200.0f - 1.0f))
                                            / std::tanh (1.0f + 2.0f * (float) k);
    TableWaveshaperWindow shaper;
    shaper.setSize (2 * w, 2 * h);
    shaper.table = table.data();
    // The frame count, shown frames and position are set directly, since this window has no
    // sources.
    shaper.frameCount = shaper.framesShown = 5;
    shaper.position = 0.6f;
    for (bool threeD : { false, true })
    {
        shaper.threeD = threeD;
        // Lays the window out again after threeD changes, before painting.
        shaper.resized();
        const auto shown = Gui::paintImage (2 * w, 2 * h, threeD ? "TableWaveshaper3D" : "TableWaveshaper2D",
                                            [&] (juce::Graphics& g)
                                            {
                                                g.fillAll (juce::Colour (0xff1d1d1d));
                                                shaper.paintEntireComponent (g, false);
                                            });
        // Each mode must show more than 160 pixels whose red and blue are both above 200.
        EXPECT_GT (Gui::countPixels (shown, shown.getBounds().reduced (2),
                                     [] (juce::Colour c) { return c.getRed() > 200 && c.getBlue() > 200; }),
                   w)
            << (threeD ? "3D" : "2D");
    }
}
