// The header's requests, as its delegate: preset lists, loads, saves and deletes through the
// preset manager, the browser's filters, randomise, undo and redo.

#include "editor/Editor.h"

#include "editor/browser/PresetBrowser.h"
#include "editor/header/PluginHeader.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"

void Editor::showStoredBrowserFilters()
{
    // The manager keeps its search text and directory across editors and filters the list by
    // them, so the new browser shows both rather than filter unseen.
    auto& browser = *header->presetBrowser;
    browser.searchField.setText (presetManager->searchText, false);

    const int row = browser.directoryModel.indexOf (presetManager->selectedDirectory);
    auto* delegate = browser.directoryModel.delegate;
    browser.directoryModel.delegate = nullptr; // the manager already has this directory
    if (row >= 0)
        browser.directoryListBox.selectRow (row);
    else
        browser.directoryListBox.deselectAllRows();
    browser.directoryModel.delegate = delegate;
}

void Editor::refreshPresetLists()
{
    if (presetManager == nullptr)
        return;

    header->setPresetList (presetManager->getFilteredPresets());
    if (auto* current = presetManager->currentPreset.load())
        header->presetBrowser->showPreset (current);
}

void Editor::directorySelected (PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    refreshPresetLists();
}

void Editor::presetSelected (Preset* preset)
{
    if (presetManager->loadPreset (preset))
        if (auto* current = presetManager->currentPreset.load())
            header->presetBrowser->showPreset (current);
}

void Editor::savePreset (Preset* preset)
{
    if (preset == nullptr)
        return;

    // The category scan writes a preset's categories from its own thread, under the list lock.
    std::vector<juce::String> categories;
    {
        const juce::ScopedLock sl (presetManager->listLock);
        categories = preset->categories;
    }
    savePresetAs (preset->name, categories);
}

void Editor::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    // The save itself makes the written file's preset loaded and current. Looking the name up
    // again would load the first preset of that name, which may be a factory one.
    if (! presetManager->saveUserPreset (name, categories))
        return;

    header->setPresetList (presetManager->getFilteredPresets());
    if (auto* current = presetManager->currentPreset.load())
        header->presetBrowser->showPreset (current);
}

void Editor::deletePreset (Preset* preset)
{
    if (presetManager->deleteUserPreset (preset))
        header->setPresetList (presetManager->getFilteredPresets());
}

void Editor::setCategoryFilter (std::vector<juce::String> categories)
{
    presetManager->categoryFilter = std::move (categories);
    refreshPresetLists();
}

void Editor::setSearchText (juce::String text)
{
    presetManager->searchText = text;
    refreshPresetLists();
}

void Editor::favouritesChanged()
{
    refreshPresetLists();
    presetManager->saveFavourites();
}

void Editor::randomiseParameters() { processor->randomiseParameters(); }

void Editor::undo() { processor->undo(); }

void Editor::redo() { processor->redo(); }

void Editor::browserClosed()
{
    processor->readFavourites();
    refreshPresetLists();
}
