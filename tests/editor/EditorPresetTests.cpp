#include "EditorTestSupport.h"
#include "PluginHeaderTestSupport.h"
#include "presets/UserPresetFolder.h"
#include "ui/controls/SliderContainer.h"

#include <functional>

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

    /** The processor's own state with another sound (Filter1Cutoff at 777 Hz) under this name,
        unmodified: what a host hands back from its own preset menu or another project. */
    juce::MemoryBlock stateNamed (const juce::String& name) const
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("PresetName", name);
        xml->setAttribute ("HasPresetBeenModified", "0");
        for (auto* param : xml->getChildIterator())
            if (param->getStringAttribute ("id") == "Filter1Cutoff")
                param->setAttribute ("value", 777.0);
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    static juce::String presetNameIn (const juce::MemoryBlock& state)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String ("<no state>");
    }

    juce::String savedPresetName() const
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return presetNameIn (state);
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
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
    const auto factory =
        std::find_if (list.begin(), list.end(),
                      [&] (auto* p) { return p->kind == factoryPresetKind && p != manager->loadedPreset.load(); });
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

TEST_F (EditorPresets, ARestoredSoundTheLibraryLacksGoesByItsOwnNameAndSaveNeverOverwritesThePresetLoadedBefore)
{
    auto& e = openEditor();
    e.setSize (1400, 590);
    auto* manager = processor->getPresetManager();
    e.header->presetNameButton.triggerClick(); // the preset name opens the browser
    Gui::pumpMessages (20);
    ASSERT_TRUE (browser().isVisible());

    // The user's preset MINE, saved and then loaded from its file like any other.
    setValue ("Filter1Cutoff", 1234.0f);
    saveAsThroughTheDialog ("Mine");
    const auto mine = userPresetFile ("Mine");
    ASSERT_TRUE (mine.existsAsFile());
    clickPresetRow ("BASS SEQUENCE");
    clickPresetRow ("MINE");
    tick();
    ASSERT_EQ (e.header->presetNameButton.getButtonText(), "MINE");
    const auto mineBytes = bytesOf (mine);

    // The user asks to overwrite MINE; before the answer, the host restores a sound of its own.
    headertest::press (browser().saveButton);
    ASSERT_TRUE (browser().confirmDialog->isVisible());
    const auto foreign = stateNamed ("Night Drive");
    processor->setStateInformation (foreign.getData(), (int) foreign.getSize());
    tick();
    EXPECT_EQ (manager->loadedPreset.load(), nullptr) << "nothing of the library is loaded";
    EXPECT_EQ (e.header->presetNameButton.getButtonText(), "Night Drive");
    EXPECT_EQ (browser().presetListBox.getNumSelectedRows(), 0);
    EXPECT_FALSE (browser().deleteButton.isEnabled());
    Gui::snapshot (e, "editor-restored-unlisted-preset");

    // The answer comes: there is no preset to overwrite, so it asks for a name.
    headertest::press (browser().confirmDialog->confirmButton);
    EXPECT_TRUE (bytesOf (mine) == mineBytes) << "MINE's file was written";
    EXPECT_TRUE (browser().saveAsDialog->isVisible());
    EXPECT_EQ (browser().saveAsDialog->nameField.getText(), "Night Drive");
    headertest::press (browser().saveAsDialog->cancelButton);

    // SAVE itself acts as SAVE AS....
    ASSERT_TRUE (browser().saveButton.isEnabled());
    headertest::press (browser().saveButton);
    EXPECT_FALSE (browser().confirmDialog->isVisible());
    EXPECT_TRUE (browser().saveAsDialog->isVisible());
    headertest::press (browser().saveAsDialog->cancelButton);
    EXPECT_TRUE (bytesOf (mine) == mineBytes) << "MINE's file was written";

    // The restored name goes out with the next saved state, and comes back with it, here and in
    // another instance.
    EXPECT_EQ (savedPresetName(), "Night Drive");
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (savedPresetName(), "Night Drive");
    {
        PexisProcessor other;
        other.setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MemoryBlock otherState;
        other.getStateInformation (otherState);
        EXPECT_EQ (presetNameIn (otherState), "Night Drive");
    }

    // An editor opened now shows the same.
    auto& again = openEditor();
    again.setSize (1400, 590);
    EXPECT_EQ (again.header->presetNameButton.getButtonText(), "Night Drive");
    headertest::press (browser().saveButton);
    EXPECT_FALSE (browser().confirmDialog->isVisible());
    ASSERT_TRUE (browser().saveAsDialog->isVisible());
    EXPECT_EQ (browser().saveAsDialog->nameField.getText(), "Night Drive");

    // Saved under that name, the sound is a preset of the library, and MINE is still as it was.
    headertest::press (browser().saveAsDialog->saveButton);
    tick();
    EXPECT_TRUE (userPresetFile ("Night Drive").existsAsFile());
    EXPECT_EQ (again.header->presetNameButton.getButtonText(), "NIGHT DRIVE");
    EXPECT_EQ (manager->getLoadedPresetName(), "NIGHT DRIVE");
    EXPECT_EQ (savedPresetName(), "NIGHT DRIVE");
    EXPECT_TRUE (bytesOf (mine) == mineBytes) << "MINE's file was written";

    // A state that names MINE, restored after one the library lacks, makes MINE the preset SAVE
    // overwrites again, after asking.
    const auto elsewhere = stateNamed ("Somewhere Else");
    processor->setStateInformation (elsewhere.getData(), (int) elsewhere.getSize());
    tick();
    ASSERT_EQ (again.header->presetNameButton.getButtonText(), "Somewhere Else");
    const auto mineState = stateNamed ("MINE");
    processor->setStateInformation (mineState.getData(), (int) mineState.getSize());
    tick();
    EXPECT_EQ (again.header->presetNameButton.getButtonText(), "MINE");
    EXPECT_EQ (selectedRowName(), "MINE");
    headertest::press (browser().saveButton);
    EXPECT_TRUE (browser().confirmDialog->isVisible());
    EXPECT_FALSE (browser().saveAsDialog->isVisible());
    headertest::press (browser().confirmDialog->cancelButton);
}

TEST_F (EditorPresets, RedoAfterAPresetLoadBringsBackWhatUndoTookAway)
{
    // The preset after BASS SEQUENCE holds values between the host's steps of fifteen rate, time
    // and frequency parameters, VibratoSpeed (a knob of the first page) among them.
    struct Case
    {
        const char* edit;
        std::function<void (Editor&)> apply;
    };
    const Case cases[] = {
        { "randomise", [] (Editor& e) { headertest::press (e.header->randomiseButton); } },
        { "knob drag",
          [this] (Editor&)
          {
              auto& slider = *dynamic_cast<SliderContainer&> (control (ParameterIndex::VibratoSpeed)).slider;
              ASSERT_TRUE (slider.isVisible() && ! slider.getBounds().isEmpty());
              const auto centre = slider.getLocalBounds().getCentre().toFloat();
              Gui::MouseEvents::pressDragRelease (slider, centre, centre - juce::Point<float> (0.0f, 60.0f),
                                                  Gui::MouseEvents::left(), 6);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.edit);
        closeEditor();
        processor = std::make_unique<PexisProcessor>();
        auto& e = openEditor();
        e.setSize (1400, 590);

        auto* manager = processor->getPresetManager();
        ASSERT_EQ (manager->getLoadedPresetName(), "BASS SEQUENCE");
        headertest::press (e.header->nextButton);
        ASSERT_NE (manager->getLoadedPresetName(), "BASS SEQUENCE");
        tick();
        const auto loaded = sound();

        c.apply (e);
        tick();
        ASSERT_TRUE (processor->undoManager.canUndo());
        const auto edited = sound();
        ASSERT_NE (edited, loaded);

        tick();
        headertest::press (e.header->undoButton);
        EXPECT_EQ (sound(), loaded);

        tick();
        EXPECT_TRUE (e.header->redoButton.isEnabled());
        headertest::press (e.header->redoButton);
        EXPECT_EQ (sound(), edited);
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
