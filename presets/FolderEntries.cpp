/*
 * Lists a folder's entries one at a time through a platform-specific Listing that FolderEntries
 * only forwards to. Where the system allows, it reads the folder with opendir and readdir and
 * stamps each entry against the open folder's descriptor; elsewhere it walks the framework's
 * directory iterator. next must have returned true before getName, isRegularFile or getStamp are
 * called, since until then there is no current entry.
 */
#include "presets/FolderEntries.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

struct FolderEntries::Listing
{
    explicit Listing (const juce::File& folder)
        : folderHandle (::opendir (folder.getFullPathName().toRawUTF8())),
          error (folderHandle == nullptr ? juce::String (std::strerror (errno)) : juce::String())
    {}

    ~Listing()
    {
        if (folderHandle != nullptr)
            ::closedir (folderHandle);
    }

    bool next()
    {
        if (folderHandle == nullptr)
            return false;

        // A null from readdir ends the listing and leaves entry null.
        while ((entry = ::readdir (folderHandle)) != nullptr)
        {
            const auto* name = entry->d_name;
            // Only "." and ".." are skipped; a hidden name such as ".x" is listed.
            const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));

            if (! dots)
                return true;
        }

        return false;
    }

    bool isRegularFile() const
    {
        // A link is followed, as opening the file would; an entry whose type the listing
        // does not give is asked for.
        if (entry->d_type == DT_REG)
            return true;

        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            return false;

        FileStamp stamp;
        return getStamp (stamp);
    }

    bool getStamp (FileStamp& stamp) const
    {
        return FileStamp::ofRegularFileAt (::dirfd (folderHandle), entry->d_name, stamp);
    }

    DIR* folderHandle = nullptr;
    const juce::String error;
    const struct dirent* entry = nullptr;
};
#else
struct FolderEntries::Listing
{
    explicit Listing (const juce::File& folder)
        : iterator (folder, false, "*", juce::File::findFilesAndDirectories),
          error (folder.isDirectory() ? juce::String() : juce::String ("not a readable folder"))
    {}

    bool next()
    {
        // A constructor-time error, or an iterator already at its end, ends the listing at once.
        if (error.isNotEmpty() || iterator == juce::RangedDirectoryIterator())
            return false;

        // The iterator already stands on its first entry once built, so it advances only from the
        // second call on.
        if (started)
            ++iterator;

        started = true;

        if (iterator == juce::RangedDirectoryIterator())
            return false;

        // The name is kept in a member, so the pointer that getName returns stays valid until the
        // next call.
        file = iterator->getFile();
        name = file.getFileName();
        return true;
    }

    bool isRegularFile() const
    {
        FileStamp stamp;
        return getStamp (stamp);
    }

    bool getStamp (FileStamp& stamp) const { return FileStamp::ofRegularFile (file, stamp); }

    juce::RangedDirectoryIterator iterator;
    const juce::String error;
    bool started = false;
    juce::File file;
    juce::String name;
};
#endif

FolderEntries::FolderEntries (const juce::File& folder) : listing (std::make_unique<Listing> (folder)) {}

FolderEntries::~FolderEntries() = default;

// Open exactly when construction recorded no error: a failed opendir leaves the system's error
// text here.
bool FolderEntries::isOpen() const { return listing->error.isEmpty(); }

juce::String FolderEntries::getError() const { return listing->error; }

bool FolderEntries::next() { return listing->next(); }

const char* FolderEntries::getName() const
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    return listing->entry->d_name;
#else
    return listing->name.toRawUTF8();
#endif
}

bool FolderEntries::isRegularFile() const { return listing->isRegularFile(); }

bool FolderEntries::getStamp (FileStamp& stamp) const { return listing->getStamp (stamp); }
