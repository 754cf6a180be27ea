#pragma once

#include "presets/FactoryArchive.h"
#include "presets/FactoryCategoryIndex.h"
#include "presets/Favourites.h"
#include "presets/Preset.h"
#include "presets/PresetManagerDelegate.h"
#include "presets/PresetParser.h"
#include "presets/UserPresetFiles.h"

#include <atomic>
#include <future>
#include <memory>
#include <vector>

class DSPKernel;

/** Interface of whatever owns the preset directories; nothing beyond a virtual destructor. */
class PresetDirectoryDelegate
{
public:
    virtual ~PresetDirectoryDelegate() = default;
};

/*  The preset library of one plug-in instance.

    It reads the factory packs from the zip archive embedded in the module, keeps the sorted
    preset list and the directory list the browser shows, loads presets into the parameter
    state (through the delegate, which the processor implements) and filters the list for the
    browser. Nothing of the archive is ever written to disk: entry names are labels for the
    browser and nothing more, and each entry is inflated into memory only when it is needed,
    never beyond `maxInflatedEntryBytes`.

    The manager owns the list, its lock and loading; what lies outside the list is done by
    the parts it holds, which never lock: `archive` reads the factory archive in place,
    `userFiles` owns the user preset folders and what is written, listed and deleted there,
    and `favourites` the favourites text and this instance's changes to it. The settings file
    that stores that text is the processor's (SettingsFile), reached through the delegate.

    User presets are listed from the folder's file names alone, so an instance starts as fast
    with ten thousand of them as with none: a preset's categories arrive when the background
    category scan has read its file, and the editor is told to refresh its lists as they do. A
    save takes its one file into the list; nothing else is read again.

    Threads. Everything here runs on the message thread except three things:
    - the background category scan, which reads the categories of user presets listed, or
      found changed, since it last ran. It works from a snapshot of the presets taken under
      `listLock`, takes each one's path as text under the lock, reads the file without it, and
      writes categories back under the lock only while the list has not changed since the
      snapshot; when it has (a rescan, a save), it takes a new
      snapshot of what is still unread. A rescan that lists new files while no scan runs
      starts one;
    - the host's state calls, which may come on any thread: `selectRestoredPreset` and
      `getShownPresetName`, both of which take `listLock`;
    - the flags, which the processor's parameter listener sets from any thread (the audio
      thread for automation). They are atomics so no thread ever sees a torn or stale write.
    The list housekeeping (`runListHousekeeping`) takes the lock and reads the settings file
    through the delegate, so the processor runs it on the message thread, never in a block.
    Only the message thread changes `presets`, so off it readers of the list hold `listLock`.
    A preset's categories are different: the scan writes them from its own thread, so every
    reader holds `listLock` while the scan may run, the message thread included (as
    `getFilteredPresets` does), or waits for the scan to finish first.
*/
class PresetManager : public PresetDirectoryDelegate
{
public:
    /** Archive entries larger than this are not inflated (see FactoryArchive). */
    static constexpr int64_t maxInflatedEntryBytes = FactoryArchive::maxEntryBytes;

    /** `extension` without the dot ("pexset"); the archive bytes are read in place and must
        outlive the manager; `defaultPresetName` is loaded at the end of initialise. */
    PresetManager (const juce::String& extension, const void* archiveData, size_t archiveSize,
                   const juce::String& defaultPresetName, std::unique_ptr<PresetParser> parser);
    ~PresetManager() override;

    /** Applies a preset. False for null, for the preset already loaded (nothing is applied
        again) and for a preset whose document cannot be read: then the current sound, the
        loaded and the current preset all stay as they were. */
    virtual bool loadPreset (Preset* preset);

    /** Hooks for derived managers; empty here. */
    virtual void attachKernel (DSPKernel* kernel);
    virtual void presetLoaded (Preset* preset, PresetState state);
    virtual void userPresetsScanned();
    virtual void initialisationFinished();

    /** Builds the library, loads the default preset (the factory preset of that name, never a
        user file) and starts the category scan. Once. */
    void initialise (PresetManagerDelegate* delegate, DSPKernel* kernel, juce::ValueTree defaultState);

    /** The first preset whose name equals `name` upper-cased. With `load` it is applied;
        without, it only becomes the loaded and current preset. */
    bool selectPresetByName (const juce::String& name, bool load);

    /** A restored host state's preset name; its values are applied already. A preset of that
        name becomes the loaded and current one. A name the library does not hold (a preset of
        another machine, a host's own preset menu) leaves no preset loaded or current and is
        kept as `restoredPresetName`: the sound goes by it until a preset is loaded or saved,
        and a save cannot overwrite the preset loaded before. Any thread. */
    void selectRestoredPreset (const juce::String& name);

    /** The presets of the selected directory that match the category filter and the search text. */
    std::vector<Preset*> getFilteredPresets() const;

    /** The first factory preset whose name equals `name` upper-cased, or null. */
    Preset* findFactoryPreset (const juce::String& name) const;

    /** The loaded preset's name, or empty; safe from any thread. */
    juce::String getLoadedPresetName() const;

    /** The name the sound goes by: the loaded preset's, else the restored name of a sound the
        library does not hold, else empty. Safe from any thread. */
    juce::String getShownPresetName() const;

    /** When a sort was asked for: sort the list, re-read the favourites through the delegate and
        tell the editor its lists changed. Message thread only. Returns whether it did anything. */
    bool runListHousekeeping();

    /** Rebuilds the user presets from the names of the files in the user preset folder and the
        older product folder (a file of the same name in the preset folder wins), sorts,
        re-reads the favourites and has the category scan read the files that are new to the
        list or changed since they were listed. A preset whose file is still there keeps its
        object (and, while the file is unchanged, its categories); no file is read here. */
    void rescanUserPresets();

    /** Appends a user preset for the file, reading its categories. */
    Preset* addUserPreset (const juce::File& file, const juce::String& name);

    /** Writes the current sound as the user preset `name` (as typed) with these categories.
        False, with nothing written or deleted anywhere, for a name that is unsafe as a file
        name or names the DEFAULT preset, without a usable folder, or when the write fails;
        then the old file and the current sound stay. On success the saved USER preset is the
        loaded and current one. */
    bool saveUserPreset (const juce::String& name, const std::vector<juce::String>& categories);

    /** The file a save of `name` writes: an existing user preset of that name (any case) in
        the preset folder keeps its own file, else the folder's child "name.pexset". The empty
        path for an unsafe name or without a usable folder. Nothing is created. */
    juce::File createUserPresetFile (const juce::String& name);

    /** Deletes the preset's own file (only ever one inside the user folders) and the product
        folder's file of the same name; clears loaded and current. False when there was no
        such file. */
    bool deleteUserPreset (Preset* preset);

    /** Removes the product folder's "name.pexset", the older location of user presets. */
    void deleteOlderUserPresetFile (const juce::String& name);

    /** Writes "DIRECTORY/PRESET\n" lines through the delegate, but only when this instance
        changed a favourite since it last read or wrote them. The stored text is re-read first
        and this instance's changes are laid over it, so another instance's favourites survive. */
    void saveFavourites();

    /** Marks exactly the presets named by the text's "DIRECTORY/PRESET" lines as favourites. */
    void applyFavourites (const juce::String& text);

    /** Lets a test or a shutdown wait for the category scan to finish. */
    void waitForCategoryScan();

    // Flags between the processor, the editor and this manager (see the flag protocol).
    std::atomic<bool> presetModified { false };
    std::atomic<bool> presetNameChanged { true };
    std::atomic<bool> presetListChanged { false };
    std::atomic<bool> presetListNeedsSort { true };

    juce::String restoredPresetName; // under listLock; empty while a preset is loaded
    PresetDirectory* userDirectory = nullptr;
    std::vector<std::unique_ptr<PresetDirectory>> directories;
    std::vector<std::unique_ptr<Preset>> presets;
    std::vector<juce::String> categoryFilter;
    juce::String searchText;
    std::atomic<Preset*> loadedPreset { nullptr };
    std::atomic<Preset*> currentPreset { nullptr };
    PresetDirectory* selectedDirectory = nullptr;
    std::unique_ptr<PresetParser> parser;

    /** The user preset folders and their files; a test points the folders elsewhere before
        initialise. */
    UserPresetFiles userFiles;

    /** Guards `presets`, the presets' categories and favourite marks, the two preset pointers
        and `restoredPresetName` against the category scan and the host's state calls. Recursive. */
    juce::CriticalSection listLock;

protected:
    /** The document of a preset, or null when it cannot be read as one (no such file or
        entry, not XML, no "dict"). */
    std::unique_ptr<juce::XmlElement> readPresetDocument (const Preset& preset);

    /** An archive entry inflated into memory; false when missing or over the size cap. */
    bool inflateArchiveEntry (int index, juce::MemoryBlock& data);

private:
    void loadFactoryArchive();
    /** The packs' category indexes, read before the walk meets the presets they list. */
    FactoryCategoryIndex readCategoryIndexes();
    void addArchivePreset (int index, const juce::String& name, PresetDirectory& pack,
                           const FactoryCategoryIndex& categoryIndex);
    void addDefaultPresetAndSort();
    void sortPresets();
    /** At the start, `removeInterruptedWrites` has the same pass over the folder find the
        temporary files of saves cut short, which then go. */
    void rebuildUserPresets (bool removeInterruptedWrites);

    /** Puts the file a save has just written into the list with the categories written into
        it: the preset of that path, or a new one in its sorted place (taking the place of a
        product-folder file of the same name). Reads no file. */
    Preset* listSavedUserPreset (const juce::File& file, const std::vector<juce::String>& categories);

    /** Starts the category scan when presets wait for their categories and none runs. */
    void startCategoryScan();
    void runCategoryScan();

    std::atomic<int> scanRunning { 1 };
    juce::WaitableEvent scanStopped { true }; // signalled once, when the manager goes: ends the scan's pauses
    PresetManagerDelegate* delegate = nullptr;
    PresetState defaultState;
    juce::String extension;
    juce::String defaultPresetName;
    const void* archiveData = nullptr;
    size_t archiveSize = 0;
    FactoryArchive archive;
    std::vector<std::future<void>> scanTasks;
    uint64_t listGeneration = 0; // advanced under listLock by every rescan and save of user presets
    bool scanActive = false;     // under listLock: a scan task has not yet decided to end
    bool initialised = false;

    Favourites favourites; // under listLock

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
