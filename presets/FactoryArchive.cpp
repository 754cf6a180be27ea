#include "presets/FactoryArchive.h"

#include <cstring>

namespace
{
    // The end-of-directory record: its signature, and its fixed length (a comment may follow).
    constexpr uint8_t endRecordSignature[] = { 0x50, 0x4b, 0x05, 0x06 };
    constexpr size_t endRecordBytes = 22;
    // How far back from the end the framework's reader looks for the record.
    constexpr size_t endRecordSearchBytes = 1024 * 1024;

    // The length of the bytes up to the end of the last end-of-directory record in the
    // framework's search window, or 0 without one. The framework's own search steps backwards
    // through a buffered stream that refills its buffer at every step, so over damaged bytes
    // without a record it copies about 370 bytes per byte searched; this finds the same record
    // in place.
    size_t lengthThroughEndRecord (const uint8_t* bytes, size_t size)
    {
        if (size < endRecordBytes)
            return 0;

        const size_t lowest = size > endRecordSearchBytes ? size - endRecordSearchBytes : 0;
        for (size_t at = size - endRecordBytes + 1; at-- > lowest;)
            if (std::memcmp (bytes + at, endRecordSignature, sizeof (endRecordSignature)) == 0)
                return at + endRecordBytes;

        return 0;
    }
}

void FactoryArchive::open (const void* data, size_t size)
{
    close();

    if (data == nullptr || size == 0)
        return;

    // Bytes without a whole end record hold no directory: the archive stays closed and lists
    // nothing. Otherwise the framework reads bytes that end with the record, where it finds it
    // at its first step; what follows the record is the archive's comment, which nothing reads.
    const auto length = lengthThroughEndRecord (static_cast<const uint8_t*> (data), size);
    if (length == 0)
        return;

    stream = std::make_unique<juce::MemoryInputStream> (data, length, false);
    zip = std::make_unique<juce::ZipFile> (stream.get(), false);
}

void FactoryArchive::close()
{
    zip.reset();
    stream.reset();
}

int FactoryArchive::getNumEntries() const noexcept
{
    return zip != nullptr ? zip->getNumEntries() : 0;
}

const juce::ZipFile::ZipEntry* FactoryArchive::getEntry (int index) const noexcept
{
    return zip != nullptr ? zip->getEntry (index) : nullptr;
}

bool FactoryArchive::inflate (int index, juce::MemoryBlock& data)
{
    data.reset();

    if (zip == nullptr)
        return false;

    const auto* entry = zip->getEntry (index);

    if (entry == nullptr || entry->uncompressedSize > maxEntryBytes)
        return false;

    std::unique_ptr<juce::InputStream> in (zip->createStreamForEntry (index));

    if (in == nullptr)
        return false;

    // The size in the entry's header may lie; never inflate more than one byte past the cap.
    juce::MemoryOutputStream out (data, false);
    out.writeFromInputStream (*in, maxEntryBytes + 1);
    out.flush();

    if ((int64_t) data.getSize() > maxEntryBytes)
    {
        data.reset();
        return false;
    }

    return true;
}
