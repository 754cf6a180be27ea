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
    envelope.mouseDown (Gui::MouseEvents::make (envelope, { 0.1f * (float) envelope.getWidth(), 0.5f * (float) envelope.getHeight() },
                                                Gui::MouseEvents::right()));
    ASSERT_TRUE (overlay().isVisible());
    EXPECT_EQ (panel (0).nameLabel.getText(), "ENV ATTACK");
    EXPECT_EQ (panel (0).valueEditor.getText(), "20");
    EXPECT_EQ (panel (0).unitLabel.getText(), "ms");
    Gui::snapshot (*editor, "editor-value-editor-attack");

    // The rounded text confirmed as shown keeps the exact value.
    panel (0).okButton.triggerClick();
    Gui::pumpMessages (20);
    EXPECT_FALSE (overlay().isVisible());
    EXPECT_EQ (plainValue ("EnvAttack"), held);

    const struct { float value; const char* ownText; const char* unit; const char* shown; } cases[] = {
        { 20.1554f, "20ms", "ms", "20" },
        { 1234.5f, "1.2s", "ms", "1234.5" },
        { -3.2f, "-3dB", "dB", "-3" },
        { 2.0f, "Saw", "", "2" },
        { 0.5f, "0.5", "", "0.5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ControlEditorParameter::shownValueText (c.value, c.ownText, c.unit), c.shown) << c.ownText;
}

TEST_F (ControlValueEditor, TextThatIsNoFiniteNumberChangesNothingAndKeepsThePanelOpen)
{
    openEditor();
    const struct
    {
        int index;
        const char* id;
    } controls[] = { { ParameterIndex::Filter1Cutoff, "Filter1Cutoff" }, { ParameterIndex::Lfo1FreeRate, "Lfo1FreeRate" } };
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
    // tree state records parameter values on its own timer, which slows to half a second while
    // nothing changes: each edit is waited for until the tree (and so the history) holds it.
    const auto treeHolds = [this] (float plain) {
        const auto entry = processor->parameters.state.getChildWithProperty ("id", "Lfo1Amount1");
        return std::abs ((float) entry.getProperty ("value") - plain) < 0.5f;
    };
    processor->undoManager.beginNewTransaction();
    setValue ("Lfo1Amount1", 10.0f);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return treeHolds (10.0f); }));
    rightClick (ParameterIndex::Lfo1Amount1);
    type ("60");
    ASSERT_TRUE (Gui::pumpUntil ([&] { return treeHolds (60.0f); }));
    ASSERT_NEAR (plainValue ("Lfo1Amount1"), 60.0f, 0.5f);
    editor->undo();
    EXPECT_NEAR (plainValue ("Lfo1Amount1"), 10.0f, 0.5f);
}
