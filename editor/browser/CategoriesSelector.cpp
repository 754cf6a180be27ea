/*
 * Makes one toggle per category and keeps the selected names lowercased in `selection`, reporting
 * the whole list after each click. layoutButtons computes the placements and returns the row
 * count: either one row weighted by label length, or toggles flowing into centred rows. resized
 * turns the last computed placements into bounds, so layoutButtons must run first for anything to
 * be placed.
 */
#include "editor/browser/CategoriesSelector.h"
#include "ui/look/Palette.h"

#include <algorithm>

namespace
{
    // In flow mode a toggle is weight / 8.5 of a third of the width: three short labels a row.
constexpr float flowWeightDivisor = 8.5f;

// A label's length plus one. For example, "PAD" weighs 4.
float weightOf (const juce::ToggleButton& button) { return (float) (button.getButtonText().length() + 1); }

void centreRow (std::vector<CategoriesSelector::ButtonPlacement>& row, float width, float rowWidth)
{
    // The row starts at half the leftover width. For example, width 300 with a row 240 wide starts
    // at x = 30.
    float x = 0.5f * (width - rowWidth);
    for (auto& placement : row)
    {
        placement.x = x;
        x += placement.width;
    }
}
}

CategoriesSelector::~CategoriesSelector()
{
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void CategoriesSelector::setCategories (const std::vector<juce::String>& names)
{
    for (const auto& name : names)
    {
        auto button = std::make_unique<juce::ToggleButton> (name.toUpperCase());
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (Palette::background).brighter (0.04f));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::accent));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
        button->setLookAndFeel (&buttonLookAndFeel);

        auto* toggle = button.get();
        // `toggle` stays valid while the button is held in `buttons`.
        button->onClick = [this, name, toggle] { categoryToggled (name, *toggle); };

        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
}

void CategoriesSelector::setSelectedCategories (const std::vector<juce::String>& names)
{
    for (auto& button : buttons)
    {
        const auto label = button->getButtonText().toLowerCase();
        // Labels are lowercased before comparing, so only lowercase names in `names` switch a
        // toggle on.
        const bool on = std::find (names.begin(), names.end(), label) != names.end();
        button->setToggleState (on, juce::dontSendNotification);
    }

    // The selection is replaced outright, and no delegate call is made.
    selection = names;
}

void CategoriesSelector::categoryToggled (const juce::String& name, juce::ToggleButton& toggle)
{
    const auto lower = name.toLowerCase();

    // The name is appended without a duplicate check. Removal drops every copy.
    if (toggle.getToggleState())
        selection.push_back (lower);
    else
        selection.erase (std::remove (selection.begin(), selection.end(), lower), selection.end());

    if (delegate != nullptr)
        delegate->categoriesChanged (selection);
}

int CategoriesSelector::layoutButtons (float width)
{
    if (buttons.empty())
        return 0;

    rows.clear();
    rows.emplace_back();

    if (singleRow)
    {
        float total = 0.0f;
        for (const auto& button : buttons)
            total += weightOf (*button);

        float x = 0.0f;
        for (const auto& button : buttons)
        {
            // Example: weights 4 and 6 in a width of 200 give widths of 80 and 120.
            const float w = weightOf (*button) / total * width;
            rows.back().push_back ({ button.get(), x, 0.0f, w });
            x += w;
        }
        return 1;
    }

    float used = 0.0f;
    int row = 0;

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Example: width 300 and weight 4 give 4 / 8.5 × 100, about 47.06.
        const float w = weightOf (*buttons[i]) / flowWeightDivisor * width / 3.0f;

        // A row is closed once the next toggle would reach the width; a toggle as wide as the
        // whole width thus closes even an empty row, which still takes its share of the height.
        if (w + used >= width)
        {
            // The closed row is centred by the width it used before this toggle.
            centreRow (rows.back(), width, used);
            rows.emplace_back();
            ++row;
            used = 0.0f;
        }

        rows.back().push_back ({ buttons[i].get(), used, (float) row, w });

        // The last row is centred including the toggle just placed.
        if (i + 1 == buttons.size())
            centreRow (rows.back(), width, used + w);

        used += w;
    }

    return (int) rows.size();
}

void CategoriesSelector::resized()
{
    layoutBounds = getLocalBounds();

    const auto rowCount = (float) rows.size();
    // With no rows laid out yet, nothing is placed, though layoutBounds is still kept.
    if (rowCount == 0.0f)
        return;

    const auto height = (float) layoutBounds.getHeight();

    // Each row gets an equal share of the height. For example, height 60 with 3 rows makes each
    // row 20 high, and row 1 starts 20 below the top.
    for (const auto& row : rows)
        for (const auto& placement : row)
            placement.button->setBounds ((int) ((float) layoutBounds.getX() + placement.x),
                                         (int) (placement.row / rowCount * height + (float) layoutBounds.getY()),
                                         (int) placement.width, (int) (height / rowCount));
}
