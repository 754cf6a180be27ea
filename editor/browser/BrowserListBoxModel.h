#pragma once

#include "editor/browser/BrowserListBoxItem.h"
#include "ui/look/Palette.h"

#include <vector>

class BrowserListBoxModel;

/** Hears both browser lists: a row became selected, a preset's star was clicked. */
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;
    virtual void rowSelected (BrowserListBoxModel* model, PresetObject* object, int row) = 0;
    virtual void favouriteToggled (Preset* preset) = 0;
};

/*
    The rows of one browser list (directories or presets) over plain pointers into the preset
    manager's objects; they stay valid until the manager's next rescan, after which the browser
    hands in the new list. Rows alternate two greys and the selected one is the accent blue, each
    inset by a pixel so a frame of the list's own background shows round every row. Every change of
    the selection to a row is reported, whoever made it; a cleared selection is not.

    A preset whose name another row of the list also has (a user preset saved under a factory
    preset's name, two packs' presets of one name) is told apart by its directory's name, "USER"
    or the pack's, shown at the row's right (`tagOf`).
*/
class BrowserListBoxModel : public juce::ListBoxModel, public BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel() = default;
    ~BrowserListBoxModel() override = default;

    /** Replaces the rows; the caller updates its list box afterwards. */
    void setItems (const std::vector<PresetObject*>& newItems);

    /** The first row holding this very object, or -1. */
    int indexOf (const PresetObject* object) const;

    /** What the row shows beside its name: the directory name of a preset whose name another
        row has too, else the empty text. */
    juce::String tagOf (int row) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void favouriteToggled (Preset* preset) override;

    static constexpr juce::uint32 evenRowColour = 0xff252525;
    static constexpr juce::uint32 oddRowColour = 0xff2d2d2d;
    static constexpr juce::uint32 selectedRowColour = Palette::accent;

    BrowserListBoxModelDelegate* delegate = nullptr;
    std::vector<PresetObject*> items;

private:
    std::vector<bool> sharesName; // one a row
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxModel)
};
