#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/*  The per-user settings file: the product name and the favourites text, nothing else.

    One file per user, shared by every instance in every host: each instance reloads it before
    reading the favourites and saves right after writing them, so instances see each other's
    changes. The processor owns one object for its lifetime; the preset manager never touches
    it, only the processor's favourites calls do.

    The keys, folder and suffix are fixed for good: a changed one loses what users stored.
*/
namespace SettingsFile
{
    /** Keys of the settings file. */
juce::String productNameKey();
juce::String favouritesKey();

    /** The per-user settings file (compressed binary, saved 3000 ms after the last change),
        created or loaded, with the product name stamped in and saved if that changed it. On
        Linux it is $XDG_CONFIG_HOME/VORNAK/VORNAK Pexis/VORNAK Pexis.settings, the config
        folder being ~/.config when XDG_CONFIG_HOME is not set to an absolute path; on Windows
        it is in the user's roaming application data folder (%APPDATA%), same sub-folders.
        A file the framework's reader must not meet is set aside first (see `setAsideIfUnsafe`);
        null only when such a file cannot be moved. */
std::unique_ptr<juce::PropertiesFile> createSettingsFile();

    /** Largest settings file, and largest content of a compressed one, that is read: the
        favourites of ten thousand presets take well under a megabyte. */
constexpr int64_t maxFileBytes = 4 * 1024 * 1024;

    /** Whether the framework's reader may load `file`: missing, or at most `maxFileBytes`
        holding the binary form, the compressed form inflating to at most `maxFileBytes`, or a
        plain XML document (SafeXml), its text or strings all UTF-8. The framework's reader
        inflates without limit, parses XML by recursion and takes any bytes for UTF-8, so a
        damaged or hostile file would otherwise exhaust the host's memory, overflow its stack,
        never return or have the text read past its end. */
bool isSafeToLoad (const juce::File& file);

    /** When `file` is not safe to load, moves it to "<name>.unreadable" beside it (replacing
        an older one), so its bytes are kept and the settings start afresh, and logs a line.
        Answers whether `file` is now safe to load. */
bool setAsideIfUnsafe (const juce::File& file);

    /** Moves `file` to "<name>.unreadable" beside it (replacing an older one) and logs a line;
        answers whether it moved. */
bool setAside (const juce::File& file);

    /** Takes the file's values into `settings` as the framework's reload does (each value of
        the file replaces the one of its key; keys the file lacks stay), reading the file once:
        the check of `isSafeToLoad` and the values come from the same bytes. A file that is not
        safe to load is set aside and nothing is read. */
void reload (juce::PropertiesFile& settings);
    /** Whether a file name is one the framework gives the temporary file it writes before it
        replaces `settingsFile`: "<name>_temp<hexadecimal digits><extension>". */
bool isTemporaryFileName (const juce::File& settingsFile, const juce::String& fileName);

    /** Deletes the temporary files that saves of `settingsFile` cut short (a crash, a killed
        host) left beside it: only names of `isTemporaryFileName`'s pattern, and only files
        untouched for a minute, so a save another instance is making now keeps its file.
        Called by `createSettingsFile`; returns how many went. */
int removeInterruptedWrites (const juce::File& settingsFile);

    /** Held across reading, merging and writing the favourites. Instances in this process and
        in others (two hosts, or a host that runs plug-ins in processes of their own) take
        turns, so none writes back a text that misses another's change made in between. Waits
        up to ten seconds for the other holder; past that it goes on unlocked rather than hang. */
class ScopedStoreLock
{
public:
    ScopedStoreLock();
    ~ScopedStoreLock();

    bool isLocked() const noexcept { return locked; }

    ScopedStoreLock (const ScopedStoreLock&) = delete;
    ScopedStoreLock& operator= (const ScopedStoreLock&) = delete;

private:
    juce::InterProcessLock processes;
    bool locked = false;
};
}
