#include "EditorTestSupport.h"
#include "PluginHeaderTestSupport.h"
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

    /** Clicks the row of the browser's preset list that shows this name, as the user would. */
    void clickPresetRow (const juce::String& name)
    {
        const auto& list = editor->header->presetList;
        const auto found = std::find_if (list.begin(), list.end(), [&] (auto* p) { return p->name == name; });
        ASSERT_NE (found, list.end()) << name;
        const int row = (int) (found - list.begin());
        browser().presetListBox.scrollToEnsureRowIsOnscreen (row);
        browsertest::clickAt (browser(), browsertest::rowPoint (browser(), browser().presetListBox, row, 200));
    }

    /** "SAVE AS..." with this name typed into the dialog, then its "SAVE". */
    void saveAsThroughTheDialog (const juce::String& name)
    {
        headertest::press (browser().saveAsButton);
        auto& dialog = *browser().saveAsDialog;
        ASSERT_TRUE (dialog.isVisible());
        dialog.nameField.setText (name, juce::sendNotification);
        ASSERT_TRUE (dialog.saveButton.isEnabled()) << name;
        headertest::press (dialog.saveButton);
        EXPECT_FALSE (dialog.isVisible());
    }

    /** "DELETE", then the confirmation's "DELETE". */
    void deleteThroughTheDialog()
    {
        ASSERT_TRUE (browser().deleteButton.isEnabled());
        headertest::press (browser().deleteButton);
        auto& dialog = *browser().confirmDialog;
        ASSERT_TRUE (dialog.isVisible());
        ASSERT_EQ (dialog.confirmButton.getButtonText(), "DELETE");
        headertest::press (dialog.confirmButton);
    }

    static juce::StringArray presetFilesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (file.getFileName());
        names.sort (false);
        return names;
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

TEST_F (EditorPresets, TheBrowserLoadsSavesRenamesAndDeletesThroughTheEditorTouchingOnlyTheUserPresetFolder)
{
    auto& e = openEditor();
    e.setSize (1400, 590);
    const auto homeAtOpen = home.snapshot();
    const auto userFolder = UserPresetFolder::userDocumentFolder ("Presets");

    e.header->presetNameButton.triggerClick(); // the preset name opens the browser
    Gui::pumpMessages (20);
    ASSERT_TRUE (browser().isVisible());

    // A factory preset other than the loaded one, loaded by a click on its row; the header
    // names it on the next tick.
    auto* manager = processor->getPresetManager();
    const auto& list = e.header->presetList;
    const auto factory = std::find_if (list.begin(), list.end(), [&] (auto* p)
                                       { return p->kind == factoryPresetKind && p != manager->loadedPreset.load(); });
    ASSERT_NE (factory, list.end());
    const auto factoryName = (*factory)->name;
    const auto defaultSound = sound();
    clickPresetRow (factoryName);
    EXPECT_EQ (manager->loadedPreset.load(), *factory);
    tick();
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), factoryName);
    EXPECT_EQ (selectedRowName(), factoryName);
    const auto factorySound = sound();
    EXPECT_NE (factorySound, defaultSound) << "the preset's values reached the parameters";

    // Save as "E2E Pad": the file carries the name as typed.
    setValue ("Filter1Cutoff", 1234.0f); // a sound of its own, so a later load shows where it came from
    const auto padSound = sound();
    saveAsThroughTheDialog ("E2E Pad");
    tick();
    EXPECT_EQ (presetFilesIn (userFolder), juce::StringArray ("E2E Pad.pexset"));
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), "E2E PAD");

    // Renamed the only way the browser offers: save under the new name, load the old, delete it.
    saveAsThroughTheDialog ("E2E Pad 2");
    tick();
    EXPECT_EQ (presetFilesIn (userFolder), juce::StringArray ("E2E Pad 2.pexset", "E2E Pad.pexset"));
    clickPresetRow ("E2E PAD");
    tick();
    ASSERT_EQ (e.header->presetNameButton.getButtonText(), "E2E PAD");
    deleteThroughTheDialog();
    tick();
    EXPECT_EQ (presetFilesIn (userFolder), juce::StringArray ("E2E Pad 2.pexset"));

    // The renamed preset holds the values: away to the factory preset and back.
    clickPresetRow (factoryName);
    tick();
    ASSERT_EQ (sound(), factorySound);
    clickPresetRow ("E2E PAD 2");
    tick();
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), "E2E PAD 2");
    EXPECT_EQ (sound(), padSound);

    deleteThroughTheDialog();
    tick();
    EXPECT_TRUE (presetFilesIn (userFolder).isEmpty()) << presetFilesIn (userFolder).joinIntoString (", ");
    for (auto* preset : e.header->presetList)
        EXPECT_FALSE (preset->name.startsWith ("E2E")) << preset->name;

    headertest::press (browser().doneButton);
    EXPECT_FALSE (browser().isVisible());
    tick();

    // Nothing outside the user's preset folder was written, made or removed.
    const auto homeAtEnd = home.snapshot();
    const auto presetFolder = userFolder.getRelativePathFrom (home.folder);
    const auto insidePresetFolder = [&] (const juce::String& path)
    { return path == presetFolder || path.startsWith (presetFolder + "/"); };
    for (const auto& [path, content] : homeAtEnd)
    {
        const auto before = homeAtOpen.find (path);
        if (! insidePresetFolder (path))
        {
            EXPECT_TRUE (before != homeAtOpen.end() && before->second == content) << path << " changed";
        }
    }
    for (const auto& [path, content] : homeAtOpen)
    {
        if (! insidePresetFolder (path))
        {
            EXPECT_EQ (homeAtEnd.count (path), 1u) << path << " was removed";
        }
    }
}

TEST_F (EditorPresets, ANameInAnyScriptShowsUpperCasedAlikeInTheHeaderAndTheList)
{
    auto& e = openEditor();
    e.header->saveAsRequested (juce::String::fromUTF8 ("Ünïcødé 音色 🎹"), { "keys" });
    tick();
    const auto shown = juce::String::fromUTF8 ("ÜNÏCØDÉ 音色 🎹");
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), shown);
    EXPECT_EQ (selectedRowName(), shown);
}
