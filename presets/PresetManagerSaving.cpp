// Naming, saving and deleting user preset files: the file a name saves to, the save that selects
// what it wrote, and the delete that takes the preset's own file.

#include "presets/PresetManager.h"
#include "presets/UnicodeCase.h"

#include <algorithm>

juce::File PresetManager::createUserPresetFile (const juce::String& name)
{
    if (! UserPresetFiles::isSavableName (name) || ! userFiles.resolveFolders())
        return {};

    const auto wanted = UnicodeCase::toUpperCase (name);

    {
        // Names compare without case in the list, file names with case on this system: saving
        // "bass" over "Bass" must overwrite that preset's file, not add a second "BASS".
        const juce::ScopedLock sl (listLock);

        for (const auto& preset : presets)
        {
            if (preset->kind == userPresetKind && preset->name == wanted)
            {
                const juce::File own (preset->path);

                if (own.getParentDirectory() == userFiles.userPresetFolder)
                    return own;
            }
        }
    }

    return userFiles.newPresetFile (name);
}

bool PresetManager::saveUserPreset (const juce::String& name, const std::vector<juce::String>& categories)
{
    if (delegate == nullptr)
        return false;

    const auto target = createUserPresetFile (name);

    if (target == juce::File() || target.isDirectory())
        return false;

    auto document = parser->write (delegate->copyState(), delegate->getParameterList(), categories);

    if (document == nullptr)
        return false;

    // A failed write leaves the old preset whole: then nothing else changes either.
    if (! UserPresetFiles::writeReplacing (target, *document))
        return false;

    deleteOlderUserPresetFile (target.getFileNameWithoutExtension());

    // Only this file changed: the list takes it in without reading any other.
    auto* saved = listSavedUserPreset (target, readPresetCategories (document.get()));

    if (delegate != nullptr)
        delegate->readFavourites(); // a stored favourite may name the new preset

    // The saved file is the sound now playing: select that USER preset, never a factory or
    // DEFAULT preset that happens to share its name, and apply nothing.
    {
        const juce::ScopedLock sl (listLock);
        loadedPreset = saved;
        currentPreset = saved;
        restoredPresetName.clear();
        presetModified = false;
        presetNameChanged = true;
    }

    presetListChanged = true;
    return true;
}

void PresetManager::deleteOlderUserPresetFile (const juce::String& name) { userFiles.deleteOlderPresetFile (name); }

bool PresetManager::deleteUserPreset (Preset* preset)
{
    juce::File file;
    juce::String line;
    bool wasFavourite = false;

    {
        const juce::ScopedLock sl (listLock);

        const bool listed =
            std::any_of (presets.begin(), presets.end(), [preset] (const auto& p) { return p.get() == preset; });

        if (preset == nullptr || ! listed || preset->kind != userPresetKind)
            return false;

        file = juce::File (preset->path);
        line = Favourites::lineFor (*preset);
        wasFavourite = preset->favourite;
    }

    // The preset's own file, never one rebuilt from its upper-cased name: "Bass" and "BASS"
    // are different files here.
    if (! userFiles.deletePresetFile (file))
        return false;

    if (wasFavourite)
    {
        const juce::ScopedLock sl (listLock);
        favourites.deletedFavourite (line);
    }

    rescanUserPresets();

    loadedPreset = nullptr;
    currentPreset = nullptr;
    presetNameChanged = true;
    presetListChanged = true;

    saveFavourites();
    return true;
}
