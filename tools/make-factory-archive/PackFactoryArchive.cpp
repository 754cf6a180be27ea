// pexis_pack_factory_archive: packs the factory preset folders into the archive the module
// embeds.
//
//   pexis_pack_factory_archive <resources/presets> <Presets.zip>
//
// The preset manager walks the archive in entry order and files each preset under the pack
// directory entry it met last, so the archive holds "Presets/", then for each pack
// "Presets/<Pack>/" followed by that pack's files, and nothing deeper. Only the kinds of file
// the walk reads are packed, and each pack gets the category index of its presets (see
// FactoryCategoryIndex), which spares every instance parsing every preset at start-up; a pack
// without its "packInfo.plist" or "packImage.png" stops the tool.
//
// Two builds give the same bytes: packs and files are taken in sorted order rather than the
// order the file system lists them in, every entry carries the same fixed time, and the
// entries hold no owner, permission or access-time fields.

#include "presets/FactoryCategoryIndex.h"
#include "presets/PresetCategories.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <utility>
#include <vector>

namespace
{
juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToFind, const juce::String& wildcard)
{
    auto found = folder.findChildFiles (whatToFind, false, wildcard);
    std::sort (found.begin(), found.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });
    return found;
}

bool pack (const juce::File& packsFolder, const juce::File& output)
{
    // Local time, so that the stored DOS date and time read 2026-01-01 00:00 in every time zone.
    const juce::Time fixedTime (2026, 0, 1, 0, 0, 0, 0, true);
    juce::ZipFile::Builder builder;
    auto addFolder = [&] (const juce::String& name)
    { builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, name, fixedTime); };

    addFolder ("Presets/");
    int packs = 0;

    for (const auto& folder :
         sortedChildren (packsFolder, juce::File::findDirectories | juce::File::ignoreHiddenFiles, "*"))
    {
        for (const char* required : { "packInfo.plist", "packImage.png" })
        {
            if (! folder.getChildFile (required).existsAsFile())
            {
                std::cerr << "Pack \"" << folder.getFileName() << "\" has no " << required << "\n";
                return false;
            }
        }

        const auto prefix = "Presets/" + folder.getFileName() + "/";
        addFolder (prefix);

        // The pack's files and its category index, in one sorted order.
        std::vector<FactoryCategoryIndex::Line> indexLines;
        std::vector<std::pair<juce::String, juce::File>> files;

        for (const auto& file : sortedChildren (folder, juce::File::findFiles, "*"))
        {
            const auto name = file.getFileName();
            if (name != "packInfo.plist" && name != "packImage.png" && ! name.endsWith (".pexset"))
                continue;

            files.emplace_back (name, file);

            // A preset that does not parse here is left out of the index; the walk reads it.
            if (name.endsWith (".pexset"))
                if (const auto root = juce::parseXML (file))
                    indexLines.push_back ({ name, file.getSize(), readPresetCategories (root.get()) });
        }

        files.emplace_back (FactoryCategoryIndex::fileName, juce::File());
        std::sort (files.begin(), files.end(),
                   [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });
        const auto indexText = FactoryCategoryIndex::write (indexLines);

        for (const auto& [name, file] : files)
        {
            juce::InputStream* stream = nullptr;
            if (file == juce::File())
                stream = new juce::MemoryInputStream (indexText.toRawUTF8(), indexText.getNumBytesAsUTF8(), true);
            else
                stream = file.createInputStream().release();

            if (stream == nullptr)
            {
                std::cerr << "Cannot read " << file.getFullPathName() << "\n";
                return false;
            }
            builder.addEntry (stream, 9, prefix + name, fixedTime);
        }
        ++packs;
    }

    if (packs == 0)
    {
        std::cerr << "No pack folders under " << packsFolder.getFullPathName() << "\n";
        return false;
    }

    // Written beside the output and moved over it, so a failed run never leaves half an archive.
    output.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary (output);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! builder.writeToStream (out, nullptr))
        {
            std::cerr << "Writing " << output.getFullPathName() << " failed\n";
            return false;
        }
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: pexis_pack_factory_archive <resources/presets folder> <output zip>\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    return pack (cwd.getChildFile (argv[1]), cwd.getChildFile (argv[2])) ? 0 : 1;
}
