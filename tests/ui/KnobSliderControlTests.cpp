#include "ui/ControlTestSupport.h"
#include "ui/controls/SliderContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Knobs and sliders on the real processor: their layout, what they show, how a drag, a right
// click and a double click reach the parameter and its history, the modulation display on an
// engine that publishes a host parameter, and the activity dot.

namespace
{
const std::vector<std::string> arpeggiatorRates { "1/64", "1/32", "1/24", "1/16", "1/12", "1/8",  "1/6",   "3/16",
                                                  "1/4",  "5/16", "1/3",  "3/8",  "1/2",  "1bar", "2bars", "4bars" };

struct KnobTest : ::testing::Test
{
    std::unique_ptr<KnobContainer> knob (const std::string& id, std::vector<std::string> labels = {},
                                         std::vector<ParameterBase*> linked = {})
    {
        auto control = ControlTest::build<KnobContainer> (&ControlTest::entry (processor, id), "", 2,
                                                          std::move (linked), std::move (labels));
        control->setSize (100, 120);
        control->attach (processor.parameters);
        return control;
    }

    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }

    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
};
}

TEST (KnobSliderLayout, KnobsIgnoreTheirMarginsAndSlidersKeepThem)
{
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    auto& volume = ControlTest::entry (processor, "Volume");

    struct Case
    {
        int type, width, height;
        bool margins;
        juce::Rectangle<int> slider;
    };
    const Case cases[] = {
        { 2, 100, 120, true, { 0, 27, 100, 92 } }, { 2, 100, 120, false, { 0, 27, 100, 92 } },
        { 3, 100, 120, true, { 0, 27, 100, 92 } }, { 0, 60, 200, true, { 3, 32, 54, 161 } },
        { 0, 60, 200, false, { 0, 27, 60, 172 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type << (c.margins ? " with" : " without") << " margins");
        auto control = ControlTest::build<SliderContainer> (&volume, "VOLUME", c.type, {}, { "waveform" });
        ASSERT_NE (control, nullptr);
        control->marginLeft = control->marginRight = control->marginTop = control->marginBottom = c.margins;
        control->setSize (c.width, c.height);
        control->resized();
        EXPECT_EQ (control->slider->getBounds(), c.slider);
    }
}

TEST_F (KnobTest, TheTextIsTheParametersOrItsLabelAndAWaveformKnobShowsItsIcon)
{
    auto volume = knob ("Volume");
    EXPECT_EQ (volume->lookAndFeel.getValueText (*volume->slider), "-3dB");
    Gui::snapshot (*volume, "knob-volume");

    auto rate = knob ("ArpeggiatorSyncRate", arpeggiatorRates);
    ControlTest::setPlainValue (processor, "ArpeggiatorSyncRate", 3.0f);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return rate->slider->getValue() == 3.0; }));
    EXPECT_EQ (rate->lookAndFeel.getValueText (*rate->slider), "1/16");
    Gui::snapshot (*rate, "knob-arpeggiator-rate");

    // Extra labels do not become value texts of a waveform knob.
    auto wave = ControlTest::build<WaveformKnobContainer> (&ControlTest::entry (processor, "Osc1Waveform"), "WAVE", 3,
                                                           {}, { "waveform", "1/4" });
    ASSERT_NE (wave, nullptr);
    wave->setSize (100, 120);
    wave->attach (processor.parameters);
    EXPECT_TRUE (wave->lookAndFeel.drawIcon);
    EXPECT_EQ (wave->lookAndFeel.iconName, "waveform");
    EXPECT_TRUE (wave->lookAndFeel.labels.empty());
    const auto image = Gui::snapshot (*wave, "knob-waveform");
    EXPECT_FALSE (wave->lookAndFeel.iconPath.isEmpty()) << "the paint drew the icon";
    // The icon's strokes are white, inside the ring.
    const auto inner = wave->slider->getBounds().reduced (30);
    EXPECT_GT (Gui::countPixels (image, inner,
                                 [] (juce::Colour c)
                                 { return c.getAlpha() > 200 && c.getRed() > 200 && c.getBlue() > 200; }),
               10);
}

TEST_F (KnobTest, ALeftDragIsOneUndoStep)
{
    auto volume = knob ("Volume");
    ASSERT_FALSE (processor.undoManager.canUndo());
    const auto centre = volume->slider->getBounds().getCentre().toFloat();

    // Upwards raises a knob; the events go to the slider as the mouse would send them.
    Gui::MouseEvents::pressDragRelease (*volume->slider, centre - volume->slider->getPosition().toFloat(),
                                        centre - volume->slider->getPosition().toFloat()
                                            - juce::Point<float> (0.0f, 60.0f),
                                        Gui::MouseEvents::left(), 6);
    const float dragged = ControlTest::plainValue (processor, "Volume");
    EXPECT_GT (dragged, -3.0f);

    processor.bringTreeUpToDate(); // as the editor's tick does
    ASSERT_TRUE (processor.undoManager.canUndo());
    EXPECT_EQ (undoSteps(), 1);
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (ControlTest::plainValue (processor, "Volume"), -3.0f);
    ControlTest::tick (*volume);
    EXPECT_EQ (volume->slider->getValue(), -3.0) << "the undone value reaches the knob on the tick";
}

TEST (KnobSliderEdits, EachUserEditIsOneGestureAndOneUndoStepAsTheHostSeesIt)
{
    // Drags, wheel steps and the double click back to the default are gestures that open an undo
    // step of their own; an arrow key, which the framework's slider sends without a drag, is a
    // gesture of its own too, since a host records only inside one.
    struct Case
    {
        const char* name;
        float start;
        int gestures;
        std::function<void (CustomSlider&)> edit;
    };
    const juce::Point<float> at (50.0f, 40.0f);
    const Case cases[] = {
        { "drag upwards", -3.0f, 1,
          [&] (CustomSlider& s) {
              Gui::MouseEvents::pressDragRelease (s, at, at - juce::Point<float> (0.0f, 60.0f),
                                                  Gui::MouseEvents::left(), 6);
          } },
        { "wheel step", -3.0f, 1,
          [&] (CustomSlider& s)
          {
              juce::MouseWheelDetails wheel {};
              wheel.deltaY = 0.5f;
              s.mouseWheelMove (Gui::MouseEvents::make (s, at, juce::ModifierKeys()), wheel);
          } },
        { "double click to the default", -20.0f, 1,
          [&] (CustomSlider& s) { s.mouseDoubleClick (Gui::MouseEvents::make (s, at, Gui::MouseEvents::left(), 2)); } },
        { "up arrow", -3.0f, 1, [] (CustomSlider& s) { s.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
    };

    const ControlTest::ProductMetrics metrics;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PexisProcessor processor;
        auto volume = ControlTest::build<KnobContainer> (&ControlTest::entry (processor, "Volume"), "", 2);
        ASSERT_NE (volume, nullptr);
        volume->setSize (100, 120);
        volume->attach (processor.parameters);

        if (c.start != ControlTest::plainValue (processor, "Volume"))
        {
            ControlTest::setPlainValue (processor, "Volume", c.start);
            ControlTest::tick (*volume);
            processor.bringTreeUpToDate(); // as the editor's tick does
            ASSERT_TRUE (processor.undoManager.canUndo());
            processor.undoManager.clearUndoHistory();
        }
        ASSERT_EQ (volume->slider->getValue(), (double) c.start);

        ControlTest::HostRecorder host;
        processor.addListener (&host);
        c.edit (*volume->slider);
        ControlTest::tick (*volume);
        processor.removeListener (&host);

        const float edited = ControlTest::plainValue (processor, "Volume");
        EXPECT_NE (edited, c.start);
        EXPECT_NEAR (volume->slider->getValue(), edited, 1e-4);
        EXPECT_GE (host.messageThreadChanges.load(), 1);
        EXPECT_EQ (host.gestureBegins.load(), c.gestures);
        EXPECT_EQ (host.gestureEnds.load(), c.gestures);

        processor.bringTreeUpToDate(); // as the editor's tick does
        ASSERT_TRUE (processor.undoManager.canUndo());
        EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), 1);
        processor.undoManager.undo();
        EXPECT_FLOAT_EQ (ControlTest::plainValue (processor, "Volume"), c.start);
        ControlTest::tick (*volume);
        EXPECT_EQ (volume->slider->getValue(), (double) c.start);
    }
}

TEST_F (KnobTest, ARightClickMovesNothingBeginsNoTransactionAndOffersOneItem)
{
    auto volume = knob ("Volume");
    ControlTest::RecordingDelegate delegate;
    volume->delegate = &delegate;

    // One edit in a transaction of its own, already in the history.
    processor.undoManager.beginNewTransaction();
    ControlTest::setPlainValue (processor, "Volume", -6.0f);
    processor.bringTreeUpToDate(); // as the editor's tick does
    ASSERT_TRUE (undoSteps() == 1);
    ControlTest::tick (*volume);
    ASSERT_EQ (volume->slider->getValue(), -6.0);

    // A right press, drag and release on the slider...
    const juce::Point<float> from (50.0f, 40.0f);
    Gui::MouseEvents::pressDragRelease (*volume->slider, from, from - juce::Point<float> (0.0f, 60.0f),
                                        Gui::MouseEvents::right());
    // ...and the press as the control hears it.
    volume->mouseDown (Gui::MouseEvents::make (*volume, from, Gui::MouseEvents::right()));

    EXPECT_FLOAT_EQ (ControlTest::plainValue (processor, "Volume"), -6.0f);
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "VOLUME" }));
    EXPECT_EQ (delegate.requests[0][0].parameter, &ControlTest::entry (processor, "Volume"));

    // A later edit without a transaction of its own joins the first: the click began none.
    ControlTest::setPlainValue (processor, "Volume", -9.0f);
    processor.bringTreeUpToDate(); // as the editor's tick does
    EXPECT_EQ (undoSteps(), 1);
}

TEST_F (KnobTest, ADoubleClickLeavesValueAndHistoryAlone)
{
    auto volume = knob ("Volume");
    const juce::Point<float> at (50.0f, 40.0f);
    Gui::MouseEvents::click (*volume->slider, at, Gui::MouseEvents::left());
    Gui::MouseEvents::click (*volume->slider, at, Gui::MouseEvents::left(), 2);
    volume->slider->mouseDoubleClick (Gui::MouseEvents::make (*volume->slider, at, Gui::MouseEvents::left(), 2));

    processor.bringTreeUpToDate(); // as the editor's tick does
    EXPECT_FLOAT_EQ (ControlTest::plainValue (processor, "Volume"), -3.0f);
    EXPECT_EQ (volume->slider->getValue(), -3.0);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (KnobTest, TheProductsKnobsReadNoSlotAndIdleTicksDrawNothing)
{
    // The product's table publishes display entries only; its knobs have no slot to poll. They
    // are ticked all the same, for host values, and a tick with none pending draws nothing.
    for (const char* id : { "Volume", "Filter1Cutoff", "Lfo1Amount1" })
    {
        auto control = knob (id);
        EXPECT_FALSE (control->outputSlot.exists()) << id;
        for (int i = 0; i < 3; ++i)
            ControlTest::tick (*control);
        EXPECT_EQ (control->repaintRequests, 0) << id;
    }
}

//==================================================================================================
TEST (KnobModulation, AMovedSlotValueRedrawsTheArcAndAStillOneDoesNot)
{
    const ControlTest::ProductMetrics metrics;
    ControlTest::SlotProcessor processor;
    auto& kernel = processor.getKernel();
    auto knob = ControlTest::build<KnobContainer> (&ControlTest::entry (processor, "Level"), "LEVEL", 2);
    knob->setSize (100, 120);
    knob->attach (processor.parameters);
    ASSERT_TRUE (knob->pollByTimer);
    ASSERT_TRUE (knob->binding.isAttached());

    ControlTest::tick (*knob);
    EXPECT_EQ (knob->repaintRequests, 0) << "the slot still holds the value last shown";

    kernel.writeOutput (ControlTest::SlotList::level, 0, 0.9f);
    kernel.setModulated (ControlTest::SlotList::level, true);
    ControlTest::tick (*knob);
    EXPECT_EQ (knob->repaintRequests, 1);
    EXPECT_TRUE (knob->lookAndFeel.isModulated);
    EXPECT_FLOAT_EQ (knob->lookAndFeel.modulatedValue, 0.9f);

    const auto image = Gui::snapshot (*knob, "knob-modulated");
    EXPECT_FALSE (knob->lookAndFeel.modulationPath.isEmpty()) << "the arc from 0.5 to 0.9 was drawn";
    const auto halfAccent = juce::Colour (0xff005c7c);
    EXPECT_GT (Gui::countPixels (image, image.getBounds(), [&] (juce::Colour c) { return Gui::near (c, halfAccent, 8); }),
               20);

    for (int i = 0; i < 3; ++i)
        ControlTest::tick (*knob);
    EXPECT_EQ (knob->repaintRequests, 1);

    // With the modulation display off the slot is not looked at.
    knob->showModulation = false;
    kernel.writeOutput (ControlTest::SlotList::level, 0, 0.2f);
    ControlTest::tick (*knob);
    EXPECT_EQ (knob->repaintRequests, 1);
    EXPECT_FLOAT_EQ (knob->lookAndFeel.modulatedValue, 0.9f);
}

//==================================================================================================
TEST_F (KnobTest, APulseLightsTheDotOnceAndFadesAway)
{
    auto& kernel = processor.getKernel();
    const int scope = kernel.getParameterList().indexOfId ("Lfo1Oscillo");
    auto volume = knob ("Volume", {}, { &ControlTest::entry (processor, "Lfo1Oscillo") });
    ASSERT_NE (volume->activitySource, nullptr);
    EXPECT_TRUE (volume->pollByTimer) << "the dot is polled though the knob's own entry has no slot";

    // Idle: an empty slot costs no repaint.
    ControlTest::tick (*volume);
    EXPECT_EQ (volume->repaintRequests, 0);

    kernel.writeOutput (scope, 0, 0.5f);
    ControlTest::tick (*volume);
    EXPECT_FLOAT_EQ (volume->activityLevel, 0.5f);
    EXPECT_EQ (kernel.readOutput (scope, 0), 0.0f) << "the pulse is taken";
    EXPECT_NEAR (volume->getActivityDotColour().getFloatAlpha(), 0.7f, 0.003f);

    const auto dot = volume->getActivityDotBounds();
    EXPECT_NEAR (dot.getX(), 81.15f, 0.01f);
    EXPECT_NEAR (dot.getY(), 32.01f, 0.01f);
    EXPECT_NEAR (dot.getWidth(), 9.84f, 0.01f);
    const auto image = Gui::snapshot (*volume, "knob-activity-dot");
    const auto centre = dot.getCentre().toInt();
    EXPECT_TRUE (
        Gui::near (Gui::pixel (image, centre.x, centre.y), juce::Colour (0xff00b8f8).withAlpha ((juce::uint8) 179), 2))
        << Gui::hex (Gui::pixel (image, centre.x, centre.y));

    // A new pulse restarts at its strength, then fades by (1.2 - L^4) x 0.2 a tick.
    kernel.writeOutput (scope, 0, 1.0f);
    ControlTest::tick (*volume);
    EXPECT_FLOAT_EQ (volume->activityLevel, 1.0f);
    for (const float expected : { 0.96f, 0.89f, 0.78f, 0.61f, 0.39f, 0.16f })
    {
        ControlTest::tick (*volume);
        EXPECT_NEAR (volume->activityLevel, expected, 0.006f); // two decimals
    }
    ControlTest::tick (*volume);
    EXPECT_LE (volume->activityLevel, 0.0f);

    const int repaints = volume->repaintRequests;
    for (int i = 0; i < 5; ++i)
        ControlTest::tick (*volume);
    EXPECT_EQ (volume->repaintRequests, repaints) << "a dark dot is not redrawn";

    // Values that are no pulse are read, not taken: the same slot feeds the LFO display.
    kernel.writeOutput (scope, 0, -0.5f);
    ControlTest::tick (*volume);
    EXPECT_EQ (kernel.readOutput (scope, 0), -0.5f);
    EXPECT_EQ (volume->repaintRequests, repaints);
}

TEST_F (KnobTest, AKnobWhoseLinkedEntryIsNoDisplayHasNoDot)
{
    auto volume = knob ("Volume", {}, { &ControlTest::entry (processor, "Glide") });
    EXPECT_EQ (volume->activitySource, nullptr);
    EXPECT_FALSE (volume->activitySlot.exists());
}
