#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/*  The factory archive carried inside the module: a zip of pack folders, each holding its
    presets, a "packInfo.plist", a "packImage.png" and a "presetCategories.txt".

    The bytes are the module's constant data and are read in place: never copied, never
    unpacked as a whole, never written to disk. An entry is inflated into memory only when it
    is needed (at start-up each pack's plist, picture and category index, and any preset the
    index does not vouch for; then one per factory preset load), and never beyond
    `maxEntryBytes`, whatever its header claims.

    The directory and the entries are read straight from the bytes, by the framework's zip
    reader's rules (the same entries, names and sizes, the same inflated bytes, damaged bytes
    included), but without its buffered streams: those copy every entry through a buffer of
    their own, cleared byte by byte after each fill, and look for the directory through another.

    The preset manager opens it at initialise and walks its entries; what an entry name means
    (which pack, which preset) is the walk's business, not this class's. Message thread only.
*/
class FactoryArchive
{
public:
    /** Entries larger than this are not inflated: a preset is about 10 kB and a pack picture
        a few hundred kB, so anything bigger is damage, not content. */
    static constexpr int64_t maxEntryBytes = 4 * 1024 * 1024;

    /** Reads the bytes in place; they must outlive this object. Null or empty bytes, and
        bytes without a zip's end-of-directory record, leave the archive closed. */
    void open (const void* data, size_t size);

    /** Forgets the directory; the bytes are not touched. */
    void close();

    bool isOpen() const noexcept { return bytes != nullptr; }

    /** Zero while closed. */
    int getNumEntries() const noexcept { return (int) entries.size(); }

    /** Null for an index out of range or while closed. Every field but the file time (which
        nothing here reads) is filled in. */
    const juce::ZipFile::ZipEntry* getEntry (int index) const noexcept;

    /** The entry inflated into `data`; false, with `data` empty, when it is missing, cannot be
        read or is over the size cap. */
    bool inflate (int index, juce::MemoryBlock& data);

private:
    struct Entry
    {
        juce::ZipFile::ZipEntry entry;
        uint64_t localHeaderOffset = 0;
        uint64_t compressedSize = 0;
        bool compressed = false;
    };

    // The bytes up to the end of the end-of-directory record: what follows it, the archive's
    // comment, is never read.
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    std::vector<Entry> entries;

    void readDirectory();
};
