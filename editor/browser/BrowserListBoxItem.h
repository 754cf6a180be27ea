#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetObject;
class Preset;

/** Hears a row's star click, after the row has flipped the preset's favourite flag. */
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;
    virtual void favouriteToggled (Preset* preset) = 0;
};

/*
    The icon at the left of a browser row: a directory's icon (the USER directory's image, a filled
    star for FAVOURITES, a folder for a pack, nothing for ALL) or a preset's star, filled while it
    is a favourite. It replaces the toggle button's drawing; for a preset a click flips the toggle,
    which the row turns into the favourite flag. The USER image is the one the preset manager
    decoded once for its directory: nothing is decoded while painting.
*/
class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton() = default;
    ~BrowserItemButton() override = default;

    void paint (juce::Graphics&) override;

    PresetObject* object = nullptr; // the row's object; null on a row beyond the list

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserItemButton)
};

/*
    One visible row of a browser list: the icon button at the left and the object's name. The row
    itself takes no clicks, so a click beside the star reaches the list box and selects the row,
    while a click on a preset's star only flips its favourite flag. The list box owns the row and
    rebinds it to other objects as it scrolls.
*/
class BrowserListBoxItem : public juce::Component
{
public:
    explicit BrowserListBoxItem (BrowserListBoxItemDelegate* delegate);
    ~BrowserListBoxItem() override = default;

    /** Shows this object (null: an empty row), and `tag` dimmer at the right when it is not
        empty. */
    void bind (PresetObject* object, const juce::String& tag = {});

    void paint (juce::Graphics&) override;
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr;
    PresetObject* object = nullptr;
    juce::String tag;
    std::unique_ptr<BrowserItemButton> starButton;

private:
    void starClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxItem)
};
