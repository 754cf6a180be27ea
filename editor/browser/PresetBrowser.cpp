/*
 * Builds and lays out the preset browser: a search field, a list of directories and one of
 * presets, the category filter, four action buttons and the two dialogs, with an optional
 * pack-info panel on the left. The list models, the dialogs and the category selector all report
 * to it as their delegate, and it forwards each choice to its own delegate. The owner pushes state
 * in through setDirectories, setPresets, showPreset and showUnlistedPreset, which decide which
 * actions are enabled, which category toggles are outlined and what the save-as dialog starts
 * with. shownPresetName and showsUnlistedPreset, set by the last show call, decide whether Save
 * overwrites or asks for a new name.
 */
#include "editor/browser/PresetBrowser.h"
#include "ui/look/Palette.h"

#include "presets/Preset.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>

namespace
{
const juce::Colour baseColour (Palette::background);
const juce::Colour accentColour (Palette::accent);
}

PresetBrowser::PresetBrowser (std::vector<juce::String> categoriesIn, bool showPackInfoIn, UrlLauncher& launcher)
    : categoriesSelector (std::make_unique<CategoriesSelector>()), showPackInfo (showPackInfoIn),
      categories (std::move (categoriesIn)), packInfoView (std::make_unique<PresetPackInfoView> (launcher)),
      confirmDialog (std::make_unique<ConfirmDialog> (this)), saveAsDialog (std::make_unique<SaveAsDialog> (this))
{
    backdropOpacity = 0.85f;

    if (showPackInfo)
        addAndMakeVisible (*packInfoView);

    // Without categories the selector gets no toggles, no delegate and no visibility;
    // layoutButtons then answers 0, so the directory list takes the whole column.
    if (! categories.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categories);
        // The dialog's own selector has the same toggles but no delegate, so clicking them filters
        // nothing.
        saveAsDialog->categoriesSelector.setCategories (categories);
        addAndMakeVisible (*categoriesSelector);
    }

    addAndMakeVisible (searchField);
    searchField.setMultiLine (false);
    searchField.setColour (juce::TextEditor::backgroundColourId, baseColour.brighter (0.04f));
    searchField.setColour (juce::TextEditor::outlineColourId, baseColour);
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    searchField.setTextToShowWhenEmpty ("SEARCH...", juce::Colour (0xff808080));
    searchField.setSelectAllWhenFocused (true);
    // The framework posts this after each edit: it arrives from the message loop, not at once.
    searchField.onTextChange = [this]
    {
        // The delegate gets the whole field text after each edit, not the change.
        if (delegate != nullptr)
            delegate->searchTextChanged (searchField.getText());
    };

    for (auto* list : { &directoryListBox, &presetListBox })
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, baseColour.withAlpha (0.7f));
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, accentColour);
    }
    // Row clicks and favourite toggles come back through rowSelected and favouriteToggled.
    directoryModel.delegate = this;
    presetModel.delegate = this;
    directoryListBox.setModel (&directoryModel);
    presetListBox.setModel (&presetModel);

    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&buttonLookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, baseColour.brighter (0.04f));
        button->setColour (juce::TextButton::buttonOnColourId, baseColour);
        button->setColour (juce::TextButton::textColourOnId, accentColour);
    }
    // Delete is marked in red and Done in grey, over the accent that the loop gave all four.
    deleteButton.setColour (juce::TextButton::textColourOnId, juce::Colour (Palette::red));
    doneButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));

    saveButton.onClick = [this]
    {
        // A user preset whose file name no other system could store (one saved before names
        // were held to that, or copied in) is saved under a new name, the dialog saying why.
        if (showsUnlistedPreset || ! SaveAsDialog::isAcceptableName (shownPresetName))
        {
            saveAsDialog->setVisible (true);
            return;
        }
        // Only a listed preset whose name passes the manager's rule is overwritten in place, after
        // a confirmation.
        confirmDialog->setMode (ConfirmDialog::overwriteMode);
        confirmDialog->setVisible (true);
    };
    deleteButton.onClick = [this]
    {
        confirmDialog->setMode (ConfirmDialog::deleteMode);
        confirmDialog->setVisible (true);
    };
    saveAsButton.onClick = [this] { saveAsDialog->setVisible (true); };
    doneButton.onClick = [this] { setVisible (false); };
    // Save and Delete stay off until a show call says what is loaded.
    setLoadedPresetActionsEnabled (false);

    // Added last and hidden, so when shown the dialogs lie above the other children.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
        button->setLookAndFeel (nullptr);

    // The list boxes delete their rows, which point at the models, before the models go.
    directoryListBox.setModel (nullptr);
    presetListBox.setModel (nullptr);
}

void PresetBrowser::setDirectories (const std::vector<PresetDirectory*>& directories)
{
    directoryModel.setItems ({ directories.begin(), directories.end() });
    directoryListBox.updateContent();
    presetListBox.updateContent();
    presetListBox.repaint();
}

void PresetBrowser::setPresets (const std::vector<Preset*>& presets)
{
    // Every action that adds or takes a preset ends in a new list: the pack's count follows it.
    packInfoView->refreshCount();
    presetModel.setItems ({ presets.begin(), presets.end() });
    directoryListBox.updateContent();
    presetListBox.updateContent();
    presetListBox.repaint();
}

std::vector<juce::String> PresetBrowser::copyCategories (const Preset& preset) const
{
    // With no lock set the categories are read directly; with one, they are copied while it is
    // held.
    if (presetListLock == nullptr)
        return preset.categories;

    const juce::ScopedLock sl (*presetListLock);
    return preset.categories;
}

void PresetBrowser::setLoadedPresetActionsEnabled (bool enabled)
{
    saveButton.setEnabled (enabled);
    deleteButton.setEnabled (enabled);
}

void PresetBrowser::showPreset (Preset* preset)
{
    // A listed preset ends the unlisted state, so Save now depends only on this preset's name.
    showsUnlistedPreset = false;
    shownPresetName = preset != nullptr ? preset->name : juce::String();
    const int row = presetModel.indexOf (preset);

    // The selection changes only when it differs; a preset that is not in the list gives row -1
    // and clears the selection.
    if (row != presetListBox.getLastRowSelected())
    {
        if (row >= 0)
            presetListBox.selectRow (row, false, true);
        else
            presetListBox.deselectAllRows();
    }

    // Only a user preset can be overwritten or deleted.
    setLoadedPresetActionsEnabled (preset != nullptr && preset->kind == userPresetKind);

    // A null preset gives an empty list, so no toggle is outlined.
    const auto presetCategories = preset != nullptr ? copyCategories (*preset) : std::vector<juce::String>();
    showCategoriesOf (presetCategories);

    // Without a preset, the pack info and the save-as fields keep what they last showed.
    if (preset == nullptr)
        return;

    packInfoView->update (preset->parent);

    // A default preset leaves the save-as dialog with its previous name and categories.
    if (preset->kind != defaultPresetKind)
    {
        saveAsDialog->nameField.setText (preset->name, juce::sendNotification);
        saveAsDialog->categoriesSelector.setSelectedCategories (presetCategories);
    }
}

void PresetBrowser::showUnlistedPreset (const juce::String& name)
{
    // Repeating the same unlisted name returns early, so the save-as fields are not reset.
    if (showsUnlistedPreset && name == unlistedName)
        return;

    showsUnlistedPreset = true;
    unlistedName = name;

    presetListBox.deselectAllRows();
    // Save stays available and, with showsUnlistedPreset set, opens the save-as dialog; there is
    // no file to delete.
    saveButton.setEnabled (true);
    deleteButton.setEnabled (false);
    showCategoriesOf ({});

    saveAsDialog->nameField.setText (name, juce::sendNotification);
    saveAsDialog->categoriesSelector.setSelectedCategories ({});
}

void PresetBrowser::showCategoriesOf (const std::vector<juce::String>& presetCategories)
{
    for (auto& toggle : categoriesSelector->buttons)
    {
        // Labels are the upper-cased names, so they are lowered to match the preset's lower-case
        // categories.
        const auto label = toggle->getButtonText().toLowerCase();
        const bool outlined =
            std::find (presetCategories.begin(), presetCategories.end(), label) != presetCategories.end();
        // Opaque white marks a category of the shown preset; a fully transparent colour leaves a
        // toggle unmarked.
        toggle->setColour (juce::TextButton::textColourOffId,
                           outlined ? juce::Colour (0xffffffff) : juce::Colour (0x00000000));
    }
}

void PresetBrowser::visibilityChanged()
{
    if (isVisible())
    {
        // The order leaves the two dialogs above the preset list.
        presetListBox.toFront (true);
        confirmDialog->toFront (true);
        saveAsDialog->toFront (true);
    }
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // The browser's own fill, not the overlay backdrop: the accent colour darkened, slightly see-through.
    g.setColour (juce::Colour (fillColour));
    g.fillRoundedRectangle (contentBounds.toFloat(), 0.015f * (float) contentBounds.getHeight());
}

void PresetBrowser::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // At 1000 by 600, m = 18 and P = 300: the pack info fills (9, 9), 282 by 582, and the rest
    // goes to a 700-wide area from x = 300.
    contentBounds = getLocalBounds();
    const float m = 0.03f * H;
    const float P = 0.3f * W;

    packInfoView->setBounds ((int) (m / 2.0f), (int) (m / 2.0f), (int) (P - m), (int) (H - m));

    const auto area = showPackInfo ? juce::Rectangle<int> ((int) P, 0, (int) (W - P), (int) H) : contentBounds;
    const auto ax = (float) area.getX(), ay = (float) area.getY();
    const auto aw = (float) area.getWidth(), ah = (float) area.getHeight();
    // L = 0.89 of the height (534 here) is shared by the search field, lists and categories; the
    // buttons sit below it.
    const float L = 0.89f * ah;

    const float R = 0.65f * aw;
    const float D = aw - R - m;

    // The row count must be known before the column is split: each category row takes 0.11 of L,
    // so with 2 rows f = 0.67.
    const int rowCount = categoriesSelector->layoutButtons (D);
    const float f = 0.89f - 0.11f * (float) rowCount;

    searchField.setBounds ((int) (ax + m / 2.0f), (int) (ay + m / 2.0f), (int) (aw - m), (int) (0.11f * L - m / 2.0f));
    auto font = getUIFont (*this);
    font.setHeight (0.75f * 0.11f * L);
    searchField.applyFontToAllText (font);

    const int listY = (int) (0.11f * L + ay + m / 2.0f);
    // With 2 rows the directory list starts at y = 67 and is 348 high, and the selector below it
    // starts at 425 and is 108 high.
    directoryListBox.setBounds ((int) (ax + m / 2.0f), listY, (int) D, (int) (f * L - m / 2.0f));
    // The preset list ignores the category rows and runs down to L, 455 - 18 = 437 wide, from x =
    // 554.
    presetListBox.setBounds ((int) (aw + ax - R + m / 2.0f), listY, (int) (R - m), (int) (L - 0.11f * L - m / 2.0f));

    categoriesSelector->setBounds ((int) (ax + m / 2.0f), (int) ((f + 0.11f) * L + ay + m / 2.0f), (int) D,
                                   (int) ((1.0f - (f + 0.11f)) * L - m / 2.0f));

    // A tenth of L, at least 1: 53 pixels here.
    const int rowHeight = std::max (1, (int) (0.1f * L));
    directoryListBox.setRowHeight (rowHeight);
    presetListBox.setRowHeight (rowHeight);

    const auto& metrics = LayoutMetrics::of (*this);
    const float thickLine = std::max (1.0f, metrics.zoom() * (metrics.contentFraction * metrics.thickLineWidth));
    const int quarter = area.getWidth() / 4;
    int j = 0;
    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
    {
        // Integer quarters give x = 309, 484, 659 and 834 at a 700 width; each button is shortened
        // by the line width and m / 4 to leave a gap.
        button->setBounds ((int) ((float) (j * area.getWidth() / 4) + ax + m / 2.0f), (int) (L + ay + m / 2.0f),
                           (int) ((float) quarter - thickLine - m / 4.0f), (int) (ah - L - m));
        ++j;
    }

    // Both dialogs cover the whole browser, the pack panel included.
    confirmDialog->setBounds (contentBounds);
    saveAsDialog->setBounds (contentBounds);
}

void PresetBrowser::rowSelected (BrowserListBoxModel* model, PresetObject* object, int)
{
    if (model == &directoryModel)
    {
        // The preset list will be replaced for the new directory, so its old selection is cleared
        // first.
        presetListBox.deselectAllRows();
        if (delegate != nullptr)
            delegate->directorySelected (static_cast<PresetDirectory*> (object));
    }
    else if (model == &presetModel)
    {
        if (delegate != nullptr)
            delegate->presetSelected (static_cast<Preset*> (object));
    }
}

void PresetBrowser::favouriteToggled (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouritesChanged (preset);
}

void PresetBrowser::confirmed (int mode)
{
    if (mode == ConfirmDialog::deleteMode)
    {
        // The list and the buttons are cleared before the delegate is told.
        presetListBox.deselectAllRows();
        // The preset is gone and none is loaded: nothing is left for these two to act on.
        setLoadedPresetActionsEnabled (false);
        if (delegate != nullptr)
            delegate->deleteRequested();
    }
    else if (mode == ConfirmDialog::overwriteMode)
    {
        if (delegate != nullptr)
            delegate->saveRequested();
    }

    // The preset list gets focus back; the dialog hides itself after this returns.
    presetListBox.toFront (true);
}

void PresetBrowser::saveAsConfirmed (juce::String name, std::vector<juce::String> selection)
{
    // The name and categories are passed on as the dialog reported them.
    if (delegate != nullptr)
        delegate->saveAsRequested (name, selection);
}

void PresetBrowser::categoriesChanged (std::vector<juce::String> selection)
{
    // The filter's whole selection, in click order, goes to the delegate.
    if (delegate != nullptr)
        delegate->categoriesChanged (selection);
}
