#include "ui/widgets/TextField.h"

#include <algorithm>

// The editor a field makes: its caret, and the caret's blink timer, exist only while it has
// the keyboard focus. Without the focus there is no caret to draw.
class TextField::CaretOnFocusEditor : public juce::TextEditor
{
public:
    CaretOnFocusEditor() { setCaretVisible (false); }

    void focusGained (FocusChangeType cause) override
    {
        // Made before the editor's own handling, which places it.
        setCaretVisible (true);
        juce::TextEditor::focusGained (cause);
    }

    void focusLost (FocusChangeType cause) override
    {
        juce::TextEditor::focusLost (cause);
        setCaretVisible (false);
    }
};

TextField::TextField()
{
    // The focus goes to the editor inside.
    setWantsKeyboardFocus (false);
    update();
}

TextField::~TextField()
{
    cancelPendingUpdate();
    for (auto& parent : watched)
        if (parent != nullptr)
            parent->removeComponentListener (this);
}

//==================================================================================================
void TextField::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    if (editor != nullptr)
    {
        // The editor reports the change (later, from the message loop) through its own callback.
        editor->setText (newText, sendTextChangeMessage);
        text = editor->getText();
        return;
    }
    if (newText == text)
        return;
    text = newText;
    if (sendTextChangeMessage && onTextChange != nullptr)
        onTextChange();
}

juce::String TextField::getText() const { return editor != nullptr ? editor->getText() : text; }

void TextField::clear()
{
    text.clear();
    if (editor != nullptr)
        editor->clear();
}

void TextField::setMultiLine (bool shouldBeMultiLine)
{
    multiLine = shouldBeMultiLine;
    if (editor != nullptr)
        editor->setMultiLine (multiLine);
}

void TextField::setSelectAllWhenFocused (bool shouldSelectAll)
{
    selectAllWhenFocused = shouldSelectAll;
    if (editor != nullptr)
        editor->setSelectAllWhenFocused (selectAllWhenFocused);
}

void TextField::setTextToShowWhenEmpty (const juce::String& newText, juce::Colour colour)
{
    emptyText = newText;
    emptyTextColour = colour;
    if (editor != nullptr)
        editor->setTextToShowWhenEmpty (emptyText, emptyTextColour);
}

void TextField::applyFontToAllText (const juce::Font& newFont)
{
    font = newFont;
    if (editor != nullptr)
        editor->applyFontToAllText (font);
}

void TextField::setColour (int colourId, juce::Colour colour)
{
    const auto known =
        std::find_if (colours.begin(), colours.end(), [colourId] (const auto& c) { return c.first == colourId; });
    if (known != colours.end())
        known->second = colour;
    else
        colours.emplace_back (colourId, colour);
    if (editor != nullptr)
        editor->setColour (colourId, colour);
}

bool TextField::hasKeyboardFocus (bool trueIfChildIsFocused) const
{
    return editor != nullptr && editor->hasKeyboardFocus (trueIfChildIsFocused);
}

void TextField::grabKeyboardFocus()
{
    update();
    if (editor != nullptr)
        editor->grabKeyboardFocus();
}

bool TextField::keyPressed (const juce::KeyPress& key)
{
    // A key the focused editor left comes here on its way out: it has had it once.
    if (editor == nullptr || editor->hasKeyboardFocus (true))
        return false;
    return editor->keyPressed (key);
}

//==================================================================================================
void TextField::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

void TextField::parentHierarchyChanged()
{
    watchParents();
    update();
}

void TextField::visibilityChanged() { update(); }

void TextField::componentVisibilityChanged (juce::Component&) { update(); }

void TextField::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    watched.erase (std::remove_if (watched.begin(), watched.end(),
                                   [&component] (const auto& p)
                                   { return p == nullptr || p.getComponent() == &component; }),
                   watched.end());
}

void TextField::handleAsyncUpdate()
{
    if (editor != nullptr && ! needsEditor())
    {
        text = editor->getText();
        editor.reset();
    }
}

bool TextField::needsEditor() const
{
    // Outside any window there is no desktop to listen to and no screen to wait for.
    return isShowing() || getTopLevelComponent()->getPeer() == nullptr;
}

void TextField::update()
{
    if (! needsEditor())
    {
        // Later, from the message loop: the change may come from inside one of the editor's
        // own callbacks (a return key that closes the dialog the field sits in).
        if (editor != nullptr)
            triggerAsyncUpdate();
        return;
    }

    cancelPendingUpdate();
    if (editor == nullptr)
        makeEditor();
}

void TextField::makeEditor()
{
    editor = std::make_unique<CaretOnFocusEditor>();
    editor->setMultiLine (multiLine);
    editor->setSelectAllWhenFocused (selectAllWhenFocused);
    editor->setTextToShowWhenEmpty (emptyText, emptyTextColour);
    for (const auto& [id, colour] : colours)
        editor->setColour (id, colour);
    editor->setFont (font);
    editor->setText (text, false);
    editor->applyFontToAllText (font);
    editor->onReturnKey = [this]
    {
        if (onReturnKey != nullptr)
            onReturnKey();
    };
    editor->onTextChange = [this]
    {
        text = editor->getText();
        if (onTextChange != nullptr)
            onTextChange();
    };
    editor->setBounds (getLocalBounds());
    addAndMakeVisible (*editor);
}

void TextField::watchParents()
{
    for (auto& parent : watched)
        if (parent != nullptr)
            parent->removeComponentListener (this);
    watched.clear();
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        parent->addComponentListener (this);
        watched.emplace_back (parent);
    }
}
