#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/*
    Keeps the keyboard for what shows that it has it. Text fields draw a focused outline or a
    caret, and a list (the preset browser's) shows its selected row, which the arrow keys move;
    the framework would also hand the keyboard to switches, menus and links, which draw nothing
    of it, so a later Return or space pressed for the host (its transport, say) would flip a
    switch the user never looked at. Every framework button takes the keyboard when clicked, and
    a click on a background or a title hands it to the first such widget of the section.

    A list keeps the keyboard after a click on one of its rows, so the arrow keys go on browsing
    from there as they do when the browser opens; Return and Delete on it do nothing (its model
    answers neither) and space is not its key, so a stray key still edits nothing.

    The guard watches every press inside the window it is given and takes the keyboard back from
    any component there that does not show focus, in the same press. Its traverser, which the
    window answers createKeyboardFocusTraverser with, offers only text fields and lists, so
    neither a click on a background nor Tab reaches a switch. Message thread only.
*/
class KeyboardFocusGuard : private juce::MouseListener
{
public:
    explicit KeyboardFocusGuard (juce::Component& window);
    ~KeyboardFocusGuard() override;

    /** Whether the component shows when it holds the keyboard: text fields and lists do. */
    static bool showsFocus (const juce::Component& component);

    /** Tab order and the default focus among the components that show focus. */
    static std::unique_ptr<juce::ComponentTraverser> createTraverser();

private:
    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusGuard)
};
