#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/*  What tells one version of a file from the next without reading it: its modification time to
    the nanosecond where the system keeps it (the framework's file times are whole seconds on
    this platform, too coarse for two saves in a row), its size and its identity on the disk (a
    save renames a new file over the old one).
*/
struct FileStamp
{
    int64_t modified = 0;
    int64_t size = -1;
    uint64_t identity = 0;

    /** The stamp of a plain file (or a link to one); false, with an empty stamp, for anything
        else: missing, a folder, a pipe or a device. */
    static bool ofRegularFile (const juce::File& file, FileStamp& stamp);

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    /** The same for the entry `name` of the open folder `folderDescriptor`, found without
        walking the folder's path again. */
    static bool ofRegularFileAt (int folderDescriptor, const char* name, FileStamp& stamp);
#endif

    bool operator== (const FileStamp& other) const noexcept
    {
        return modified == other.modified && size == other.size && identity == other.identity;
    }

    bool operator!= (const FileStamp& other) const noexcept { return ! operator== (other); }
};
