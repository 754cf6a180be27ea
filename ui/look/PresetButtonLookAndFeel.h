#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The light interface face (embedded Oswald Light, with the fallback face for the scripts it
    lacks: getInterfaceTypeface); callers build a juce::Font from it and set the height. */
juce::Typeface::Ptr getPresetButtonTypeface();

/*
    The look of the editor's own buttons, as opposed to the kit's controls: the header's preset
    name and update buttons, and the buttons, toggles and labels of the preset browser, its dialogs
    and panels and of the control value editor.

    A text button is a rounded box (corner a quarter of its height) outlined in its text-on colour,
    darker while the button is disabled; a toggle is a pill outlined in its text-off colour (no
    outline when that is transparent black) with its text in white. Both brighten their fill
    slightly under the mouse, which leaves a transparent button transparent. Colours come from the
    button's juce::TextButton colour identifiers, on toggles too. Its users hold it by value and
    detach it from their components before it goes.
*/
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel() = default;
    ~PresetButtonLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetButtonLookAndFeel)
};

/*
    The header's application-name button: whatever the button's text, it shows the product name
    large in the top-left corner and "v" and the version small in the bottom-left corner, in white
    and the accent blue.
*/
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    AppNameButtonLookAndFeel() = default;
    ~AppNameButtonLookAndFeel() override = default;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppNameButtonLookAndFeel)
};
