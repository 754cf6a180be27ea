/*
 * Checks that the factory preset packer gives the same bytes whatever the order and timestamps of
 * its input files, and that the archive embedded in the build is those bytes. copyPacks lays out
 * two copies of the preset folders, one sorted and one reversed, with different stamps; packed
 * runs the packer as a child process on a copy and loads the zip it writes. The second test reads
 * the embedded zip and checks its entry order and its one fixed entry time.
 */
#include <gtest/gtest.h>

#include "PexisBinaryData.h"

#include <juce_core/juce_core.h>

namespace
{
    // A copy of the pack folders, written in the given order of packs and files, each file
    // stamped with its own modification time: what differs between two checkouts or builds.
void copyPacks (const juce::File& from, const juce::File& to, bool reversed, juce::Time stamp)
{
    // Sorted first so that reversing gives a true reverse order rather than whatever order the
    // file system lists.
    auto packs = from.findChildFiles (juce::File::findDirectories, false);
    std::sort (packs.begin(), packs.end());
    if (reversed)
        std::reverse (packs.begin(), packs.end());

    for (const auto& pack : packs)
    {
        auto files = pack.findChildFiles (juce::File::findFiles, false);
        std::sort (files.begin(), files.end());
        if (reversed)
            std::reverse (files.begin(), files.end());

        const auto folder = to.getChildFile (pack.getFileName());
        ASSERT_TRUE (folder.createDirectory());
        for (const auto& file : files)
        {
            const auto copy = folder.getChildFile (file.getFileName());
            ASSERT_TRUE (file.copyFileTo (copy));
            copy.setLastModificationTime (stamp);
            // The stamp moves on across packs too, so every file in a copy carries a different
            // time.
            stamp += juce::RelativeTime::minutes (7);
        }
    }
}

juce::MemoryBlock packed (const juce::File& packs, const juce::File& output)
{
    juce::ChildProcess packer;
    EXPECT_TRUE (packer.start (
        juce::StringArray { PEXIS_PACK_FACTORY_ARCHIVE, packs.getFullPathName(), output.getFullPathName() }));
    const auto log = packer.readAllProcessOutput();
    // A failure is reported with the packer's log but does not stop the test, so the comparisons
    // below still run.
    EXPECT_EQ (packer.getExitCode(), 0u) << log;
    juce::MemoryBlock bytes;
    output.loadFileAsData (bytes);
    return bytes;
}
}

TEST (FactoryArchivePack, TwoBuildsGiveTheSameBytes)
{
    const juce::TemporaryFile scratch;
    const auto root = scratch.getFile();
    ASSERT_TRUE (root.createDirectory());
    const juce::File sources (PEXIS_FACTORY_PRESETS_DIR);

    copyPacks (sources, root.getChildFile ("a"), false, juce::Time (2024, 2, 3, 4, 5));
    // Reversed and stamped with the current time, so only the file contents can make the two
    // archives agree.
    copyPacks (sources, root.getChildFile ("b"), true, juce::Time::getCurrentTime());

    const auto first = packed (root.getChildFile ("a"), root.getChildFile ("a.zip"));
    juce::Thread::sleep (1100); // a second later: nothing may follow the clock
    const auto second = packed (root.getChildFile ("b"), root.getChildFile ("b.zip"));

    // Keeps two empty or failed outputs from passing the comparison as equal.
    ASSERT_GT (first.getSize(), 1000u);
    EXPECT_TRUE (first == second) << "packs and files written in another order, at other times";

    // The archive this build embedded is the same bytes again.
    const juce::MemoryBlock embedded (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize);
    // Ties the embedded archive to the same packer and the same preset sources.
    EXPECT_TRUE (embedded == first);

    root.deleteRecursively();
}

TEST (FactoryArchivePack, EveryPackFolderComesBeforeItsFilesInSortedOrder)
{
    juce::MemoryInputStream stream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false);
    juce::ZipFile zip (stream);
    ASSERT_GT (zip.getNumEntries(), 3);
    // Entry 0 is the top folder, so the loop starts at 1.
    EXPECT_EQ (zip.getEntry (0)->filename, "Presets/");

    juce::String folder, previous;
    for (int i = 1; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        // One fixed UTC time for every entry, so the source files' stamps never reach the archive.
        EXPECT_EQ (entry->fileTime, juce::Time (2026, 0, 1, 0, 0, 0, 0, true)) << entry->filename;
        // A folder entry opens a new pack: it must sort after the previous pack, and it resets
        // previous so that its first file, such as "Presets/A/x" after "Presets/A/", compares
        // against the folder name.
        if (entry->filename.endsWithChar ('/'))
        {
            EXPECT_GT (entry->filename.compare (folder), 0) << "packs in sorted order";
            folder = previous = entry->filename;
            continue;
        }
        // Each file lies inside the latest folder entry and sorts after the entry before it.
        EXPECT_TRUE (entry->filename.startsWith (folder)) << entry->filename;
        EXPECT_GT (entry->filename.compare (previous), 0) << "files in sorted order: " << entry->filename;
        previous = entry->filename;
    }
}
