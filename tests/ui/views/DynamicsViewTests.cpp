#include "ui/controls/MultibandCompressorBandContainer.h"
#include "ui/views/ViewTestSupport.h"
#include "ui/views/dynamics/CompressorWindow.h"
#include "ui/views/dynamics/DoubleCompressorWindow.h"
#include "ui/views/dynamics/MultibandCompressorBandView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The dynamics views: the compressor's transfer curve and level bar, the diagonal drag, the two
// thresholds of the double compressor and of a band, which threshold a band's pointer picks, the
// band's ratio lines and its control's levels and listeners.

namespace
{
using L = ViewTest::ViewList;
using Mouse = Gui::MouseEvents;

struct Element
{
    juce::Path::Iterator::PathElementType type;
    std::vector<juce::Point<float>> points;
};

std::vector<Element> elements (const juce::Path& path)
{
    std::vector<Element> result;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        Element e { it.elementType, { { it.x1, it.y1 } } };
        if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
            e.points.push_back ({ it.x2, it.y2 });
        if (it.elementType == juce::Path::Iterator::cubicTo)
            e.points.push_back ({ it.x3, it.y3 });
        result.push_back (e);
    }
    return result;
}

void expectPoint (juce::Point<float> actual, juce::Point<float> expected)
{
    EXPECT_NEAR (actual.x, expected.x, 1e-3f);
    EXPECT_NEAR (actual.y, expected.y, 1e-3f);
}

struct DynamicsViewTest : ::testing::Test
{
        /** An extra entry the tree state does not know, as a design may name one. */
    Parameter missing { 99, "Missing", ParameterRange (-60.0f, 0.0f, ParameterType::Plain, {}, 1.0f), -10.0f, 0 };

    int undoStepsAfterFlush()
    {
        processor.bringTreeUpToDate(); // as the editor's tick does
        return processor.undoManager.getUndoDescriptions().size();
    }

    ControlTest::InitialMetrics metrics;
    ViewTest::ViewProcessor processor;
};
}

//==================================================================================================
TEST_F (DynamicsViewTest, CompressorCurveBendsThroughItsKneeAndTheLevelFillsUnderIt)
{
    CompressorWindow window;
    window.setSize (200, 200);

    // Before it has a slot every value reads 0: the plain diagonal, no bar.
    EXPECT_FALSE (window.readSources());
    const auto plain = ViewTest::vertices (window.buildCurve());
    expectPoint (plain.front(), { 0.0f, 200.0f });
    expectPoint (plain.back(), { 200.0f, 0.0f });

    window.sources = EngineOutputSlot::find (processor.parameters, L::dynamics);
    const float published[] = { -30.0f, 0.5f, 6.0f, 100.0f, 0.0f };
    for (int i = 0; i < 5; ++i)
        processor.publish (L::dynamics, i, published[i]);
    EXPECT_TRUE (window.readSources());
    EXPECT_FALSE (window.readSources()) << "nothing new, nothing to repaint";
    EXPECT_EQ (window.threshold, -30.0f);
    EXPECT_EQ (window.knee, 6.0f);

    const auto curve = elements (window.buildCurve());
    ASSERT_EQ (curve.size(), 4u);
    expectPoint (curve[0].points[0], { 0.0f, 200.0f });
    expectPoint (curve[1].points[0], { 80.0f, 120.0f }); // leaves the 1:1 line
    ASSERT_EQ (curve[2].type, juce::Path::Iterator::quadraticTo);
    expectPoint (curve[2].points[0], { 100.0f, 100.0f });
    expectPoint (curve[2].points[1], { 120.0f, 90.0f });
    expectPoint (curve[3].points[0], { 200.0f, 50.0f });

    // A level of 100 fills the whole width under the curve (the accent at 0x33 over black) and
    // nothing above it; 46 fills nothing.
    const auto underFill = juce::Colour (0xff002532);
    auto image = ViewTest::onBackground (window, "compressor-window-level-100", juce::Colours::black);
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 190, 190), underFill, 2)) << Gui::hex (Gui::pixel (image, 190, 190));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 10, 196), underFill, 2)) << Gui::hex (Gui::pixel (image, 10, 196));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 190, 20), juce::Colours::black, 0)) << "above the curve";

    processor.publish (L::dynamics, 3, 46.0f);
    EXPECT_TRUE (window.readSources());
    image = ViewTest::onBackground (window, "compressor-window-level-46", juce::Colours::black);
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 190, 190), juce::Colours::black, 0))
        << Gui::hex (Gui::pixel (image, 190, 190));

    // The make-up gain lifts the whole curve.
    processor.publish (L::dynamics, 4, 6.0f);
    window.readSources();
    expectPoint (ViewTest::vertices (window.buildCurve()).back(), { 200.0f, 30.0f });
    ViewTest::onBackground (window, "compressor-window");
}

TEST_F (DynamicsViewTest, CompressorDragsAlongTheDiagonalForTheFirstAndAcrossItForTheSecond)
{
    CompressorWindow window;
    window.setSize (200, 200);
    window.treeState = &processor.parameters;
    window.firstParameter = processor.host (L::upper);  // −20 dB, two thirds up its range
    window.secondParameter = processor.host (L::lower); // −40 dB, a third
    processor.undoManager.clearUndoHistory();

    // 20 px right and 20 px up is 0.1 of the first's range along the line; across it, nothing.
    Mouse::pressDragRelease (window, { 100.0f, 100.0f }, { 120.0f, 80.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::upper), -14.0f, 0.01f);
    EXPECT_NEAR (processor.value (L::lower), -40.0f, 0.01f);
    EXPECT_EQ (undoStepsAfterFlush(), 1);

    // Towards the bottom right: the second at twice the rate, 0.2 of its range.
    Mouse::pressDragRelease (window, { 100.0f, 100.0f }, { 120.0f, 120.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::upper), -14.0f, 0.01f);
    EXPECT_NEAR (processor.value (L::lower), -28.0f, 0.01f);
    EXPECT_EQ (undoStepsAfterFlush(), 2) << "one step per gesture";

    // Far beyond the corner both stop at their range's end; the right button moves nothing.
    Mouse::pressDragRelease (window, { 100.0f, 100.0f }, { 2000.0f, 100.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::upper), 0.0f, 0.01f);
    EXPECT_NEAR (processor.value (L::lower), 0.0f, 0.01f);
    Mouse::pressDragRelease (window, { 100.0f, 100.0f }, { 0.0f, 200.0f }, Mouse::right());
    EXPECT_NEAR (processor.value (L::upper), 0.0f, 0.01f);
}

TEST_F (DynamicsViewTest, APressBeforeAttachOrWithAParameterMissingIsIgnored)
{
    // Each view before attach: nothing to write, nothing to read, nothing to crash on.
    CompressorWindow compressor;
    DoubleCompressorWindow doubleCompressor;
    MultibandCompressorBandView band;
    for (juce::Component* view : std::initializer_list<juce::Component*> { &compressor, &doubleCompressor, &band })
    {
        view->setSize (200, 200);
        Mouse::pressDragRelease (*view, { 100.0f, 100.0f }, { 150.0f, 20.0f }, Mouse::left());
    }

    // One threshold bound, the other missing from the tree state: the gesture writes neither.
    compressor.firstParameter = processor.host (L::upper);
    doubleCompressor.upperParameter = processor.host (L::upper);
    band.upperParameter = processor.host (L::upper);
    for (juce::Component* view : std::initializer_list<juce::Component*> { &compressor, &doubleCompressor, &band })
    {
        Mouse::pressDragRelease (*view, { 100.0f, 100.0f }, { 150.0f, 20.0f }, Mouse::left());
        EXPECT_NEAR (processor.value (L::upper), -20.0f, 1e-3f);
    }

    MultibandCompressorBandContainer control ({ processor.entry (L::lower), &missing }, "Band");
    control.setSize (200, 240);
    control.attach (processor.parameters);
    EXPECT_EQ (control.view->upperParameter, nullptr);
    Mouse::pressDragRelease (*control.view, { 50.0f, 10.0f }, { 50.0f, 150.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::lower), -40.0f, 1e-3f);
}

//==================================================================================================
TEST_F (DynamicsViewTest, DoubleCompressorMovesBothThresholdsWithinTheScaleAndInOrder)
{
    DoubleCompressorWindow window;
    window.setSize (200, 300); // 5 px per dB
    window.treeState = &processor.parameters;
    window.upperParameter = processor.host (L::upper);
    window.lowerParameter = processor.host (L::lower);
    window.levelSource = EngineOutputSlot::find (processor.parameters, L::dynamics);

    struct Case
    {
        float upper, lower, dragDb, upperAfter, lowerAfter;
        const char* name;
    };
    const Case cases[] = {
        { -20.0f, -40.0f, 10.0f, -10.0f, -30.0f, "up by 10 dB" },
        { -20.0f, -40.0f, -10.0f, -30.0f, -50.0f, "down by 10 dB" },
        { -20.0f, -40.0f, 100.0f, 0.0f, 0.0f, "stops at 0 dB" },
        { -20.0f, -40.0f, -100.0f, -60.0f, -60.0f, "stops at -60 dB" },
        { -50.0f, -20.0f, 1.0f, -19.0f, -19.0f, "a crossed pair comes back in order" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.set (L::upper, c.upper);
        processor.set (L::lower, c.lower);
        Mouse::pressDragRelease (window, { 100.0f, 150.0f }, { 100.0f, 150.0f - 5.0f * c.dragDb }, Mouse::left());
        EXPECT_NEAR (processor.value (L::upper), c.upperAfter, 0.01f);
        EXPECT_NEAR (processor.value (L::lower), c.lowerAfter, 0.01f);
        EXPECT_LE (processor.value (L::lower), processor.value (L::upper));
        EXPECT_TRUE (window.drag.dragList.empty()) << "the release ends the drag";
    }

    // The tick's copy: thresholds from the parameters, the level from the slot's first float.
    processor.set (L::upper, -12.0f);
    processor.set (L::lower, -36.0f);
    processor.publish (L::dynamics, 0, -24.0f);
    EXPECT_TRUE (window.refreshDrawnValues());
    EXPECT_FALSE (window.refreshDrawnValues());
    EXPECT_EQ (window.upperThreshold, -12.0f);
    EXPECT_EQ (window.lowerThreshold, -36.0f);
    EXPECT_EQ (window.level, -24.0f);

    // The level bar fills 60 % of the width under the curve; the curve is the accent.
    const auto image = ViewTest::onBackground (window, "double-compressor-window", juce::Colours::black);
    EXPECT_GT (Gui::pixel (image, 110, 295).getBlue(), 30) << "inside the bar";
    EXPECT_EQ (Gui::pixel (image, 130, 295).getBlue(), 0) << "beyond the bar";
    EXPECT_GT (Gui::countPixels (image, image.getBounds(),
                                 [] (juce::Colour c) { return Gui::near (c, juce::Colour (0xff00b8f8), 30); }),
               50);
}

//==================================================================================================
namespace
{
struct BandViewTest : DynamicsViewTest
{
    BandViewTest()
    {
        band = std::make_unique<MultibandCompressorBandContainer> (
            std::vector<Parameter*> { processor.entry (L::lower), processor.entry (L::upper),
                                      processor.entry (L::lowerRatio), processor.entry (L::upperRatio) },
            "Low");
        band->marginLeft = band->marginRight = band->marginTop = band->marginBottom = false;
        band->hideTitle();
        band->setSize (120, 600); // 10 px per dB
        band->attach (processor.parameters);
    }

    MultibandCompressorBandView& view() { return *band->view; }

        /** The white of a threshold line across one column, in pixels of full coverage: the
            red channel summed over ± 6 rows (neither area nor background has any red). */
    static float lineWeight (const juce::Image& image, int x, float y)
    {
        float sum = 0.0f;
        for (int row = (int) y - 6; row <= (int) y + 6; ++row)
            sum += (float) Gui::pixel (image, x, row).getRed() / 255.0f;
        return sum;
    }

    std::unique_ptr<MultibandCompressorBandContainer> band;
};
}

TEST_F (BandViewTest, TheLevelUnderThePointerPicksTheThresholdsThatThickenAndMove)
{
    ASSERT_EQ (view().getHeight(), 600);
    ASSERT_TRUE (band->hasRatioParameters);
    // Black areas, so only the threshold lines put any red into the picture.
    view().upperAreaColour = view().lowerAreaColour = juce::Colours::black;
    processor.set (L::upper, -20.0f);
    processor.set (L::lower, -40.0f);

    // y = −level × 10. The drag goes 50 px down, 5 dB.
    struct Case
    {
        float pointerDb;
        bool upperPicked, lowerPicked;
        const char* name;
    };
    const Case cases[] = {
        { -22.0f, true, false, "2 dB below the upper" },
        { -10.0f, true, false, "above the upper" },
        { -38.0f, false, true, "2 dB above the lower" },
        { -55.0f, false, true, "below the lower" },
        { -30.0f, true, true, "between, more than 3 dB from each" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.set (L::upper, -20.0f);
        processor.set (L::lower, -40.0f);
        const float y = -c.pointerDb * 10.0f;
        view().mouseMove (Mouse::make (view(), { 60.0f, y }, {}));
        EXPECT_EQ (view().isUpperHovered, c.upperPicked);
        EXPECT_EQ (view().isLowerHovered, c.lowerPicked);

        // Only the picked lines are drawn at twice the width.
        const auto image = ViewTest::onBackground (view(), "band-view-hover", juce::Colours::black);
        EXPECT_NEAR (lineWeight (image, 10, 200.0f), c.upperPicked ? 2.0f : 1.0f, 0.3f);
        EXPECT_NEAR (lineWeight (image, 10, 400.0f), c.lowerPicked ? 2.0f : 1.0f, 0.3f);

        Mouse::pressDragRelease (view(), { 60.0f, y }, { 60.0f, y + 50.0f }, Mouse::left());
        EXPECT_NEAR (processor.value (L::upper), c.upperPicked ? -25.0f : -20.0f, 0.01f);
        EXPECT_NEAR (processor.value (L::lower), c.lowerPicked ? -45.0f : -40.0f, 0.01f);
    }

    // Leaving the view clears the hover with one repaint; moving within a zone asks for none.
    const int before = view().repaintRequests;
    view().mouseMove (Mouse::make (view(), { 60.0f, 300.0f }, {}));
    EXPECT_EQ (view().repaintRequests, before);
    view().mouseExit (Mouse::make (view(), { 60.0f, -5.0f }, {}));
    EXPECT_FALSE (view().isUpperHovered || view().isLowerHovered);
    EXPECT_EQ (view().repaintRequests, before + 1);
}

TEST_F (BandViewTest, DraggingOneThresholdPastTheOtherTakesItAlong)
{
    processor.set (L::upper, -20.0f);
    processor.set (L::lower, -40.0f);
    // The upper one alone, 30 dB down: the lower follows it to −50.
    Mouse::pressDragRelease (view(), { 60.0f, 210.0f }, { 60.0f, 510.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::upper), -50.0f, 0.01f);
    EXPECT_NEAR (processor.value (L::lower), -50.0f, 0.01f);

    processor.set (L::upper, -20.0f);
    processor.set (L::lower, -40.0f);
    // The lower one alone, 35 dB up: the upper follows it to −5; the scale stops both at 0.
    Mouse::pressDragRelease (view(), { 60.0f, 410.0f }, { 60.0f, 60.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::lower), -5.0f, 0.01f);
    EXPECT_NEAR (processor.value (L::upper), -5.0f, 0.01f);
    Mouse::pressDragRelease (view(), { 60.0f, 60.0f }, { 60.0f, -900.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::upper), 0.0f, 0.01f);

    // A right press picks nothing and opens the value editor with the two thresholds.
    ControlTest::RecordingDelegate delegate;
    band->delegate = &delegate;
    processor.set (L::upper, -20.0f);
    Mouse::pressDragRelease (view(), { 60.0f, 210.0f }, { 60.0f, 510.0f }, Mouse::right());
    band->mouseDown (Mouse::make (view(), { 60.0f, 210.0f }, Mouse::right()));
    EXPECT_NEAR (processor.value (L::upper), -20.0f, 0.01f);
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "LOWER|UPPER" }));
}

TEST_F (BandViewTest, RatioLinesAreSpacedByTheRatioAndNotDrawnAtZeroOrBelow)
{
    band->options.showRatioLines = true;
    processor.set (L::upper, -20.0f); // yU = 200
    processor.set (L::lower, -40.0f); // yL = 400

    processor.set (L::upperRatio, 4.0f);
    processor.set (L::lowerRatio, 2.0f);
    const auto upperLines = view().ratioLinePositions (true);
    const auto lowerLines = view().ratioLinePositions (false);
    ASSERT_EQ (upperLines.size(), 8u);
    EXPECT_NEAR (upperLines[0], 150.0f, 1e-3f);
    EXPECT_NEAR (upperLines[1], 100.0f, 1e-3f);
    ASSERT_EQ (lowerLines.size(), 8u);
    EXPECT_NEAR (lowerLines[0], 500.0f, 1e-3f);
    ViewTest::onBackground (view(), "band-view-ratio-lines");

    // A ratio of 0 puts the lines at infinity, a negative one inside the other regions.
    const auto middle = juce::Rectangle<int> (5, 215, 45, 170);
    const auto lightIn = [&] (const juce::Image& image)
    { return Gui::countPixels (image, middle, [] (juce::Colour c) { return c.getRed() > 10; }); };
    for (float ratio : { 0.0f, -2.0f })
    {
        SCOPED_TRACE (ratio);
        processor.set (L::upperRatio, ratio);
        processor.set (L::lowerRatio, ratio);
        EXPECT_TRUE (view().ratioLinePositions (true).empty());
        EXPECT_TRUE (view().ratioLinePositions (false).empty());
        EXPECT_EQ (lightIn (ViewTest::onBackground (view(), "band-view-ratio-below-zero", juce::Colours::black)), 0);
    }

    // A band of two parameters has no ratios to draw.
    MultibandCompressorBandContainer plain ({ processor.entry (L::lower), processor.entry (L::upper) }, "Mid");
    plain.attach (processor.parameters);
    EXPECT_FALSE (plain.hasRatioParameters);
    EXPECT_TRUE (plain.view->ratioLinePositions (true).empty());
}

TEST_F (BandViewTest, TheTickTakesTheBandsTwoLevelsAndRepaintsOnlyOnAChange)
{
    processor.set (L::upper, -20.0f);
    processor.set (L::lower, -40.0f);
    ControlTest::tick (*band); // the sets above asked for one repaint
    const int idle = band->repaintRequests;
    ControlTest::tick (*band);
    EXPECT_EQ (band->repaintRequests, idle) << "no levels, no change";

    // The middle band of three reads floats 2 and 3 of the display slot.
    band->levels = EngineOutputSlot::find (processor.parameters, L::dynamics);
    band->firstLevelElement = 2;
    processor.publish (L::dynamics, 2, -12.0f);
    processor.publish (L::dynamics, 3, -30.0f);
    ControlTest::tick (*band);
    EXPECT_EQ (view().markerLevel, -12.0f);
    EXPECT_EQ (view().barLevel, -30.0f);
    EXPECT_EQ (band->repaintRequests, idle + 1);
    ControlTest::tick (*band);
    EXPECT_EQ (band->repaintRequests, idle + 1);

    // The bar rises to −30 dB (row 300) in the middle column, the marker sits at −12 (row 120).
    band->setAccentColour (juce::Colour (0xffff6759));
    const auto image = ViewTest::onBackground (*band, "band-view");
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 60, 350), juce::Colour (0xff54bd61), 2))
        << Gui::hex (Gui::pixel (image, 60, 350));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 60, 121), juce::Colour (0xffffa600), 2))
        << Gui::hex (Gui::pixel (image, 60, 121));

    // Greyed: no bar, no marker.
    band->setInactive (true);
    const auto greyed = ViewTest::onBackground (*band, "band-view-inactive");
    EXPECT_FALSE (Gui::near (Gui::pixel (greyed, 60, 350), juce::Colour (0xff54bd61), 20));
}

TEST_F (BandViewTest, ChangesOnAnotherThreadReachTheNextTickAndNoneAfterTheControlIsGone)
{
    // The audio thread automates both thresholds while the message thread ticks; the last change
    // is always followed by a tick that repaints. Built with PEXIS_TSAN this also shows the flag
    // between the two threads is free of data races (a plain bool there is reported).
    std::atomic<bool> done { false };
    std::thread automation (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                processor.set (i % 2 == 0 ? L::upper : L::lower, -10.0f - (float) (i % 40));
            done = true;
        });
    while (! done)
        ControlTest::tick (*band);
    automation.join();

    const int before = band->repaintRequests;
    processor.set (L::upper, -3.0f);
    ControlTest::tick (*band);
    EXPECT_EQ (band->repaintRequests, before + 1);
    ControlTest::tick (*band);
    EXPECT_EQ (band->repaintRequests, before + 1) << "the flag is taken once";

    // Once the control is gone, changes reach no listener.
    band.reset();
    processor.set (L::upper, -30.0f);
    processor.set (L::lowerRatio, 3.0f);
}
