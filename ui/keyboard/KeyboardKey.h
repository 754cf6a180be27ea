#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/look/Palette.h"

#include <atomic>

class KeyboardKeyDelegate;

/*
    One key of the on-screen keyboard.

    A key is pressed from three sources: the mouse and the host's notes mirrored by the
    processor share `isPressed` (whichever clears it first releases it), and a second mirrored
    source sets `isSecondaryPressed`, drawn orange over everything else. The processor writes the
    two pressed flags and `needsRepaint` from the audio thread, so they are atomics: the value is
    stored before the flag, and the editor's tick takes `needsRepaint` with exchange (false) and
    repaints. Everything else is message-thread state.

    Every mouse button plays the key; a press dragged onto another key keeps sounding the first
    one until the button is released.
*/
class KeyboardKey : public juce::Component
{
public:
    KeyboardKey (KeyboardKeyDelegate* delegate, int noteNumber);

    /** A key whose mouse press is still down when the keyboard goes away (the editor closed
        under the pointer) gets no mouse-up: it sends its release here instead, so the note
        does not hang in the engine. */
    ~KeyboardKey() override;

    /** Pitch classes 1, 3, 6, 8 and 10 are the black keys. */
    static bool isBlackNote (int noteNumber) noexcept;

    /** The fill colour for the current state. */
    juce::Colour getFillColour() const;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    KeyboardKeyDelegate* delegate = nullptr; // not owned
    const int noteNumber;
    const bool isBlack;
    bool isHovered = false;
    std::atomic<bool> isPressed { false };
    std::atomic<bool> isSecondaryPressed { false };
    bool isHighlighted = false;
    juce::Colour highlightColour { Palette::red };
    std::atomic<bool> needsRepaint { false };

    static_assert (std::atomic<bool>::is_always_lock_free, "the audio thread writes the key's flags");

private:
    bool heldByMouse = false; // between this key's own mouse-down and mouse-up

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardKey)
};
