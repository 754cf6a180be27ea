// The USER presets in the list: rebuilt from the folders' listing on a rescan, keeping the presets
// whose files are still there, and a file just saved taken in without listing the others.

#include "presets/PresetManager.h"
#include "presets/UnicodeCase.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

void PresetManager::rescanUserPresets()
{
    rebuildUserPresets (false);
    startCategoryScan();
}

void PresetManager::rebuildUserPresets (bool removeInterruptedWrites)
{
    // Listing the folders reads no preset file: a user preset keeps the object, and so the
    // categories, it had while its file is still there unchanged, and the categories of a new
    // or changed file come from the category scan. A start-up with thousands of user presets
    // then costs a folder listing.
    // The stamps tell a listed preset's file changed since its categories were read; with
    // nothing listed yet (the start) there is nothing to compare, and the scan that reads the
    // files takes each one's stamp as it reads.
    const bool foldersUsable = userFiles.resolveFolders();
    const bool withStamps = ! userDirectory->presets.empty();
    std::vector<juce::File> interruptedWrites;
    const auto listed =
        foldersUsable ? userFiles.listPresetFiles (withStamps, removeInterruptedWrites ? &interruptedWrites : nullptr)
                      : UserPresetFiles::Listing();

    if (! interruptedWrites.empty())
        userFiles.removeInterruptedWrites (interruptedWrites);

    // The listing in the list's order, sorted before any preset is made of it: the new
    // presets then join the sorted list in one merge.
    const auto inListOrder = listed.inListOrder();
    bool mergedInOrder = false;

    {
        const juce::ScopedLock sl (listLock);
        ++listGeneration; // a running category scan stops writing into the old list

        std::map<juce::String, Preset*> kept;

        for (const auto& preset : presets)
            if (preset->kind == userPresetKind)
                kept.emplace (preset->path, preset.get());

        // A file still listed keeps its preset, the same object; the presets of the others are
        // made in one block. At the start nothing is listed yet, and no path is made to look up.
        std::vector<juce::String> paths (kept.empty() ? 0 : listed.size());
        std::vector<Preset*> stillListed (paths.size(), nullptr);
        size_t newFiles = listed.size();

        for (size_t i = 0; i < paths.size(); ++i)
        {
            paths[i] = listed.path (i);

            if (const auto found = kept.find (paths[i]);
                found != kept.end() && std::string_view (found->second->name.toRawUTF8()) == listed.nameBytes (i))
            {
                stillListed[i] = found->second;
                kept.erase (found);
                --newFiles;
            }
        }

        // Made in the folder's order, as the USER directory has always listed them. Their
        // paths read the file names from the listing's text, which the block keeps.
        Preset::Block block (newFiles, listed.getText());
        std::vector<std::unique_ptr<Preset>> made (listed.size());
        userDirectory->presets.reserve (userDirectory->presets.size() + newFiles);

        for (size_t i = 0; i < listed.size(); ++i)
        {
            auto* preset = i < stillListed.size() ? stillListed[i] : nullptr;

            if (preset == nullptr)
            {
                made[i] = makeUserPreset (listed.presetPath (i), listed.name (i), *userDirectory, {}, &block);
                preset = made[i].get();
                preset->categoriesRead = false;
            }

            // A file that changed since it was read (another instance saved over it) is read again.
            if (withStamps && preset->fileStamp != listed.stamp (i))
            {
                preset->categoriesRead = false;
                preset->fileStamp = listed.stamp (i);
            }
        }

        // What is left in `kept` lost its file.
        auto isGone = [&kept] (const auto& preset)
        {
            const auto found = kept.find (preset->path);
            return preset->kind == userPresetKind && found != kept.end() && found->second == preset.get();
        };

        std::vector<Preset*> gone;

        for (const auto& preset : presets)
        {
            if (isGone (preset))
            {
                gone.push_back (preset.get());

                if (loadedPreset.load() == preset.get())
                    loadedPreset = nullptr;
                if (currentPreset.load() == preset.get())
                    currentPreset = nullptr;
            }
        }

        userDirectory->removePresets (gone);
        presets.erase (std::remove_if (presets.begin(), presets.end(), isGone), presets.end());

        std::vector<std::unique_ptr<Preset>> added;
        added.reserve (newFiles);

        for (const auto i : inListOrder)
            if (made[i] != nullptr)
                added.push_back (std::move (made[i]));

        auto inOrder = [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); };
        mergedInOrder = std::is_sorted (presets.begin(), presets.end(), inOrder);

        if (mergedInOrder)
        {
            std::vector<std::unique_ptr<Preset>> merged;
            merged.reserve (presets.size() + added.size());
            std::merge (std::make_move_iterator (presets.begin()), std::make_move_iterator (presets.end()),
                        std::make_move_iterator (added.begin()), std::make_move_iterator (added.end()),
                        std::back_inserter (merged), inOrder);
            presets = std::move (merged);
        }
        else
        {
            for (auto& preset : added)
                presets.push_back (std::move (preset));
        }
    }

    if (! foldersUsable)
        return;

    if (! mergedInOrder)
        sortPresets();

    if (delegate != nullptr)
        delegate->readFavourites();
}

Preset* PresetManager::addUserPreset (const juce::File& file, const juce::String& name)
{
    auto root = UserPresetFiles::readPresetDocument (file);
    auto categories = readPresetCategories (root.get());

    const juce::ScopedLock sl (listLock);
    presets.push_back (makeUserPreset (file.getFullPathName(), name, *userDirectory, categories));
    return presets.back().get();
}

Preset* PresetManager::listSavedUserPreset (const juce::File& file, const std::vector<juce::String>& categories)
{
    const auto path = file.getFullPathName();
    const auto name = UnicodeCase::toUpperCase (file.getFileNameWithoutExtension());
    const juce::ScopedLock sl (listLock);

    // The categories just written are newer than whatever a running scan read from the file.
    ++listGeneration;

    auto stamp = [&file] (Preset& preset)
    {
        FileStamp::ofRegularFile (file, preset.fileStamp);
        return &preset;
    };

    for (const auto& preset : presets)
    {
        if (preset->kind == userPresetKind && preset->path == path)
        {
            preset->categories = categories;
            preset->categoriesRead = true;
            return stamp (*preset);
        }
    }

    // A file of the product folder listed under this name gives way to the preset folder's, as
    // the listing has it.
    auto isShadowed = [&] (const auto& preset)
    {
        return preset->kind == userPresetKind && preset->name == name
               && juce::File (preset->path).getParentDirectory() != file.getParentDirectory();
    };

    for (const auto& preset : presets)
    {
        if (isShadowed (preset))
        {
            if (loadedPreset.load() == preset.get())
                loadedPreset = nullptr;
            if (currentPreset.load() == preset.get())
                currentPreset = nullptr;
        }
    }

    presets.erase (std::remove_if (presets.begin(), presets.end(), isShadowed), presets.end());

    auto saved = makeUserPreset (path, name, *userDirectory, categories);
    const auto at = std::upper_bound (presets.begin(), presets.end(), saved,
                                      [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); });
    return stamp (**presets.insert (at, std::move (saved)));
}
