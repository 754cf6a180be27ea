#include "PresetTestSupport.h"
#include "tests/TemporaryHome.h"

#include "presets/PexisPresetParser.h"
#include "processor/PexisProcessor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#if JUCE_LINUX
#include <poll.h>
#include <sys/inotify.h>
#endif

using namespace presettest;

/*  What a user preset folder or an archive may hold besides presets, and what a save may meet:
    real files in a HOME of the test's own, read by the real preset manager. */
namespace
{
struct HostileFiles : ::testing::Test
{
    HostileFiles()
    {
        archive = oneBassPresetArchive (parser, parameters);
        presetFolder().createDirectory();
    }

    juce::File presetFolder() const
    {
        return home.folder.getChildFile ("Documents")
            .getChildFile ("VORNAK")
            .getChildFile ("VORNAK Pexis")
            .getChildFile ("Presets");
    }

    juce::String presetText (double cutoff) const
    {
        auto state = makeDefaultState (parameters);
        setValue (state, "Filter1Cutoff", cutoff);
        return writePresetText (const_cast<PexisPresetParser&> (parser), state, parameters, { "lead" });
    }

    std::unique_ptr<PresetManager> makeManager (const juce::MemoryBlock& archiveToUse)
    {
        auto manager = std::make_unique<PresetManager> ("pexset", archiveToUse.getData(), archiveToUse.getSize(),
                                                        "Bass Sequence", std::make_unique<PexisPresetParser>());
        delegate.manager = manager.get();
        manager->initialise (&delegate, nullptr, makeDefaultState (delegate.parameters));
        return manager;
    }

    static Preset* find (PresetManager& manager, const juce::String& name, int32_t kind)
    {
        for (auto& preset : manager.presets)
            if (preset->name == name && preset->kind == kind)
                return preset.get();
        return nullptr;
    }

    TemporaryHome home;
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    juce::MemoryBlock archive;
    RecordingDelegate delegate;
};

juce::String tower (int levels, const juce::String& inside)
{
    return juce::String::repeatedString ("<a>", levels) + inside + juce::String::repeatedString ("</a>", levels);
}

// Runs `job` on its own thread and says whether it returned within the time; a job stuck
// reading a pipe is released by `unblock` so the test can end.
bool finishesWithin (int milliseconds, std::function<void()> job, std::function<void()> unblock)
{
    std::atomic<bool> done { false };
    std::thread worker (
        [&]
        {
            job();
            done = true;
        });
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);
    const bool inTime = done;
    if (! inTime)
        unblock();
    worker.join();
    return inTime;
}
} // namespace

TEST_F (HostileFiles, ADeeplyNestedPresetFileOrArchiveEntryStopsNothing)
{
    // 100,000 levels in about 700 KB, under the size cap: read while the instance starts, it
    // overflowed the stack of every instance. It is listed, being a file, but never loads.
    const auto deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      + tower (100000, "<key>Volume</key><real>6</real>") + "</dict></plist>\n";
    ASSERT_TRUE (presetFolder().getChildFile ("Tower.pexset").replaceWithText (deep));

    const auto withDeepEntries =
        ArchiveBuilder()
            .add ("Presets/")
            .add ("Presets/BANK A/")
            .add ("Presets/BANK A/Deep.pexset", deep)
            .add ("Presets/BANK A/packInfo.plist", "<plist><dict>" + tower (100000, {}) + "</dict></plist>")
            .build();

    auto manager = makeManager (withDeepEntries);
    auto* user = find (*manager, "TOWER", userPresetKind);
    auto* factory = find (*manager, "DEEP", factoryPresetKind);
    ASSERT_NE (user, nullptr);
    ASSERT_NE (factory, nullptr);
    const auto applied = delegate.applied.size();
    EXPECT_FALSE (manager->loadPreset (user));
    EXPECT_FALSE (manager->loadPreset (factory));
    EXPECT_EQ (delegate.applied.size(), applied);
    EXPECT_TRUE (user->categories.empty());

    // And the product itself starts with the file in its folder.
    PexisProcessor processor;
    EXPECT_EQ (processor.getPresetManager()->getLoadedPresetName(), "BASS SEQUENCE");
}

TEST_F (HostileFiles, PipesAndDevicesInTheFolderAreNeitherListedNorRead)
{
    const auto pipe = presetFolder().getChildFile ("Pipe.pexset");
    const auto zero = presetFolder().getChildFile ("Zero.pexset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (presetFolder().getChildFile ("Plain.pexset").replaceWithText (presetText (900.0)));

    // Opening the pipe for writing releases a reader stuck on it.
    auto releasePipe = [&] { std::ofstream (pipe.getFullPathName().toStdString()).close(); };

    std::unique_ptr<PresetManager> manager;
    ASSERT_TRUE (finishesWithin (
        20000, [&] { manager = makeManager (archive); }, releasePipe))
        << "the instance waited for a pipe";

    juce::StringArray listed;
    for (auto* preset : manager->userDirectory->presets)
        listed.add (preset->name);
    EXPECT_EQ (listed, juce::StringArray { "PLAIN" });

    // Read directly too, as the category scan and a load would.
    ASSERT_TRUE (finishesWithin (
        20000, [&] { EXPECT_EQ (UserPresetFiles::readPresetDocument (pipe), nullptr); }, releasePipe));
    EXPECT_EQ (UserPresetFiles::readPresetDocument (zero), nullptr);
    manager.reset();
}

TEST_F (HostileFiles, APresetCutAtAnyByteOrAForeignDocumentNeverLoads)
{
    auto manager = makeManager (archive);
    const auto whole = presetText (777.0);
    const auto bytes = (int) whole.getNumBytesAsUTF8();
    const auto file = presetFolder().getChildFile ("Cut.pexset");

    auto loads = [&] (const juce::String& text)
    {
        file.replaceWithText (text, false, false, nullptr);
        manager->rescanUserPresets();
        auto* preset = find (*manager, "CUT", userPresetKind);
        return preset != nullptr && manager->loadPreset (preset);
    };

    ASSERT_TRUE (loads (whole)) << "the uncut file loads";
    const auto appliedBefore = delegate.applied.size();

    // Every cut before the root's closing ">"; what follows it is only the line end.
    const auto complete = whole.lastIndexOfChar ('>') + 1;
    ASSERT_GT (complete, bytes - 3);
    int loaded = 0;
    for (int cut = 0; cut < complete; ++cut)
        if (loads (juce::String::fromUTF8 (whole.toRawUTF8(), cut)))
            ++loaded;
    EXPECT_EQ (loaded, 0) << "of " << complete << " cuts";

    const char* foreign[] = {
        "<!DOCTYPE html><html><head><title>Not a preset</title></head><body><p>Hello</p></body></html>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
        "<?xml version=\"1.0\"?><dict><key>Volume</key><real>6</real></dict>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"/>",
    };
    for (const auto* text : foreign)
        EXPECT_FALSE (loads (text)) << text;

    EXPECT_EQ (delegate.applied.size(), appliedBefore);
}

#if JUCE_LINUX
TEST_F (HostileFiles, SavingOverAPresetReplacesItInOneRename)
{
    // Were the old file deleted before the new one is renamed into place, a crash in between
    // would leave the user with nothing but a hidden temporary file. The folder's events show
    // which way it went: a rename over the file deletes no name.
    auto manager = makeManager (archive);
    ASSERT_TRUE (manager->saveUserPreset ("Lead", { "lead" }));
    const auto target = presetFolder().getChildFile ("Lead.pexset");
    ASSERT_TRUE (target.existsAsFile());

    const int watcher = inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watcher, 0);
    ASSERT_GE (inotify_add_watch (watcher, presetFolder().getFullPathName().toRawUTF8(), IN_DELETE | IN_MOVED_TO), 0);

    delegate.current = makeDefaultState (delegate.parameters);
    setValue (delegate.current, "Filter1Cutoff", 1234.0);
    ASSERT_TRUE (manager->saveUserPreset ("Lead", { "lead" }));

    juce::StringArray deleted, movedIn;
    alignas (struct inotify_event) char buffer[8192];
    for (ssize_t n; (n = read (watcher, buffer, sizeof (buffer))) > 0;)
    {
        for (char* p = buffer; p < buffer + n;)
        {
            const auto* event = reinterpret_cast<const struct inotify_event*> (p);
            const juce::String name (event->len > 0 ? event->name : "");
            if ((event->mask & IN_DELETE) != 0)
                deleted.add (name);
            if ((event->mask & IN_MOVED_TO) != 0)
                movedIn.add (name);
            p += sizeof (struct inotify_event) + event->len;
        }
    }
    close (watcher);

    EXPECT_TRUE (deleted.isEmpty()) << deleted.joinIntoString (", ");
    EXPECT_EQ (movedIn, juce::StringArray { "Lead.pexset" });
    EXPECT_NEAR (valueOf (parser
                              .parse ({ makeDefaultState (parameters), {} },
                                      UserPresetFiles::readPresetDocument (target).get(), &parameters)
                              .state,
                          "Filter1Cutoff"),
                 1234.0, 0.01);
}
#endif

TEST_F (HostileFiles, NamesStartingWithATildeStayInThePresetFolder)
{
    // A leading "~" reads as a home folder when a path is built from it.
    const juce::TemporaryFile elsewhere;
    ASSERT_TRUE (elsewhere.getFile().createDirectory());
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    elsewhere.getFile().setAsCurrentWorkingDirectory();

    auto manager = makeManager (archive);
    const bool saved = manager->saveUserPreset ("~Tilde", {});
    const auto inFolder = presetFolder().getChildFile ("~Tilde.pexset");
    const bool savedInFolder = juce::File (presetFolder().getFullPathName() + "/~Tilde.pexset").existsAsFile();
    const auto strays = elsewhere.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories);

    auto* preset = find (*manager, "~TILDE", userPresetKind);
    const bool deleted = preset != nullptr && manager->deleteUserPreset (preset);
    const bool goneFromFolder = ! juce::File (presetFolder().getFullPathName() + "/~Tilde.pexset").exists();

    previousDirectory.setAsCurrentWorkingDirectory();
    elsewhere.getFile().deleteRecursively();

    EXPECT_TRUE (saved);
    EXPECT_TRUE (savedInFolder) << inFolder.getFullPathName();
    EXPECT_EQ (strays, 0) << "nothing written beside the host";
    EXPECT_TRUE (deleted);
    EXPECT_TRUE (goneFromFolder);
}

TEST_F (HostileFiles, TheStartingSoundIsTheFactoryPresetWhateverUserFileSharesItsName)
{
    // A user file named like the default preset, in another case and with another sound.
    auto state = makeDefaultState (parameters);
    setValue (state, "Filter1Cutoff", 99.0);
    ASSERT_TRUE (presetFolder()
                     .getChildFile ("bass SEQUENCE.pexset")
                     .replaceWithText (writePresetText (parser, state, parameters, {})));

    auto manager = makeManager (archive);
    auto* loaded = manager->loadedPreset.load();
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->kind, factoryPresetKind);
    ASSERT_FALSE (delegate.applied.empty());
    EXPECT_NEAR (valueOf (delegate.applied.back(), "Filter1Cutoff"), 420.0, 0.01);

    // Equal names keep one order, sort after sort: the factory preset first.
    for (int round = 0; round < 20; ++round)
    {
        std::reverse (manager->presets.begin() + 1, manager->presets.end());
        manager->presetListNeedsSort = true;
        manager->runListHousekeeping();
        int factoryAt = -1, userAt = -1;
        for (int i = 0; i < (int) manager->presets.size(); ++i)
        {
            const auto& p = *manager->presets[(size_t) i];
            if (p.name == "BASS SEQUENCE")
                (p.kind == factoryPresetKind ? factoryAt : userAt) = i;
        }
        ASSERT_GE (factoryAt, 0);
        ASSERT_EQ (userAt, factoryAt + 1);
    }
}
