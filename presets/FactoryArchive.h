#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  The factory archive carried inside the module: a zip of pack folders, each holding its
    presets, a "packInfo.plist", a "packImage.png" and a "presetCategories.txt".

    The bytes are the module's constant data and are read in place: never copied, never
    unpacked as a whole, never written to disk. An entry is inflated into memory only when it
    is needed (at start-up each pack's plist, picture and category index, and any preset the
    index does not vouch for; then one per factory preset load), and never beyond
    `maxEntryBytes`, whatever its header claims.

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

    /** Releases the zip directory, then the stream under it. */
    void close();

    bool isOpen() const noexcept { return zip != nullptr; }

    /** Zero while closed. */
    int getNumEntries() const noexcept;

    /** Null for an index out of range or while closed. */
    const juce::ZipFile::ZipEntry* getEntry (int index) const noexcept;

    /** The entry inflated into `data`; false, with `data` empty, when it is missing, cannot be
        read or is over the size cap. */
    bool inflate (int index, juce::MemoryBlock& data);

private:
    std::unique_ptr<juce::MemoryInputStream> stream;
    std::unique_ptr<juce::ZipFile> zip;
};
