#include "editor/browser/BrowserListBoxModel.h"

#include "presets/Preset.h"

void BrowserListBoxModel::setItems (const std::vector<PresetObject*>& newItems)
{
    items = newItems;
}

int BrowserListBoxModel::indexOf (const PresetObject* object) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == object)
            return (int) i;

    return -1;
}

int BrowserListBoxModel::getNumRows()
{
    return (int) items.size();
}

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
        delete existing;
        item = new BrowserListBoxItem (this);
    }

    item->bind (row >= 0 && row < getNumRows() ? items[(size_t) row] : nullptr);
    return item;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    if (delegate != nullptr && lastRowSelected >= 0 && lastRowSelected < getNumRows())
        delegate->rowSelected (this, items[(size_t) lastRowSelected], lastRowSelected);
}

void BrowserListBoxModel::favouriteToggled (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}
