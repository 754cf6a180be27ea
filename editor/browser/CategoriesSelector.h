#pragma once

#include "ui/look/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Receives the whole selection after every click on a category toggle. */
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;
    virtual void categoriesChanged (std::vector<juce::String> selection) = 0;
};

/*
    A panel of toggles, one per preset category, with the selected names kept in lower case in the
    order they were clicked: the browser's category filter (rows that flow, centred) and the
    save-as dialog's categories of a new preset (one row, widths by label length).

    A toggle's weight is the length of its label plus one. In flow mode a toggle takes
    weight / 8.5 of a third of the width, and a row is closed and centred once the next toggle
    would reach the width; in one-row mode the weights share the width exactly. The layout is
    computed by layoutButtons, which the owner calls with its width before it sizes the panel, so
    it knows how many rows the panel needs; resized only places toggles from that result. Message
    thread only.
*/
class CategoriesSelector : public juce::Component
{
public:
    CategoriesSelector() = default;
    ~CategoriesSelector() override;

    /** One toggle per name, its label the name in upper case, in the given order. */
    void setCategories (const std::vector<juce::String>& names);

    /** Switches on exactly the toggles whose lower-cased label is one of the names, and makes
        `selection` a copy of the names (names without a toggle stay in it); reports nothing. */
    void setSelectedCategories (const std::vector<juce::String>& names);

    /** The click action of a toggle, after it flipped its own state. */
    void categoryToggled (const juce::String& name, juce::ToggleButton& toggle);

    /** Computes the placements for this width; answers the number of rows (0 without toggles). */
    int layoutButtons (float width);

    void resized() override;

    struct ButtonPlacement
    {
        juce::ToggleButton* button = nullptr;
        float x = 0.0f;
        float row = 0.0f;
        float width = 0.0f;
    };

    CategoriesSelectorDelegate* delegate = nullptr;
    std::vector<juce::String> selection;
    bool singleRow = false;
    PresetButtonLookAndFeel buttonLookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> layoutBounds;
    std::vector<std::vector<ButtonPlacement>> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesSelector)
};
