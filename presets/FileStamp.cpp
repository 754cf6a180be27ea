/*
 * Fills a FileStamp from stat where the system offers it, with nanosecond time, size and inode;
 * elsewhere from the framework's file, with milliseconds and no identity.
 */
#include "presets/FileStamp.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <fcntl.h>
#include <sys/stat.h>
#endif

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
bool FileStamp::ofRegularFileAt (int folderDescriptor, const char* name, FileStamp& stamp)
{
    // Reset first, so every false return leaves an empty stamp.
    stamp = {};
    struct stat info
    {};

    // Flags 0 follow links, so a link to a plain file gets its target's stamp.
    if (::fstatat (folderDescriptor, name, &info, 0) != 0 || ! S_ISREG (info.st_mode))
        return false;

#if JUCE_MAC
    stamp.modified = (int64_t) info.st_mtimespec.tv_sec * 1000000000 + info.st_mtimespec.tv_nsec;
#else
    stamp.modified = (int64_t) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
#endif
    stamp.size = (int64_t) info.st_size;
    stamp.identity = (uint64_t) info.st_ino;
    return true;
}
#endif

bool FileStamp::ofRegularFile (const juce::File& file, FileStamp& stamp)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    return ofRegularFileAt (AT_FDCWD, file.getFullPathName().toRawUTF8(), stamp);
#else
    // Identity stays 0 here, so only time and size tell versions apart.
    stamp = {};

    if (! file.existsAsFile())
        return false;

    stamp.modified = file.getLastModificationTime().toMilliseconds();
    stamp.size = file.getSize();
    return true;
#endif
}
