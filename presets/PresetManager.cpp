// The preset manager's life and its one list: making it, its start (the factory packs, the user
// folders, the starting sound) and its close, the list's order and the view the browser filters.
// The rest of the manager lies beside it, one idea a file:
//   PresetManagerPacks.cpp         the factory archive's walk: packs, their info and pictures, their presets
//   PresetManagerLoading.cpp       reading, loading and selecting a preset, and the names shown
//   PresetManagerUserList.cpp      the USER presets listed from the folders, and a saved file taken in
//   PresetManagerSaving.cpp        naming, saving and deleting user preset files
//   PresetManagerFavourites.cpp    the favourites laid over what the settings store holds
//   PresetManagerCategoryScan.cpp  the background task that reads user presets' categories

#include "presets/PresetManager.h"
#include "presets/UnicodeCase.h"

#include "PexisBinaryData.h"

#include <algorithm>

//==============================================================================
PresetManager::PresetManager (const juce::String& extensionIn, const void* archiveDataIn, size_t archiveSizeIn,
                              const juce::String& defaultPresetNameIn, std::unique_ptr<PresetParser> parserIn)
    : parser (std::move (parserIn)), userFiles (extensionIn), extension (extensionIn),
      defaultPresetName (defaultPresetNameIn), archiveData (archiveDataIn), archiveSize (archiveSizeIn)
{
    auto user = std::make_unique<PresetDirectory> (userDirectoryKind, juce::String());
    auto all = std::make_unique<PresetDirectory> (allDirectoryKind, juce::String());
    auto favourites = std::make_unique<PresetDirectory> (favouritesDirectoryKind, juce::String());

    userDirectory = user.get();
    directories.push_back (std::move (all));
    directories.push_back (std::move (favourites));
    directories.push_back (std::move (user));
}

PresetManager::~PresetManager()
{
    scanRunning = 0;
    scanStopped.signal();
    waitForCategoryScan();

    {
        const juce::ScopedLock sl (listLock);
        loadedPreset = nullptr;
        currentPreset = nullptr;

        // Every preset goes, so its directory's list is emptied first: a preset unlinking
        // itself from a list of thousands would make closing an instance quadratic.
        for (auto& directory : directories)
            directory->presets.clear();

        presets.clear();
    }

    directories.clear();
    parser.reset();
    archive.close();
}

//==============================================================================
void PresetManager::attachKernel (DSPKernel*) {}

void PresetManager::presetLoaded (Preset*, PresetState) {}

void PresetManager::userPresetsScanned() {}

void PresetManager::initialisationFinished() {}

//==============================================================================
void PresetManager::initialise (PresetManagerDelegate* delegateIn, DSPKernel* kernel, juce::ValueTree state)
{
    jassert (! initialised);

    if (initialised)
        return;

    initialised = true;
    delegate = delegateIn;
    defaultState.state = state;
    defaultState.extras.clear();

    attachKernel (kernel);

    userFiles.useDocumentsUnlessSet();

    archive.open (archiveData, archiveSize);

    if (archive.isOpen())
        loadFactoryArchive();

    addDefaultPresetAndSort();
    rebuildUserPresets (true); // and the leftovers of saves cut short go

    userPresetsScanned();
    initialisationFinished();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";

    int pictureSize = 0;
    const auto* pictureData = PexisBinaryData::getNamedResource ("USER_png", pictureSize);
    userDirectory->picture.replaceAll (pictureData, (size_t) juce::jmax (0, pictureSize));
    userDirectory->pictureKey = "USER_png";

    // Only a factory preset is the starting sound: a user file of the same name (in any case)
    // must not replace it at every fresh start.
    if (auto* startingSound = findFactoryPreset (defaultPresetName))
        loadPreset (startingSound);

    startCategoryScan();
}

//==============================================================================
void PresetManager::addDefaultPresetAndSort()
{
    std::sort (directories.begin(), directories.end(),
               [] (const auto& a, const auto& b) { return compareDirectories (a.get(), b.get()); });

    const juce::ScopedLock sl (listLock);
    sortPresets();
    presets.insert (presets.begin(), Preset::makeDefaultPreset (*directories.front()));
}

void PresetManager::sortPresets()
{
    const juce::ScopedLock sl (listLock);
    auto inOrder = [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); };

    // Mostly sorted already (a rebuild merges in order): a pass to find so, not a sort.
    if (! std::is_sorted (presets.begin(), presets.end(), inOrder))
        std::sort (presets.begin(), presets.end(), inOrder);
}

std::vector<Preset*> PresetManager::getFilteredPresets() const
{
    const juce::String directoryName = selectedDirectory != nullptr ? selectedDirectory->name : juce::String ("ALL");
    const auto search = UnicodeCase::toLowerCase (searchText);
    std::vector<Preset*> result;

    const juce::ScopedLock sl (listLock);

    for (const auto& preset : presets)
    {
        if (! preset->isMemberOf (directoryName))
            continue;

        if (! categoryFilter.empty())
        {
            const bool matches =
                std::any_of (categoryFilter.begin(), categoryFilter.end(),
                             [&] (const auto& wanted) {
                                 return std::find (preset->categories.begin(), preset->categories.end(), wanted)
                                        != preset->categories.end();
                             });
            if (! matches)
                continue;
        }

        if (search.isNotEmpty() && ! UnicodeCase::toLowerCase (preset->name).contains (search))
            continue;

        result.push_back (preset.get());
    }

    return result;
}

bool PresetManager::runListHousekeeping()
{
    if (! presetListNeedsSort.exchange (false))
        return false;

    sortPresets();

    if (delegate != nullptr)
        delegate->readFavourites();

    presetListChanged = true;
    return true;
}
