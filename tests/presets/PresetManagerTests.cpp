/*
 * Exercises PresetManager over a zip archive built in memory for each test, with a
 * RecordingDelegate that stores every state applied to it in applied and keeps the saved
 * favourites text. A test first adds archive entries or user preset files. It then calls start(),
 * which builds the archive bytes, constructs the manager, points its user folder at a fresh
 * temporary directory and calls initialise. That walk lists the directories and presets and loads
 * the default preset once. Tests then call loadPreset, selectPresetByName, getFilteredPresets, the
 * favourites methods, rescans and housekeeping, and check the manager's lists, pointers and flags.
 * Tests that read user presets' categories wait for the category scan first.
 */
#include "PresetTestSupport.h"

#include "editor/browser/PackImage.h"
#include "presets/PexisPresetParser.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <map>

using namespace presettest;

namespace
{
// While one exists it is the process-wide JUCE logger and collects every logged line in lines. The
// destructor sets the current logger to null rather than back to an earlier one, so captures must
// not overlap with another logger a test relies on.
struct LogCapture : juce::Logger
{
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// Encodes a 4 by 4 RGB image with one orange pixel as PNG bytes. This gives a valid pack picture
// whose width of 4 the tests check through PackImage::of.
juce::MemoryBlock tinyPng()
{
    juce::Image image (juce::Image::RGB, 4, 4, true);
    image.setPixelAt (1, 1, juce::Colours::orange);
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    juce::PNGImageFormat().writeImageToStream (image, out);
    // Flushing makes the external block's size match the bytes the stream wrote before the block
    // is returned.
    out.flush();
    return block;
}

// Copies the names in list order, so EXPECT_EQ compares order as well as membership and prints
// both lists on failure.
std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (auto* preset : presets)
        names.push_back (preset->name);
    return names;
}

/** A manager over an archive made in the test, with the recording delegate standing in for
    the processor. */
struct PresetManagerTest : ::testing::Test
{
    PresetManagerTest() { userFolder.createDirectory(); }
    // The manager is destroyed before the user folder is deleted, so it stops its background
    // category scan while the files it may be reading still exist.
    ~PresetManagerTest() override
    {
        manager.reset();
        userFolder.deleteRecursively();
    }

    /** The walk's fixture: a stray file and a preset outside any pack, a maker pack "Z" and
        "BANK A" holding the default preset. */
    void buildStandardArchive()
    {
        // The bass state differs from the defaults in four values, so the Walk test can tell the
        // default preset's values apart from the init patch. bassState keeps a copy for that
        // comparison.
        auto bass = defaults.createCopy();
        setValue (bass, "Filter1Cutoff", 420.0);
        setValue (bass, "MotionSeqState", 1.0);
        setValue (bass, "MotionSeqDestination1", 16.0);
        setValue (bass, "Lfo1SyncRate", 12.0);
        bassState = bass;

        // ab differs from the defaults only in OscMix = 10, so a load of A B shows up in the
        // applied state while every other value stays at its default.
        auto ab = defaults.createCopy();
        setValue (ab, "OscMix", 10.0);

        const auto png = tinyPng();
        // In the order added, "Presets/Z/A b.pexset" is the seventh entry, index 6, which is the
        // archiveIndex the Walk test expects. The orphan lies outside any pack folder and the
        // .DS_Store is not a preset, so neither is listed. Z's pack info has isVornakPack set and
        // BANK A's does not, and that flag decides that Z comes first among the packs.
        archive.add ("Presets/")
            .add ("Presets/.DS_Store", "junk")
            .add ("Presets/orphan.pexset", writePresetText (parser, ab, delegate.parameters, { "lead" }))
            .add ("Presets/Z/")
            .add ("Presets/Z/packInfo.plist", packInfoText ("Zed", true, "https://example.com/z"))
            .addData ("Presets/Z/packImage.png", png.getData(), png.getSize())
            .add ("Presets/Z/A b.pexset", writePresetText (parser, ab, delegate.parameters, { "Lead", "pads" }))
            .add ("Presets/BANK A/")
            .add ("Presets/BANK A/packInfo.plist", packInfoText ("Bank A", false))
            .add ("Presets/BANK A/Bass sequence.pexset",
                  writePresetText (parser, bass, delegate.parameters, { "bass", "sequence" }));
    }

    void start (const juce::String& defaultName = "Bass Sequence")
    {
        // The bytes live in a fixture member, so the pointer and size handed to the manager stay
        // valid for the manager's whole life.
        archiveData = archive.build();
        // defaultName does not need to match case: "Bass Sequence" selects the listed BASS
        // SEQUENCE as the preset loaded at start.
        manager = std::make_unique<PresetManager> ("pexset", archiveData.getData(), archiveData.getSize(), defaultName,
                                                   std::make_unique<PexisPresetParser>());
        // Set before initialise, so the first scan of user presets reads this test's temporary
        // folder and not a real one.
        manager->userFiles.userPresetFolder = userFolder;
        // The delegate gets its manager pointer before initialise applies the default preset
        // through it.
        delegate.manager = manager.get();
        manager->initialise (&delegate, nullptr, defaults.createCopy());
    }

    // Linear search by exact list name, which is upper-cased ("A b.pexset" is listed as "A B").
    // Returns null when absent, which tests use to show a preset was dropped or never listed.
    Preset* find (const juce::String& name) const
    {
        for (auto& preset : manager->presets)
            if (preset->name == name)
                return preset.get();
        return nullptr;
    }

    // The same search over directories, covering the fixed ALL, USER and FAVOURITES entries and
    // the pack folder names.
    PresetDirectory* directory (const juce::String& name) const
    {
        for (auto& d : manager->directories)
            if (d->name == name)
                return d.get();
        return nullptr;
    }

    // Writes a preset made from a copy of the defaults, changed by edit if one is given, into the
    // user folder. Call it before start() or before a rescan so the manager sees it. The returned
    // file lets a test overwrite or delete it later.
    juce::File writeUserPreset (const juce::String& fileName, const std::vector<juce::String>& categories,
                                std::function<void (juce::ValueTree&)> edit = {})
    {
        auto state = defaults.createCopy();
        if (edit)
            edit (state);
        auto file = userFolder.getChildFile (fileName);
        parser.write (state, &delegate.parameters, categories)->writeTo (file);
        return file;
    }

    RecordingDelegate delegate;
    // Declared after delegate, so delegate.parameters already exists when the default state is
    // built from it.
    juce::ValueTree defaults { makeDefaultState (delegate.parameters) };
    juce::ValueTree bassState;
    PexisPresetParser parser;
    ArchiveBuilder archive;
    juce::MemoryBlock archiveData;
    // A fresh Uuid in the name keeps each fixture's user folder apart from every other test's.
    juce::File userFolder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("pexis-user-presets-" + juce::Uuid().toString()) };
    std::unique_ptr<PresetManager> manager;
};
} // namespace

//==============================================================================
TEST_F (PresetManagerTest, WalkBuildsDirectoriesPresetsAndLoadsTheDefault)
{
    buildStandardArchive();
    start();

    std::vector<juce::String> directoryNames;
    for (auto& d : manager->directories)
        directoryNames.push_back (d->name);

    // Z is a maker pack, so it leads BANK A despite its name.
    EXPECT_EQ (directoryNames, (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "Z", "BANK A" }));
    // The first preset is the DEFAULT entry made from the init state, not from any archive entry.
    EXPECT_EQ (namesOf ({ manager->presets.front().get() }), (std::vector<juce::String> { "DEFAULT" }));

    std::vector<juce::String> presetNames;
    for (auto& p : manager->presets)
        presetNames.push_back (p->name);
    // Names are the file names without extension, upper-cased, with no pack folder prefix. The
    // orphan and .DS_Store entries are absent.
    EXPECT_EQ (presetNames, (std::vector<juce::String> { "DEFAULT", "A B", "BASS SEQUENCE" }));

    auto* z = directory ("Z");
    EXPECT_EQ (z->packInfo.packName, "Zed");
    EXPECT_TRUE (z->packInfo.isVornakPack);
    EXPECT_EQ (z->packInfo.webURL.toString (false), "https://example.com/z");
    // The width 4 comes from tinyPng. BANK A has no packImage.png entry, so PackImage::of gives an
    // invalid image for it.
    EXPECT_EQ (PackImage::of (*z).getWidth(), 4);
    EXPECT_FALSE (PackImage::of (*directory ("BANK A")).isValid());

    // USER carries fixed pack info that is not read from any file in the archive.
    auto* user = directory ("USER");
    EXPECT_EQ (user->packInfo.packName, "User Presets");
    EXPECT_EQ (user->packInfo.packDescription, "Your own amazing presets!");

    auto* ab = find ("A B");
    // parent is the pack directory that holds the preset, and that directory's presets list points
    // back to it.
    EXPECT_EQ (ab->parent, z);
    // Categories come back lower-cased, although the file was written with "Lead".
    EXPECT_EQ (ab->categories, (std::vector<juce::String> { "lead", "pads" }));
    EXPECT_EQ (ab->archiveIndex, 6);
    EXPECT_EQ (z->presets, (std::vector<Preset*> { ab }));

    // One load at start: the default preset's values, not the init patch.
    ASSERT_EQ (delegate.applied.size(), 1u);
    auto* bass = find ("BASS SEQUENCE");
    EXPECT_EQ (manager->loadedPreset.load(), bass);
    EXPECT_EQ (manager->currentPreset.load(), bass);
    EXPECT_EQ (manager->getLoadedPresetName(), "BASS SEQUENCE");
    // Every value of bassState must reach the delegate. The comparison uses 1e-3 because values
    // pass through the six-significant-digit text of the file.
    for (auto child : bassState)
        EXPECT_NEAR (valueOf (delegate.applied[0], child["id"]), (double) child["value"], 1e-3)
            << child["id"].toString();
    // The start-up load leaves presetModified clear and raises presetNameChanged, the same as a
    // later successful loadPreset.
    EXPECT_FALSE (manager->presetModified.load());
    EXPECT_TRUE (manager->presetNameChanged.load());
}

TEST_F (PresetManagerTest, ADamagedPackPictureLeavesThePackListedWithoutIt)
{
    // Found by the factory archive's fuzz target: the framework's reader crashed on it.
    juce::MemoryBlock damaged;
    ASSERT_TRUE (
        juce::File (PEXIS_TEST_DATA_DIR).getChildFile ("pack-images/bad-row-filter.png").loadFileAsData (damaged));

    buildStandardArchive();
    archive.add ("Presets/MPE/")
        .addData ("Presets/MPE/packImage.png", damaged.getData(), damaged.getSize())
        .add ("Presets/MPE/Slide Lead.pexset", writePresetText (parser, defaults, delegate.parameters, { "lead" }));

    // Installed before start(), since the walk is what logs the unreadable picture.
    LogCapture log;
    start();

    auto* mpe = directory ("MPE");
    ASSERT_NE (mpe, nullptr);
    EXPECT_FALSE (PackImage::of (*mpe).isValid());
    EXPECT_EQ (namesOf (mpe->presets), (std::vector<juce::String> { "SLIDE LEAD" }));
    EXPECT_EQ (PackImage::of (*directory ("Z")).getWidth(), 4) << "the other pack keeps its picture";
    // Exactly one matching line is required: the message names the pack in quotes and is logged
    // once during the walk.
    int pictureLines = 0;
    for (const auto& line : log.lines)
        pictureLines += line.startsWith ("The picture of pack \"MPE\" could not be read (") ? 1 : 0;
    EXPECT_EQ (pictureLines, 1) << log.lines.joinIntoString ("\n");
}

TEST_F (PresetManagerTest, LoadingRulesForNullRepeatedAndDefault)
{
    buildStandardArchive();
    start();
    auto* bass = find ("BASS SEQUENCE");
    auto* ab = find ("A B");

    // A null preset and the preset already loaded both return false without applying anything. In
    // the second case currentPreset is also kept.
    EXPECT_FALSE (manager->loadPreset (nullptr));
    EXPECT_FALSE (manager->loadPreset (bass)); // already loaded: nothing applied again
    EXPECT_EQ (delegate.applied.size(), 1u);
    EXPECT_EQ (manager->currentPreset.load(), bass);

    // A parameter the file does not name takes its default, not the current value.
    setValue (delegate.current, "AmpAttack", 3000.0);
    // Both flags are set to the opposite of what a successful load leaves, so the checks below
    // show that loadPreset clears presetModified and raises presetNameChanged.
    manager->presetModified = true;
    manager->presetNameChanged = false;
    ASSERT_TRUE (manager->loadPreset (ab));
    EXPECT_EQ (delegate.applied.size(), 2u);
    EXPECT_EQ (valueOf (delegate.applied.back(), "OscMix"), 10.0);
    EXPECT_EQ (valueOf (delegate.applied.back(), "AmpAttack"), 20.0);
    EXPECT_FALSE (manager->presetModified.load());
    EXPECT_TRUE (manager->presetNameChanged.load());
    EXPECT_EQ (manager->loadedPreset.load(), ab);

    // Loading the DEFAULT entry applies a tree equivalent to the init state itself.
    ASSERT_TRUE (manager->loadPreset (manager->presets.front().get()));
    EXPECT_TRUE (delegate.applied.back().isEquivalentTo (defaults));
}

TEST_F (PresetManagerTest, SelectingByName)
{
    buildStandardArchive();
    start();
    auto* ab = find ("A B");
    const auto loads = delegate.applied.size();

    // Names match regardless of case. With false, the preset becomes loaded and current but
    // nothing is sent to the delegate.
    EXPECT_TRUE (manager->selectPresetByName ("a B", false));
    EXPECT_EQ (manager->loadedPreset.load(), ab);
    EXPECT_EQ (manager->currentPreset.load(), ab);
    EXPECT_EQ (delegate.applied.size(), loads); // nothing applied without load

    EXPECT_TRUE (manager->selectPresetByName ("Default", false));
    EXPECT_EQ (manager->loadedPreset.load()->kind, defaultPresetKind);

    // An unknown name returns false and leaves the previous selection, here DEFAULT, in place.
    EXPECT_FALSE (manager->selectPresetByName ("No Such Preset", true));
    EXPECT_EQ (manager->loadedPreset.load()->kind, defaultPresetKind);

    // With true the match is also applied, which adds exactly one state to the delegate.
    EXPECT_TRUE (manager->selectPresetByName ("bass SEQUENCE", true));
    EXPECT_EQ (delegate.applied.size(), loads + 1);
    EXPECT_EQ (manager->loadedPreset.load(), find ("BASS SEQUENCE"));
}

TEST_F (PresetManagerTest, FilteringByDirectoryCategoryAndSearch)
{
    buildStandardArchive();
    writeUserPreset ("Mine.pexset", { "bass" });
    start();
    manager->waitForCategoryScan(); // a user preset's categories arrive from the scan
    // Favourite flags are set after start() and the scan, so the FAVOURITES rows see only DEFAULT
    // and A B.
    find ("A B")->setFavourite (true);
    manager->presets.front()->setFavourite (true); // DEFAULT

    // Each row sets all three filters, and a preset must pass all of them, as "USER" with bass and
    // "min" shows. Several categories match presets holding any one of them: bass or lead gives A
    // B, BASS SEQUENCE and MINE, while DEFAULT holds none. Search is a substring match that
    // ignores case, so " b" matches only "A B", the one name with a space before a B.
    const struct
    {
        const char* directory; // null: none selected (ALL)
        std::vector<juce::String> categories;
        const char* search;
        std::vector<juce::String> expected;
    } cases[] = {
        { nullptr, {}, "", { "DEFAULT", "A B", "BASS SEQUENCE", "MINE" } },
        { "ALL", {}, "", { "DEFAULT", "A B", "BASS SEQUENCE", "MINE" } },
        { "FAVOURITES", {}, "", { "DEFAULT", "A B" } },
        { "Z", {}, "", { "A B" } },
        { "BANK A", {}, "", { "BASS SEQUENCE" } },
        { "USER", {}, "", { "MINE" } },
        { nullptr, { "bass", "lead" }, "", { "A B", "BASS SEQUENCE", "MINE" } },
        { nullptr, { "sequence" }, "", { "BASS SEQUENCE" } },
        { nullptr, { "Bass" }, "", {} }, // exact comparison: the browser passes lower case
        { nullptr, {}, "seq", { "BASS SEQUENCE" } },
        { nullptr, {}, "Seq", { "BASS SEQUENCE" } },
        { nullptr, {}, "SEQ", { "BASS SEQUENCE" } },
        { nullptr, {}, " b", { "A B" } },
        { nullptr, {}, "zzz", {} },
        { "USER", { "bass" }, "min", { "MINE" } },
        { "FAVOURITES", { "lead" }, "", { "A B" } },
    };

    for (const auto& c : cases)
    {
        // A null directory filters nothing and gives the same list as ALL.
        manager->selectedDirectory = c.directory != nullptr ? directory (c.directory) : nullptr;
        manager->categoryFilter = c.categories;
        manager->searchText = c.search;
        EXPECT_EQ (namesOf (manager->getFilteredPresets()), c.expected)
            << (c.directory ? c.directory : "-") << " / " << c.search;
    }
}

TEST_F (PresetManagerTest, FavouritesTextRoundTripsThroughTheDelegate)
{
    buildStandardArchive();
    writeUserPreset ("Mine.pexset", {});
    start();
    find ("BASS SEQUENCE")->setFavourite (true);
    find ("MINE")->setFavourite (true);
    manager->presets.front()->setFavourite (true);

    // Each favourite is written as DIRECTORY/NAME on its own newline-terminated line, in list
    // order; DEFAULT is filed under ALL.
    manager->saveFavourites();
    EXPECT_EQ (delegate.storedFavourites, "ALL/DEFAULT\nBANK A/BASS SEQUENCE\nUSER/MINE\n");

    // Lines with three parts or without "/", and pairs naming the wrong directory, mark nothing.
    manager->applyFavourites ("Z/A B\nBANK A/A B\nA/B/C\nnothing\n\nALL/DEFAULT");
    std::vector<juce::String> favourites;
    for (auto& preset : manager->presets)
        if (preset->favourite)
            favourites.push_back (preset->name);
    EXPECT_EQ (favourites, (std::vector<juce::String> { "DEFAULT", "A B" }));
    // Membership of FAVOURITES follows the favourite flag.
    EXPECT_FALSE (find ("MINE")->isMemberOf ("FAVOURITES"));

    // The housekeeping sorts, re-reads the stored favourites and tells the editor once.
    manager->presetListChanged = false;
    EXPECT_TRUE (manager->runListHousekeeping());
    EXPECT_TRUE (manager->presetListChanged.load());
    EXPECT_FALSE (manager->presetListNeedsSort.load());
    // MINE is a favourite again because the delegate still holds the text saved above, and that
    // text marks it.
    EXPECT_TRUE (find ("MINE")->favourite);
    // A second run finds nothing pending and returns false.
    EXPECT_FALSE (manager->runListHousekeeping());
}

TEST_F (PresetManagerTest, RescanRebuildsUserPresetsAndForgetsRemovedOnes)
{
    buildStandardArchive();
    auto file = writeUserPreset ("Pad One.pexset", { "pads" }, [] (auto& s) { setValue (s, "OscMix", 77.0); });
    // A file without the preset extension in the user folder is not listed.
    userFolder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    start();
    manager->waitForCategoryScan(); // it rewrites the user presets' categories we read below

    auto* mine = find ("PAD ONE");
    ASSERT_NE (mine, nullptr);
    EXPECT_EQ (mine->path, file.getFullPathName());
    EXPECT_EQ (mine->categories, (std::vector<juce::String> { "pads" }));
    EXPECT_EQ (directory ("USER")->presets, (std::vector<Preset*> { mine }));

    ASSERT_TRUE (manager->loadPreset (mine));
    // 77 comes from the file written above, which shows the load read the user file itself.
    EXPECT_EQ (valueOf (delegate.applied.back(), "OscMix"), 77.0);

    file.deleteFile();
    // After the file is gone, the rescan drops its preset. loadedPreset and currentPreset, which
    // pointed at it, become null instead of pointing at the removed preset.
    manager->rescanUserPresets();
    EXPECT_EQ (find ("PAD ONE"), nullptr);
    EXPECT_EQ (manager->loadedPreset.load(), nullptr);
    EXPECT_EQ (manager->currentPreset.load(), nullptr);
    EXPECT_TRUE (directory ("USER")->presets.empty());
}

//==============================================================================
// An unreadable preset must not turn the current sound into the init patch.
TEST_F (PresetManagerTest, UnreadablePresetFailsAndKeepsTheCurrentSound)
{
    buildStandardArchive();
    // Three kinds of unreadable preset: truncated XML and an empty entry in the archive, and a
    // user file that is not XML at all.
    archive.add ("Presets/Z/Broken.pexset", "<plist><dict><key>Volume</key>");
    archive.add ("Presets/Z/Empty.pexset", "");
    userFolder.getChildFile ("Garbage.pexset").replaceWithText ("\x01\x02 not xml");
    start();
    manager->waitForCategoryScan(); // it rewrites GARBAGE's categories, which we read below

    auto* bass = find ("BASS SEQUENCE");

    // LogCapture lives inside the loop, so each pass counts only the line logged by its own failed
    // load.
    for (const char* name : { "BROKEN", "EMPTY", "GARBAGE" })
    {
        auto* broken = find (name);
        ASSERT_NE (broken, nullptr) << name; // still listed, without categories
        EXPECT_TRUE (broken->categories.empty());

        LogCapture log;
        const auto loads = delegate.applied.size();
        // Set just before the load so the check below shows a failed load leaves the flag as it
        // found it.
        manager->presetModified = true;

        EXPECT_FALSE (manager->loadPreset (broken)) << name;
        EXPECT_EQ (delegate.applied.size(), loads) << name;
        EXPECT_EQ (manager->loadedPreset.load(), bass) << name;
        EXPECT_EQ (manager->currentPreset.load(), bass) << name;
        EXPECT_TRUE (manager->presetModified.load()) << name; // the edited sound is still the edited sound
        ASSERT_EQ (log.lines.size(), 1) << name;
        EXPECT_TRUE (log.lines[0].contains (name));
    }
}

// Values a file gives that are not finite take the default; values out of range are clamped.
TEST_F (PresetManagerTest, UnsafeValuesAreMadeSafeBeforeTheyAreApplied)
{
    buildStandardArchive();
    // Each key checks one rule. nan and -inf are not finite and "slow" is not a number, so those
    // take their defaults. 1e+30 and -2 lie outside their ranges and are clamped to 20000 and 0.
    // 99 is past the end of EnvDestination1's list and becomes 21, its top. 0.5 is in range and is
    // kept.
    archive.add ("Presets/Z/Wild.pexset", "<plist version=\"1.0\"><dict>"
                                          "<key>Volume</key><real>nan</real>"
                                          "<key>OscMix</key><real>-inf</real>"
                                          "<key>Glide</key><real>slow</real>"
                                          "<key>Filter1Cutoff</key><real>1e+30</real>"
                                          "<key>AmpSustain</key><real>-2</real>"
                                          "<key>EnvDestination1</key><integer>99</integer>"
                                          "<key>FilterSustain</key><real>0.5</real>"
                                          "</dict></plist>");
    start();

    ASSERT_TRUE (manager->loadPreset (find ("WILD")));
    const auto& applied = delegate.applied.back();

    EXPECT_EQ (valueOf (applied, "Volume"), -3.0);
    EXPECT_EQ (valueOf (applied, "OscMix"), 50.0);
    EXPECT_EQ (valueOf (applied, "Glide"), 0.0);
    EXPECT_EQ (valueOf (applied, "Filter1Cutoff"), 20000.0);
    EXPECT_EQ (valueOf (applied, "AmpSustain"), 0.0);
    EXPECT_EQ (valueOf (applied, "EnvDestination1"), 21.0);
    EXPECT_EQ (valueOf (applied, "FilterSustain"), 0.5);

    // Every applied value is a double, including the one the file gave as an integer and the ones
    // replaced by defaults.
    for (auto child : applied)
        EXPECT_TRUE (child["value"].isDouble()) << child["id"].toString();
}

// Entry names are labels: nothing is written anywhere, whatever the names say.
TEST_F (PresetManagerTest, EntryNamesAreOnlyLabels)
{
    // Each run gets its own sandbox, and the working directory moves into sandbox/work. A relative
    // write of "Presets/../../escaped.pexset" would then land at sandbox/escaped.pexset and show
    // up in the count at the end.
    const auto sandbox = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("pexis-archive-sandbox-" + juce::Uuid().toString());
    ASSERT_TRUE (sandbox.createDirectory());
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    sandbox.getChildFile ("work").createDirectory();
    sandbox.getChildFile ("work").setAsCurrentWorkingDirectory();

    const auto preset = writePresetText (parser, defaults, delegate.parameters, {});
    // The entry names use parent steps, a rooted path and backslash separators.
    archive.add ("Presets/../")
        .add ("Presets/../../escaped.pexset", preset)
        .add ("/abs/")
        .add ("/abs/rooted.pexset", preset)
        .add ("Presets/P/")
        .add ("Presets/P/..\\..\\windows.pexset", preset);
    start ("");

    std::vector<juce::String> presetNames;
    for (auto& p : manager->presets)
        presetNames.push_back (p->name);
    // Names keep ".." and backslashes as plain characters and are upper-cased. The "Presets/../"
    // and "/abs/" folders are listed as directories ".." and "ABS".
    EXPECT_EQ (presetNames, (std::vector<juce::String> { "DEFAULT", "../ESCAPED", "..\\..\\WINDOWS", "ROOTED" }));
    EXPECT_NE (directory (".."), nullptr);
    EXPECT_NE (directory ("ABS"), nullptr);

    // Loading the entry whose name climbs out of its folder must also write nothing.
    ASSERT_TRUE (manager->loadPreset (find ("../ESCAPED")));
    // The manager is destroyed and the old working directory restored before the sandbox is
    // listed. This way nothing written late is missed, and later tests run where they started.
    manager.reset();
    previousDirectory.setAsCurrentWorkingDirectory();

    EXPECT_EQ (sandbox.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1); // "work" only
    sandbox.deleteRecursively();
}

// An entry that inflates past the cap is skipped: not listed, not read.
TEST_F (PresetManagerTest, OversizedEntriesAreSkipped)
{
    buildStandardArchive();
    // The padding makes each padded entry's text larger than maxInflatedEntryBytes by more than 16
    // bytes.
    const auto padding = juce::String::repeatedString (" ", (int) PresetManager::maxInflatedEntryBytes + 16);
    archive.add ("Presets/Big/")
        .add ("Presets/Big/packInfo.plist", packInfoText ("Big", true).replace ("<dict>", "<dict>" + padding))
        .add ("Presets/Big/Huge.pexset", "<plist><dict>" + padding + "</dict></plist>")
        .add ("Presets/Big/Fine.pexset", writePresetText (parser, defaults, delegate.parameters, { "keys" }));
    start();

    // HUGE is left out of the list, while FINE, which is within the cap, is still listed in the
    // same pack.
    EXPECT_EQ (find ("HUGE"), nullptr);
    ASSERT_NE (find ("FINE"), nullptr);
    auto* big = directory ("BIG");
    ASSERT_NE (big, nullptr);
    EXPECT_TRUE (big->packInfo.packName.isEmpty()); // its pack file was never parsed
    EXPECT_FALSE (big->packInfo.isVornakPack);
}

// A pack's category index lists its presets without their being parsed, but only where it
// names an entry at that entry's size: a preset it leaves out, lists at another size (changed
// after the index was written) or on a line it cannot read is read from itself, lines naming
// no entry list nothing, and an entry over the cap stays unlisted whatever the index says.
TEST_F (PresetManagerTest, CategoryIndexListsPresetsAndTheWalkReadsWhatItDoesNotAgreeOn)
{
    buildStandardArchive();
    auto presetText = [this] (const juce::String& category)
    { return writePresetText (parser, defaults, delegate.parameters, { category }); };
    // Gives an entry's byte length the way the index states it: the UTF-8 length of the text, in
    // decimal.
    auto size = [] (const juce::String& text) { return juce::String ((int) text.getNumBytesAsUTF8()); };
    const auto indexed = presetText ("lead"), resized = presetText ("pads"), unlisted = presetText ("fxs"),
               badSize = presetText ("mpe");
    const auto padding = juce::String::repeatedString (" ", (int) PresetManager::maxInflatedEntryBytes + 16);
    const auto huge = "<plist><dict>" + padding + "</dict></plist>";

    juce::String index;
    // Each index line holds a file name, a tab, the decimal byte size, then tab-separated
    // categories. Resized's size has a 1 appended, so a true size of 1234 would read as 12341.
    index << "Indexed.pexset\t" << size (indexed) << "\tBass\tkeys\n"           // listed as the index says
          << "Resized.pexset\t" << size (resized) << "1\tdrum\n"                // another size: read itself
          << "Ghost.pexset\t100\tlead\n"                                       // no such entry
          << "BadSize.pexset\tabc\tdrum\n"                                     // no size: read itself
          << "no fields at all\n\n\t\t\n"
          << "Huge.pexset\t" << size (huge) << "\tbass\n";                     // over the cap: never listed
    archive.add ("Presets/Indexed/")
        .add ("Presets/Indexed/BadSize.pexset", badSize)
        .add ("Presets/Indexed/Huge.pexset", huge)
        .add ("Presets/Indexed/Indexed.pexset", indexed)
        .add ("Presets/Indexed/Resized.pexset", resized)
        .add ("Presets/Indexed/Unlisted.pexset", unlisted)
        .add ("Presets/Indexed/presetCategories.txt", index)
        // Another pack's index names only its own folder's presets.
        .add ("Presets/Other/")
        .add ("Presets/Other/presetCategories.txt", "Indexed.pexset\t" + size (indexed) + "\texperimental\n");
    start();

    // Categories from the index are lower-cased ("Bass" becomes "bass"). The others are the
    // categories written into each preset's own file.
    const std::map<juce::String, std::vector<juce::String>> expected {
        { "INDEXED", { "bass", "keys" } }, { "RESIZED", { "pads" } }, { "UNLISTED", { "fxs" } }, { "BADSIZE", { "mpe" } }
    };
    for (const auto& [name, categories] : expected)
    {
        const auto* preset = find (name);
        ASSERT_NE (preset, nullptr) << name;
        EXPECT_EQ (preset->categories, categories) << name;
        EXPECT_EQ (preset->parent, directory ("INDEXED")) << name;
    }
    EXPECT_EQ (find ("GHOST"), nullptr);
    EXPECT_EQ (find ("HUGE"), nullptr);
    EXPECT_TRUE (directory ("OTHER")->presets.empty());
    EXPECT_EQ (find ("A B")->categories, (std::vector<juce::String> { "lead", "pads" })) << "packs without an index";

    // A preset listed from the index loads from its own entry.
    EXPECT_TRUE (manager->loadPreset (find ("INDEXED")));
    EXPECT_EQ (manager->loadedPreset.load(), find ("INDEXED"));
}

// An entry whose header declares a small size but holds more never inflates past what it declares or the cap.
TEST_F (PresetManagerTest, EntriesThatLieAboutTheirSizeAreStillCapped)
{
    buildStandardArchive();
    const auto padding = juce::String::repeatedString (" ", (int) PresetManager::maxInflatedEntryBytes + 16);
    archive.add ("Presets/Z/Liar.pexset", "<plist><dict>" + padding + "</dict></plist>");
    // The bytes are built here rather than in start(), because start() would rebuild them from the
    // builder and undo the patch below.
    archiveData = archive.build();

    // Rewrite the central directory's uncompressed size of that entry to a harmless 100 bytes.
    auto* bytes = static_cast<uint8_t*> (archiveData.getData());
    bool patched = false;
    // 0x02014b50 is the ZIP central directory header signature. In that record the uncompressed
    // size is four little-endian bytes at offset 24, the name length is at 28, and the name starts
    // at 46. The bound i + 46 keeps the fixed header inside the data.
    for (size_t i = 0; i + 46 < archiveData.getSize(); ++i)
    {
        if (juce::ByteOrder::littleEndianInt (bytes + i) != 0x02014b50)
            continue;
        const auto nameLength = juce::ByteOrder::littleEndianShort (bytes + i + 28);
        if (juce::String::fromUTF8 ((const char*) bytes + i + 46, nameLength) == "Presets/Z/Liar.pexset")
        {
            // 100 written little-endian: low byte 100 and the other three bytes 0.
            bytes[i + 24] = 100;
            bytes[i + 25] = bytes[i + 26] = bytes[i + 27] = 0;
            patched = true;
        }
    }
    ASSERT_TRUE (patched);

    // The same construction as start(), but over the patched bytes and without setting the user
    // folder.
    manager = std::make_unique<PresetManager> ("pexset", archiveData.getData(), archiveData.getSize(), "Bass Sequence",
                                               std::make_unique<PexisPresetParser>());
    delegate.manager = manager.get();
    manager->initialise (&delegate, nullptr, defaults.createCopy());

    // Whatever was inflated stayed small: the entry reads as a truncated, unreadable document,
    // listed without categories, and loading it keeps the current sound.
    auto* liar = find ("LIAR");
    ASSERT_NE (liar, nullptr);
    EXPECT_TRUE (liar->categories.empty());
    LogCapture log;
    EXPECT_FALSE (manager->loadPreset (liar));
    EXPECT_EQ (manager->loadedPreset.load(), find ("BASS SEQUENCE"));
}

// The scan never walks a list a rescan is changing, and never leaves stale categories behind.
TEST_F (PresetManagerTest, CategoryScanAndRescansDoNotTrip)
{
    buildStandardArchive();
    constexpr int fileCount = 40;
    // All 40 user presets start with the category pads.
    for (int i = 0; i < fileCount; ++i)
        writeUserPreset ("User " + juce::String (i) + ".pexset", { "pads" });

    start();

    for (int round = 0; round < 10; ++round)
    {
        // Round r rewrites files r, r+10, r+20 and r+30 with lead, so after the ten rounds every
        // one of the 40 files has been rewritten once.
        for (int i = round; i < fileCount; i += 10)
            writeUserPreset ("User " + juce::String (i) + ".pexset", { "lead" });

        // A rescan, a forced sort, housekeeping and a filter pass run each round while the
        // background scan may still be walking the list.
        manager->rescanUserPresets();
        manager->presetListNeedsSort = true;
        manager->runListHousekeeping();
        manager->getFilteredPresets();
    }

    // The categories are read only after the scan has finished.
    manager->waitForCategoryScan();

    int userPresets = 0;
    for (auto& preset : manager->presets)
    {
        if (preset->kind != userPresetKind)
            continue;
        ++userPresets;
        // Every user preset must show the lead its file now holds, not the pads read earlier.
        EXPECT_EQ (preset->categories, (std::vector<juce::String> { "lead" })) << preset->name;
    }
    EXPECT_EQ (userPresets, fileCount);
}

TEST_F (PresetManagerTest, DestructorStopsTheScanInsteadOfWaitingItOut)
{
    buildStandardArchive();
    constexpr int fileCount = 500; // the scan pauses 4 ms after each: at least 2 s to run out
    for (int i = 0; i < fileCount; ++i)
        writeUserPreset ("Scan " + juce::String (i) + ".pexset", {});

    start();
    const auto before = std::chrono::steady_clock::now();
    // Reset destroys the manager right away, while the scan is still early in its 500 files.
    manager.reset();
    const auto waited = std::chrono::steady_clock::now() - before;

    // Not a speed check: waiting for the whole scan would take 2 s by construction.
    EXPECT_LT (std::chrono::duration_cast<std::chrono::milliseconds> (waited).count(), 1000);
}
