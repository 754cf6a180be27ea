// The walk over the factory archive at start: a pack for each folder, its info and picture, and
// its presets listed from the pack's category index, or read where the index does not name them.

#include "presets/PresetManager.h"
#include "presets/SafeXml.h"
#include "presets/UnicodeCase.h"

#include "PexisBinaryData.h"

namespace
{
// The walk's naming rule: the text after the first "/", or all of it when there is none.
juce::String afterFirstSlash (const juce::String& text)
{
    const auto slash = text.indexOfChar ('/');
    return slash < 0 ? text : text.substring (slash + 1);
}
} // namespace

bool PresetManager::inflateArchiveEntry (int index, juce::MemoryBlock& data) { return archive.inflate (index, data); }

void PresetManager::loadFactoryArchive()
{
    PresetDirectory* lastDirectory = nullptr;
    const auto extensionLength = extension.length();
    const auto categoryIndex = readCategoryIndexes();
    const bool isModuleArchive =
        archiveData == PexisBinaryData::Presets_zip && archiveSize == (size_t) PexisBinaryData::Presets_zipSize;

    for (int index = 0; index < archive.getNumEntries(); ++index)
    {
        const auto* entry = archive.getEntry (index);

        if (entry == nullptr)
            continue;

        const auto& entryName = entry->filename;

        if (entryName == "Presets/")
            continue;

        if (entryName.endsWithChar ('/'))
        {
            const auto name = UnicodeCase::toUpperCase (afterFirstSlash (entryName.dropLastCharacters (1)));
            directories.push_back (std::make_unique<PresetDirectory> (packDirectoryKind, name));
            lastDirectory = directories.back().get();
            continue;
        }

        // Files met before any pack folder belong to no pack.
        if (lastDirectory == nullptr)
            continue;

        if (extension.isNotEmpty() && entryName.contains (extension))
        {
            const auto name = UnicodeCase::toUpperCase (
                afterFirstSlash (afterFirstSlash (entryName.dropLastCharacters (extensionLength + 1))));
            addArchivePreset (index, name, *lastDirectory, categoryIndex);
        }
        else if (entryName.contains ("packInfo.plist"))
        {
            juce::MemoryBlock data;

            if (inflateArchiveEntry (index, data))
            {
                auto root = SafeXml::parse (SafeXml::textFromBytes (data.getData(), data.getSize()));
                lastDirectory->packInfo = parser->readPackInfo (root.get());
            }
        }
        else if (entryName.contains ("packImage.png"))
        {
            // The module's own archive is the same bytes for as long as the process runs, so
            // its pictures are decoded once for every instance.
            if (! inflateArchiveEntry (index, lastDirectory->picture))
                lastDirectory->picture.reset();
            else if (isModuleArchive)
                lastDirectory->pictureKey = "Presets.zip/" + entryName;
        }
    }
}

FactoryCategoryIndex PresetManager::readCategoryIndexes()
{
    FactoryCategoryIndex categoryIndex;
    const juce::String indexName = juce::String ("/") + FactoryCategoryIndex::fileName;

    for (int index = 0; index < archive.getNumEntries(); ++index)
    {
        const auto* entry = archive.getEntry (index);
        juce::MemoryBlock data;

        if (entry != nullptr && entry->filename.endsWith (indexName) && inflateArchiveEntry (index, data))
            categoryIndex.add (entry->filename.dropLastCharacters (indexName.length() - 1),
                               SafeXml::textFromBytes (data.getData(), data.getSize()));
    }

    return categoryIndex;
}

void PresetManager::addArchivePreset (int index, const juce::String& name, PresetDirectory& pack,
                                      const FactoryCategoryIndex& categoryIndex)
{
    const auto* entry = archive.getEntry (index);

    if (entry == nullptr)
        return;

    // The pack's index names the preset at its size: its categories are listed without
    // inflating it. Over the size cap it is not a preset we will ever load, so not listed.
    if (const auto* listed = categoryIndex.find (entry->filename, entry->uncompressedSize))
    {
        if (entry->uncompressedSize > maxInflatedEntryBytes)
            return;

        const juce::ScopedLock sl (listLock);
        presets.push_back (Preset::makeFactoryPreset (name, pack, *listed, index));
        return;
    }

    juce::MemoryBlock data;

    // Over the size cap (or not inflatable at all): not a preset we will ever load, so not listed.
    // A small entry that merely fails to parse is listed without categories, and says so when loaded.
    if (! inflateArchiveEntry (index, data))
        return;

    const auto categories = readPresetCategories (SafeXml::textFromBytes (data.getData(), data.getSize()));

    const juce::ScopedLock sl (listLock);
    presets.push_back (Preset::makeFactoryPreset (name, pack, categories, index));
}
