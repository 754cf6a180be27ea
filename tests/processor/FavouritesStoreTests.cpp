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
