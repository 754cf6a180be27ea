#include "ui/views/TimeStopXYControlView.h"
#include "ui/views/ViewTestSupport.h"

#include <gtest/gtest.h>

// The time-stop pad: the stop engaged while the left button is held, the time readout, the
// centre square, the envelope, the icon's reveal and the presses that must write nothing.

namespace
{
using L = ViewTest::ViewList;
using Mouse = Gui::MouseEvents;

struct TimeStopTest : ::testing::Test
{
    TimeStopTest()
    {
        view.setSize (300, 200);
        xAxis = ParameterAxis::from (*processor.entry (L::stopShape));
        yAxis = ParameterAxis::from (*processor.entry (L::stopTime));
        stopAxis = ParameterAxis::from (*processor.entry (L::stop));
        view.xAxis = &xAxis;
        view.yAxis = &yAxis;
        view.stopAxis = &stopAxis;
    }

    void attach()
    {
        view.treeState = &processor.parameters;
        view.xParameter = processor.host (L::stopShape);
        view.yParameter = processor.host (L::stopTime);
        view.stopParameter = processor.host (L::stop);
        view.stopDescription = processor.entry (L::stop);
    }

        /** The readout as the next paint leaves it. */
    juce::String labelAfterPaint (const juce::String& name)
    {
        ViewTest::onBackground (view, name);
        return view.timeLabel->getText();
    }

        /** How many white pixels the centre row crosses. */
    int whiteAcrossTheMiddle (const juce::Image& image)
    {
        return Gui::countPixels (image, { 0, 100, 300, 1 }, ViewTest::isWhite);
    }

    ControlTest::InitialMetrics metrics;
    ViewTest::ViewProcessor processor;
    ParameterAxis xAxis, yAxis, stopAxis;
    TimeStopXYControlView view;
};
}

TEST_F (TimeStopTest, HoldingTheButtonEngagesTheStopAndReadsOutTheTime)
{
    attach();
    processor.undoManager.clearUndoHistory();
    EXPECT_EQ (labelAfterPaint ("time-stop-idle"), "");

    view.mouseDown (Mouse::make (view, { 150.0f, 0.0f }, Mouse::left()));
    EXPECT_EQ (processor.value (L::stop), 1.0f);
    EXPECT_EQ (labelAfterPaint ("time-stop-top"), "2000ms");

    struct Case
    {
        float y;
        const char* text;
    };
    const Case cases[] = { { 100.0f, "1025ms" }, { 199.0f, "59ms" }, { 260.0f, "50ms" }, { -40.0f, "2000ms" } };
    for (const auto& c : cases)
    {
        view.mouseDrag (Mouse::make (view, { 150.0f, c.y }, Mouse::left()));
        EXPECT_EQ (labelAfterPaint ("time-stop-drag"), c.text) << c.y;
    }

    // The release lets go of the stop and draws the pad at rest; x and y keep the drag's values.
    view.mouseDrag (Mouse::make (view, { 75.0f, 100.0f }, Mouse::left()));
    view.mouseUp (Mouse::make (view, { 75.0f, 100.0f }, Mouse::left()));
    EXPECT_EQ (processor.value (L::stop), 0.0f);
    EXPECT_NEAR (processor.value (L::stopTime), 0.5f, 1e-6f);
    EXPECT_NEAR (processor.value (L::stopShape), 0.25f, 1e-6f);
    EXPECT_EQ (view.yPosition.load(), 0.0f);
    EXPECT_FALSE (view.isDragging);
    EXPECT_EQ (labelAfterPaint ("time-stop-released"), "");
    processor.bringTreeUpToDate(); // as the editor's tick does
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), 1) << "the press opened one transaction";

    // A press on the bottom row of a view of any height shows trunc(50 + 1950 / H).
    view.setSize (300, 400);
    view.mouseDown (Mouse::make (view, { 150.0f, 399.0f }, Mouse::left()));
    EXPECT_EQ (labelAfterPaint ("time-stop-bottom-row"), "54ms");
    view.mouseUp (Mouse::make (view, { 150.0f, 399.0f }, Mouse::left()));
}

TEST_F (TimeStopTest, TheSquareGrowsWhileTheStopIsOnAndTheEnvelopeShowsOnlyAtExactlyOne)
{
    attach();
    // Set from outside, so no tint of a held button covers the pad.
    struct Case
    {
        float stop;
        float side;
        bool envelope;
        const char* name;
    };
    const Case cases[] = {
        { 0.0f, 200.0f / 3.6f, false, "time-stop-off" },
        { 0.5f, 200.0f / 3.4f, false, "time-stop-half" },
        { 1.0f, 200.0f / 3.4f, true, "time-stop-on" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.set (L::stop, c.stop);
        EXPECT_NEAR (view.centreSquare().getWidth(), c.side, 1e-3f);
        EXPECT_NEAR (view.centreSquare().getCentreX(), 150.0f, 1e-3f);
        const auto image = ViewTest::onBackground (view, c.name);
        EXPECT_NEAR (whiteAcrossTheMiddle (image), c.side, 2.0f);
        EXPECT_EQ (view.timeLabel->getText().isNotEmpty(), c.stop != 0.0f);

        // The envelope's box sits in the bottom-left corner, 48 × 20 px, inset by 4.5, under the readout.
        EXPECT_EQ (view.buildEnvelope().isEmpty(), ! c.envelope);
        const int inBox = Gui::countPixels (image, { 3, 176, 52, 22 }, ViewTest::isWhite);
        if (c.envelope)
            EXPECT_GT (inBox, 60);
        else
            EXPECT_EQ (inBox, 0);
    }

    // Straight at x = 0.5: the curve runs corner to corner of the box.
    processor.set (L::stopShape, 0.5f);
    view.readParameterPositions();
    const auto points = ViewTest::vertices (view.buildEnvelope());
    ASSERT_EQ (points.size(), 5u + 41u);
    EXPECT_NEAR (points[5 + 20].y, 200.0f - 20.0f + 10.0f - 4.5f, 1e-3f);
}

TEST_F (TimeStopTest, ARightPressChangesNothingAndAPressBeforeAttachWritesNothing)
{
    // Before attach: nothing bound, nothing written, no crash on release.
    Mouse::pressDragRelease (view, { 150.0f, 10.0f }, { 100.0f, 50.0f }, Mouse::left());
    EXPECT_FALSE (view.isDragging);

    // x and y bound, the stop not (a tree state without it): the release skips it too.
    view.xParameter = processor.host (L::stopShape);
    view.yParameter = processor.host (L::stopTime);
    Mouse::pressDragRelease (view, { 150.0f, 10.0f }, { 30.0f, 150.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::stopShape), 0.1f, 1e-6f);
    EXPECT_EQ (processor.value (L::stop), 0.0f);

    attach();
    processor.bringTreeUpToDate(); // the writes above reach the history first, as on the editor's tick
    processor.undoManager.clearUndoHistory();
    Mouse::pressDragRelease (view, { 290.0f, 10.0f }, { 290.0f, 20.0f }, Mouse::right());
    EXPECT_EQ (processor.value (L::stop), 0.0f);
    EXPECT_NEAR (processor.value (L::stopShape), 0.1f, 1e-6f);
    processor.bringTreeUpToDate(); // as the editor's tick does
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), 0);
}

TEST_F (TimeStopTest, TheIconShowsThroughThePieAndThePadPulsesWhileStopped)
{
    attach();
    const auto iconBounds = TimeStopXYControlView::makeIcon().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f).contains (iconBounds));
    EXPECT_GT (iconBounds.getWidth(), 80.0f);

    // Scaled by H / 100 and centred: the ring at 76 px from (152, 104), open at the top.
    const auto ringColour = juce::Colour (0xff00b8f8);
    auto image = ViewTest::onBackground (view, "time-stop");
    const juce::Point<int> topRight (206, 50), bottomLeft (98, 158), gap (152, 28);
    EXPECT_TRUE (Gui::near (Gui::pixel (image, topRight.x, topRight.y), ringColour, 2))
        << Gui::hex (Gui::pixel (image, topRight.x, topRight.y));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, bottomLeft.x, bottomLeft.y), ringColour, 2));
    EXPECT_FALSE (Gui::near (Gui::pixel (image, gap.x, gap.y), ringColour, 40));

    // A quarter turn from 12 o'clock shows only the top-right quarter.
    view.progress = 0.25f;
    image = ViewTest::onBackground (view, "time-stop-quarter");
    EXPECT_TRUE (Gui::near (Gui::pixel (image, topRight.x, topRight.y), ringColour, 2));
    EXPECT_FALSE (Gui::near (Gui::pixel (image, bottomLeft.x, bottomLeft.y), ringColour, 40));

    // While stopped every tick repaints and advances the pulse.
    view.isStopped = true;
    const int requests = view.repaintRequests;
    for (int i = 0; i < 3; ++i)
        view.refresh();
    EXPECT_EQ (view.repaintRequests, requests + 3);
    EXPECT_EQ (view.frameCount, 3);
    view.isStopped = false;
    view.refresh();
    EXPECT_EQ (view.repaintRequests, requests + 3);
}
