#pragma once

#include "ui/look/CommonLookAndFeel.h"
#include "ui/look/Palette.h"

/*
    The look of the dropdown's combo box and its popup menu. The combo box itself draws nothing
    (the dropdown shows the current choice in a label of its own); the popup is a dark panel with
    a faint gradient in the control's colour, coloured items with white centred text, and one more
    column for every 20 items.

    The dropdown keeps itemColour equal to its accent colour (dimmed while inactive). The fonts
    here have fixed heights and do not follow the layout metrics. Message thread only.
*/
class ComboBoxLookAndFeel : public CommonLookAndFeel
{
public:
    ComboBoxLookAndFeel() = default;
    ~ComboBoxLookAndFeel() override = default;

    juce::Colour itemColour { Palette::accent }; // items without a colour of their own, and the gradient
    bool largePopupFont = false;            // popup text 46 instead of 22 pixels high

    //==============================================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    /** The colour an item is filled with: its own colour or itemColour, brighter under the mouse,
        at half brightness when it is not the current choice, always at opacity 0xb2. */
    juce::Colour getItemFill (bool isHighlighted, bool isTicked, const juce::Colour* textColour) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxLookAndFeel)
};

/** The interface typeface at the framework's default height, made once per process, for the
    dropdown's fixed-height fonts. */
juce::Font& getComboBoxTypefaceFont();
