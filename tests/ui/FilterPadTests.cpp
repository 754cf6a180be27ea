#include "foundation/PitchAndLevel.h"
#include "ui/PadTestSupport.h"
#include "ui/controls/XYControlContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

// The filter pad and the plain pad: the response curve's geometry, the label, the note-scaled drag,
// hold and spring-back, the right click, and the modulated curve from the engine's slots.

namespace
{
using Pad = XYControlContainer<XYControlView>;

std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

bool allFinite (const juce::Path& path)
{
    for (auto p : vertices (path))
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            return false;
    return true;
}

bool passesThrough (const juce::Path& path, juce::Point<float> target)
{
    for (auto p : vertices (path))
        if (p.getDistanceFrom (target) < 0.01f)
            return true;
    return false;
}

struct FilterPadTest : ::testing::Test
{
    FilterPadTest()
    {
        pad = std::make_unique<FilterContainer> (processor.entry (PadTest::PadList::cutoff),
                                                 processor.entry (PadTest::PadList::resonance), "Filter");
        pad->hideTitle();
        pad->marginLeft = pad->marginRight = pad->marginTop = pad->marginBottom = false;
        pad->setSize (1100, 480);
        pad->attach (processor.parameters);
    }

    FilterView& view() { return *pad->view; }

    void set (const char* id, float v) { ControlTest::setPlainValue (processor, id, v); }

        /** The response drawn after the next tick, as painting leaves it. */
    void draw (const juce::String& name)
    {
        ControlTest::tick (*pad);
        Gui::snapshot (*pad, name);
    }

    int undoStepsAfterFlush()
    {
        processor.bringTreeUpToDate(); // as the editor's tick does
        return processor.undoManager.getUndoDescriptions().size();
    }

    ControlTest::ProductMetrics metrics;
    PadTest::PadProcessor processor;
    std::unique_ptr<FilterContainer> pad;
};
}

TEST_F (FilterPadTest, LowPassResponseSitsOnTheNoteScaledAxisAndTheLabelReadsTheValues)
{
    ASSERT_EQ (view().getBounds(), juce::Rectangle<int> (0, 0, 1100, 480));
    set ("Filter1Cutoff", 768.0f);
    set ("Filter1Resonance", 6.0f);
    draw ("filter-pad-lowpass-768Hz-6dB");

    // Column c lies at 12 × 2^(11c / 1100) Hz: column 600 is the cutoff, where a low-pass of
    // 6 dB resonance peaks at +6 dB; column 0 (12 Hz) is flat at 0 dB, the view's middle.
    const auto points = vertices (view().responsePath);
    ASSERT_EQ (points.size(), 1u + 1100u + 1u) << "start, one vertex per column, bottom-right corner";
    EXPECT_NEAR (points[1 + 600].x, 600.0f, 1e-4f);
    EXPECT_NEAR (points[1 + 600].y, 180.0f, 0.5f);
    EXPECT_NEAR (points[1 + 0].y, 240.0f, 0.5f);
    EXPECT_EQ (view().valueLabel->getText(), "F: 768Hz / Q: 6.00dB");

    // On the editor's background the white outline and the label's text show.
    const auto onBackground = Gui::paintImage (1100, 480, "filter-pad-on-background",
                                               [&] (juce::Graphics& g)
                                               {
                                                   g.fillAll (juce::Colour (0xff1d1d1d));
                                                   pad->paintEntireComponent (g, false);
                                               });
    EXPECT_GT (Gui::countPixels (onBackground, view().valueLabel->getBounds().withWidth (200),
                                 [] (juce::Colour c) { return c.getBrightness() > 0.6f && c.getSaturation() < 0.2f; }),
               20);

    set ("Filter1Cutoff", 1000.0f);
    set ("Filter1Resonance", 3.0f);
    draw ("filter-pad-lowpass-1000Hz-3dB");
    EXPECT_EQ (view().valueLabel->getText(), "F: 1000Hz / Q: 3.00dB");
}

TEST_F (FilterPadTest, TheLabelShowsWholeHertzAndTwoDecimalsOfResonance)
{
    const struct
    {
        float cutoff, resonance;
        const char* text;
    } cases[] = {
        { 379.341f, 6.0f, "F: 379Hz / Q: 6.00dB" },
        { 1000.6f, -2.5f, "F: 1001Hz / Q: -2.50dB" },
        { 12345.4f, 0.126f, "F: 12345Hz / Q: 0.13dB" },
    };
    for (const auto& c : cases)
    {
        set ("Filter1Cutoff", c.cutoff);
        set ("Filter1Resonance", c.resonance);
        draw ("filter-pad-label");
        EXPECT_EQ (view().valueLabel->getText(), c.text) << c.cutoff;
    }
}

TEST_F (FilterPadTest, EachTypeDrawsItsOutlineAndAnUnknownTypeDrawsLowPass)
{
    set ("Filter1Cutoff", 768.0f);
    set ("Filter1Resonance", 6.0f);
    const auto w = (float) view().getWidth(), h = (float) view().getHeight();

    struct Case
    {
        float typeValue;
        int drawn;
        const char* name;
    };
    const Case cases[] = { { 1.0f, 1, "highpass" }, { 2.0f, 2, "bandpass" }, { 2.6f, 3, "notch" },
                           { 7.0f, 0, "type7" },    { -1.0f, 0, "type-1" },  { 4.0f, 0, "type4" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        view().setFilterType (c.typeValue);
        EXPECT_EQ (view().filterType.load(), c.drawn);
        draw (juce::String ("filter-pad-") + c.name);
        EXPECT_TRUE (view().responsePath.isEmpty() == false);
        EXPECT_TRUE (allFinite (view().responsePath));
        EXPECT_EQ (passesThrough (view().responsePath, { w, h / 2.0f }), c.drawn != 0);
    }

    // Type 7 draws exactly what low-pass draws.
    view().setFilterType (7.0f);
    const auto unknown = view().buildResponsePath (768.0f, 6.0f);
    view().setFilterType (0.0f);
    EXPECT_TRUE (unknown == view().buildResponsePath (768.0f, 6.0f));
}

TEST_F (FilterPadTest, NarrowViewsAndANotchOnAColumnPaintFinitePaths)
{
    // A notch centred exactly on column 600 has a zero there: held at a floor below the view.
    view().setFilterType (3.0f);
    const auto notch = view().buildResponsePath (768.0f, 24.0f);
    ASSERT_TRUE (allFinite (notch));
    const auto points = vertices (notch);
    EXPECT_GT (points[1 + 600].y, 480.0f) << "the notch's depth lies below the view";

    // Widths where pixels per octave is below one, or not whole, still give one vertex a column
    // on a smooth axis.
    for (int width : { 5, 1, 10, 11, 13 })
    {
        SCOPED_TRACE (width);
        pad->setSize (width, 40);
        for (float type : { 0.0f, 1.0f, 2.0f, 3.0f })
        {
            view().setFilterType (type);
            draw ("filter-pad-narrow");
            EXPECT_TRUE (allFinite (view().responsePath));
            EXPECT_EQ (vertices (view().responsePath).size(), (size_t) width + (type == 0.0f ? 2u : 3u));
        }
    }

    // No width at all: painted straight into an image, as a snapshot of nothing cannot be.
    pad->setSize (0, 0);
    ControlTest::tick (*pad);
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    juce::Graphics g (image);
    view().paint (g);
    EXPECT_TRUE (allFinite (view().responsePath));
}

TEST_F (FilterPadTest, ADragWritesCutoffOnTheNoteScaleAndResonanceLinearlyAsOneUndoStep)
{
    set ("Filter1Cutoff", 1000.0f);
    set ("Filter1Resonance", 0.0f);
    ASSERT_EQ (undoStepsAfterFlush(), 0);
    processor.undoManager.clearUndoHistory();

    // Halfway across is the geometric middle of 20..20000 Hz; a quarter down is +12 dB.
    Gui::MouseEvents::pressDragRelease (view(), { 100.0f, 100.0f }, { 550.0f, 120.0f }, Gui::MouseEvents::left());
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Cutoff"), 632.46f, 0.1f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Resonance"), 12.0f, 1e-3f);

    // Hold: the release left both where the drag put them.
    EXPECT_FALSE (view().isDragging);
    EXPECT_EQ (undoStepsAfterFlush(), 1);
    processor.undoManager.undo();
    Gui::pumpMessages (50);
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Cutoff"), 1000.0f, 0.01f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Resonance"), 0.0f, 1e-4f);

    // A right drag writes nothing and opens no transaction: host changes on either side of it
    // stay one undo step.
    processor.undoManager.clearUndoHistory();
    processor.undoManager.beginNewTransaction();
    set ("Filter1Resonance", 3.0f);
    processor.bringTreeUpToDate(); // as the editor's tick does
    Gui::MouseEvents::pressDragRelease (view(), { 10.0f, 10.0f }, { 900.0f, 400.0f }, Gui::MouseEvents::right());
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Cutoff"), 1000.0f, 0.01f);
    set ("Filter1Resonance", 4.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 1);

    // A drag beyond the edges is clamped to them.
    Gui::MouseEvents::pressDragRelease (view(), { 10.0f, 10.0f }, { 5000.0f, -300.0f }, Gui::MouseEvents::left());
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Cutoff"), 20000.0f, 0.5f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "Filter1Resonance"), 24.0f, 1e-4f);
}

TEST_F (FilterPadTest, HostChangesMoveOnlyTheirAxisAndRedrawAtTheNextTick)
{
    set ("Filter1Cutoff", 20.0f);
    set ("Filter1Resonance", -24.0f);
    ControlTest::tick (*pad);
    const int before = view().repaintRequests;

    // Linear proportions both when attached and on change: no jump at the first change.
    set ("Filter1Resonance", 0.0f);
    EXPECT_NEAR (view().yPosition.load(), 0.5f, 1e-6f);
    EXPECT_NEAR (view().xPosition.load(), 0.0f, 1e-6f);
    view().parameterValueChanged ("Volume", 3.0f);
    EXPECT_NEAR (view().xPosition.load(), 0.0f, 1e-6f);
    EXPECT_EQ (view().repaintRequests, before) << "nothing is painted on the changing thread";
    ControlTest::tick (*pad);
    EXPECT_EQ (view().repaintRequests, before + 1);
    ControlTest::tick (*pad);
    EXPECT_EQ (view().repaintRequests, before + 1) << "one change, one repaint";
}

TEST_F (FilterPadTest, TheModulatedCurveFollowsTheEngineSlotsWhileActive)
{
    set ("Filter1Cutoff", 200.0f);
    auto& kernel = processor.getKernel();
    ASSERT_TRUE (view().xDisplay.exists());
    draw ("filter-pad-unmodulated");

    // The engine publishes the modulated cutoff as a note (note 100 ≈ 2637 Hz) and resonance in dB.
    kernel.writeOutput (PadTest::PadList::cutoff, 0, 100.0f);
    kernel.writeOutput (PadTest::PadList::resonance, 0, 12.0f);
    const int before = view().repaintRequests;
    draw ("filter-pad-modulated");
    EXPECT_EQ (view().repaintRequests, before + 1);
    EXPECT_EQ (view().lastXDisplay, 100.0f);
    EXPECT_TRUE (view().modulatedPath == view().buildResponsePath (Pitch::noteToFrequency (100.0f), 12.0f));

    // Its peak (+12 dB at 2637 Hz) shows as a filled area above the unmodulated response there.
    const auto image = Gui::snapshot (*pad, "filter-pad-modulated");
    const int column = (int) std::lround (1100.0 / 11.0 * std::log2 (Pitch::noteToFrequency (100.0f) / 12.0));
    const auto darker = pad->accentColour.darker (1.0f);
    EXPECT_GT (Gui::countPixels (image, { column - 2, 130, 5, 50 },
                                 [&] (juce::Colour c) {
                                     return c.getAlpha() > 0
                                            && std::abs ((int) c.getBlue() - (int) darker.getBlue()) < 4;
                                 }),
               20);

    // Inactive: no modulated curve is built or drawn.
    pad->setInactive (true);
    kernel.writeOutput (PadTest::PadList::cutoff, 0, 90.0f);
    draw ("filter-pad-inactive");
    EXPECT_TRUE (view().modulatedPath.isEmpty());
}

TEST_F (FilterPadTest, ARightClickOffersCutoffThenResonanceOnTheProduct)
{
    PexisProcessor product;
    auto filter = ControlTest::build<FilterContainer> (&ControlTest::entry (product, "Filter1Cutoff"), "Filter 1", 11,
                                                       { &ControlTest::entry (product, "Filter1Resonance") });
    ASSERT_NE (filter, nullptr);
    filter->setSize (300, 200);
    filter->attach (product.parameters);
    ControlTest::RecordingDelegate delegate;
    filter->delegate = &delegate;

    // A pad without its y entry cannot be built.
    EXPECT_THROW (ControlTest::build<FilterContainer> (&ControlTest::entry (product, "Filter1Cutoff"), "", 11),
                  std::out_of_range);
    EXPECT_THROW (ControlTest::build<Pad> (&ControlTest::entry (product, "Volume"), "", 8), std::out_of_range);

    // The view ignores the right button; the press reaches the control as the forwarded event.
    const float cutoff = ControlTest::plainValue (product, "Filter1Cutoff");
    Gui::MouseEvents::click (*filter->view, { 50.0f, 50.0f }, Gui::MouseEvents::right());
    filter->mouseDown (Gui::MouseEvents::make (*filter->view, { 50.0f, 50.0f }, Gui::MouseEvents::right()));
    ASSERT_EQ (delegate.names(), (std::vector<std::string> { "FILTER1 CUTOFF|FILTER1 RESONANCE" }));
    EXPECT_EQ (delegate.requests[0][0].parameter,
               product.getKernel().getParameterList().findParameter ("Filter1Cutoff"));
    EXPECT_EQ (ControlTest::plainValue (product, "Filter1Cutoff"), cutoff) << "a right click writes nothing";

    // On the product's mapped cutoff the middle writes the note scale's middle, within the
    // host's 0.001 step there.
    Gui::MouseEvents::click (*filter->view, { filter->view->getWidth() / 2.0f, 10.0f }, Gui::MouseEvents::left());
    auto* host = product.parameters.getParameter ("Filter1Cutoff");
    EXPECT_NEAR (host->getValue(), host->convertTo0to1 (632.46f), 0.001f);
}

//==================================================================================================
TEST (PlainPad, ADragWritesBothAxesAndTheReleaseReturnsThemToRest)
{
    ControlTest::InitialMetrics metrics;
    PadTest::PadProcessor processor;
    auto pad = ControlTest::build<Pad> (processor.entry (PadTest::PadList::padX), "Pad", 8,
                                        { processor.entry (PadTest::PadList::padY) });
    ASSERT_NE (pad, nullptr);
    pad->hideTitle();
    pad->marginLeft = pad->marginRight = pad->marginTop = pad->marginBottom = false;
    pad->setSize (100, 100);
    pad->attach (processor.parameters);
    auto& view = *pad->view;

    // While held, the tint and the handle show; the writes land at once, as one undo step.
    auto press = [&] (juce::Point<float> to)
    {
        view.mouseDown (Gui::MouseEvents::make (view, { 10.0f, 90.0f }, Gui::MouseEvents::left()));
        view.mouseDrag (
            Gui::MouseEvents::make (view, to, Gui::MouseEvents::left(), 1, juce::Point<float> { 10.0f, 90.0f }, true));
    };
    auto release = [&] (juce::Point<float> at)
    {
        view.mouseUp (
            Gui::MouseEvents::make (view, at, Gui::MouseEvents::left(), 1, juce::Point<float> { 10.0f, 90.0f }, true));
    };

    press ({ 75.0f, 25.0f });
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadX"), 7.5f, 1e-4f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadY"), 7.5f, 1e-4f);
    const auto held = Gui::snapshot (*pad, "plain-pad-held");
    EXPECT_GT (Gui::countPixels (held, { 2, 2, 20, 20 }, [] (juce::Colour c) { return c.getAlpha() > 0x80; }), 300);
    processor.bringTreeUpToDate(); // as the editor's tick does
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), 1);
    processor.undoManager.undo();
    Gui::pumpMessages (50);
    EXPECT_EQ (ControlTest::plainValue (processor, "PadX"), 0.0f);
    EXPECT_EQ (ControlTest::plainValue (processor, "PadY"), 0.0f);
    release ({ 75.0f, 25.0f });

    // Without hold the release springs back: the handle to rest and both parameters to 0.
    press ({ 75.0f, 25.0f });
    release ({ 75.0f, 25.0f });
    EXPECT_EQ (ControlTest::plainValue (processor, "PadX"), 0.0f);
    EXPECT_EQ (ControlTest::plainValue (processor, "PadY"), 0.0f);
    EXPECT_EQ (view.xPosition.load(), 0.0f);
    const auto released = Gui::snapshot (*pad, "plain-pad-released");
    EXPECT_EQ (Gui::countPixels (released, { 5, 5, 90, 90 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), 0)
        << "only the frame is drawn while not held";

    // A zero-width axis maps every value to 0 instead of dividing by zero.
    const ParameterAxis flat { 5.0f, 5.0f, "Flat" };
    EXPECT_EQ (view.proportionFromValue (5.0f, &flat), 0.0f);
    EXPECT_EQ (view.proportionFromValue (7.0f, &flat), 0.0f);
}

TEST (PlainPad, AMidiPadHoldsUntilHoldIsSwitchedOff)
{
    ControlTest::InitialMetrics metrics;
    PadTest::PadProcessor processor;
    XYControlContainer<XYMidiView> pad (processor.entry (PadTest::PadList::padX),
                                        processor.entry (PadTest::PadList::padY), "Midi");
    pad.setSize (100, 100);
    pad.hideTitle();
    pad.marginLeft = pad.marginRight = pad.marginTop = pad.marginBottom = false;
    pad.resized();
    pad.attach (processor.parameters);

    Gui::MouseEvents::pressDragRelease (*pad.view, { 50.0f, 50.0f }, { 20.0f, 80.0f }, Gui::MouseEvents::left());
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadX"), 2.0f, 1e-4f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadY"), 2.0f, 1e-4f);
    Gui::snapshot (pad, "midi-pad-held");

    pad.view->setHold (false);
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadX"), 5.0f, 1e-4f);
    EXPECT_NEAR (ControlTest::plainValue (processor, "PadY"), 5.0f, 1e-4f);
}
