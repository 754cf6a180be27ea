/*
 * Styles a combo box's popup menu and leaves the box itself unpainted. The popup gets an opaque
 * background under a vertical itemColour gradient, items filled by getItemFill, and white centred
 * text or an icon. Each font is a copy of one shared interface-typeface font given a fixed height.
 * The popup's minimum column count grows with the number of items.
 */
#include "ui/look/ComboBoxLookAndFeel.h"
#include "ui/look/Palette.h"

#include "ui/UITypeface.h"

juce::Font& getComboBoxTypefaceFont()
{
    // Built on the first call and shared afterwards. Callers get a reference, so the methods below
    // copy it before setting a height, which leaves the shared font untouched.
    static juce::Font font (getInterfaceTypeface());
    return font;
}

//==================================================================================================
void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int height)
{
    g.fillAll (juce::Colour (Palette::background));
    // Drawn over the opaque fill, with alpha 0x40 at the top edge fading to 0x0d at the bottom.
    g.setGradientFill (juce::ColourGradient (itemColour.withAlpha ((juce::uint8) 0x40), 0.0f, 0.0f,
                                             itemColour.withAlpha ((juce::uint8) 0x0d), 0.0f, (float) height, false));
    g.fillAll();
}

juce::Colour ComboBoxLookAndFeel::getItemFill (bool isHighlighted, bool isTicked, const juce::Colour* textColour) const
{
    auto colour = textColour != nullptr ? *textColour : itemColour;
    // The ticked item keeps its colour even under the mouse. Other items are brightened when
    // highlighted and otherwise halved per channel; for example the default 0xff00b8f8 becomes
    // 0xff005c7c.
    if (! isTicked)
    {
        if (isHighlighted)
            colour = colour.brighter (0.2f);
        else
            colour = juce::Colour ((juce::uint8) (colour.getRed() / 2), (juce::uint8) (colour.getGreen() / 2),
                                   (juce::uint8) (colour.getBlue() / 2), colour.getAlpha());
    }
    // Replaces any alpha the colour had, including a textColour's own.
    return colour.withAlpha ((juce::uint8) 0xb2);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                             bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable* icon,
                                             const juce::Colour* textColour)
{
    g.setColour (getItemFill (isHighlighted, isTicked, textColour));
    g.fillRect (area);

    // An item with an icon shows the icon alone, with no text.
    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight()),
                          juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (sectionName, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    auto font = getComboBoxTypefaceFont();
    // The font is rebuilt on every call, so a change of largePopupFont applies the next time the
    // framework asks for a font.
    font.setHeight (largePopupFont ? 46.0f : 22.0f);
    return font;
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    auto font = getComboBoxTypefaceFont();
    font.setHeight (20.0f);
    return font;
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&) {}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The framework lays a menu out from its minimum column count: one column up to 19 items,
    // two from 20, and so on.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withMinimumNumColumns (box.getNumItems() / 20 + 1);
}
