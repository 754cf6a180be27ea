#pragma once

#include "editor/browser/CategoriesSelector.h"
#include "ui/look/PresetButtonLookAndFeel.h"
#include "ui/widgets/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*
    An in-window question that covers the whole preset browser: a dimmed backdrop with a panel in
    the darkened accent colour behind the question's children. A dialog hides itself when it is
    answered and reports only an accepted answer to its delegate. Message thread only.
*/
class Dialog : public juce::Component
{
public:
    Dialog() = default;
    ~Dialog() override = default;

    void paint (juce::Graphics&) override;

    /** Text buttons of the dialogs: dark fill, accent text-on colour (the caller then sets each
        button's own). */
    static void styleButton (juce::TextButton&, juce::LookAndFeel&);

    PresetButtonLookAndFeel buttonLookAndFeel;
    juce::Rectangle<float> panelBounds; // set by the derived dialog's resized

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};

/** Hears an accepted confirmation: mode 0 delete, 1 overwrite. */
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;
    virtual void confirmed (int mode) = 0;
};

/** Hears an accepted save-as: the name exactly as typed, the categories lower-case in click order. */
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;
    virtual void saveAsConfirmed (juce::String name, std::vector<juce::String> categories) = 0;
};

/*
    Confirms deleting (mode 0) or overwriting (mode 1) the shown user preset. The confirm button
    reads "DELETE" in red or "SAVE" in the accent colour; the keyboard focus rests on it when the
    dialog opens. The dialog keeps its mode until the next setMode.
*/
class ConfirmDialog : public Dialog
{
public:
    enum Mode
    {
        deleteMode = 0,
        overwriteMode = 1
    };

    explicit ConfirmDialog (ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    void setMode (int newMode);

    void visibilityChanged() override;
    void resized() override;

    static constexpr const char* deleteQuestion = "Are you sure you want to delete this preset?";
    static constexpr const char* overwriteQuestion = "Are you sure you want to overwrite this preset?";

    ConfirmDialogDelegate* delegate = nullptr;
    juce::Label messageLabel;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    int mode = deleteMode;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};

/*
    Asks for the name and the categories of a new user preset. Its "SAVE" (and Return in the name
    field) is enabled only for a name the preset manager will save under, judged by the very
    predicate the manager uses: a name it would refuse must not close the dialog as if it had been
    saved, and while one is typed the title line says why. The name goes out exactly as typed; the dialog keeps its name and categories between
    openings, and its toggles report nothing until a save is accepted.
*/
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    /** The accept action: with a delegate and a name the manager accepts, reports the save and
        hides; otherwise nothing happens and the dialog stays open. */
    void confirmSave();

    /** Whether a typed name can be saved under. */
    static bool isAcceptableName (const juce::String& name);

    static constexpr const char* title = "Save preset as...";

    void visibilityChanged() override;
    void resized() override;

    CategoriesSelector categoriesSelector;
    SaveAsDialogDelegate* delegate = nullptr;
    juce::Label titleLabel;
    TextField nameField;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;

private:
    void nameChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsDialog)
};
