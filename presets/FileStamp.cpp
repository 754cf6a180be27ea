#include "presets/FileStamp.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

bool FileStamp::ofRegularFile (const juce::File& file, FileStamp& stamp)
{
    stamp = {};

   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

   #if JUCE_MAC
    stamp.modified = (int64_t) info.st_mtimespec.tv_sec * 1000000000 + info.st_mtimespec.tv_nsec;
   #else
    stamp.modified = (int64_t) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
   #endif
    stamp.size = (int64_t) info.st_size;
    stamp.identity = (uint64_t) info.st_ino;
    return true;
   #else
    if (! file.existsAsFile())
        return false;

    stamp.modified = file.getLastModificationTime().toMilliseconds();
    stamp.size = file.getSize();
    return true;
   #endif
}
