// The background task that reads the categories of user presets listed since it last ran, and
// the wait for it when the manager closes.

#include "presets/PresetManager.h"

#include <algorithm>
#include <chrono>

void PresetManager::waitForCategoryScan()
{
    for (auto& task : scanTasks)
        if (task.valid())
            task.wait();

    scanTasks.clear();
}

void PresetManager::startCategoryScan()
{
    const juce::ScopedLock sl (listLock);

    // A scan that is still running takes up whatever the list now holds.
    if (scanActive || scanRunning.load() == 0)
        return;

    const bool anyToRead =
        std::any_of (presets.begin(), presets.end(), [] (const auto& preset) { return ! preset->categoriesRead; });

    if (! anyToRead)
        return;

    scanTasks.erase (std::remove_if (scanTasks.begin(), scanTasks.end(),
                                     [] (auto& task) {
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
