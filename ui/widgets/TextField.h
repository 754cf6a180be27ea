#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

/*
    A one-line text field that costs nothing while nobody can see it.

    The framework's text editor registers itself, for as long as it lives, as a listener to every
    mouse event on the desktop; while any such listener exists, the framework polls the pointer's
    position on a timer (an X round trip ten times a second, fifty once the pointer has moved
    anywhere on the screen). Its caret blinks on a timer of its own that, once started, runs
    for as long as the editor lives, focused or not, shown or hidden. The editor's fields sit
    in overlays that are hidden nearly all the time, so a field in a window keeps its editor
    only while it shows, and the editor keeps a caret only while it has the keyboard focus.
    A field outside any window (built but never put on the screen) keeps its editor throughout.

    Text, colours, font and callbacks live in the field and are handed to each editor it makes;
    a text set while no editor exists is kept, and its change reported at once.
*/
class TextField : public juce::Component, private juce::ComponentListener, private juce::AsyncUpdater
{
public:
    TextField();
    ~TextField() override;

    void setText (const juce::String& text, bool sendTextChangeMessage = true);
    juce::String getText() const;
    void clear();

    void setMultiLine (bool shouldBeMultiLine);
    void setSelectAllWhenFocused (bool shouldSelectAll);
    void setTextToShowWhenEmpty (const juce::String& text, juce::Colour colour);
    juce::String getTextToShowWhenEmpty() const { return emptyText; }
    void applyFontToAllText (const juce::Font& font);
    /** A colour of the text editor's own (juce::TextEditor::backgroundColourId and the like). */
    void setColour (int colourId, juce::Colour colour);

    /** Whether the field's editor holds the keyboard focus. */
    bool hasKeyboardFocus (bool trueIfChildIsFocused) const;
    void grabKeyboardFocus();
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onReturnKey, onTextChange;

    /** The editor the field shows now, or none. */
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }

    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

private:
    class CaretOnFocusEditor;

    bool needsEditor() const;
    void update();
    void makeEditor();
    void watchParents();
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void handleAsyncUpdate() override;

    std::unique_ptr<juce::TextEditor> editor;
    juce::String text, emptyText;
    juce::Colour emptyTextColour;
    juce::Font font;
    bool multiLine = false, selectAllWhenFocused = true;
    std::vector<std::pair<int, juce::Colour>> colours;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
};
