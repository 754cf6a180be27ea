// Where a Windows user's presets and favourites land: the Documents and roaming application data
// folders the shell names, asked here through the Known Folder interface rather than the
// framework's own look-up. The run is in a throwaway profile (see TestMain.cpp); the files are
// left in place so that scripts/check-windows.sh can find them from outside as well.
#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include "PresetTestSupport.h"

#include "presets/PexisPresetParser.h"
#include "presets/SettingsFile.h"

#include <gtest/gtest.h>

#include <shlobj.h>

using namespace presettest;

namespace
{
juce::File knownFolder (REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    juce::File folder;
    if (SUCCEEDED (SHGetKnownFolderPath (id, 0, nullptr, &path)))
        folder = juce::File (juce::String (path));
    CoTaskMemFree (path);
    return folder;
}

/** A plug-in instance's preset side with the favourites in the real settings file, saved at once. */
struct ProfileInstance : RecordingDelegate
{
    explicit ProfileInstance (const juce::MemoryBlock& archive) : settings (SettingsFile::createSettingsFile())
    {
        presets = std::make_unique<PresetManager> ("pexset", archive.getData(), archive.getSize(), "Bass Sequence",
                                                   std::make_unique<PexisPresetParser>());
        manager = presets.get();
        presets->initialise (this, nullptr, makeDefaultState (parameters));
    }

    ~ProfileInstance()
    {
        presets->saveFavourites();
        presets.reset();
    }

    void writeFavourites (const juce::String& text) override
    {
        settings->setValue (SettingsFile::favouritesKey(), text);
        settings->saveIfNeeded();
    }

    void readFavourites() override
    {
        settings->reload();
        if (const auto text = settings->getValue (SettingsFile::favouritesKey()); text.isNotEmpty())
            presets->applyFavourites (text);
    }

    Preset* find (const juce::String& name, int32_t kind) const
    {
        for (auto& preset : presets->presets)
            if (preset->name == name && preset->kind == kind)
                return preset.get();
        return nullptr;
    }

    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<PresetManager> presets;
};
} // namespace

TEST (WindowsProfile, AUserPresetAndAFavouriteLandUnderDocumentsAndApplicationDataAndReadBack)
{
    const auto documents = knownFolder (FOLDERID_Documents);
    const auto appData = knownFolder (FOLDERID_RoamingAppData);
    ASSERT_TRUE (documents.isDirectory()) << documents.getFullPathName();
    ASSERT_TRUE (appData.isDirectory()) << appData.getFullPathName();

    const auto presetFile = documents.getChildFile ("VORNAK")
                                .getChildFile ("VORNAK Pexis")
                                .getChildFile ("Presets")
                                .getChildFile ("Wine Bass.pexset");
    const auto settingsFile =
        appData.getChildFile ("VORNAK").getChildFile ("VORNAK Pexis").getChildFile ("VORNAK Pexis.settings");
    presetFile.deleteFile();
    settingsFile.deleteFile();

    PexisPresetParser parser;
    VornakAnalogParameterList parameters;
    const auto archive = oneBassPresetArchive (parser, parameters);

    {
        ProfileInstance instance (archive);
        EXPECT_EQ (instance.presets->userFiles.userPresetFolder, presetFile.getParentDirectory());

        setValue (instance.current, "Filter1Cutoff", 777.0);
        ASSERT_TRUE (instance.presets->saveUserPreset ("Wine Bass", { "Bass" }));
        ASSERT_TRUE (presetFile.existsAsFile());

        auto* saved = instance.find ("WINE BASS", userPresetKind);
        ASSERT_NE (saved, nullptr);
        saved->setFavourite (true);
        instance.presets->saveFavourites();
    }
    ASSERT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (SettingsFile::createSettingsFile()->getFile(), settingsFile);

    // A new instance, as after restarting the host: the preset is listed, starred and sounds as saved.
    ProfileInstance again (archive);
    auto* listed = again.find ("WINE BASS", userPresetKind);
    ASSERT_NE (listed, nullptr);
    EXPECT_TRUE (listed->favourite);
    ASSERT_TRUE (again.presets->loadPreset (listed));
    EXPECT_NEAR (valueOf (again.applied.back(), "Filter1Cutoff"), 777.0, 1e-3);
}

#endif
