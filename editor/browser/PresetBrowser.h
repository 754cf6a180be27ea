#pragma once

#include "editor/Overlay.h"
#include "editor/browser/BrowserListBoxModel.h"
#include "editor/browser/CategoriesSelector.h"
#include "editor/browser/Dialog.h"
#include "editor/browser/PresetBrowserDelegate.h"
#include "editor/browser/PresetPackInfoView.h"
#include "ui/widgets/TextField.h"

#include <memory>
#include <vector>

/*
    The overlay in which the user finds, loads, saves and deletes presets: the pack panel on the
    left; the search field above a directory list and a preset list; the category toggles under
    the directory list; "SAVE", "SAVE AS...", "DELETE" and "DONE" along the bottom; and the two
    dialogs over everything.

    The browser holds no preset data and decides nothing about presets: every action is one call
    on its PresetBrowserDelegate (the header), and the results come back as new lists
    (setDirectories, setPresets) and as the preset to show (showPreset).

    "SAVE" and "DELETE" act on the loaded user preset, so they are enabled only while showPreset
    shows one: after a delete, or with a factory or the DEFAULT preset, there is nothing they could
    safely act on (a save without a loaded preset would overwrite whichever user preset bears the
    last save-as name). A sound that a host restored under a name no listed preset has
    (showUnlistedPreset) has nothing to overwrite either: there "SAVE" asks for a name, as
    "SAVE AS..." does, and "DELETE" stays disabled. So does "SAVE" for a user preset whose name a
    save would refuse (a file named "CON" or "a?b" is listed and loads, but no new file takes
    that name).

    The category scan of the preset manager writes presets' categories from its own thread under
    the manager's list lock, so showPreset copies a preset's categories under that lock when it is
    given one (setPresetListLock). Message thread only.
*/
class PresetBrowser : public Overlay,
                      public BrowserListBoxModelDelegate,
                      public ConfirmDialogDelegate,
                      public SaveAsDialogDelegate,
                      public CategoriesSelectorDelegate
{
public:
    /** `categories`: the design's preset categories in its order; `showPackInfo`: whether the
        pack panel is shown. Pack web pages open through `launcher`. */
    PresetBrowser (std::vector<juce::String> categories, bool showPackInfo,
                   UrlLauncher& launcher = getSystemUrlLauncher());
    ~PresetBrowser() override;

    /** All of the manager's directories, in its order; selects none. */
    void setDirectories (const std::vector<PresetDirectory*>& directories);

    /** The presets the manager's filters let through. */
    void setPresets (const std::vector<Preset*>& presets);

    /** Brings the browser in line with this preset: its row selected (none when it is not in the
        list), "SAVE" and "DELETE" for a user preset only, its categories outlined, its pack shown
        and, unless it is DEFAULT, the save-as dialog pre-filled. Null shows no preset. */
    void showPreset (Preset* preset);

    /** Brings the browser in line with a sound that goes by a name no listed preset has: no row
        selected, no category outlined, "DELETE" disabled, and "SAVE" opening the save-as dialog,
        pre-filled with the name, until showPreset shows a preset. Again with the same name it
        changes nothing, so a name being typed into the dialog stays. */
    void showUnlistedPreset (const juce::String& name);

    /** Whether the browser shows such a sound, rather than a preset or none. */
    bool isShowingUnlistedPreset() const noexcept { return showsUnlistedPreset; }

    /** The lock under which the preset manager's scan writes categories. */
    void setPresetListLock (const juce::CriticalSection* lock) noexcept { presetListLock = lock; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void rowSelected (BrowserListBoxModel* model, PresetObject* object, int row) override;
    void favouriteToggled (Preset* preset) override;
    void confirmed (int mode) override;
    void saveAsConfirmed (juce::String name, std::vector<juce::String> categories) override;
    void categoriesChanged (std::vector<juce::String> selection) override;

    static constexpr juce::uint32 fillColour = 0xe6003d52;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    PresetBrowserDelegate* delegate = nullptr;
    bool showPackInfo = true;
    std::vector<juce::String> categories;
    std::unique_ptr<PresetPackInfoView> packInfoView;
    juce::ListBox directoryListBox;
    juce::ListBox presetListBox;
    BrowserListBoxModel directoryModel;
    BrowserListBoxModel presetModel;
    TextField searchField;
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton saveAsButton { "SAVE AS..." };
    juce::TextButton deleteButton { "DELETE" };
    juce::TextButton doneButton { "DONE" };
    PresetButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;

private:
    void setLoadedPresetActionsEnabled (bool enabled);
    std::vector<juce::String> copyCategories (const Preset& preset) const;

    void showCategoriesOf (const std::vector<juce::String>& presetCategories);

    const juce::CriticalSection* presetListLock = nullptr;
    bool showsUnlistedPreset = false;
    juce::String unlistedName;
    juce::String shownPresetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
