/*
 * Draws and lays out the browser's two in-window dialogs. Dialog::paint dims the whole area and
 * fills a panel a tenth larger on each side than panelBounds, which each derived resized sets
 * before it places its children inside that panel. ConfirmDialog holds a mode that setMode turns
 * into the button text, colour and question, and it hands that mode to its delegate when
 * confirmed. SaveAsDialog re-checks the typed name on every edit through UserPresetFiles, so its
 * title, its save button and confirmSave all follow the same rule. Both hide themselves only after
 * an accepted answer has been reported.
 */
#include "editor/browser/Dialog.h"
#include "ui/look/Palette.h"

#include "presets/UserPresetFiles.h"
#include "ui/LayoutMetrics.h"

namespace
{
const juce::Colour baseColour (Palette::background);
const juce::Colour accentColour (Palette::accent);
const juce::Colour deleteColour (Palette::red);
// Grey for every cancel button's text and for the name field's placeholder.
const juce::Colour cancelColour (0xff808080);
}

//==================================================================================================
void Dialog::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();

    g.setColour (baseColour.withAlpha (0.5f));
    // The corner radius follows the height, so the dialog's corners match the browser's at any
    // size.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * h);

    const auto w = panelBounds.getWidth();
    const auto ph = panelBounds.getHeight();
    // The panel grows by a tenth of its size on each side: panelBounds at (300, 240), 400 by 120,
    // is filled as (260, 228), 480 by 144.
    const juce::Rectangle<float> panel (panelBounds.getX() - 0.1f * w, panelBounds.getY() - 0.1f * ph,
                                        juce::jmax (0.0f, w + 0.2f * w), juce::jmax (0.0f, ph + 0.2f * ph));
    g.setColour (accentColour.darker (2.0f));
    g.fillRoundedRectangle (panel, 0.015f * h);
}

// The caller must clear the look and feel again before the buttons go, as each dialog's destructor
// does.
void Dialog::styleButton (juce::TextButton& button, juce::LookAndFeel& look)
{
    button.setLookAndFeel (&look);
    button.setColour (juce::TextButton::buttonColourId, baseColour.brighter (0.04f));
    button.setColour (juce::TextButton::buttonOnColourId, baseColour);
    button.setColour (juce::TextButton::textColourOnId, accentColour);
}

//==================================================================================================
ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* delegateIn) : delegate (delegateIn)
{
    messageLabel.setLookAndFeel (&buttonLookAndFeel);
    messageLabel.setText (deleteQuestion, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (messageLabel);

    cancelButton.setButtonText ("CANCEL");
    confirmButton.setButtonText ("DELETE");
    for (auto* button : { &cancelButton, &confirmButton })
    {
        styleButton (*button, buttonLookAndFeel);
        addAndMakeVisible (*button);
    }
    // These override the accent text colour that styleButton gave both buttons.
    confirmButton.setColour (juce::TextButton::textColourOnId, deleteColour);
    cancelButton.setColour (juce::TextButton::textColourOnId, cancelColour);

    cancelButton.onClick = [this] { setVisible (false); };
    confirmButton.onClick = [this]
    {
        // Without a delegate the click does nothing and the dialog stays open.
        if (delegate == nullptr)
            return;
        delegate->confirmed (mode);
        setVisible (false);
    };
}

ConfirmDialog::~ConfirmDialog()
{
    // Detaches the shared look and feel so that no child still points at the base's
    // buttonLookAndFeel when it is destroyed.
    messageLabel.setLookAndFeel (nullptr);
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void ConfirmDialog::setMode (int newMode)
{
    mode = newMode;
    // Any mode other than overwriteMode shows the delete text and colour.
    const bool overwriting = mode == overwriteMode;
    confirmButton.setButtonText (overwriting ? "SAVE" : "DELETE");
    confirmButton.setColour (juce::TextButton::textColourOnId, overwriting ? accentColour : deleteColour);
    messageLabel.setText (overwriting ? overwriteQuestion : deleteQuestion, juce::dontSendNotification);
}

void ConfirmDialog::visibilityChanged()
{
    if (isVisible())
    {
        toFront (true);
        // Brought to the front with focus after the dialog itself, so the keyboard focus ends on
        // the confirm button.
        confirmButton.toFront (true);
    }
}

void ConfirmDialog::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    // The panel is inset by 30% of the width and 40% of the height on each side: at 1000 by 600 it
    // is (300, 240), 400 by 120.
    panelBounds = { 0.3f * W, 0.4f * H, W - 2.0f * 0.3f * W, H - 2.0f * 0.4f * H };

    const auto px = panelBounds.getX(), py = panelBounds.getY();
    const auto pw = panelBounds.getWidth(), ph = panelBounds.getHeight();
    // With ph = 120, e = 60, f = 6 and g = 3: the label is 57 high, and the buttons start 66 down,
    // are 54 high and 197 wide, with a 6-pixel gap between them, filling the panel to its bottom.
    const float e = 0.5f * ph;
    const float f = 0.1f * e;
    const float g = 0.5f * f;

    messageLabel.setBounds ((int) px, (int) py, (int) pw, (int) (e - g));
    confirmButton.setBounds ((int) px, (int) (e + py + f), (int) (0.5f * pw - g), (int) (e - f));
    cancelButton.setBounds ((int) (0.5f * pw + px + g), (int) (e + py + f), (int) (0.5f * pw - g), (int) (e - f));
}

//==================================================================================================
SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* delegateIn) : delegate (delegateIn)
{
    // One row, with widths by label length, because the dialog gives the selector a single strip.
    categoriesSelector.singleRow = true;
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (nameField);
    addAndMakeVisible (categoriesSelector);

    titleLabel.setLookAndFeel (&buttonLookAndFeel);
    titleLabel.setJustificationType (juce::Justification::centred);

    cancelButton.setButtonText ("CANCEL");
    saveButton.setButtonText ("SAVE");
    for (auto* button : { &cancelButton, &saveButton })
    {
        styleButton (*button, buttonLookAndFeel);
        addAndMakeVisible (*button);
    }
    saveButton.setColour (juce::TextButton::textColourOnId, accentColour);
    cancelButton.setColour (juce::TextButton::textColourOnId, cancelColour);

    nameField.setMultiLine (false);
    nameField.setColour (juce::TextEditor::backgroundColourId, baseColour.brighter (0.04f));
    nameField.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffffffff));
    nameField.setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    nameField.setTextToShowWhenEmpty ("ENTER PRESET NAME...", cancelColour);
    // The name kept from a previous opening is selected, so typing replaces it.
    nameField.setSelectAllWhenFocused (true);

    cancelButton.onClick = [this] { setVisible (false); };
    saveButton.onClick = [this] { confirmSave(); };
    nameField.onReturnKey = [this] { confirmSave(); };
    // This also fires when the browser fills the field with sendNotification, so the title and the
    // save button follow that name too.
    nameField.onTextChange = [this] { nameChanged(); };

    // Sets the title and the save button for the field's starting, empty text.
    nameChanged();
}

SaveAsDialog::~SaveAsDialog()
{
    titleLabel.setLookAndFeel (nullptr);
    saveButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

bool SaveAsDialog::isAcceptableName (const juce::String& name)
{
    // The manager's own rule, never a copy of it: what it refuses must not look saved.
    return UserPresetFiles::isSavableName (name);
}

void SaveAsDialog::nameChanged()
{
    // A refused name says why where the title stands; an empty field just asks for a name.
    const auto name = nameField.getText();
    // An empty field skips the check, so the plain title shows instead of a refusal.
    const auto refusal = name.isEmpty() ? juce::String() : UserPresetFiles::whyNotSavable (name);
    titleLabel.setText (refusal.isEmpty() ? juce::String (title) : refusal, juce::dontSendNotification);
    // The same predicate that confirmSave applies, so a disabled button and a refused Return
    // agree.
    saveButton.setEnabled (isAcceptableName (name));
}

void SaveAsDialog::confirmSave()
{
    const auto name = nameField.getText();

    // Checked again here because Return in the name field reaches this method even when the save
    // button is disabled.
    if (delegate == nullptr || ! isAcceptableName (name))
        return;

    delegate->saveAsConfirmed (name, categoriesSelector.selection);
    setVisible (false);
}

void SaveAsDialog::visibilityChanged()
{
    if (isVisible())
    {
        toFront (true);
        // The name field keeps keyboard focus whenever the dialog opens, so typing goes straight
        // into it.
        nameField.toFront (false);
        nameField.grabKeyboardFocus();
    }
}

void SaveAsDialog::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    // At 1000 by 600 the panel is (250, 180), 500 by 240, so r = 60, f = 6, g = 3: title at +3,
    // name at +63, categories at +129 (42 high), buttons at +183, each 54 high.
    panelBounds = { 0.25f * W, 0.3f * H, W - 2.0f * 0.25f * W, H - 2.0f * 0.3f * H };

    const auto px = panelBounds.getX(), py = panelBounds.getY();
    const auto pw = panelBounds.getWidth(), ph = panelBounds.getHeight();
    const float r = 0.25f * ph;
    const float f = 0.1f * r;
    const float g = 0.5f * f;

    titleLabel.setBounds ((int) px, (int) (g + py), (int) pw, (int) (r - f));

    nameField.setBounds ((int) px, (int) (r + py + g), (int) pw, (int) (r - f));
    auto font = getUIFont (*this);
    font.setHeight (0.75f * r);
    nameField.applyFontToAllText (font);

    // The layout must be computed for this width before setBounds, because the selector's resized
    // only places toggles from it.
    categoriesSelector.layoutButtons (pw);
    categoriesSelector.setBounds ((int) px, (int) (2.0f * r + py + 1.5f * f), (int) pw, (int) (r - 3.0f * f));

    saveButton.setBounds ((int) px, (int) (3.0f * r + py + g), (int) (0.5f * pw - g), (int) (r - f));
    cancelButton.setBounds ((int) (0.5f * pw + px + g), (int) (3.0f * r + py + g), (int) (0.5f * pw - g), (int) (r - f));
}
