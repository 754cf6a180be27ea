/*
 * Draws the editor's buttons, toggles and labels, with fonts from the interface typeface sized in
 * proportion to each component's height. A text button gets a rounded fill and outline here, and
 * the inherited text drawing adds its text. A toggle draws its fill, outline and white text
 * itself. The app-name button replaces its text with the product name and version. Fill and
 * outline colours are read from the button's TextButton colour ids on every paint.
 */
#include "ui/look/PresetButtonLookAndFeel.h"
#include "ui/look/Palette.h"

#include "ui/UITypeface.h"
#include "ui/LayoutMetrics.h"
#include "ui/ProductInfo.h"

#include <algorithm>

namespace
{
    // Under the mouse a fill gets slightly lighter; its opacity stays, so transparent stays unseen.
constexpr float highlightBrightening = 0.08f;
    // A disabled button's outline, darker by this much.
constexpr float disabledDarkening = 0.4f;

juce::Font presetButtonFont (float height)
{
    juce::Font font (getPresetButtonTypeface());
    font.setHeight (height);
    return font;
}
}

juce::Typeface::Ptr getPresetButtonTypeface() { return getInterfaceTypeface(); }

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();

    auto fill = button.findColour (juce::TextButton::buttonColourId);
    // Pressed takes precedence over hover, and the pressed colour is used without brightening.
    if (shouldDrawButtonAsDown)
        fill = button.findColour (juce::TextButton::buttonOnColourId);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (highlightBrightening);

    // The integer division happens before the cast, so a 30-pixel button gets a corner of 7, not
    // 7.5.
    const auto corner = (float) (h / 4);
    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, corner);

    auto outline = button.findColour (juce::TextButton::textColourOnId);
    if (! button.isEnabled())
        outline = outline.darker (disabledDarkening);
    g.setColour (outline);
    g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, corner, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // For example, a 30-pixel button gets 21-pixel text.
    return presetButtonFont (0.7f * (float) buttonHeight);
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    auto fill = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (highlightBrightening);

    // A pill inset 2 pixels at the sides and 1 at top and bottom, and never negative. A 24-pixel
    // toggle gives a = 22 and a corner radius of 11.
    const int a = std::max (0, button.getHeight() - 2);
    const juce::Rectangle<int> area (2, 1, std::max (0, button.getWidth() - 4), a);
    const auto corner = (float) (a / 2);

    g.setColour (fill);
    g.fillRoundedRectangle (area.toFloat(), corner);

    const auto outline = button.findColour (juce::TextButton::textColourOffId);
    // Zero ARGB, transparent black, means no outline. The outline width is 4% of a, so 0.88 pixels
    // at a = 22.
    if (outline.getARGB() != 0)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (area.toFloat(), corner, 0.04f * (float) a);
    }

    auto font = getUIFont (button);
    // The UI font is capped at 60% of a, which is 13.2 pixels at a = 22.
    font.setHeight (std::min (font.getHeight(), 0.6f * (float) a));
    g.setFont (font);
    g.setColour (juce::Colours::white);
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 2);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    return presetButtonFont (0.8f * (float) label.getHeight());
}

void AppNameButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int a = std::max (0, button.getHeight() - 4);
    const juce::Rectangle<int> area (2, 2, std::max (0, button.getWidth() - 4), a);

    g.setFont (presetButtonFont (0.72f * (float) a));
    g.setColour (juce::Colours::white);
    // Name and version share one area inset 2 pixels, anchored top-left and bottom-left, and the
    // button's own text is never drawn.
    g.drawFittedText (ProductInfo::name, area, juce::Justification::topLeft, 2);

    g.setFont (presetButtonFont (0.42f * (float) a));
    g.setColour (juce::Colour (Palette::accent));
    g.drawFittedText (juce::String ("v") + ProductInfo::version, area, juce::Justification::bottomLeft, 2);
}
