#include "EditorTestSupport.h"
#include "presets/UserPresetFolder.h"

// The header's and browser's preset actions carried out by the editor on the real preset library,
// in a home folder of the test's own, checked through the files, the header and the sound.

using namespace editortest;

struct EditorPresets : EditorFixture
{
    std::map<juce::String, float> sound() const
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    static juce::File userPresetFile (const juce::String& name)
    {
        return UserPresetFolder::userDocumentFolder ("Presets").getChildFile (name + ".pexset");
    }

    PresetBrowser& browser() const { return *editor->header->presetBrowser; }

    juce::String selectedRowName() const
    {
        const int row = browser().presetListBox.getLastRowSelected();
        if (row < 0 || row >= (int) editor->header->presetList.size())
            return {};
        return editor->header->presetList[(size_t) row]->name;
    }
};

TEST_F (EditorPresets, SaveAsWritesTheFileShowsItsNameAndSelectsItsRowWithoutChangingTheSound)
{
    auto& e = openEditor();
    setValue ("Filter1Cutoff", 1234.0f); // a sound that differs from every stored preset
    const auto before = sound();

    e.header->saveAsRequested ("My Test", { "bass" });
    const auto file = userPresetFile ("My Test");
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE (file.getFullPathName().endsWith ("Documents/VORNAK/VORNAK Pexis/Presets/My Test.pexset"))
        << file.getFullPathName();
    tick();
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), "MY TEST");
    EXPECT_EQ (selectedRowName(), "MY TEST");
    EXPECT_EQ (sound(), before);
}

TEST_F (EditorPresets, SavingUnderAFactoryPresetsNameKeepsTheSoundAndLoadsTheUserPreset)
{
    auto& e = openEditor();
    setValue ("Filter1Cutoff", 1234.0f);
    const auto before = sound();

    e.header->saveAsRequested ("Bass Sequence", {});
    tick();
    EXPECT_TRUE (userPresetFile ("Bass Sequence").existsAsFile());
    EXPECT_EQ (sound(), before);
    auto* loaded = processor->getPresetManager()->loadedPreset.load();
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->kind, userPresetKind);
    EXPECT_EQ (loaded->parent, processor->getPresetManager()->userDirectory);
}

TEST_F (EditorPresets, SaveOverwritesTheLoadedPresetsOwnFile)
{
    auto& e = openEditor();
    e.header->saveAsRequested ("My Test", {});
    const auto file = userPresetFile ("My Test");
    ASSERT_TRUE (file.existsAsFile());
    const auto firstText = file.loadFileAsString();

    setValue ("Filter1Cutoff", 2345.0f);
    e.header->saveRequested();
    EXPECT_NE (file.loadFileAsString(), firstText);
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.pexset").size(), 1)
        << "no second file named after the upper-case name";
}

TEST_F (EditorPresets, DeleteRemovesTheFileAndSelectsNothing)
{
    auto& e = openEditor();
    e.header->saveAsRequested ("My Test", {});
    tick();
    ASSERT_EQ (selectedRowName(), "MY TEST");

    browser().confirmed (ConfirmDialog::deleteMode);
    EXPECT_FALSE (userPresetFile ("My Test").exists());
    EXPECT_EQ (browser().presetListBox.getNumSelectedRows(), 0);
    for (auto* preset : e.header->presetList)
        EXPECT_NE (preset->name, "MY TEST");
}

TEST_F (EditorPresets, ASearchThatMatchesNothingEmptiesTheListAndStepsNowhere)
{
    auto& e = openEditor();
    const auto* loadedBefore = processor->getPresetManager()->loadedPreset.load();
    browser().searchField.setText ("zzz", true);
    Gui::pumpMessages (20);
    EXPECT_EQ (processor->getPresetManager()->searchText, "zzz");
    EXPECT_TRUE (e.header->presetList.empty());
    EXPECT_EQ (browser().presetListBox.getModel()->getNumRows(), 0);

    e.header->previousButton.triggerClick();
    e.header->nextButton.triggerClick();
    Gui::pumpMessages (20);
    EXPECT_EQ (processor->getPresetManager()->loadedPreset.load(), loadedBefore);
}

TEST_F (EditorPresets, ANewEditorShowsTheSearchTextAndDirectoryItsListIsFilteredBy)
{
    openEditor();
    const int directoryRow = browser().directoryModel.getNumRows() - 1;
    ASSERT_GT (directoryRow, 0);
    browser().directoryListBox.selectRow (directoryRow);
    ASSERT_EQ (processor->getPresetManager()->selectedDirectory,
               processor->getPresetManager()->directories[(size_t) directoryRow].get());
    browser().searchField.setText ("a", true);
    Gui::pumpMessages (20);
    const auto filtered = editor->header->presetList;
    closeEditor();

    openEditor();
    EXPECT_EQ (browser().searchField.getText(), "a");
    EXPECT_EQ (browser().directoryListBox.getSelectedRow(), directoryRow);
    EXPECT_EQ (editor->header->presetList, filtered);
}

TEST_F (EditorPresets, AStarStoredWhenTheBrowserClosesReachesTheSettingsFile)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.header->presetList.empty());
    auto* preset = e.header->presetList.back();
    const auto name = preset->name;

    e.header->togglePresetBrowser();
    ASSERT_TRUE (browser().isVisible());
    preset->setFavourite (true);
    e.header->favouritesChanged (preset);
    e.header->togglePresetBrowser();
    EXPECT_FALSE (browser().isVisible());

    // A second instance reads the settings file afresh and finds the star there.
    PexisProcessor other;
    const auto* manager = other.getPresetManager();
    const auto found = std::find_if (manager->presets.begin(), manager->presets.end(),
                                     [&] (const auto& p) { return p->name == name && p->favourite; });
    EXPECT_NE (found, manager->presets.end()) << name;
    EXPECT_TRUE (preset->favourite);
}
