#pragma once

#include "presets/FileStamp.h"

#include <juce_core/juce_core.h>

#include <memory>

/*  The entries directly inside one folder, read one at a time in the order the file system
    keeps them, hidden ones included ("." and ".." never).

    A user preset folder may hold ten thousand files, and an instance lists it as it starts,
    so an entry costs no more than the folder's own listing has to: where the system says
    what an entry is while listing it, nothing more is asked; otherwise (a link, a file system
    that does not say) the entry's status is asked relative to the open folder, never through
    its full path. No path is built for an entry no one asks about.

    On systems without such a listing the framework's folder iterator stands in, with the
    same answers at the framework's cost.
*/
class FolderEntries
{
public:
    explicit FolderEntries (const juce::File& folder);
    ~FolderEntries();

    /** Whether the folder could be opened for reading. When not, `getError` says why, and
        there are no entries. */
    bool isOpen() const;
    juce::String getError() const;

    /** Moves to the next entry; false when there is none. */
    bool next();

    /** The entry's name as UTF-8, valid until the next call to `next`. */
    const char* getName() const;

    /** Whether the entry is a plain file, or a link to one: never a folder, pipe or device. */
    bool isRegularFile() const;

    /** The entry's stamp when it is a plain file (or a link to one); false, with an empty
        stamp, for anything else. Always asks the file system. */
    bool getStamp (FileStamp& stamp) const;

private:
    struct Listing;
    std::unique_ptr<Listing> listing;

    JUCE_DECLARE_NON_COPYABLE (FolderEntries)
};
