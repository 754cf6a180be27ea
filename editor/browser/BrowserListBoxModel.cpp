/*
 * Holds one list's rows and answers the list box. It paints each row's background, reuses row
 * components and binds them, and passes on selection changes and star clicks. setItems precomputes
 * which preset rows share a name, so tagOf can answer while painting.
 */
#include "editor/browser/BrowserListBoxModel.h"

#include "presets/Preset.h"

#include <unordered_map>

void BrowserListBoxModel::setItems (const std::vector<PresetObject*>& newItems)
{
    items = newItems;

    // Only preset rows are counted, so a directory named like a preset never causes a tag.
    // Example: presets "Bass", "Bass" and "Lead" give counts of 2 and 1, and only the two Bass
    // rows are flagged.
    std::unordered_map<juce::String, int> rowsNamed;
    for (auto* item : items)
        if (item != nullptr && item->objectType == PresetObject::presetObject)
            ++rowsNamed[item->name];

    // sharesName is refilled after items is replaced, so it always has one entry per row;
    // directory rows stay false.
    sharesName.assign (items.size(), false);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] != nullptr && items[i]->objectType == PresetObject::presetObject)
            sharesName[i] = rowsNamed[items[i]->name] > 1;
}

juce::String BrowserListBoxModel::tagOf (int row) const
{
    if (row < 0 || row >= (int) items.size() || ! sharesName[(size_t) row])
        return {};

    // sharesName is only true on preset rows, so this row is a Preset. A preset without a parent
    // gets no tag.
    const auto* parent = static_cast<const Preset*> (items[(size_t) row])->parent;
    return parent != nullptr ? parent->name : juce::String();
}

int BrowserListBoxModel::indexOf (const PresetObject* object) const
{
    // The match is by pointer identity, not by name.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == object)
            return (int) i;

    return -1;
}

int BrowserListBoxModel::getNumRows() { return (int) items.size(); }

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= getNumRows())
        return;

    // Even rows are base.brighter (0.04), odd rows base.brighter (0.08), of the base 0xff1d1d1d.
    const auto colour = rowIsSelected ? selectedRowColour : (row % 2 == 0 ? evenRowColour : oddRowColour);
    g.setColour (juce::Colour (colour));
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* item = dynamic_cast<BrowserListBoxItem*> (existing);

    if (item == nullptr)
    {
        // A component that is not a row is replaced by a new row. The list box then owns that row.
        delete existing;
        item = new BrowserListBoxItem (this);
    }

    // A row beyond the list is bound to null and shown empty; tagOf is empty for it too.
    item->bind (row >= 0 && row < getNumRows() ? items[(size_t) row] : nullptr, tagOf (row));
    return item;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // A cleared selection arrives as -1 and is not reported.
    if (delegate != nullptr && lastRowSelected >= 0 && lastRowSelected < getNumRows())
        delegate->rowSelected (this, items[(size_t) lastRowSelected], lastRowSelected);
}

void BrowserListBoxModel::favouriteToggled (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}
