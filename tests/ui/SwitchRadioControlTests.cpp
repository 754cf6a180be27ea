/*
 * Checks on-off switches and radio controls against the processor: the texts a switch shows, and
 * that a host value lights the buttons only on the next tick. It also checks what a click writes,
 * how many undo steps it leaves and how a radio places its buttons. The fixture's make builds a
 * control over a named entry, sizes it, attaches it to the processor's parameters and ticks it
 * once, in that order. Controls that were never attached are checked to change nothing when
 * clicked.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"

#include <gtest/gtest.h>

// Switches and radio buttons: their texts, how host values light them on the next tick, what a
// click writes and how it enters the history, and the radio's layouts.

namespace
{
struct ButtonControlTest : ::testing::Test
{
    template <typename Control>
    std::unique_ptr<Control> make (int type, const std::string& id, std::vector<std::string> labels = {})
    {
        auto control =
            ControlTest::build<Control> (&ControlTest::entry (processor, id), "", type, {}, std::move (labels));
        control->setSize (120, 90);
        control->attach (processor.parameters);
        ControlTest::tick (*control);
        return control;
    }

    void click (juce::Button& button)
    {
        Gui::MouseEvents::click (button, button.getLocalBounds().getCentre().toFloat(), Gui::MouseEvents::left());
    }

        /** Writes the pending changes into the history, as the editor's tick does. */
    int undoStepsAfterFlush()
    {
        processor.bringTreeUpToDate(); // as the editor's tick does
        // Returns the total number of steps in the history, not the number just added, so counts
        // grow through a test: 1, 2, 3.
        return processor.undoManager.getUndoDescriptions().size();
    }

    std::vector<bool> lit (const RadioContainer& radio)
    {
        std::vector<bool> states;
        for (const auto& b : radio.buttons)
            states.push_back (b->getToggleState());
        return states;
    }

    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
};
}

// One label names both states, two labels name on and off, and none or more than two leave ON and
// OFF. The entry is null and the toggle is set without notification, so only the look-and-feel
// text is consulted.
TEST (SwitchControl, OneLabelNamesBothStatesTwoNameOnAndOff)
{
    struct Case
    {
        std::vector<std::string> labels;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        { {}, "ON", "OFF" },
        { { "SYNC" }, "SYNC", "SYNC" },
        { { "LP", "HP" }, "LP", "HP" },
        { { "A", "B", "C" }, "ON", "OFF" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.labels.size());
        OnOffContainer control (nullptr, "", c.labels);
        control.button->setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (control.lookAndFeel.getToggleText (*control.button), c.on);
        control.button->setToggleState (false, juce::dontSendNotification);
        EXPECT_EQ (control.lookAndFeel.getToggleText (*control.button), c.off);
    }
}

TEST_F (ButtonControlTest, ASwitchShowsTheRoundedValueOnTheNextTick)
{
    auto poly = make<OnOffContainer> (4, "PolyMode");
    EXPECT_TRUE (poly->pollByTimer);

    // Each value flips the expected state from the one before (off, then on, off, on, off), which
    // lets the check before the tick tell a missing update from an unchanged state. 0.6 rounds to
    // on and 0.4 to off.
    for (const auto& [value, on] : { std::pair { 0.6f, true }, { 0.4f, false }, { 1.0f, true }, { 0.0f, false } })
    {
        poly->parameterChanged ("PolyMode", value);
        EXPECT_NE (poly->button->getToggleState(), on) << "nothing shows before the tick";
        ControlTest::tick (*poly);
        EXPECT_EQ (poly->button->getToggleState(), on) << value;
    }
    Gui::snapshot (*poly, "switch-off");
}

TEST_F (ButtonControlTest, EachSwitchClickWritesItsOwnUndoStep)
{
    // PolyMode starts at 0, so the first click writes 1 and makes one undo step; undo after the
    // second click brings back 1.
    auto poly = make<OnOffContainer> (4, "PolyMode");
    ASSERT_EQ (ControlTest::plainValue (processor, "PolyMode"), 0.0f);

    click (*poly->button);
    EXPECT_EQ (ControlTest::plainValue (processor, "PolyMode"), 1.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 1);
    ControlTest::tick (*poly);
    EXPECT_TRUE (poly->button->getToggleState());
    Gui::snapshot (*poly, "switch-on");

    // The click inverts what the parameter last reported, whatever the button shows.
    poly->button->setToggleState (false, juce::dontSendNotification);
    // The button was forced to show off, yet the parameter holds 1, so this click writes 0, not 1.
    click (*poly->button);
    EXPECT_EQ (ControlTest::plainValue (processor, "PolyMode"), 0.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 2);
    ControlTest::tick (*poly);
    EXPECT_FALSE (poly->button->getToggleState());

    processor.undoManager.undo();
    EXPECT_EQ (ControlTest::plainValue (processor, "PolyMode"), 1.0f);
    ControlTest::tick (*poly);
    EXPECT_TRUE (poly->button->getToggleState());
}

// Neither control is attached, so clicks leave the buttons unlit, both parameters at 0 and the
// history empty; the radio is never ticked, so none of its buttons is lit.
TEST_F (ButtonControlTest, ControlsClickedBeforeTheyAreAttachedChangeNothing)
{
    auto& poly = ControlTest::entry (processor, "PolyMode");
    auto& mode = ControlTest::entry (processor, "ArpeggiatorSyncMode");
    auto toggle = ControlTest::build<OnOffContainer> (&poly, "", 4);
    auto radio = ControlTest::build<RadioContainer> (&mode, "", 13, {}, { "Free", "Sync", "Beat" });
    toggle->setSize (60, 60);
    radio->setSize (60, 90);

    click (*toggle->button);
    click (*radio->buttons[2]);
    EXPECT_FALSE (toggle->button->getToggleState());
    EXPECT_EQ (lit (*radio), (std::vector<bool> { false, false, false }));
    EXPECT_EQ (ControlTest::plainValue (processor, "PolyMode"), 0.0f);
    EXPECT_EQ (ControlTest::plainValue (processor, "ArpeggiatorSyncMode"), 0.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 0);
}

//==================================================================================================
TEST_F (ButtonControlTest, ARadioLightsTheWholePartOfTheValueAndKeepsItsButtonForOthers)
{
    // The radio lights the whole part of the value. 2.7 lighting the third button shows it
    // truncates, since rounding to 3 would fall past the buttons and leave the first one lit.
    // Values past either end keep the lit button, and 0.2 gives 0.
    auto radio = make<RadioContainer> (13, "ArpeggiatorSyncMode", { "Free", "Sync", "Beat" });
    EXPECT_EQ (lit (*radio), (std::vector<bool> { true, false, false }));

    struct Step
    {
        float value;
        std::vector<bool> lit;
    };
    const Step steps[] = {
        { 2.7f, { false, false, true } },  { 5.0f, { false, false, true } },  // past the buttons: the lit one stays
        { -1.0f, { false, false, true } }, { 1.0f, { false, true, false } }, { 0.2f, { true, false, false } },
    };
    for (const auto& s : steps)
    {
        radio->parameterChanged ("ArpeggiatorSyncMode", s.value);
        ControlTest::tick (*radio);
        EXPECT_EQ (lit (*radio), s.lit) << s.value;
    }

    // With normalised set the value is read as a position from 0 to 1: 0.5 among three buttons
    // lights the middle one.
    radio->normalised = true;
    radio->parameterChanged ("ArpeggiatorSyncMode", 0.5f);
    ControlTest::tick (*radio);
    EXPECT_EQ (lit (*radio), (std::vector<bool> { false, true, false }));
}

// Clicking the third button writes 2.0 and makes one step. Clicking it again changes nothing but
// opens a transaction, so the plain write of 1.0 after it counts as a step of its own, making 2;
// the click on the first button then makes 3.
TEST_F (ButtonControlTest, ARadioClickWritesItsPositionInATransaction)
{
    auto radio = make<RadioContainer> (13, "ArpeggiatorSyncMode", { "Free", "Sync", "Beat" });

    click (*radio->buttons[2]);
    EXPECT_EQ (ControlTest::plainValue (processor, "ArpeggiatorSyncMode"), 2.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 1);
    ControlTest::tick (*radio);
    EXPECT_EQ (lit (*radio), (std::vector<bool> { false, false, true }));

    // Clicking the lit button writes nothing, but opens a transaction: a later edit without one
    // of its own stands alone.
    click (*radio->buttons[2]);
    ControlTest::setPlainValue (processor, "ArpeggiatorSyncMode", 1.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 2);

    click (*radio->buttons[0]);
    EXPECT_EQ (ControlTest::plainValue (processor, "ArpeggiatorSyncMode"), 0.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 3);
    Gui::snapshot (*radio, "radio-sync-mode");
}

TEST_F (ButtonControlTest, ARadioWithoutLabelsNamesItsButtonsByTheEntrysText)
{
    // With no labels, the five buttons take their names from the entry's text function for
    // positions 0 to 4, and clicking the fourth writes its position, 3.
    auto radio = make<RadioContainer> (13, "MotionSeqStepsPerBeat");
    const auto* entry = dynamic_cast<Parameter*> (&ControlTest::entry (processor, "MotionSeqStepsPerBeat"));
    ASSERT_EQ (radio->buttons.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (radio->buttons[(size_t) i]->getButtonText(), juce::String (entry->textFunction (i)));

    click (*radio->buttons[3]);
    EXPECT_EQ (ControlTest::plainValue (processor, "MotionSeqStepsPerBeat"), 3.0f);

    // An entry with neither labels nor a text function gives no buttons.
    auto none = make<RadioContainer> (13, "Volume");
    EXPECT_TRUE (none->buttons.empty());
}

// Each square button is no wider than the height left below the title and is centred on x = 100
// within a pixel. The buttons stack top to bottom without overlapping, and the last ends at least
// 5 pixels above the bottom.
TEST (RadioLayout, SquareButtonsAreNoWiderThanTheHeightBelowTheTitleAndCentred)
{
    const ControlTest::ProductMetrics metrics;
    RadioContainer radio (nullptr, "MODE", { "Free", "Sync", "Beat" });
    radio.squareButtons = true;
    radio.setSize (200, 100);

    const int below = (int) (100.0f - radio.titleHeight);
    int previousBottom = 0;
    for (const auto& b : radio.buttons)
    {
        const auto r = b->getBounds();
        EXPECT_LE (r.getWidth(), below);
        EXPECT_NEAR (r.getCentreX(), 100, 1);
        EXPECT_GE (r.getY(), previousBottom);
        previousBottom = r.getBottom();
    }
    EXPECT_EQ (radio.buttons[0]->getBounds(), juce::Rectangle<int> (63, 32, 72, 20));
    EXPECT_LE (previousBottom, 100 - 5);

    // Without the flag the buttons span the width inside the margins.
    radio.squareButtons = false;
    // The flag is read when the buttons are laid out, so the test calls resized to apply it.
    radio.resized();
    EXPECT_EQ (radio.buttons[0]->getWidth(), 194);

    // Side by side: equal widths, half a thin line apart.
    RadioContainer row (nullptr, "", { "lowpass", "hipass", "bandpass", "notch" });
    row.horizontal = true;
    row.setSize (200, 60);
    // Four equal 48-pixel buttons sit one pixel apart, so the fourth starts at 2 + 3 * 49 = 149.
    EXPECT_EQ (row.buttons[0]->getBounds(), juce::Rectangle<int> (2, 32, 48, 22));
    EXPECT_EQ (row.buttons[3]->getX(), 149);
    Gui::snapshot (row, "radio-horizontal");
}
