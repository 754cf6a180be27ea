#include <gtest/gtest.h>

#include "presets/PresetManager.h"
#include "presets/SettingsFile.h"
#include "processor/PexisProcessor.h"
#include "tests/TemporaryHome.h"

/*  The favourites as a user keeps them: marked in one plug-in instance, written to the settings
    file when it closes, and found again by the next instance, all through the real processor,
    the real settings file and the factory presets, in a HOME of the test's own. */
namespace
{
Preset* findPreset (PresetManager& manager, const juce::String& directory, const juce::String& name)
{
    for (auto& preset : manager.presets)
        if (preset->name == name && preset->parent->name == directory)
            return preset.get();
    return nullptr;
}

juce::StringArray storedLines (const juce::String& key)
{
    auto settings = SettingsFile::createSettingsFile();
    return juce::StringArray::fromTokens (settings->getValue (key), "\n", {});
}
}

TEST (ProcessorFavourites, SurviveClosingAndReopeningUnderTheKeyEarlierVersionsStored)
{
    TemporaryHome home;

    // What an earlier version left behind: its favourites under the key it has always used.
    // A renamed key or another settings file would silently lose them.
    {
        auto settings = SettingsFile::createSettingsFile();
        settings->setValue ("favourites", "BANK A/BASS SEQUENCE\n");
        ASSERT_TRUE (settings->save());
    }

    juce::String markedLine;

    {
        PexisProcessor processor;
        auto& manager = *processor.getPresetManager();
        auto* stored = findPreset (manager, "BANK A", "BASS SEQUENCE");
        ASSERT_NE (stored, nullptr);
        EXPECT_TRUE (stored->favourite);
        EXPECT_TRUE (stored->isMemberOf ("FAVOURITES"));

        // A preset of another pack, marked in the browser; the processor writes it at shut-down.
        for (auto& preset : manager.presets)
        {
            if (preset->kind == factoryPresetKind && preset->parent->name != "BANK A")
            {
                preset->setFavourite (true);
                markedLine = Favourites::lineFor (*preset);
                break;
            }
        }
        ASSERT_TRUE (markedLine.isNotEmpty());
    }

    auto lines = storedLines ("favourites");
    lines.removeEmptyStrings();
    lines.sort (false);
    juce::StringArray expected { "BANK A/BASS SEQUENCE", markedLine };
    expected.sort (false);
    EXPECT_EQ (lines, expected);
    EXPECT_EQ (SettingsFile::createSettingsFile()->getValue ("productName"), "VORNAK Pexis");

    // The next instance shows both, and an instance that changes nothing rewrites nothing.
    const auto settingsFile = SettingsFile::createSettingsFile()->getFile();
    juce::MemoryBlock bytesBefore, bytesAfter;
    ASSERT_TRUE (settingsFile.loadFileAsData (bytesBefore));
    {
        PexisProcessor processor;
        auto& manager = *processor.getPresetManager();
        int favourites = 0;
        for (auto& preset : manager.presets)
            favourites += preset->favourite ? 1 : 0;
        EXPECT_EQ (favourites, 2);
        EXPECT_TRUE (findPreset (manager, "BANK A", "BASS SEQUENCE")->favourite);
    }
    ASSERT_TRUE (settingsFile.loadFileAsData (bytesAfter));
    EXPECT_EQ (bytesAfter, bytesBefore);
}

//==================================================================================================
namespace
{
juce::File sharedFolder() { return juce::File (juce::CharPointer_UTF8 (std::getenv ("PEXIS_TEST_SHARED_HOME"))); }

std::vector<Preset*> factoryPresets (PresetManager& manager)
{
    std::vector<Preset*> found;
    for (auto& preset : manager.presets)
        if (preset->kind == factoryPresetKind)
            found.push_back (preset.get());
    return found;
}

struct CollectingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
}

// The second plug-in process's side of the test below; it runs only when that test starts this
// binary for it.
TEST (FavouritesOtherProcess, DISABLED_StarsItsShareOfThePresetsOneByOne)
{
    const auto share = juce::StringArray::fromTokens (std::getenv ("PEXIS_FAVOURITES_SHARE"), ",", {});
    ASSERT_EQ (share.size(), 3);
    const int first = share[0].getIntValue(), count = share[1].getIntValue();

    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto presets = factoryPresets (manager);
    ASSERT_GE ((int) presets.size(), first + count);

    // Both processes start starring together.
    sharedFolder().getChildFile ("ready-" + share[2]).create();
    const auto go = sharedFolder().getChildFile ("go");
    for (int i = 0; i < 3000 && ! go.exists(); ++i)
        juce::Thread::sleep (5);

    for (int i = first; i < first + count; ++i)
    {
        presets[(size_t) i]->setFavourite (true);
        manager.saveFavourites(); // as the browser does after every star
    }
}

TEST (ProcessorFavourites, TwoProcessesStarringAtOnceKeepEveryStar)
{
    // Two hosts, or a host that runs each plug-in in a process of its own, share one settings
    // file: each reads the favourites, adds its star and writes them back, twenty times.
    TemporaryHome home;
    TemporaryHome::setVariable ("PEXIS_TEST_SHARED_HOME", home.folder.getFullPathName().toRawUTF8());
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    juce::ChildProcess processes[2];
    for (int n = 0; n < 2; ++n)
    {
        TemporaryHome::setVariable ("PEXIS_FAVOURITES_SHARE",
                                    (juce::String (n * 20) + ",20," + juce::String (n)).toRawUTF8());
        ASSERT_TRUE (processes[n].start (
            juce::StringArray { self, "--gtest_also_run_disabled_tests", "--gtest_filter=FavouritesOtherProcess.*" }));
    }
    TemporaryHome::unsetVariable ("PEXIS_FAVOURITES_SHARE");
    TemporaryHome::unsetVariable ("PEXIS_TEST_SHARED_HOME");

    for (int i = 0;
         i < 3000 && ! (home.folder.getChildFile ("ready-0").exists() && home.folder.getChildFile ("ready-1").exists());
         ++i)
        juce::Thread::sleep (10);
    home.folder.getChildFile ("go").create();

    for (auto& process : processes)
    {
        const auto log = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (120000));
        ASSERT_EQ (process.getExitCode(), 0u) << log;
    }

    auto lines = storedLines ("favourites");
    lines.removeEmptyStrings();
    EXPECT_EQ (lines.size(), 40) << lines.joinIntoString (" | ");
}

TEST (ProcessorFavourites, TheSettingsFileFollowsXdgConfigHome)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows keeps the settings file in the profile's application data folder, whatever "
                    "XDG_CONFIG_HOME says (WindowsProfile.* checks that folder)";
#endif
    TemporaryHome home;
    const auto config = home.folder.getChildFile ("elsewhere");

    TemporaryHome::setVariable ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8());
    const auto followed = SettingsFile::createSettingsFile()->getFile();
    TemporaryHome::setVariable ("XDG_CONFIG_HOME", "relative/config");
    const auto relativeIgnored = SettingsFile::createSettingsFile()->getFile();
    TemporaryHome::unsetVariable ("XDG_CONFIG_HOME");
    const auto unset = SettingsFile::createSettingsFile()->getFile();

    EXPECT_EQ (followed, config.getChildFile ("VORNAK/VORNAK Pexis/VORNAK Pexis.settings"));
    EXPECT_TRUE (followed.existsAsFile());
    const auto standard = home.folder.getChildFile (".config/VORNAK/VORNAK Pexis/VORNAK Pexis.settings");
    EXPECT_EQ (relativeIgnored, standard);
    EXPECT_EQ (unset, standard);
}

TEST (ProcessorFavourites, AFailedWriteIsLoggedAndTheFavouritesKeptInMemory)
{
    TemporaryHome home;
    CollectingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    {
        PexisProcessor processor;
        auto& manager = *processor.getPresetManager();

        // Something that cannot be written over stands where the settings file goes.
        const auto file = processor.settings->getFile();
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (file.createDirectory());

        auto* preset = factoryPresets (manager)[3];
        preset->setFavourite (true);
        manager.saveFavourites();
        manager.presetListNeedsSort = true;
        manager.runListHousekeeping(); // re-reads the favourites

        EXPECT_TRUE (preset->favourite) << "the star stays for the session";
        EXPECT_TRUE (logger.messages.joinIntoString ("\n").contains ("favourites could not be written"))
            << logger.messages.joinIntoString ("\n");
        file.deleteRecursively();
    }

    juce::Logger::setCurrentLogger (nullptr);
}
