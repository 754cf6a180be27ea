#include "presets/FactoryArchive.h"

void FactoryArchive::open (const void* data, size_t size)
{
    close();

    if (data == nullptr || size == 0)
        return;

    stream = std::make_unique<juce::MemoryInputStream> (data, size, false);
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
