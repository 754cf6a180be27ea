#include "presets/FactoryArchive.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The end-of-directory record: its signature, and its fixed length (a comment may follow).
constexpr uint8_t endRecordSignature[] = { 0x50, 0x4b, 0x05, 0x06 };
constexpr size_t endRecordBytes = 22;
    // How far back from the end the framework's reader looks for the record.
constexpr size_t endRecordSearchBytes = 1024 * 1024;
constexpr uint32_t directoryHeaderSignature = 0x02014b50;
constexpr uint32_t localHeaderSignature = 0x04034b50;
constexpr uint64_t directoryHeaderBytes = 46;
constexpr uint64_t localHeaderBytes = 30;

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

uint16_t read16 (const uint8_t* p) noexcept { return (uint16_t) (p[0] | (p[1] << 8)); }
uint32_t read32 (const uint8_t* p) noexcept { return (uint32_t) read16 (p) | ((uint32_t) read16 (p + 2) << 16); }

    // The 32-bit number at `offset`, or 0 where fewer than four bytes are left: what a stream's
    // readInt gives there.
uint32_t read32At (const uint8_t* bytes, size_t length, uint64_t offset) noexcept
{
    return offset + 4 <= length ? read32 (bytes + offset) : 0;
}

    // The framework's inflating stream fills its buffer, of the entry's claimed size between 32
    // bytes and 32 kB, one read of the decompressor at a time, and a read that meets damage
    // gives nothing of what it had inflated: reads of the same size keep the same bytes.
int inflateStep (int64_t claimedSize) noexcept
{
    constexpr int64_t largest = 32768;
    return (int) (claimedSize >= 0 && claimedSize < largest ? std::max<int64_t> (32, claimedSize) : largest);
}
}

void FactoryArchive::open (const void* data, size_t size)
{
    close();

    if (data == nullptr || size == 0)
        return;

    // Bytes without a whole end record hold no directory: the archive stays closed and lists
    // nothing. Otherwise what follows the last record is the archive's comment, which nothing reads.
    const auto through = lengthThroughEndRecord (static_cast<const uint8_t*> (data), size);
    if (through == 0)
        return;

    bytes = static_cast<const uint8_t*> (data);
    length = through;
    readDirectory();
}

void FactoryArchive::readDirectory()
{
    const auto* record = bytes + length - endRecordBytes;
    const auto count = read16 (record + 10);
    uint64_t position = read32 (record + 16);

    // Some writers point just past the first directory header's signature.
    if (position >= 4 && read32At (bytes, length, position) != directoryHeaderSignature
        && read32At (bytes, length, position - 4) == directoryHeaderSignature)
        position -= 4;

    if (position >= length)
        return;

    // Each header's fixed part and name must lie inside the bytes; the first that does not
    // ends the directory. The headers' own signatures are not checked, as the framework's
    // reader does not check them.
    entries.reserve (count);
    for (int i = 0; i < count; ++i)
    {
        if (position + directoryHeaderBytes > length)
            break;

        const auto* header = bytes + position;
        const auto nameBytes = read16 (header + 28);
        if (position + directoryHeaderBytes + nameBytes > length)
            break;

        Entry entry;
        entry.compressed = read16 (header + 10) != 0;
        entry.compressedSize = read32 (header + 20);
        entry.entry.uncompressedSize = (juce::int64) read32 (header + 24);
        entry.localHeaderOffset = read32 (header + 42);
        entry.entry.externalFileAttributes = read32 (header + 38);
        entry.entry.isSymbolicLink = ((entry.entry.externalFileAttributes >> 28) & 0xf) == 0xa;
        entry.entry.filename =
            juce::String::fromUTF8 (reinterpret_cast<const char*> (header + directoryHeaderBytes), nameBytes);
        entries.push_back (std::move (entry));

        position += directoryHeaderBytes + nameBytes + read16 (header + 30) + read16 (header + 32);
    }
}

void FactoryArchive::close()
{
    entries.clear();
    bytes = nullptr;
    length = 0;
}

const juce::ZipFile::ZipEntry* FactoryArchive::getEntry (int index) const noexcept
{
    return index >= 0 && (size_t) index < entries.size() ? &entries[(size_t) index].entry : nullptr;
}

bool FactoryArchive::inflate (int index, juce::MemoryBlock& data)
{
    data.reset();

    if (index < 0 || (size_t) index >= entries.size())
        return false;

    const auto& entry = entries[(size_t) index];

    if (entry.entry.uncompressedSize > maxEntryBytes)
        return false;

    // The data follow the local header, and hold the compressed size or what is left of the
    // bytes; without a whole local header there are none.
    uint64_t start = 0, end = 0;
    const auto header = entry.localHeaderOffset;
    if (header + localHeaderBytes <= length && read32 (bytes + header) == localHeaderSignature)
    {
        start = std::min<uint64_t> (length, header + localHeaderBytes + read16 (bytes + header + 26)
                                                + read16 (bytes + header + 28));
        end = std::min<uint64_t> (length, start + entry.compressedSize);
    }

    const auto available = (size_t) (end - start);

    if (! entry.compressed)
    {
        if ((int64_t) available > maxEntryBytes)
            return false;
        data.replaceAll (bytes + start, available);
        return true;
    }

    // The size in the entry's header may lie: a claimed size ends the inflated bytes there, as
    // the framework's reader ends them, and without one inflation stops once past the cap.
    juce::MemoryInputStream source (bytes + start, available, false);
    juce::GZIPDecompressorInputStream in (&source, false, juce::GZIPDecompressorInputStream::deflateFormat,
                                          entry.entry.uncompressedSize);
    const auto limit = (size_t) (entry.entry.uncompressedSize > 0 ? entry.entry.uncompressedSize : maxEntryBytes + 1);
    const auto step = inflateStep (entry.entry.uncompressedSize);
    size_t size = 0;

    // Once the stream has ended, the next read would give nothing: the buffer grows no further.
    while (size < limit && ! in.isExhausted())
    {
        if (data.getSize() < size + (size_t) step)
            data.setSize (std::max (size + (size_t) step, data.getSize() * 2));

        const auto got = in.read (static_cast<char*> (data.getData()) + size, step);
        if (got <= 0)
            break;

        size = std::min (limit, size + (size_t) got);
    }

    if ((int64_t) size > maxEntryBytes)
    {
        data.reset();
        return false;
    }

    data.setSize (size);
    return true;
}
