#include "PresetTestSupport.h"
#include "tests/TemporaryHome.h"

#include "presets/PexisPresetParser.h"
#include "presets/SettingsFile.h"
#include "presets/UserPresetFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <grp.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <sys/resource.h>
#include <unistd.h>

using namespace presettest;

namespace
{
/** The processor's favourites store in miniature: the real settings file, reloaded before
    every read, saved at once after every write. */
struct SettingsDelegate : RecordingDelegate
{
    SettingsDelegate() : settings (SettingsFile::createSettingsFile()) {}

    void writeFavourites (const juce::String& text) override
    {
        ++favouriteWrites;
        settings->setValue (SettingsFile::favouritesKey(), text);
        settings->saveIfNeeded();
    }

    void readFavourites() override
    {
        ++favouriteReads;
        settings->reload();
        const auto text = settings->getValue (SettingsFile::favouritesKey());
        if (text.isNotEmpty() && manager != nullptr)
            manager->applyFavourites (text);
    }

    std::unique_ptr<juce::PropertiesFile> settings;
};

/** One plug-in instance's preset side: a manager over a one-pack archive, finding its folders
    under the temporary HOME as the plug-in does. */
struct Instance
{
    explicit Instance (const juce::MemoryBlock& archive)
    {
        manager = std::make_unique<PresetManager> ("pexset", archive.getData(), archive.getSize(), "Bass Sequence",
                                                   std::make_unique<PexisPresetParser>());
        delegate.manager = manager.get();
        manager->initialise (&delegate, nullptr, makeDefaultState (delegate.parameters));
    }

    ~Instance()
    {
        // The processor's shut-down order: favourites out, then the manager, then the settings.
        manager->saveFavourites();
        manager.reset();
    }

    Preset* find (const juce::String& name, int32_t kind) const
    {
        for (auto& preset : manager->presets)
            if (preset->name == name && preset->kind == kind)
                return preset.get();
        return nullptr;
    }

    juce::StringArray userNames() const
    {
        juce::StringArray names;
        for (auto* preset : manager->userDirectory->presets)
            names.add (preset->name);
        return names;
    }

    SettingsDelegate delegate;
    std::unique_ptr<PresetManager> manager;
};

struct UserPresetTest : ::testing::Test
{
    UserPresetTest() { archive = oneBassPresetArchive (parser, parameters); }

    juce::File documents() const { return home.folder.getChildFile ("Documents"); }
    juce::File productFolder() const { return documents().getChildFile ("VORNAK").getChildFile ("VORNAK Pexis"); }
    juce::File presetFolder() const { return productFolder().getChildFile ("Presets"); }

    juce::File writePresetFile (const juce::File& file, const std::vector<juce::String>& categories,
                                double cutoff = 1000.0)
    {
        auto state = makeDefaultState (parameters);
        setValue (state, "Filter1Cutoff", cutoff);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (writePresetText (parser, state, parameters, categories));
        return file;
    }

    TemporaryHome home;
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    juce::MemoryBlock archive;
};

/** The temporary files that saves cut short left under a HOME: the preset folder's, the
    settings folder's. */
std::pair<juce::Array<juce::File>, juce::Array<juce::File>> savesCutShort (const juce::File& home)
{
    return { home.getChildFile ("Documents/VORNAK/VORNAK Pexis/Presets")
                 .findChildFiles (juce::File::findFiles, false, ".*.pexset.*.tmp"),
             home.getChildFile (".config/VORNAK/VORNAK Pexis")
                 .findChildFiles (juce::File::findFiles, false, "VORNAK Pexis_temp*.settings") };
}

juce::String favouritesOnDisk()
{
    auto settings = SettingsFile::createSettingsFile();
    return settings->getValue (SettingsFile::favouritesKey());
}
} // namespace

//==============================================================================
TEST_F (UserPresetTest, FirstStartCreatesTheFoldersAndASettingsFileHoldingOnlyTheProductName)
{
    ASSERT_FALSE (documents().exists());
    {
        Instance instance (archive);
        EXPECT_TRUE (presetFolder().isDirectory());
        EXPECT_EQ (instance.manager->userFiles.userPresetFolder, presetFolder());
        EXPECT_EQ (instance.manager->userFiles.productFolder, productFolder());
    }

    const auto settingsFile = home.folder.getChildFile (".config/VORNAK/VORNAK Pexis/VORNAK Pexis.settings");
    ASSERT_TRUE (settingsFile.existsAsFile());

    // Compressed binary: the product name is not readable as plain text in the file.
    EXPECT_FALSE (settingsFile.loadFileAsString().contains ("VORNAK Pexis"));

    auto settings = SettingsFile::createSettingsFile();
    EXPECT_EQ (settings->getFile(), settingsFile);
    EXPECT_EQ (settings->getAllProperties().getAllKeys(), juce::StringArray ("productName"));
    EXPECT_EQ (settings->getValue ("productName"), "VORNAK Pexis");
}

TEST_F (UserPresetTest, FolderLevelsAreCreatedOrTheResultIsEmpty)
{
    EXPECT_FALSE (UserPresetFolder::ensureDirectoryExists ({}));

    const auto deep = home.folder.getChildFile ("a/b/c");
    EXPECT_TRUE (UserPresetFolder::ensureDirectoryExists (deep));
    EXPECT_TRUE (deep.isDirectory());

    // A regular file where a level should be: no folder, and nothing below it is attempted.
    const auto blocked = home.folder.getChildFile ("blocked");
    blocked.getChildFile ("VORNAK").getParentDirectory().createDirectory();
    blocked.getChildFile ("VORNAK").replaceWithText ("a file, not a folder");
    EXPECT_EQ (UserPresetFolder::userDocumentFolder ("Presets", blocked), juce::File());
    EXPECT_EQ (UserPresetFolder::userDocumentFolder ({}, home.folder.getChildFile ("docs")),
               home.folder.getChildFile ("docs/VORNAK/VORNAK Pexis"));
}

TEST_F (UserPresetTest, SavingWritesTheTypedNameAndSelectsTheNewUserPreset)
{
    // An older copy in the product folder gives way to the new file.
    writePresetFile (productFolder().getChildFile ("My Bass.pexset"), { "pads" });
    Instance instance (archive);
    auto& manager = *instance.manager;
    const auto appliedBefore = instance.delegate.applied.size();

    setValue (instance.delegate.current, "Filter1Cutoff", 777.0);
    ASSERT_TRUE (manager.saveUserPreset ("My Bass", { "Bass", "LEAD" }));

    const auto file = presetFolder().getChildFile ("My Bass.pexset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (productFolder().getChildFile ("My Bass.pexset").exists());

    auto root = juce::parseXML (file);
    EXPECT_EQ (readPresetCategories (root.get()), (std::vector<juce::String> { "bass", "lead" }));

    EXPECT_EQ (instance.userNames(), juce::StringArray ("MY BASS"));
    auto* saved = instance.find ("MY BASS", userPresetKind);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->categories, (std::vector<juce::String> { "bass", "lead" }));
    EXPECT_EQ (manager.loadedPreset.load(), saved);
    EXPECT_EQ (manager.currentPreset.load(), saved);
    EXPECT_FALSE (manager.presetModified.load());

    // The sound playing is what was saved: nothing is applied over it.
    EXPECT_EQ (instance.delegate.applied.size(), appliedBefore);

    // Loading it elsewhere gives the saved values back.
    ASSERT_TRUE (manager.loadPreset (instance.find ("BASS SEQUENCE", factoryPresetKind)));
    ASSERT_TRUE (manager.loadPreset (saved));
    EXPECT_NEAR (valueOf (instance.delegate.applied.back(), "Filter1Cutoff"), 777.0, 1e-3);
}

TEST_F (UserPresetTest, TheSavedUserPresetIsSelectedEvenWhenAFactoryPresetSharesItsName)
{
    Instance instance (archive);
    auto& manager = *instance.manager;

    ASSERT_TRUE (manager.saveUserPreset ("Bass Sequence", {}));
    auto* loaded = manager.loadedPreset.load();
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->kind, userPresetKind);
    EXPECT_EQ (juce::File (loaded->path), presetFolder().getChildFile ("Bass Sequence.pexset"));
    EXPECT_EQ (manager.currentPreset.load(), loaded);
}

TEST_F (UserPresetTest, OverwriteAndDeleteUseThePresetsOwnFile)
{
    // Two files whose names differ only in case are two presets here.
    writePresetFile (presetFolder().getChildFile ("Bass.pexset"), { "bass" }, 100.0);
    writePresetFile (presetFolder().getChildFile ("Lead.pexset"), { "lead" }, 200.0);
    Instance instance (archive);
    auto& manager = *instance.manager;

    // Saving "LEAD" overwrites Lead.pexset rather than adding LEAD.pexset beside it.
    ASSERT_TRUE (manager.saveUserPreset ("LEAD", { "pads" }));
    EXPECT_FALSE (presetFolder().getChildFile ("LEAD.pexset").exists());
    EXPECT_EQ (instance.userNames(), juce::StringArray ("BASS", "LEAD"));
    auto* lead = instance.find ("LEAD", userPresetKind);
    EXPECT_EQ (lead->categories, (std::vector<juce::String> { "pads" }));

    writePresetFile (presetFolder().getChildFile ("BASS.pexset"), { "lead" }, 300.0);
    manager.rescanUserPresets();

    Preset* upper = nullptr;
    for (auto* preset : manager.userDirectory->presets)
        if (juce::File (preset->path).getFileName() == "BASS.pexset")
            upper = preset;
    ASSERT_NE (upper, nullptr);

    ASSERT_TRUE (manager.deleteUserPreset (upper));
    EXPECT_FALSE (presetFolder().getChildFile ("BASS.pexset").exists());
    EXPECT_TRUE (presetFolder().getChildFile ("Bass.pexset").existsAsFile());
}

TEST_F (UserPresetTest, DeletingRemovesTheFileClearsSelectionAndDropsItsFavourite)
{
    writePresetFile (presetFolder().getChildFile ("Gone.pexset"), {});
    writePresetFile (productFolder().getChildFile ("Gone.pexset"), {}); // older copy goes too
    Instance instance (archive);
    auto& manager = *instance.manager;

    auto* gone = instance.find ("GONE", userPresetKind);
    ASSERT_NE (gone, nullptr);
    ASSERT_TRUE (manager.loadPreset (gone));
    gone->setFavourite (true);
    instance.find ("BASS SEQUENCE", factoryPresetKind)->setFavourite (true);
    manager.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "BANK A/BASS SEQUENCE\nUSER/GONE\n");

    ASSERT_TRUE (manager.deleteUserPreset (gone));
    EXPECT_FALSE (presetFolder().getChildFile ("Gone.pexset").exists());
    EXPECT_FALSE (productFolder().getChildFile ("Gone.pexset").exists());
    EXPECT_EQ (manager.loadedPreset.load(), nullptr);
    EXPECT_EQ (manager.currentPreset.load(), nullptr);
    EXPECT_TRUE (instance.userNames().isEmpty());
    EXPECT_EQ (favouritesOnDisk(), "BANK A/BASS SEQUENCE\n");

    // A preset the manager no longer lists, or a missing file: false, nothing touched.
    EXPECT_FALSE (manager.deleteUserPreset (nullptr));
    writePresetFile (presetFolder().getChildFile ("Vanishing.pexset"), {});
    manager.rescanUserPresets();
    auto* vanishing = instance.find ("VANISHING", userPresetKind);
    presetFolder().getChildFile ("Vanishing.pexset").deleteFile();
    EXPECT_FALSE (manager.deleteUserPreset (vanishing));
}

TEST_F (UserPresetTest, DeletingReachesOnlyFilesDirectlyInsideTheTwoFolders)
{
    writePresetFile (productFolder().getChildFile ("Old.pexset"), {});
    const auto stray = writePresetFile (home.folder.getChildFile ("elsewhere/Stray.pexset"), {});
    const auto nested = writePresetFile (presetFolder().getChildFile ("sub/Nested.pexset"), {});
    Instance instance (archive);
    auto& manager = *instance.manager;

    // A preset listed from the older product folder only is deleted there.
    ASSERT_TRUE (manager.deleteUserPreset (instance.find ("OLD", userPresetKind)));
    EXPECT_FALSE (productFolder().getChildFile ("Old.pexset").exists());

    // A user preset whose file lies anywhere else, below the folders included, keeps its file.
    for (const auto& file : { stray, nested })
    {
        auto* preset = manager.addUserPreset (file, file.getFileNameWithoutExtension().toUpperCase());
        EXPECT_FALSE (manager.deleteUserPreset (preset)) << file.getFullPathName();
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    }
}

TEST_F (UserPresetTest, OlderProductFolderPresetsAreListedUnlessThePresetFolderHasTheName)
{
    writePresetFile (productFolder().getChildFile ("Old.pexset"), { "keys" });
    writePresetFile (productFolder().getChildFile ("Both.pexset"), { "keys" });
    writePresetFile (presetFolder().getChildFile ("Both.pexset"), { "pads" });
    Instance instance (archive);
    instance.manager->waitForCategoryScan(); // it rewrites the categories read below

    EXPECT_EQ (instance.userNames(), juce::StringArray ("BOTH", "OLD"));
    EXPECT_EQ (instance.find ("BOTH", userPresetKind)->categories, (std::vector<juce::String> { "pads" }));
}

TEST_F (UserPresetTest, APresetsPathThatIsAFileMakesSavingFailAndListsOnlyTheProductFolder)
{
    writePresetFile (productFolder().getChildFile ("Old.pexset"), {});
    presetFolder().replaceWithText ("a file where the folder should be");
    Instance instance (archive);

    EXPECT_FALSE (instance.manager->saveUserPreset ("New", {}));
    EXPECT_TRUE (presetFolder().existsAsFile());
    EXPECT_FALSE (productFolder().getChildFile ("New.pexset").exists());
    EXPECT_TRUE (instance.userNames().isEmpty()); // no usable folder: no user presets at all
}

TEST_F (UserPresetTest, UnsafeNamesAreRefusedAndTouchNoFileAnywhere)
{
    // Files an escaping name would reach: beside the product folder, in HOME and at its root.
    writePresetFile (productFolder().getChildFile ("x.pexset"), {});
    writePresetFile (productFolder().getParentDirectory().getChildFile ("x.pexset"), {});
    writePresetFile (home.folder.getChildFile ("x.pexset"), {});
    Instance instance (archive);
    auto& manager = *instance.manager;
    auto* loaded = manager.loadedPreset.load();

    const juce::String names[] = { "",
                                   ".",
                                   "..",
                                   "../x",
                                   "a/b",
                                   "/x",
                                   "..\\x",
                                   ".hidden",
                                   "a\nb",
                                   "   ",
                                   juce::String::repeatedString ("n", 201),
                                   "DEFAULT",
                                   "Default" };
    const auto before = home.snapshot();

    for (const auto& name : names)
    {
        SCOPED_TRACE (("name \"" + name.substring (0, 20) + "\"").toStdString());
        EXPECT_FALSE (manager.saveUserPreset (name, { "bass" }));
        EXPECT_EQ (manager.createUserPresetFile (name), juce::File());
        manager.deleteOlderUserPresetFile (name);
        EXPECT_EQ (home.snapshot(), before);
    }

    EXPECT_EQ (manager.loadedPreset.load(), loaded);

    // The longest name accepted still fits a file name, and is written.
    EXPECT_TRUE (manager.saveUserPreset (juce::String::repeatedString ("n", 200), {}));
}

TEST_F (UserPresetTest, AFailedWriteKeepsTheOldFileAndTheCurrentSound)
{
    const auto file = writePresetFile (presetFolder().getChildFile ("Keep.pexset"), { "bass" }, 321.0);
    const auto oldText = file.loadFileAsString();
    Instance instance (archive);
    auto& manager = *instance.manager;
    auto* keep = instance.find ("KEEP", userPresetKind);
    ASSERT_TRUE (manager.loadPreset (keep));
    const auto applied = instance.delegate.applied.size();
    setValue (instance.delegate.current, "Filter1Cutoff", 999.0);

    // A file-size limit makes every write past 1 kB fail, as a full disk would; root included.
    struct rlimit saved
    {};
    getrlimit (RLIMIT_FSIZE, &saved);
    auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 1024;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tight), 0);

    const bool savedOk = manager.saveUserPreset ("Keep", { "lead" });

    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (savedOk);
    EXPECT_EQ (file.loadFileAsString(), oldText);
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1); // no temporary left
    EXPECT_EQ (manager.loadedPreset.load(), keep);
    EXPECT_EQ (manager.currentPreset.load(), keep);
    EXPECT_EQ (instance.delegate.applied.size(), applied);
    EXPECT_EQ (valueOf (instance.delegate.current, "Filter1Cutoff"), 999.0);
}

TEST_F (UserPresetTest, ASaveIntoAReadOnlyFolderFails)
{
    // A read-only folder stops every user but root, which is who CI runs as. So the whole story
    // runs in a child process that, when it is root, first becomes an unprivileged user owning
    // the temporary home, as a user owns their own Documents folder. The child is made before
    // anything of the product exists, so no lock another thread held is copied into it held.
    constexpr uid_t nobody = 65534;
    if (geteuid() == 0)
    {
        ASSERT_EQ (chown (home.folder.getFullPathName().toRawUTF8(), nobody, nobody), 0);
        for (const auto& f : home.folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            ASSERT_EQ (chown (f.getFullPathName().toRawUTF8(), nobody, nobody), 0) << f.getFullPathName();
    }

    enum : int
    {
        couldNotDropRoot = 100,
        setUpFailed = 101,
        savedOk = 1,
        changedTheFile = 2,
        changedTheLoadedPreset = 4
    };
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        if (geteuid() == 0
            && (setgroups (0, nullptr) != 0 || setresgid (nobody, nobody, nobody) != 0
                || setresuid (nobody, nobody, nobody) != 0))
            _exit (couldNotDropRoot);

        const auto file = writePresetFile (presetFolder().getChildFile ("Keep.pexset"), { "bass" });
        const auto oldText = file.loadFileAsString();
        Instance instance (archive);
        auto* keep = instance.find ("KEEP", userPresetKind);
        if (keep == nullptr || ! instance.manager->loadPreset (keep) || ! presetFolder().setReadOnly (true))
            _exit (setUpFailed);

        int outcome = instance.manager->saveUserPreset ("Keep", { "lead" }) ? savedOk : 0;
        outcome |= file.loadFileAsString() != oldText ? changedTheFile : 0;
        outcome |= instance.manager->loadedPreset.load() != keep ? changedTheLoadedPreset : 0;
        presetFolder().setReadOnly (false);
        _exit (outcome);
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            FAIL() << "the save did not finish within 30 s";
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    ASSERT_TRUE (WIFEXITED (status));
    const int outcome = WEXITSTATUS (status);
    ASSERT_NE (outcome, couldNotDropRoot) << "could not become an unprivileged user";
    ASSERT_NE (outcome, setUpFailed) << "the user preset did not load";
    EXPECT_EQ (outcome & savedOk, 0) << "the save reported success";
    EXPECT_EQ (outcome & changedTheFile, 0) << "the preset file changed";
    EXPECT_EQ (outcome & changedTheLoadedPreset, 0) << "the loaded preset changed";
}

//==============================================================================
TEST_F (UserPresetTest, FavouritesRoundTripThroughTheSettingsFileAcrossARescan)
{
    writePresetFile (presetFolder().getChildFile ("Mine.pexset"), {});
    Instance instance (archive);
    auto& manager = *instance.manager;

    instance.find ("BASS SEQUENCE", factoryPresetKind)->setFavourite (true);
    instance.find ("MINE", userPresetKind)->setFavourite (true);
    manager.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "BANK A/BASS SEQUENCE\nUSER/MINE\n");

    manager.rescanUserPresets();
    EXPECT_TRUE (instance.find ("MINE", userPresetKind)->favourite);
    EXPECT_TRUE (instance.find ("MINE", userPresetKind)->isMemberOf ("FAVOURITES"));

    // Nothing changed since: no write at all.
    const auto writes = instance.delegate.favouriteWrites;
    manager.saveFavourites();
    EXPECT_EQ (instance.delegate.favouriteWrites, writes);

    // Clearing the last favourites persists as an empty text.
    instance.find ("BASS SEQUENCE", factoryPresetKind)->setFavourite (false);
    instance.find ("MINE", userPresetKind)->setFavourite (false);
    manager.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "");
    manager.rescanUserPresets();
    EXPECT_FALSE (instance.find ("MINE", userPresetKind)->favourite);
}

TEST_F (UserPresetTest, TwoInstancesKeepEachOthersFavourites)
{
    writePresetFile (presetFolder().getChildFile ("Mine.pexset"), {});
    auto first = std::make_unique<Instance> (archive);
    auto second = std::make_unique<Instance> (archive);

    // The first marks a favourite; the second, untouched, closes and must not erase it.
    first->find ("BASS SEQUENCE", factoryPresetKind)->setFavourite (true);
    first->manager->saveFavourites();
    second.reset();
    EXPECT_EQ (favouritesOnDisk(), "BANK A/BASS SEQUENCE\n");

    // A new second instance adds its own; the first's next change keeps it.
    second = std::make_unique<Instance> (archive);
    EXPECT_TRUE (second->find ("BASS SEQUENCE", factoryPresetKind)->favourite);
    second->find ("MINE", userPresetKind)->setFavourite (true);
    second->manager->saveFavourites();

    first->manager->presets.front()->setFavourite (true); // DEFAULT
    first->manager->saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "ALL/DEFAULT\nBANK A/BASS SEQUENCE\nUSER/MINE\n");
    EXPECT_TRUE (first->find ("MINE", userPresetKind)->favourite);

    // Removing in one instance is not undone when the other closes.
    second->find ("BASS SEQUENCE", factoryPresetKind)->setFavourite (false);
    second->manager->saveFavourites();
    first.reset();
    second.reset();
    EXPECT_EQ (favouritesOnDisk(), "ALL/DEFAULT\nUSER/MINE\n");
}

//==============================================================================
// A start lists the user presets from the folder's file names and reads none of the files:
// their categories arrive from the background scan, and a save reads no other file.
TEST_F (UserPresetTest, AStartListsUserPresetsWithoutReadingThemAndASaveReadsNoOtherFile)
{
    constexpr int fileCount = 1000; // the scan pauses 4 ms after each: seconds to read them all
    for (int i = 0; i < fileCount; ++i)
        writePresetFile (presetFolder().getChildFile ("Pad " + juce::String (i) + ".pexset"), { "pads" });
    writePresetFile (presetFolder().getChildFile ("Favourite Pad.pexset"), { "pads" });
    {
        auto settings = SettingsFile::createSettingsFile();
        settings->setValue (SettingsFile::favouritesKey(), "USER/FAVOURITE PAD\n");
        settings->saveIfNeeded();
    }

    Instance instance (archive);
    auto& manager = *instance.manager;

    int listed = 0, withCategories = 0;
    {
        const juce::ScopedLock sl (manager.listLock);
        for (auto* preset : manager.userDirectory->presets)
        {
            ++listed;
            if (! preset->categories.empty())
                ++withCategories;
        }
    }
    EXPECT_EQ (listed, fileCount + 1);
    EXPECT_LT (withCategories, fileCount / 2) << "the files were read before the instance was made";

    // Names, order and favourites need no file read.
    EXPECT_TRUE (instance.find ("FAVOURITE PAD", userPresetKind)->favourite);
    EXPECT_TRUE (std::is_sorted (manager.presets.begin(), manager.presets.end(),
                                 [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); }));

    // The scan brings every category and tells the editor to refresh its lists.
    manager.presetListChanged = false;
    manager.waitForCategoryScan();
    EXPECT_TRUE (manager.presetListChanged.load());
    manager.categoryFilter = { "pads" };
    EXPECT_EQ ((int) manager.getFilteredPresets().size(), fileCount + 1);

    // Another program rewrites one file's categories: a save of a different preset does not
    // read it again, only the rescan that a delete makes does.
    writePresetFile (presetFolder().getChildFile ("Pad 7.pexset"), { "keys" });
    ASSERT_TRUE (manager.saveUserPreset ("Zither", { "Plucks" }));
    auto* zither = instance.find ("ZITHER", userPresetKind);
    ASSERT_NE (zither, nullptr);
    EXPECT_EQ (zither->categories, (std::vector<juce::String> { "plucks" }));
    EXPECT_EQ (manager.loadedPreset.load(), zither);
    EXPECT_EQ (instance.find ("PAD 7", userPresetKind)->categories, (std::vector<juce::String> { "pads" }));
    EXPECT_TRUE (std::is_sorted (manager.presets.begin(), manager.presets.end(),
                                 [] (const auto& a, const auto& b) { return comparePresets (a.get(), b.get()); }));
    EXPECT_EQ (instance.userNames().size(), fileCount + 2);

    // Saving over a listed preset keeps one preset of that name, with the new categories.
    ASSERT_TRUE (manager.saveUserPreset ("Pad 3", { "strings" }));
    EXPECT_EQ (instance.userNames().indexOf ("PAD 3", false, instance.userNames().indexOf ("PAD 3") + 1), -1);
    EXPECT_EQ (instance.find ("PAD 3", userPresetKind)->categories, (std::vector<juce::String> { "strings" }));
    EXPECT_EQ (instance.userNames().size(), fileCount + 2);
}

TEST_F (UserPresetTest, ASaveReplacesTheProductFoldersPresetOfThatNameInTheList)
{
    writePresetFile (productFolder().getChildFile ("old bass.pexset"), { "bass" });
    Instance instance (archive);
    auto& manager = *instance.manager;
    ASSERT_NE (instance.find ("OLD BASS", userPresetKind), nullptr);

    ASSERT_TRUE (manager.saveUserPreset ("Old Bass", { "lead" }));
    int named = 0;
    for (auto& preset : manager.presets)
        if (preset->name == "OLD BASS")
            ++named;
    EXPECT_EQ (named, 1);
    auto* saved = instance.find ("OLD BASS", userPresetKind);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (juce::File (saved->path), presetFolder().getChildFile ("Old Bass.pexset"));
    EXPECT_EQ (manager.currentPreset.load(), saved);

    // What a full rescan would list.
    manager.rescanUserPresets();
    EXPECT_EQ (instance.userNames(), juce::StringArray ("OLD BASS"));
}

//==============================================================================
// The killing side of the test below, in a process that test starts afresh: instances saving
// presets and favourites under the test's HOME, each a fork of this process killed at a random
// moment, until saves of both kinds were cut short. A fork copies only the thread that calls it:
// a lock another thread held at that moment (the framework's timer thread takes one on each
// tick) stays locked in the child for good, and the child hangs at its first timer. So this
// process forks while its main thread is its only one.
TEST (UserPresetSavesKilled, DISABLED_SavingInstancesKilledAtRandom)
{
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    const auto archive = oneBassPresetArchive (parser, parameters);
    const juce::File home (juce::String (std::getenv ("HOME")));
    ASSERT_EQ (juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories), 1)
        << "a thread runs beside the one that forks";

    std::mt19937 random (47);
    for (int round = 0; round < 400 && (savesCutShort (home).first.isEmpty() || savesCutShort (home).second.isEmpty());
         ++round)
    {
        int started[2];
        ASSERT_EQ (pipe (started), 0);
        const pid_t child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // An instance that saves presets and favourites until it is killed.
            close (started[0]);
            Instance instance (archive);
            for (int i = 0;; ++i)
            {
                instance.manager->saveUserPreset ("Song " + juce::String (i % 3), { "pads" });
                if (auto* saved = instance.manager->currentPreset.load())
                    saved->setFavourite (! saved->favourite);
                instance.manager->saveFavourites();
                if (i == 0)
                    (void) ! write (started[1], "+", 1);
            }
        }

        // Killed at a random moment once it is saving, however long a busy machine took to start it.
        close (started[1]);
        char signal = 0;
        (void) ! read (started[0], &signal, 1);
        close (started[0]);
        std::this_thread::sleep_for (std::chrono::microseconds (random() % 20000));
        kill (child, SIGKILL);
        int status = 0;
        waitpid (child, &status, 0);
    }
}

//==============================================================================
// Saves killed mid-write (a crashed or killed host) leave temporary files behind; the next
// start removes those of this product's own patterns once they are a minute old, and nothing
// else.
TEST_F (UserPresetTest, AStartAfterSavesKilledMidWriteLeavesOnlyWholeFiles)
{
    const auto settingsFolder = home.folder.getChildFile (".config/VORNAK/VORNAK Pexis");
    auto presetLeftovers = [&] { return savesCutShort (home.folder).first; };
    auto settingsLeftovers = [&] { return savesCutShort (home.folder).second; };

    // The saves are killed in a process of their own, started afresh (see the test above).
    {
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
        TemporaryHome::setVariable ("PEXIS_TEST_SHARED_HOME", home.folder.getFullPathName().toRawUTF8());
        juce::ChildProcess killer;
        const bool started = killer.start (
            juce::StringArray { self, "--gtest_also_run_disabled_tests", "--gtest_filter=UserPresetSavesKilled.*" });
        TemporaryHome::unsetVariable ("PEXIS_TEST_SHARED_HOME");
        ASSERT_TRUE (started);
        const auto log = killer.readAllProcessOutput();
        ASSERT_TRUE (killer.waitForProcessToFinish (300000)) << log;
        ASSERT_EQ (killer.getExitCode(), 0u) << log;
    }

    const auto presetTemporaries = presetLeftovers();
    const auto settingsTemporaries = settingsLeftovers();
    ASSERT_FALSE (presetTemporaries.isEmpty()) << "no save was cut short";
    ASSERT_FALSE (settingsTemporaries.isEmpty()) << "no settings write was cut short";

    // Names close to the patterns, and other files of both folders, all old enough.
    const juce::String uuid = "0123456789abcdef0123456789abcdef";
    const juce::Array<juce::File> others {
        presetFolder().getChildFile ("notes.tmp"),
        presetFolder().getChildFile ("Song 0.pexset." + uuid + ".tmp"),
        presetFolder().getChildFile (".Song 0.pexset.tmp"),
        presetFolder().getChildFile (".Song 0.pexset." + uuid.dropLastCharacters (1) + ".tmp"),
        presetFolder().getChildFile (".Song 0.pexset." + uuid.toUpperCase() + ".tmp"),
        presetFolder().getChildFile (".Song 0.txt." + uuid + ".tmp"),
        settingsFolder.getChildFile ("VORNAK Pexis_tempXYZ.settings"),
        settingsFolder.getChildFile ("VORNAK Pexis_temp.settings"),
        settingsFolder.getChildFile ("Other_temp1a2b.settings"),
        settingsFolder.getChildFile ("VORNAK Pexis_temp1a2b.txt"),
        settingsFolder.getChildFile ("VORNAK Pexis.settings.bak"),
    };
    for (const auto& file : others)
        ASSERT_TRUE (file.replaceWithText ("keep me"));
    const auto folderLikeATemporary = presetFolder().getChildFile (".Song 0.pexset." + uuid + ".tmp");
    ASSERT_TRUE (folderLikeATemporary.createDirectory());

    auto setAge = [] (const juce::Array<juce::File>& files, juce::RelativeTime age)
    {
        for (const auto& file : files)
            ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - age)) << file.getFullPathName();
    };
    setAge (others, juce::RelativeTime::minutes (5));

    // Younger than a minute, a temporary file may belong to a save being made now: it stays.
    const auto presetMatches = presetLeftovers().size(), settingsMatches = settingsLeftovers().size();
    {
        Instance instance (archive);
    }
    EXPECT_EQ (presetLeftovers().size(), presetMatches);
    EXPECT_EQ (settingsLeftovers().size(), settingsMatches);

    setAge (presetTemporaries, juce::RelativeTime::minutes (2));
    setAge (settingsTemporaries, juce::RelativeTime::minutes (2));
    {
        Instance instance (archive);
    }

    for (const auto& file : presetTemporaries)
        EXPECT_FALSE (file.exists()) << file.getFileName();
    for (const auto& file : settingsTemporaries)
        EXPECT_FALSE (file.exists()) << file.getFileName();
    for (const auto& file : others)
        EXPECT_EQ (file.loadFileAsString(), "keep me") << file.getFileName();
    EXPECT_TRUE (folderLikeATemporary.isDirectory());

    // What is left is whole: every preset file reads as a preset, the settings file as settings.
    for (const auto& file : presetFolder().findChildFiles (juce::File::findFiles, false, "*.pexset"))
        EXPECT_NE (UserPresetFiles::readPresetDocument (file), nullptr) << file.getFileName();
    auto settings = SettingsFile::createSettingsFile();
    EXPECT_TRUE (settings->isValidFile());
    EXPECT_EQ (settings->getValue (SettingsFile::productNameKey()), "VORNAK Pexis");
}

//==============================================================================
// A name in any script is upper-cased as a whole, the same in the list, in a look-up by name,
// in the search and in the favourites line; a line stored when only ASCII letters were
// upper-cased still names the preset.
TEST_F (UserPresetTest, NamesInAnyScriptAreUpperCasedTheSameEverywhere)
{
    const auto typed = juce::String::fromUTF8 ("Ünïcødé 音色 🎹");
    const auto shown = juce::String::fromUTF8 ("ÜNÏCØDÉ 音色 🎹");
    writePresetFile (presetFolder().getChildFile (typed + ".pexset"), { "keys" });
    {
        auto settings = SettingsFile::createSettingsFile();
        settings->setValue (SettingsFile::favouritesKey(), juce::String::fromUTF8 ("USER/ÜNïCøDé 音色 🎹\n"));
        settings->saveIfNeeded();
    }

    Instance instance (archive);
    auto& manager = *instance.manager;
    EXPECT_EQ (instance.userNames(), juce::StringArray (shown));
    auto* preset = instance.find (shown, userPresetKind);
    ASSERT_NE (preset, nullptr);
    EXPECT_TRUE (preset->favourite) << "the line an earlier version stored";

    EXPECT_TRUE (manager.selectPresetByName (typed.toLowerCase(), false));
    EXPECT_EQ (manager.loadedPreset.load(), preset);
    EXPECT_EQ (manager.getLoadedPresetName(), shown);

    manager.searchText = juce::String::fromUTF8 ("ünïcø");
    EXPECT_EQ (manager.getFilteredPresets(), (std::vector<Preset*> { preset }));
    manager.searchText = {};

    preset->setFavourite (false);
    manager.saveFavourites();
    preset->setFavourite (true);
    manager.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "USER/" + shown + "\n");

    // A save under the typed name overwrites that file and lists it under the same name.
    ASSERT_TRUE (manager.saveUserPreset (typed, { "keys" }));
    EXPECT_EQ (instance.userNames(), juce::StringArray (shown));
    EXPECT_EQ (manager.getLoadedPresetName(), shown);
}

//==============================================================================
// The folder's listing decides what is a preset file: one ending ".pexset" in any case,
// hidden or not, plain or a link to a plain file, directly in the folder, its name UTF-8 or
// not (a byte no UTF-8 reads as U+FFFD in the list). Folders, links to nothing or to a
// folder, temporary files of saves and other names are not, and the product folder adds the
// names the preset folder does not have. A rescan, which also reads each file's status, lists
// the same.
TEST_F (UserPresetTest, TheFolderListingTakesPlainPresetFilesOnly)
{
    const auto outside = writePresetFile (home.folder.getChildFile ("Elsewhere/Target.pexset"), { "pads" });
    auto preset = [this] (const char* name)
    { writePresetFile (presetFolder().getChildFile (juce::String::fromUTF8 (name)), {}); };
    auto link = [this] (const juce::File& target, const char* name)
    {
        ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(),
                            presetFolder().getChildFile (name).getFullPathName().toRawUTF8()),
                   0)
            << name;
    };

    for (const auto* name : { "Plain.pexset", "Shouting.PEXSET", ".Hidden.pexset", ".pexset", "Two.Dots.pexset",
                              "Ünïcødé 音色 🎹.pexset", "Caf\xe9.pexset", "Sub/Inner.pexset", "Plain.pexset.bak",
                              "notes.txt", "pexset", ".Plain.pexset.0123456789abcdef0123456789abcdef.tmp" })
        preset (name);

    presetFolder().getChildFile ("Folder.pexset").createDirectory();
    link (outside, "Linked.pexset");
    link (home.folder.getChildFile ("Nowhere.pexset"), "Dangling.pexset");
    link (outside.getParentDirectory(), "FolderLink.pexset");
    writePresetFile (productFolder().getChildFile ("Old.pexset"), {});
    writePresetFile (productFolder().getChildFile ("plain.pexset"), {}); // the preset folder has PLAIN

    const juce::StringArray expected { ".HIDDEN",  ".PEXSET",  juce::String::fromUTF8 ("CAF\xef\xbf\xbd"),
                                       "LINKED",   "OLD",      "PLAIN",
                                       "SHOUTING", "TWO.DOTS", juce::String::fromUTF8 ("ÜNÏCØDÉ 音色 🎹") };

    Instance instance (archive);
    auto& manager = *instance.manager;

    auto listedUserPresets = [&manager]
    {
        juce::StringArray names;
        const juce::ScopedLock sl (manager.listLock);
        for (const auto& preset : manager.presets)
            if (preset->kind == userPresetKind)
                names.add (preset->name);
        return names;
    };

    EXPECT_EQ (listedUserPresets(), expected);
    EXPECT_EQ (instance.userNames().size(), expected.size());
    EXPECT_EQ (juce::File (instance.find ("LINKED", userPresetKind)->path),
               presetFolder().getChildFile ("Linked.pexset"))
        << "a link is listed under its own name and path";
    EXPECT_EQ (juce::File (instance.find ("PLAIN", userPresetKind)->path).getParentDirectory(), presetFolder());

    manager.waitForCategoryScan();
    EXPECT_EQ (instance.find ("LINKED", userPresetKind)->categories, (std::vector<juce::String> { "pads" }));

    // A file the scan has read keeps the stamp it had then, so an unchanged library is not
    // read again at a rescan.
    for (const auto& preset : manager.presets)
    {
        FileStamp stamp;
        if (preset->kind == userPresetKind && FileStamp::ofRegularFile (juce::File (preset->path), stamp))
        {
            EXPECT_TRUE (preset->fileStamp == stamp) << preset->name;
        }
    }

    manager.rescanUserPresets();
    EXPECT_EQ (listedUserPresets(), expected);
    EXPECT_TRUE (presetFolder().getChildFile (".Plain.pexset.0123456789abcdef0123456789abcdef.tmp").existsAsFile())
        << "a temporary file younger than a minute is another save's";
}

//==============================================================================
// A start sorts the listing before any preset is made of it, comparing names by the bytes
// that follow what all of them begin with: the order must be the list's all the same
// (names by code point, a shorter name before its longer ones, equal names by path).
TEST_F (UserPresetTest, TheListingIsSortedAsTheListOrdersItsPresets)
{
    const std::vector<std::vector<const char*>> libraries {
        // Names that share a beginning of more than 8 bytes, differ after it, end inside it.
        { "Pad Series 12345678B", "Pad Series 12345678A", "Pad Series 1234567", "Pad Series 2", "Pad Series 10",
          "Pad Series ", "pad series 10", "Pad Series 12345678A2", "Pad Series Ünïcødé", "Pad Series Zed" },
        // Names with nothing in common: the first byte decides, then the rest.
        { "Bass", "BASS", "bass", "Z", "Ä", "A", "AB", "ABCDEFGHIJ", "ABCDEFGHIK", "音色", "🎹", "0", "~Tilde" },
    };

    for (const auto& library : libraries)
    {
        presetFolder().deleteRecursively();
        for (const auto* name : library)
            writePresetFile (UserPresetFiles::childNamed (presetFolder(), juce::String::fromUTF8 (name) + ".pexset"),
                             {});

        UserPresetFiles files ("pexset");
        files.userPresetFolder = presetFolder();
        ASSERT_TRUE (files.resolveFolders());
        const auto listing = files.listPresetFiles (false);
        ASSERT_EQ (listing.size(), library.size());

        std::vector<uint32_t> expected (listing.size());
        std::iota (expected.begin(), expected.end(), 0u);
        std::sort (expected.begin(), expected.end(),
                   [&listing] (uint32_t a, uint32_t b)
                   {
                       const auto byName = std::strcmp (listing.name (a).toRawUTF8(), listing.name (b).toRawUTF8());
                       return byName != 0 ? byName < 0
                                          : std::strcmp (listing.path (a).toRawUTF8(), listing.path (b).toRawUTF8()) < 0;
                   });

        auto describe = [&listing] (const std::vector<uint32_t>& order)
        {
            juce::StringArray paths;
            for (const auto index : order)
                paths.add (juce::File (listing.path (index)).getFileName());
            return paths.joinIntoString (" | ");
        };

        EXPECT_EQ (describe (listing.inListOrder()), describe (expected));
    }
}

// A listed preset's path is made from the listing's bytes only when asked for: it must read,
// and compare, as the text of the same path.
TEST (PresetPathTest, AListedFilesPathReadsAndComparesAsItsText)
{
    const juce::String folder ("/home/user/Presets/");
    const std::string fileNames = std::string ("Bass.pexset") + "Ünïcødé.pexset";

    const PresetPath bass (folder, fileNames.data(), 11);
    const PresetPath unicode (folder, fileNames.data() + 11, (uint32_t) fileNames.size() - 11);
    const PresetPath whole ("/home/user/Presets/Bass.pexset");

    EXPECT_EQ (bass.toString(), "/home/user/Presets/Bass.pexset");
    EXPECT_EQ (unicode.toString(), folder + juce::String::fromUTF8 ("Ünïcødé.pexset"));
    EXPECT_EQ (juce::File (bass), juce::File ("/home/user/Presets/Bass.pexset"));

    EXPECT_TRUE (bass == whole.toString());
    EXPECT_TRUE (bass == "/home/user/Presets/Bass.pexset");
    EXPECT_TRUE (unicode == folder + juce::String::fromUTF8 ("Ünïcødé.pexset"));

    for (const auto* other : { "/home/user/Presets/Bass.pexse", "/home/user/Presets/Bass.pexsetx",
                               "/home/user/Preset/Bass.pexset", "/home/user/Presets/bass.pexset", "Bass.pexset", "" })
        EXPECT_FALSE (bass == other) << other;

    EXPECT_EQ (bass.compare (whole), 0);
    EXPECT_LT (bass.compare (unicode), 0);
    EXPECT_TRUE (PresetPath().isEmpty());
    EXPECT_TRUE (bass.isNotEmpty());
}
