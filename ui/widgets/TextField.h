#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    A one-line text field whose caret exists only while the field has the keyboard focus. The
    framework's caret blinks on a timer that, once started, runs for as long as the field lives,
    focused or not, shown or hidden: every field of an open editor would wake the message
    thread two or three times a second while nothing moves. Without the focus there is no caret
    to draw, so none is kept.
*/
class TextField : public juce::TextEditor
{
public:
    TextField() { setCaretVisible (false); }

    void focusGained (FocusChangeType cause) override
    {
        // Made before the field's own handling, which places it.
        setCaretVisible (true);
        juce::TextEditor::focusGained (cause);
    }

    void focusLost (FocusChangeType cause) override
    {
        juce::TextEditor::focusLost (cause);
        setCaretVisible (false);
    }
};
