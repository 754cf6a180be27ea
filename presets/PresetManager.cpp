#include "presets/PresetManager.h"
#include "presets/PackImage.h"
#include "presets/SafeXml.h"
#include "presets/SettingsFile.h"
#include "presets/UnicodeCase.h"

#include "PexisBinaryData.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <string_view>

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
    rebuildUserPresets (true); // and the leftovers of saves cut short go

    userPresetsScanned();
    initialisationFinished();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";

    userDirectory->image = PackImage::shared ("USER_png", []
    {
        int imageSize = 0;
        const auto* imageData = PexisBinaryData::getNamedResource ("USER_png", imageSize);
        return PackImage::decode (imageData, (size_t) juce::jmax (0, imageSize), "User Presets");
    });

    // Only a factory preset is the starting sound: a user file of the same name (in any case)
    // must not replace it at every fresh start.
    if (auto* startingSound = findFactoryPreset (defaultPresetName))
        loadPreset (startingSound);

    startCategoryScan();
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
    const auto categoryIndex = readCategoryIndexes();
    const bool isModuleArchive = archiveData == PexisBinaryData::Presets_zip
                                 && archiveSize == (size_t) PexisBinaryData::Presets_zipSize;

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
            const auto name = UnicodeCase::toUpperCase (afterFirstSlash (entryName.dropLastCharacters (1)));
            directories.push_back (std::make_unique<PresetDirectory> (packDirectoryKind, name));
            lastDirectory = directories.back().get();
            continue;
        }

        // Files met before any pack folder belong to no pack.
        if (lastDirectory == nullptr)
            continue;

        if (extension.isNotEmpty() && entryName.contains (extension))
        {
            const auto name = UnicodeCase::toUpperCase (
                afterFirstSlash (afterFirstSlash (entryName.dropLastCharacters (extensionLength + 1))));
            addArchivePreset (index, name, *lastDirectory, categoryIndex);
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
            auto decode = [this, index, &pack = *lastDirectory]
            {
                juce::MemoryBlock data;
                return inflateArchiveEntry (index, data) ? PackImage::decode (data.getData(), data.getSize(), pack.name)
                                                         : juce::Image();
            };

            // The module's own archive is the same bytes for as long as the process runs, so
            // its pictures are decoded once for every instance; other bytes (a test's, a
            // fuzzer's) are decoded for this manager alone.
            lastDirectory->image = isModuleArchive
                                       ? PackImage::shared ("Presets.zip/" + entryName, decode)
                                       : decode();
        }
    }
}

FactoryCategoryIndex PresetManager::readCategoryIndexes()
{
    FactoryCategoryIndex categoryIndex;
    const juce::String indexName = juce::String ("/") + FactoryCategoryIndex::fileName;

    for (int index = 0; index < archive.getNumEntries(); ++index)
    {
        const auto* entry = archive.getEntry (index);
        juce::MemoryBlock data;

        if (entry != nullptr && entry->filename.endsWith (indexName) && inflateArchiveEntry (index, data))
            categoryIndex.add (entry->filename.dropLastCharacters (indexName.length() - 1),
                               SafeXml::textFromBytes (data.getData(), data.getSize()));
    }

    return categoryIndex;
}

void PresetManager::addArchivePreset (int index, const juce::String& name, PresetDirectory& pack,
                                      const FactoryCategoryIndex& categoryIndex)
{
    const auto* entry = archive.getEntry (index);

    if (entry == nullptr)
        return;

    // The pack's index names the preset at its size: its categories are listed without
    // inflating it. Over the size cap it is not a preset we will ever load, so not listed.
    if (const auto* listed = categoryIndex.find (entry->filename, entry->uncompressedSize))
    {
        if (entry->uncompressedSize > maxInflatedEntryBytes)
            return;

        const juce::ScopedLock sl (listLock);
        presets.push_back (Preset::makeFactoryPreset (name, pack, *listed, index));
        return;
    }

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
    auto inOrder = [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); };

    // Mostly sorted already (a rebuild merges in order): a pass to find so, not a sort.
    if (! std::is_sorted (presets.begin(), presets.end(), inOrder))
        std::sort (presets.begin(), presets.end(), inOrder);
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
    const auto wanted = UnicodeCase::toUpperCase (name);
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

    const auto wanted = UnicodeCase::toUpperCase (name);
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
    const auto search = UnicodeCase::toLowerCase (searchText);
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

//==============================================================================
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
    const auto listed = foldersUsable ? userFiles.listPresetFiles (withStamps, removeInterruptedWrites ? &interruptedWrites : nullptr)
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

//==============================================================================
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
void PresetManager::startCategoryScan()
{
    const juce::ScopedLock sl (listLock);

    // A scan that is still running takes up whatever the list now holds.
    if (scanActive || scanRunning.load() == 0)
        return;

    const bool anyToRead = std::any_of (presets.begin(), presets.end(),
                                        [] (const auto& preset) { return ! preset->categoriesRead; });

    if (! anyToRead)
        return;

    scanTasks.erase (std::remove_if (scanTasks.begin(), scanTasks.end(),
                                     [] (auto& task)
                                     {
                                         return ! task.valid()
                                                || task.wait_for (std::chrono::seconds (0)) == std::future_status::ready;
                                     }),
                     scanTasks.end());

    scanActive = true;
    scanTasks.push_back (std::async (std::launch::async, [this] { runCategoryScan(); }));
}

void PresetManager::runCategoryScan()
{
    // The editor refreshes its lists when told; with thousands of presets to read, telling it
    // after every one would rebuild the browser's list hundreds of times a second.
    // Only presets found to have categories change what a category filter lists.
    constexpr int presetsPerListRefresh = 100;
    int foundSinceRefresh = 0;

    // A pause before the first file and after each one keeps the scan's share of a core
    // small; the first also lets the instance's start, which the host waits for, end before
    // the scan takes any of a busy core.
    constexpr int pauseMilliseconds = 4;
    scanStopped.wait (pauseMilliseconds);

    for (;;)
    {
        // The presets whose categories are not read yet. The list may be rebuilt (or a save may
        // set a preset's categories) while the files are read: a preset's path is taken as text
        // under the lock, just before its file is read, while the list is still the snapshot's.
        std::vector<Preset*> snapshot;
        uint64_t generation = 0;

        {
            const juce::ScopedLock sl (listLock);
            generation = listGeneration;

            for (const auto& preset : presets)
                if (! preset->categoriesRead && preset->kind == userPresetKind && preset->path.isNotEmpty())
                    snapshot.push_back (preset.get());

            // Decided under the lock, so a rescan that lists new files either sees this scan
            // still active (it takes them up on its next round) or starts another.
            if (snapshot.empty() || scanRunning.load() == 0)
            {
                scanActive = false;
                break;
            }
        }

        for (auto* preset : snapshot)
        {
            if (scanRunning.load() == 0)
                break;

            juce::String path;

            {
                const juce::ScopedLock sl (listLock);

                if (listGeneration != generation)
                    break;

                path = preset->path.toString();
            }

            FileStamp stamp;
            auto root = UserPresetFiles::readPresetDocument (juce::File (path), &stamp);
            auto categories = readPresetCategories (root.get());

            {
                const juce::ScopedLock sl (listLock);

                // The list changed since the snapshot: its pointers may be gone and what was
                // just read may be older than a save's categories. Take a new snapshot.
                if (listGeneration != generation)
                    break;

                if (! categories.empty())
                    ++foundSinceRefresh;

                preset->categories = std::move (categories);
                preset->categoriesRead = true;
                preset->fileStamp = stamp;
            }

            if (foundSinceRefresh >= presetsPerListRefresh)
            {
                foundSinceRefresh = 0;
                presetListChanged = true;
            }

            scanStopped.wait (pauseMilliseconds);
        }
    }

    // The categories read last reach the browser too.
    if (foundSinceRefresh > 0)
        presetListChanged = true;
}
