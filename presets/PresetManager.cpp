#include "presets/PresetManager.h"
#include "presets/SafeXml.h"
#include "presets/SettingsFile.h"

#include "PexisBinaryData.h"

#include <algorithm>

namespace
{
// The walk's naming rule: the text after the first "/", or all of it when there is none.
juce::String afterFirstSlash (const juce::String& text)
{
    const auto slash = text.indexOfChar ('/');
    return slash < 0 ? text : text.substring (slash + 1);
}
} // namespace

//==============================================================================
PresetManager::PresetManager (const juce::String& extensionIn, const void* archiveDataIn, size_t archiveSizeIn,
                              const juce::String& defaultPresetNameIn, std::unique_ptr<PresetParser> parserIn)
    : parser (std::move (parserIn)),
      userFiles (extensionIn),
      extension (extensionIn),
      defaultPresetName (defaultPresetNameIn),
      archiveData (archiveDataIn),
      archiveSize (archiveSizeIn)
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
    waitForCategoryScan();

    {
        const juce::ScopedLock sl (listLock);
        loadedPreset = nullptr;
        currentPreset = nullptr;
        presets.clear(); // each preset unlinks itself from its directory
    }

    directories.clear();
    parser.reset();
    archive.close();
}

void PresetManager::waitForCategoryScan()
{
    for (auto& task : scanTasks)
        if (task.valid())
            task.wait();

    scanTasks.clear();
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
    rescanUserPresets();

    userPresetsScanned();
    initialisationFinished();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";

    int imageSize = 0;

    if (const auto* imageData = PexisBinaryData::getNamedResource ("USER_png", imageSize))
        userDirectory->image = juce::ImageFileFormat::loadFrom (imageData, (size_t) imageSize);

    // Only a factory preset is the starting sound: a user file of the same name (in any case)
    // must not replace it at every fresh start.
    if (auto* startingSound = findFactoryPreset (defaultPresetName))
        loadPreset (startingSound);

    scanTasks.push_back (std::async (std::launch::async, [this] { runCategoryScan(); }));
}

//==============================================================================
bool PresetManager::inflateArchiveEntry (int index, juce::MemoryBlock& data)
{
    return archive.inflate (index, data);
}

void PresetManager::loadFactoryArchive()
{
    PresetDirectory* lastDirectory = nullptr;
    const auto extensionLength = extension.length();

    for (int index = 0; index < archive.getNumEntries(); ++index)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr)
            continue;

        const auto& entryName = entry->filename;

        if (entryName == "Presets/")
            continue;

        if (entryName.endsWithChar ('/'))
        {
            const auto name = afterFirstSlash (entryName.dropLastCharacters (1).toUpperCase());
            directories.push_back (std::make_unique<PresetDirectory> (packDirectoryKind, name));
            lastDirectory = directories.back().get();
            continue;
        }

        // Files met before any pack folder belong to no pack.
        if (lastDirectory == nullptr)
            continue;

        if (extension.isNotEmpty() && entryName.contains (extension))
        {
            const auto name = afterFirstSlash (afterFirstSlash (entryName.dropLastCharacters (extensionLength + 1)))
                                  .toUpperCase();
            addArchivePreset (index, name, *lastDirectory);
        }
        else if (entryName.contains ("packInfo.plist"))
        {
            juce::MemoryBlock data;

            if (inflateArchiveEntry (index, data))
            {
                auto root = SafeXml::parse (SafeXml::textFromBytes (data.getData(), data.getSize()));
                lastDirectory->packInfo = parser->readPackInfo (root.get());
            }
        }
        else if (entryName.contains ("packImage.png"))
        {
            juce::MemoryBlock data;

            if (inflateArchiveEntry (index, data))
                lastDirectory->image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        }
    }
}

void PresetManager::addArchivePreset (int index, const juce::String& name, PresetDirectory& pack)
{
    juce::MemoryBlock data;

    // Over the size cap (or not inflatable at all): not a preset we will ever load, so not listed.
    // A small entry that merely fails to parse is listed without categories, and says so when loaded.
    if (! inflateArchiveEntry (index, data))
        return;

    auto root = parsePresetDocument (SafeXml::textFromBytes (data.getData(), data.getSize()));
    const auto categories = readPresetCategories (root.get());

    const juce::ScopedLock sl (listLock);
    presets.push_back (Preset::makeFactoryPreset (name, pack, categories, index));
}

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
    std::sort (presets.begin(), presets.end(),
               [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); });
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetManager::readPresetDocument (const Preset& preset)
{
    if (preset.kind == userPresetKind)
        return UserPresetFiles::readPresetDocument (juce::File (preset.path));

    if (preset.kind == factoryPresetKind)
    {
        juce::MemoryBlock data;

        if (! inflateArchiveEntry (preset.archiveIndex, data))
            return nullptr;

        return parsePresetDocument (SafeXml::textFromBytes (data.getData(), data.getSize()));
    }

    return nullptr;
}

bool PresetManager::loadPreset (Preset* preset)
{
    if (preset == nullptr || delegate == nullptr)
        return false;

    if (preset == loadedPreset.load())
    {
        currentPreset = preset;
        return false;
    }

    PresetState newState;
    auto* parameters = delegate->getParameterList();

    if (preset->kind == defaultPresetKind)
    {
        newState.state = defaultState.state.createCopy();
    }
    else
    {
        auto document = readPresetDocument (*preset);

        // Turning the current sound into the init patch under this preset's name would lose
        // the user's sound and mislabel it: an unreadable preset is simply not loaded.
        if (document == nullptr)
        {
            juce::Logger::writeToLog ("Preset \"" + preset->name + "\" could not be read; the current sound is kept.");
            return false;
        }

        newState = parser->parse (defaultState, document.get(), parameters);
    }

    PresetParser::sanitiseValues (newState.state, parameters);

    delegate->applyState (newState.state);

    presetModified = false;
    presetNameChanged = true;

    presetLoaded (preset, newState);

    const juce::ScopedLock sl (listLock);
    currentPreset = preset;
    loadedPreset = preset;
    restoredPresetName.clear();
    return true;
}

bool PresetManager::selectPresetByName (const juce::String& name, bool load)
{
    const auto wanted = name.toUpperCase();
    Preset* found = nullptr;

    {
        const juce::ScopedLock sl (listLock);

        for (const auto& preset : presets)
        {
            if (preset->name == wanted)
            {
                found = preset.get();
                break;
            }
        }

        if (found != nullptr && ! load)
        {
            loadedPreset = found;
            currentPreset = found;
            restoredPresetName.clear();
        }
    }

    // Loading calls out to the processor, which takes its own locks: never under ours.
    if (found != nullptr && load)
        loadPreset (found);

    return found != nullptr;
}

void PresetManager::selectRestoredPreset (const juce::String& name)
{
    {
        const juce::ScopedLock sl (listLock);

        if (! selectPresetByName (name, false))
        {
            loadedPreset = nullptr;
            currentPreset = nullptr;
            restoredPresetName = name;
        }
    }

    presetNameChanged = true;
}

Preset* PresetManager::findFactoryPreset (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const auto wanted = name.toUpperCase();
    const juce::ScopedLock sl (listLock);

    for (const auto& preset : presets)
        if (preset->kind == factoryPresetKind && preset->name == wanted)
            return preset.get();

    return nullptr;
}

juce::String PresetManager::getLoadedPresetName() const
{
    const juce::ScopedLock sl (listLock);
    const auto* preset = loadedPreset.load();
    return preset != nullptr ? preset->name : juce::String();
}

juce::String PresetManager::getShownPresetName() const
{
    const juce::ScopedLock sl (listLock);
    const auto* preset = loadedPreset.load();
    return preset != nullptr ? preset->name : restoredPresetName;
}

std::vector<Preset*> PresetManager::getFilteredPresets() const
{
    const juce::String directoryName = selectedDirectory != nullptr ? selectedDirectory->name : juce::String ("ALL");
    const auto search = searchText.toLowerCase();
    std::vector<Preset*> result;

    const juce::ScopedLock sl (listLock);

    for (const auto& preset : presets)
    {
        if (! preset->isMemberOf (directoryName))
            continue;

        if (! categoryFilter.empty())
        {
            const bool matches = std::any_of (categoryFilter.begin(), categoryFilter.end(), [&] (const auto& wanted)
                                              {
                                                  return std::find (preset->categories.begin(),
                                                                    preset->categories.end(), wanted)
                                                         != preset->categories.end();
                                              });
            if (! matches)
                continue;
        }

        if (search.isNotEmpty() && ! preset->name.toLowerCase().contains (search))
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

//==============================================================================
void PresetManager::rescanUserPresets()
{
    {
        const juce::ScopedLock sl (listLock);
        ++listGeneration; // a running category scan stops writing into the old list

        auto isUserPreset = [] (const auto& preset) { return preset->kind == userPresetKind; };

        for (const auto& preset : presets)
        {
            if (isUserPreset (preset))
            {
                if (loadedPreset.load() == preset.get())
                    loadedPreset = nullptr;
                if (currentPreset.load() == preset.get())
                    currentPreset = nullptr;
            }
        }

        presets.erase (std::remove_if (presets.begin(), presets.end(), isUserPreset), presets.end());
    }

    if (! userFiles.resolveFolders())
        return;

    for (const auto& listed : userFiles.listPresetFiles())
        addUserPreset (listed.file, listed.name);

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

//==============================================================================
juce::File PresetManager::createUserPresetFile (const juce::String& name)
{
    if (! UserPresetFiles::isSavableName (name) || ! userFiles.resolveFolders())
        return {};

    const auto wanted = name.toUpperCase();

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
    rescanUserPresets();

    // The saved file is the sound now playing: select that USER preset, never a factory or
    // DEFAULT preset that happens to share its name, and apply nothing.
    const juce::ScopedLock sl (listLock);

    for (const auto& preset : presets)
    {
        if (preset->kind == userPresetKind && juce::File (preset->path) == target)
        {
            loadedPreset = preset.get();
            currentPreset = preset.get();
            restoredPresetName.clear();
            presetModified = false;
            presetNameChanged = true;
            break;
        }
    }

    presetListChanged = true;
    return true;
}

void PresetManager::deleteOlderUserPresetFile (const juce::String& name)
{
    userFiles.deleteOlderPresetFile (name);
}

bool PresetManager::deleteUserPreset (Preset* preset)
{
    juce::File file;
    juce::String line;
    bool wasFavourite = false;

    {
        const juce::ScopedLock sl (listLock);

        const bool listed = std::any_of (presets.begin(), presets.end(),
                                         [preset] (const auto& p) { return p.get() == preset; });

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

//==============================================================================
void PresetManager::saveFavourites()
{
    Favourites::Changes changes;

    {
        const juce::ScopedLock sl (listLock);
        changes = favourites.findChanges (presets);
    }

    // Untouched favourites are not written: closing one instance must not put back what
    // another instance has changed meanwhile.
    if (changes.isEmpty())
        return;

    // Read, merge and write as one step against every other instance on this machine, in this
    // process or another: one that wrote between this read and this write would lose its change.
    const SettingsFile::ScopedStoreLock storeLock;

    {
        const juce::ScopedLock sl (listLock);
        favourites.clearMarks (presets);
    }

    // What the store holds now (another instance may have written since), with this
    // instance's changes laid over it.
    if (delegate != nullptr)
        delegate->readFavourites();

    juce::String text;

    {
        const juce::ScopedLock sl (listLock);
        text = favourites.layOver (changes, presets);
    }

    if (delegate != nullptr)
        delegate->writeFavourites (text);
}

void PresetManager::applyFavourites (const juce::String& text)
{
    const auto pairs = Favourites::parse (text);

    const juce::ScopedLock sl (listLock);
    favourites.apply (pairs, presets);
}

//==============================================================================
void PresetManager::runCategoryScan()
{
    struct Item
    {
        Preset* preset;
        juce::String path;
    };

    // Only presets with a file can have changed since they were listed; the list itself may
    // be rebuilt while the files are read, so work from a copy of what is needed.
    std::vector<Item> snapshot;
    uint64_t generation = 0;

    {
        const juce::ScopedLock sl (listLock);
        generation = listGeneration;

        for (const auto& preset : presets)
            if (preset->kind != factoryPresetKind && preset->path.isNotEmpty())
                snapshot.push_back ({ preset.get(), preset->path });
    }

    for (const auto& item : snapshot)
    {
        if (scanRunning.load() == 0)
            return;

        auto root = UserPresetFiles::readPresetDocument (juce::File (item.path));
        auto categories = readPresetCategories (root.get());

        {
            const juce::ScopedLock sl (listLock);

            // A rescan has rebuilt the user presets from fresh reads of their files: the rest of
            // the snapshot points at deleted presets, and what was just read may be stale.
            if (listGeneration != generation)
                return;

            item.preset->categories = std::move (categories);
        }

        juce::Thread::sleep (4); // keeps the scan's share of a core small
    }
}
