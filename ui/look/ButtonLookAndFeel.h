#pragma once

#include "ui/look/CommonLookAndFeel.h"

/*
    The look of the kit's buttons: switches and radio buttons (toggles), the page selector's page
    buttons and plain text buttons.

    A toggle is a box, filled while on and outlined while off, with its text spanning the whole
    button; or, on request, an icon chosen by the button's text (waveforms, filter responses,
    ramps, routing diagrams, arrows), a power symbol or a record symbol. A text button is a pill
    in the accent colour with black text. The owner (a switch or radio control, the page
    selector) holds one look by value for all of its buttons and sets the flags it needs.

    Icon geometry lives in pure functions (createIcon, createPowerSymbol) so it can be checked
    by its bounds and points without painting.
*/
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel() = default;
    ~ButtonLookAndFeel() override = default;

    juce::String onText { "ON" };   // shown by a toggle with empty text while on
    juce::String offText { "OFF" }; // ... and while off
    bool useStateColours = false;   // the four colours below instead of the accent and black
    juce::Colour onTextColour { 0xff000000 };
    juce::Colour offTextColour { 0xff000000 };
    juce::Colour onBoxColour { 0xff000000 };
    juce::Colour offBoxColour { 0xff000000 }; // also the base of the glow, state colours or not
    bool squareButton = false; // the box is a square of side min(width, height), centred
    bool powerIcon = false;    // box 0.6 of that square, not drawn; with drawIcon a power symbol
    bool boxIcon = false;      // box 0.5 of that square, not drawn; with drawIcon a record symbol
    bool drawIcon = false;     // the icon named by the button's text instead of the text
    bool drawOutline = true;   // outline the box while off
    bool glow = false;         // a vertical gradient in the box while off
    bool largeFont = false;    // text buttons 0.9 × height, toggles 0.6 × height
    int maxTextLength = -1;    // when positive, toggle texts are cut to this many characters

    //==============================================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    /** The text a toggle shows: its own text, or onText / offText when that is empty, cut to
        maxTextLength characters when that is positive. */
    juce::String getToggleText (const juce::ToggleButton&) const;

    /** The box a toggle of this size draws (or places its symbol in), in button coordinates. */
    juce::Rectangle<float> getToggleBox (float width, float height) const;

    //==============================================================================================
    /** A named icon in a box of width × height measured from the button's top-left corner:
        `stroke` is stroked with the thin line, `fill` filled, both in the icon colour. A name
        that is no icon gives two empty paths. */
    struct Icon
    {
        juce::Path stroke;
        juce::Path fill;
    };
    static Icon createIcon (const juce::String& name, float width, float height, float lineWidth);

    /** The power symbol in a box: a stroke from the centre up to the top edge and a ring open
        at the top. */
    static juce::Path createPowerSymbol (juce::Rectangle<float> box);

private:
    void drawToggleIcon (juce::Graphics&, const juce::ToggleButton&, juce::Rectangle<float> box) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLookAndFeel)
};
