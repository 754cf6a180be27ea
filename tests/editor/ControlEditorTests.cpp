#include "EditorTestSupport.h"

#include <cmath>

// The value editor a right click opens, driven as the user drives it: a right click on a control,
// text typed into the field, Return, "OK" or "Set to default value", a press outside.

using namespace editortest;

struct ControlValueEditor : EditorFixture
{
    void rightClick (int index)
    {
        auto& c = control (index);
        c.mouseDown (Gui::MouseEvents::make (c, c.getLocalBounds().getCentre().toFloat(), Gui::MouseEvents::right()));
    }

    ControlEditorOverlay& overlay() const { return *editor->controlEditorOverlay; }
    ControlEditorParameter& panel (size_t j) const { return *overlay().panels[j]; }

    void type (const juce::String& text, size_t j = 0)
    {
        panel (j).valueEditor.setText (text, false);
        panel (j).valueEditor.onReturnKey();
    }
};

TEST_F (ControlValueEditor, LaysOutOneOrTwoPanelsInTheMiddleAndAsForOneBeforeAnyRightClick)
{
    openEditor();
    tick (2); // the controls show their values, so the picture is what a user sees
    ASSERT_EQ (overlay().getBounds(), juce::Rectangle<int> (0, 57, 1400, 451));
    EXPECT_EQ (overlay().contentBounds, juce::Rectangle<int> (560, 157, 280, 137)) << "no entries yet";

    rightClick (ParameterIndex::Filter1Cutoff); // the filter pad: cutoff and resonance
    ASSERT_TRUE (overlay().isVisible());
    ASSERT_EQ (overlay().entries.size(), 2u);
    EXPECT_EQ (overlay().contentBounds, juce::Rectangle<int> (280, 157, 840, 137));
    EXPECT_EQ (panel (0).getBounds(), juce::Rectangle<int> (280, 157, 420, 137));
    EXPECT_EQ (panel (1).getBounds(), juce::Rectangle<int> (700, 157, 420, 137));
    EXPECT_TRUE (panel (0).isVisible() && panel (1).isVisible());
    EXPECT_EQ (panel (0).hostParameter->getParameterID(), "Filter1Cutoff");
    EXPECT_EQ (panel (1).hostParameter->getParameterID(), "Filter1Resonance");
    EXPECT_EQ (panel (0).unitLabel.getText(), "Hz");
    EXPECT_EQ (panel (1).unitLabel.getText(), "dB");

    overlay().setVisible (false);
    rightClick (ParameterIndex::Lfo1Amount1);
    EXPECT_EQ (overlay().contentBounds, juce::Rectangle<int> (560, 157, 280, 137));
    EXPECT_EQ (panel (0).getBounds(), juce::Rectangle<int> (560, 157, 280, 137));
    EXPECT_FALSE (panel (1).isVisible());

    Gui::snapshot (*editor, "editor-value-editor");
}

TEST_F (ControlValueEditor, TypedValuesAreSetAndCloseThePanelAndAPressOutsideCloses)
{
    openEditor();
    rightClick (ParameterIndex::Lfo1Amount1);
    ASSERT_TRUE (overlay().isVisible());
    type ("42");
    EXPECT_NEAR (plainValue ("Lfo1Amount1"), 42.0f, 0.5f);
    EXPECT_FALSE (overlay().isVisible());

    rightClick (ParameterIndex::Lfo1Amount1);
    ASSERT_TRUE (overlay().isVisible());
    EXPECT_NEAR (panel (0).valueEditor.getText().getFloatValue(), plainValue ("Lfo1Amount1"), 0.5f);
    overlay().mouseDown (Gui::MouseEvents::make (overlay(), { 10.0f, 10.0f }, Gui::MouseEvents::left()));
    EXPECT_FALSE (overlay().isVisible());
}

TEST_F (ControlValueEditor, ARateShownAsItsPeriodIsEditedInMilliseconds)
{
    openEditor();
    setValue ("Lfo1SyncMode", 0.0f);
    setValue ("Lfo1FreeRate", 4.0f);
    const float held = plainValue ("Lfo1FreeRate");
    rightClick (ParameterIndex::Lfo1FreeRate);
    EXPECT_EQ (panel (0).unitLabel.getText(), "ms");
    EXPECT_NEAR (panel (0).valueEditor.getText().getFloatValue(), 1000.0f / held, 0.5f);
    EXPECT_NEAR (panel (0).valueEditor.getText().getFloatValue(), 250.0f, 2.0f);

    panel (0).valueEditor.setText ("500", false);
    panel (0).okButton.triggerClick();
    Gui::pumpMessages (20);
    auto* host = processor->parameters.getParameter ("Lfo1FreeRate");
    // The host keeps a 0..1 proportion, so the plain value comes back within rounding of it.
    EXPECT_NEAR (plainValue ("Lfo1FreeRate"), host->getNormalisableRange().snapToLegalValue (2.0f), 0.01f);
}

TEST_F (ControlValueEditor, ThePanelNamesTheControlAndShowsTheValueAsTheParameterWritesIt)
{
    openEditor();
    tick (2);
    setValue ("EnvAttack", 20.1554f);
    const float held = plainValue ("EnvAttack");
    ASSERT_NE (held, 20.0f);

    // The attack handle sits in the first quarter of the envelope control.
    auto& envelope = control (ParameterIndex::EnvAttack);
    envelope.mouseDown (
        Gui::MouseEvents::make (envelope, { 0.1f * (float) envelope.getWidth(), 0.5f * (float) envelope.getHeight() },
                                Gui::MouseEvents::right()));
    ASSERT_TRUE (overlay().isVisible());
    EXPECT_EQ (panel (0).nameLabel.getText(),
               juce::String (juce::CharPointer_UTF8 ("ASSIGNABLE EG \xc2\xb7 ENV ATTACK")));
    EXPECT_EQ (panel (0).valueEditor.getText(), "20");
    EXPECT_EQ (panel (0).unitLabel.getText(), "ms");
    Gui::snapshot (*editor, "editor-value-editor-attack");

    // The rounded text confirmed as shown keeps the exact value.
    panel (0).okButton.triggerClick();
    Gui::pumpMessages (20);
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_EQ (plainValue ("EnvAttack"), held);

    const struct
    {
        float value;
        const char* ownText;
        const char* unit;
        const char* shown;
        const char* shownUnit;
    } cases[] = {
        { 20.1554f, "20ms", "ms", "20", "ms" }, { 1234.5f, "1.2s", "ms", "1.2", "s" }, // as the knob reads it, in its unit
        { -3.2f, "-3dB", "dB", "-3", "dB" },    { 2.0f, "Saw", "", "2", "" },          { 0.5f, "0.5", "", "0.5", "" },
        { 1.5f, "1.5s", "s", "1.5", "s" },
    };
    for (const auto& c : cases)
    {
        const auto shown = ControlEditorParameter::shownValue (c.value, c.ownText, c.unit);
        EXPECT_EQ (shown.text, c.shown) << c.ownText;
        EXPECT_EQ (shown.unit, c.shownUnit) << c.ownText;
    }
}

TEST_F (ControlValueEditor, TextThatIsNoFiniteNumberChangesNothingAndKeepsThePanelOpen)
{
    openEditor();
    const struct
    {
        int index;
        const char* id;
    } controls[] = { { ParameterIndex::Filter1Cutoff, "Filter1Cutoff" },
                     { ParameterIndex::Lfo1FreeRate, "Lfo1FreeRate" } };
    for (const auto& c : controls)
    {
        // "1e-4294967295", after the fuzzer's "441e-3207257257": the framework added the exponent's
        // digits up in an int, which wrapped to 1 and set the parameter to 10.
        for (const char* text : { "abc", "", "nan", "inf", "-inf", "12abc", "0", "1e-4294967295" })
        {
            SCOPED_TRACE (std::string (c.id) + " '" + text + "'");
            const float before = plainValue (c.id);
            rightClick (c.index);
            ASSERT_TRUE (overlay().isVisible());
            type (text);
            if (juce::String (text) == "0" && juce::String (c.id) == "Filter1Cutoff")
                continue; // a plain 0 Hz cutoff is a number; it snaps to the range
            EXPECT_EQ (plainValue (c.id), before);
            EXPECT_TRUE (overlay().isVisible());
            overlay().setVisible (false);
        }
        overlay().setVisible (false);
    }
}

TEST_F (ControlValueEditor, TheDefaultButtonSetsThePlainDefaultAndEachEditIsItsOwnUndoStep)
{
    openEditor();
    auto& list = processor->getKernel().getParameterList();
    const float defaultRate = list.getParameter (ParameterIndex::Lfo1FreeRate)->defaultValue;

    setValue ("Lfo1SyncMode", 0.0f);
    setValue ("Lfo1FreeRate", 4.0f);
    rightClick (ParameterIndex::Lfo1FreeRate);
    panel (0).defaultButton.triggerClick();
    Gui::pumpMessages (20);
    EXPECT_FALSE (overlay().isVisible());
    auto* host = processor->parameters.getParameter ("Lfo1FreeRate");
    EXPECT_NEAR (plainValue ("Lfo1FreeRate"), host->getNormalisableRange().snapToLegalValue (defaultRate), 0.01f);

    // A control's own edit, then a typed value: one undo takes back only the typed value. The
    // editor's tick writes each edit into the tree (and so into the history).
    const auto treeHolds = [this] (float plain)
    {
        const auto entry = processor->parameters.state.getChildWithProperty ("id", "Lfo1Amount1");
        return std::abs ((float) entry.getProperty ("value") - plain) < 0.5f;
    };
    processor->undoManager.beginNewTransaction();
    setValue ("Lfo1Amount1", 10.0f);
    tick();
    ASSERT_TRUE (treeHolds (10.0f));
    rightClick (ParameterIndex::Lfo1Amount1);
    type ("60");
    tick();
    ASSERT_TRUE (treeHolds (60.0f));
    ASSERT_NEAR (plainValue ("Lfo1Amount1"), 60.0f, 0.5f);
    editor->undo();
    EXPECT_NEAR (plainValue ("Lfo1Amount1"), 10.0f, 0.5f);
}

TEST_F (ControlValueEditor, EveryReadoutInTheValueEditorIsTheKnobsOwnNumberAndUnitAcrossTheWholeRange)
{
    // The knob shows the parameter's own text ("1.0s", "250ms", "-3dB"); the panel shows that
    // number and that unit, at every value a user reaches, for every parameter a control edits.
    openEditor();
    auto& list = processor->getKernel().getParameterList();
    int compared = 0, inSeconds = 0;

    for (auto* parameter : list.getHostParameters())
    {
        auto* host = processor->parameters.getParameter (juce::String (parameter->id));
        if (host == nullptr || editor->containers.find (parameter->index) == editor->containers.end())
            continue;

        for (int step = 0; step <= 40; ++step)
        {
            host->setValueNotifyingHost ((float) step / 40.0f);
            const auto knob = juce::String (parameter->valueToText (readPlainValue (*host)));

            // Only a number followed by a unit the panel has is a readout to split; names ("Saw",
            // "1bar") are not.
            const auto number = knob.initialSectionContainingOnly ("-0123456789.");
            const auto unit = knob.substring (number.length());
            const juce::StringArray units { "", "%", "s", "ms", "Hz", "dB", "st", juce::String::charToString (0xb0) };
            if (number.isEmpty() || ! number.containsAnyOf ("0123456789") || ! units.contains (unit))
                continue;

            editor->showControlEditor ({ UIContainer::makeEditorItem (parameter, "X") });
            ASSERT_TRUE (overlay().isVisible());
            EXPECT_EQ (panel (0).valueEditor.getText() + panel (0).unitLabel.getText(), knob)
                << parameter->id << " at " << readPlainValue (*host);
            ++compared;
            inSeconds += panel (0).unitLabel.getText() == "s" ? 1 : 0;

            // Confirmed as shown, the value stays exactly as it was.
            const float held = readPlainValue (*host);
            panel (0).okButton.triggerClick();
            EXPECT_EQ (readPlainValue (*host), held) << parameter->id;
            overlay().setVisible (false);
        }
    }
    EXPECT_GT (compared, 1000);
    EXPECT_GT (inSeconds, 20) << "no time read in seconds was compared";
}

TEST_F (ControlValueEditor, AValueTypedInSecondsIsReadInSeconds)
{
    openEditor();
    const struct
    {
        const char* id;
        int index;
        float plain; // set before the right click
        const char* typed;
        float expected; // plain value afterwards
    } cases[] = {
        // A time in milliseconds that reads in seconds from a second on.
        { "EnvAttack", ParameterIndex::EnvAttack, 1500.0f, "2", 2000.0f },
        // An LFO rate, shown as its period: 1.0 s is about 1 Hz, 4 s is 0.25 Hz.
        { "Lfo1FreeRate", ParameterIndex::Lfo1FreeRate, 0.9967f, "4", 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        setValue ("Lfo1SyncMode", 0.0f);
        setValue (c.id, c.plain);
        editor->showControlEditor (
            { UIContainer::makeEditorItem (processor->getKernel().getParameterList().getParameter (c.index), "X") });
        ASSERT_TRUE (overlay().isVisible());
        EXPECT_EQ (panel (0).unitLabel.getText(), "s");
        type (c.typed);
        auto* host = processor->parameters.getParameter (c.id);
        EXPECT_NEAR (plainValue (c.id), host->getNormalisableRange().snapToLegalValue (c.expected), 0.01f * c.expected);
    }
}
