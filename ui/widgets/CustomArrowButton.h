#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The dropdown's step arrows: a filled triangle in a colour of its own with a soft shadow,
    inset 5 pixels from the left and centred vertically, side width − 10. A pressed arrow moves
    one pixel right and down and its shadow tightens.

    The owner writes arrowColour directly and repaints.
*/
class CustomArrowButton : public juce::ArrowButton
{
public:
    /** direction is a fraction of a full turn: 0 right, 0.25 down, 0.5 left, 0.75 up. */
    CustomArrowButton (const juce::String& name, float direction, juce::Colour colour);
    ~CustomArrowButton() override = default;

    juce::Colour arrowColour;
    juce::Path arrowPath; // the arrow in unit coordinates

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The arrow as drawn on a button of this size, pressed or not; empty when the button is too
        narrow to hold one. */
    juce::Path getArrowShape (int width, int height, bool down) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomArrowButton)
};
