/*
 * Draws one key as an inset rounded rectangle, in a colour chosen from its highlight, hover and
 * pressed state. Mouse presses become note-on and note-off calls to the delegate, and a note the
 * mouse still holds is released when the key is destroyed.
 */
#include "ui/keyboard/KeyboardKey.h"
#include "ui/look/Palette.h"

#include "ui/keyboard/KeyboardKeyDelegate.h"

KeyboardKey::KeyboardKey (KeyboardKeyDelegate* d, int note)
    : delegate (d), noteNumber (note), isBlack (isBlackNote (note))
{}

KeyboardKey::~KeyboardKey()
{
    if (heldByMouse && delegate != nullptr)
        delegate->keyboardNoteOff (noteNumber);
}

bool KeyboardKey::isBlackNote (int note) noexcept
{
    // Adding 12 brings negative notes into 0..11: -1 gives 11, a white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10: return true;
        default: return false;
    }
}

juce::Colour KeyboardKey::getFillColour() const
{
    juce::Colour colour = isHighlighted ? highlightColour
                          : isBlack     ? juce::Colour (0xff000000)
                                        : juce::Colour (Palette::light);
    if (isHovered)
        colour = isHighlighted ? colour.brighter (0.2f) : isBlack ? colour.brighter (0.4f) : colour.darker (0.4f);

    // A secondary press overrides everything, hover included. A plain key that is pressed turns
    // the accent colour, while a highlighted key is darkened instead.
    if (isSecondaryPressed.load (std::memory_order_relaxed))
        return juce::Colour (Palette::orange);
    if (isPressed.load (std::memory_order_relaxed))
        return isHighlighted ? colour.darker (0.35f) : juce::Colour (Palette::accent);
    return colour;
}

void KeyboardKey::paint (juce::Graphics& g)
{
    // No outline: the side insets leave the gaps between keys, and the bottom inset is measured
    // in key widths so black and white keys end with the same margin.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (getFillColour());
    // With a key 20×100: x = 1, width 18, height 99, corner radius 2.
    g.fillRoundedRectangle (0.05f * w, 0.0f, w - 0.1f * w, h - 0.05f * w, 0.1f * w);
}

void KeyboardKey::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void KeyboardKey::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void KeyboardKey::mouseDown (const juce::MouseEvent&)
{
    isPressed.store (true, std::memory_order_relaxed);
    // Only the key that saw the mouse-down releases the note from its destructor.
    heldByMouse = true;
    repaint();
    if (delegate != nullptr)
        delegate->keyboardNoteOn (noteNumber);
}

void KeyboardKey::mouseUp (const juce::MouseEvent&)
{
    isPressed.store (false, std::memory_order_relaxed);
    heldByMouse = false;
    repaint();
    if (delegate != nullptr)
        delegate->keyboardNoteOff (noteNumber);
}
