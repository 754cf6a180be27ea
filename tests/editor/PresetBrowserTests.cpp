/*
 * Tests of the preset browser over a small temporary library, checking layout at the 1400 × 451
 * overlay size, pixel snapshots, the one delegate call each user action makes, the save-as name
 * rules and the pack panel. Most tests build a BrowserOverLibrary, which links the browser and a
 * RecordingBrowserDelegate both ways and fills the lists from the library's manager. Each test
 * then clicks through clickAt and rowPoint, or presses buttons through press, and compares
 * delegate.calls. Text and button notifications arrive from the message loop, so reads follow a
 * pump of messages.
 */
#include "PresetBrowserTestSupport.h"
#include "editor/browser/PackImage.h"
#include "ui/RecordingUrlLauncher.h"

#include <gtest/gtest.h>

using namespace browsertest;

namespace
{
using Rect = juce::Rectangle<int>;

    /** A button's click, which the framework delivers from the message loop. */
void press (juce::Button& button)
{
    button.triggerClick();
    // The posted click and whatever it sets off run only while messages are pumped; without this
    // the checks after press would read the state from before the click.
    Gui::pumpMessages (20);
}

// Matches the upper-case label the toggle shows, not the category name, and throws rather than
// returning null, so a missing label fails the test with the label in the message.
juce::ToggleButton& categoryToggle (PresetBrowser& browser, const juce::String& label)
{
    for (auto& button : browser.categoriesSelector->buttons)
        if (button->getButtonText() == label)
            return *button;
    throw std::runtime_error ("no toggle " + label.toStdString());
}

    /** A browser over the library with a recording delegate, sized as in the product. */
struct BrowserOverLibrary
{
    // The delegate is attached before the lists are filled, so any call the fills make is
    // recorded; tests clear delegate.calls before the action they check.
    explicit BrowserOverLibrary (Library& libraryIn) : library (libraryIn)
    {
        browser.delegate = &delegate;
        delegate.browser = &browser;
        browser.setPresetListLock (&library.manager->listLock);
        // Directories and presets come straight from the manager, with the presets through its
        // current filter, so rows match what the manager holds at this moment.
        browser.setDirectories (library.directories());
        browser.setPresets (library.manager->getFilteredPresets());
        browser.setSize (1400, 451);
        browser.setVisible (true);
    }

    // Declared before the browser so its constructor writes the layout sizes before the browser
    // lays out, and its destructor resets them only after the browser is gone, since members are
    // destroyed in reverse order.
    EditorMetrics metrics;
    // Only a reference: the Library must be constructed before the fixture and outlive it.
    Library& library;
    // Declared before the browser that is handed it, so it is destroyed after the browser.
    RecordingUrlLauncher launcher;
    PresetBrowser browser { productCategories, true, launcher };
    // Its browser pointer lets directorySelected read the preset selection at the moment of the
    // call.
    RecordingBrowserDelegate delegate;
};
}

//==================================================================================================
TEST (PresetBrowser, LayoutInTheOverlayAreaOfA1400By590Editor)
{
    EditorMetrics metrics;
    PresetBrowser browser (productCategories, true);
    browser.setSize (1400, 451);

    // Widths and right edges here add up: the panel ends at 412, the search field starts 14
    // further at 426 and ends at 1392, as does the preset list (769 + 623).
    EXPECT_EQ (browser.contentBounds, Rect (0, 0, 1400, 451));
    EXPECT_EQ (browser.packInfoView->getBounds(), Rect (6, 6, 406, 437));
    EXPECT_EQ (browser.searchField.getBounds(), Rect (426, 6, 966, 37));
    // The directory list ends at 755 (426 + 329), 14 short of the preset list, and at 268
    // vertically; the categories start at 275 and end at 400, level with the preset list (50 +
    // 350).
    EXPECT_EQ (browser.directoryListBox.getBounds(), Rect (426, 50, 329, 218));
    EXPECT_EQ (browser.presetListBox.getBounds(), Rect (769, 50, 623, 350));
    EXPECT_EQ (browser.categoriesSelector->getBounds(), Rect (426, 275, 329, 125));
    EXPECT_EQ (browser.directoryListBox.getRowHeight(), 40);
    EXPECT_EQ (browser.presetListBox.getRowHeight(), 40);

    // Ten product categories fall into rows of three, three and four, shown upper-cased.
    const std::vector<std::vector<juce::String>> rows { { "ARPEGGIATOR", "BASS", "DRUM" },
                                                        { "EXPERIMENTAL", "FXS", "KEYS" },
                                                        { "LEAD", "MPE", "PADS", "SEQUENCE" } };
    ASSERT_EQ (browser.categoriesSelector->rows.size(), 3u);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        std::vector<juce::String> labels;
        for (const auto& placement : browser.categoriesSelector->rows[r])
        {
            labels.push_back (placement.button->getButtonText());
            // Row y is relative to the selector and truncated: r * 125 / 3 gives 0, 41 and 83 for
            // the three rows.
            EXPECT_EQ (placement.button->getY(), (int) r * 125 / 3) << placement.button->getButtonText();
        }
        EXPECT_EQ (labels, rows[r]);
    }

    // Each button is 239 wide and x steps by 245 (239 plus a 6 gap): 426, 671, 916, 1161, so the
    // last ends at 1400.
    const std::pair<juce::TextButton*, int> buttons[] = { { &browser.saveButton, 426 },
                                                          { &browser.saveAsButton, 671 },
                                                          { &browser.deleteButton, 916 },
                                                          { &browser.doneButton, 1161 } };
    for (const auto& [button, x] : buttons)
        EXPECT_EQ (button->getBounds(), Rect (x, 408, 239, 36)) << button->getButtonText();

    // Both dialogs span the whole browser and start hidden; they are shown only by the buttons.
    EXPECT_EQ (browser.confirmDialog->getBounds(), Rect (0, 0, 1400, 451));
    EXPECT_EQ (browser.saveAsDialog->getBounds(), Rect (0, 0, 1400, 451));
    EXPECT_FALSE (browser.confirmDialog->isVisible());
    EXPECT_FALSE (browser.saveAsDialog->isVisible());

    // Texts and the starting state of the buttons.
    EXPECT_EQ (browser.searchField.getTextToShowWhenEmpty(), "SEARCH...");
    EXPECT_EQ (browser.saveButton.getButtonText(), "SAVE");
    EXPECT_EQ (browser.saveAsButton.getButtonText(), "SAVE AS...");
    EXPECT_EQ (browser.deleteButton.getButtonText(), "DELETE");
    EXPECT_EQ (browser.doneButton.getButtonText(), "DONE");
    // Save and delete start disabled and save-as enabled; later tests show a user preset enabling
    // the first two.
    EXPECT_FALSE (browser.saveButton.isEnabled());
    EXPECT_FALSE (browser.deleteButton.isEnabled());
    EXPECT_TRUE (browser.saveAsButton.isEnabled());
}

TEST (PresetBrowser, WithoutCategoriesOrPackPanelTheListsGrow)
{
    EditorMetrics metrics;

    // An empty category list leaves the selector out of the component tree, and the directory list
    // takes its height.
    PresetBrowser noCategories ({}, true);
    noCategories.setSize (1400, 451);
    EXPECT_EQ (noCategories.categoriesSelector->getParentComponent(), nullptr);
    // The directory list reaches down to 0.89 of the height, as far as the preset list.
    EXPECT_EQ (noCategories.directoryListBox.getBounds(), Rect (426, 50, 329, 350));
    EXPECT_EQ (noCategories.directoryListBox.getBottom(), noCategories.presetListBox.getBottom());
    // 0.89 × 451 is about 401.4, and the list ends at 400 (50 + 350), inside the tolerance of 2.
    EXPECT_NEAR (noCategories.directoryListBox.getBottom(), 0.89 * 451, 2.0);

    // Without the pack panel the right part spans from the 6-pixel margin: the search field runs
    // from 6 to 1392.
    PresetBrowser noPanel (productCategories, false);
    noPanel.setSize (1400, 451);
    EXPECT_EQ (noPanel.packInfoView->getParentComponent(), nullptr);
    EXPECT_EQ (noPanel.searchField.getBounds(), Rect (6, 6, 1386, 37));
    EXPECT_EQ (noPanel.directoryListBox.getX(), 6);
    EXPECT_EQ (noPanel.presetListBox.getRight(), 1392);
    EXPECT_EQ (noPanel.saveButton.getX(), 6);
    // The four buttons then step by 350 from x 6, so the fourth, DONE, sits at 1056.
    EXPECT_EQ (noPanel.doneButton.getX(), 3 * 350 + 6);
}

TEST (PresetBrowser, SnapshotRowsAlternateTheSelectedRowIsBlueAndTheFillShowsBetweenTheLists)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    // Library::preset matches exact names, and the user preset written as "My Bass" is found as
    // "MY BASS".
    browser.showPreset (library.preset ("MY BASS"));
    const int selected = browser.presetListBox.getLastRowSelected();
    ASSERT_GE (browser.presetModel.getNumRows(), 4);
    ASSERT_GE (selected, 0);

    // The snapshot renders the browser onto a transparent image, so any colour read back is what
    // the browser itself painted.
    const auto image = Gui::snapshot (browser, "preset-browser-1400x451");

    // Between the lists only the browser's own fill, on a transparent image.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 760, 100), juce::Colour (PresetBrowser::fillColour)))
        << Gui::hex (Gui::pixel (image, 760, 100));

    const auto list = browser.presetListBox.getBounds();
    const int x = list.getRight() - 12; // right of every name
    for (int row = 0; row < browser.presetModel.getNumRows(); ++row)
    {
        SCOPED_TRACE (row);
        // Rows are 40 high from the list's top, so row r spans top to top + 39.
        const int top = list.getY() + 40 * row;
        // The selected row takes one colour and the others alternate by row parity, even rows with
        // the first.
        const juce::Colour expected (row == selected ? 0xff00b8f8 : (row % 2 == 0 ? 0xff252525 : 0xff2d2d2d));
        EXPECT_TRUE (Gui::near (Gui::pixel (image, x, top + 20), expected))
            << Gui::hex (Gui::pixel (image, x, top + 20));
        // The fill reaches one pixel inside the row at top and bottom, while the frame checks
        // below expect the list's background on the outer pixel.
        EXPECT_TRUE (Gui::near (Gui::pixel (image, x, top + 1), expected));
        EXPECT_TRUE (Gui::near (Gui::pixel (image, x, top + 38), expected));
        // The 1-pixel frame of the list's own background above and below, and at the left.
        for (const auto frame :
             { juce::Point<int> (x, top), juce::Point<int> (x, top + 39), juce::Point<int> (list.getX(), top + 20) })
            EXPECT_FALSE (Gui::near (Gui::pixel (image, frame.x, frame.y), expected, 8)) << frame.toString();
    }
}

//==================================================================================================
TEST (PresetBrowser, EveryActionIsOneDelegateCall)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    auto& delegate = fixture.delegate;

    // Typed text arrives from the message loop, the whole text each time.
    browser.searchField.setText ("bass", juce::sendNotification);
    // The field's change notification comes from the message loop, so the test pumps until the
    // text arrives rather than checking at once.
    EXPECT_TRUE (Gui::pumpUntil ([&] { return delegate.lastSearch == "bass"; }));
    EXPECT_EQ (delegate.calls.back(), "searchTextChanged bass");
    // An empty text is still reported, as "searchTextChanged " with only the trailing space of the
    // format.
    browser.searchField.setText ({}, juce::sendNotification);
    EXPECT_TRUE (Gui::pumpUntil ([&] { return delegate.calls.back() == "searchTextChanged "; }));

    // Clicking beside a preset's star selects the row and asks for that preset.
    const int userRow = browser.presetModel.indexOf (library.preset ("MY BASS"));
    ASSERT_GE (userRow, 0);
    delegate.calls.clear();
    // x 200 is well right of the star, which covers x 1 to 38 of the row, so the click lands on
    // the row itself.
    clickAt (browser, rowPoint (browser, browser.presetListBox, userRow, 200));
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "presetSelected MY BASS" }));
    EXPECT_EQ (browser.presetListBox.getLastRowSelected(), userRow);

    // The selected row again: nothing, the preset is not loaded again.
    delegate.calls.clear();
    // Clicking the already selected row calls nothing, so the preset is not loaded a second time.
    clickAt (browser, rowPoint (browser, browser.presetListBox, userRow, 200));
    EXPECT_TRUE (delegate.calls.empty());

    // A star flips the favourite and reports only that, selecting nothing.
    auto* pad = library.preset ("WARM PAD");
    const int padRow = browser.presetModel.indexOf (pad);
    ASSERT_FALSE (pad->favourite);
    // x 20 falls inside the star's square, and clickAt returns the component hit there, which must
    // be the star button itself.
    auto* star = clickAt (browser, rowPoint (browser, browser.presetListBox, padRow, 20));
    EXPECT_NE (dynamic_cast<BrowserItemButton*> (star), nullptr);
    EXPECT_TRUE (pad->favourite);
    EXPECT_TRUE (pad->isMemberOf ("FAVOURITES"));
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "favouritesChanged WARM PAD" }));
    // The star click leaves the earlier selection, the user row, untouched.
    EXPECT_EQ (browser.presetListBox.getLastRowSelected(), userRow);
    clickAt (browser, rowPoint (browser, browser.presetListBox, padRow, 20));
    EXPECT_FALSE (pad->favourite);

    // A directory row (its icon too: it never toggles) clears the preset selection first.
    delegate.calls.clear();
    const int userDirectoryRow = browser.directoryModel.indexOf (library.directory ("USER"));
    // x 20 is the directory's icon square; that icon takes no clicks, so the row receives the
    // click.
    clickAt (browser, rowPoint (browser, browser.directoryListBox, userDirectoryRow, 20));
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "directorySelected USER" }));
    // The delegate records the preset selection during its own call; 0 rather than the -2 start
    // value shows the selection was cleared before the delegate was told.
    EXPECT_EQ (delegate.selectedPresetRowsAtDirectoryCall, 0);
    EXPECT_EQ (browser.presetListBox.getNumSelectedRows(), 0);

    // A category toggle reports the whole selection in click order.
    delegate.calls.clear();
    // (10, 10) inside each toggle is moved into browser coordinates, so clickAt finds the toggle
    // as a real click would.
    clickAt (browser, browser.getLocalPoint (&categoryToggle (browser, "PADS"), juce::Point<int> (10, 10)));
    clickAt (browser, browser.getLocalPoint (&categoryToggle (browser, "BASS"), juce::Point<int> (10, 10)));
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "categoriesChanged", "categoriesChanged" }));
    // The toggles show upper-case labels but report lower-case category names, in the order they
    // were clicked.
    EXPECT_EQ (delegate.lastCategories, (std::vector<juce::String> { "pads", "bass" }));

    // "CANCEL" in either dialog and "DONE" send nothing; "DONE" hides the browser.
    browser.showPreset (library.preset ("MY BASS"));
    delegate.calls.clear();
    press (browser.saveButton);
    ASSERT_TRUE (browser.confirmDialog->isVisible());
    EXPECT_EQ (browser.confirmDialog->messageLabel.getText(), "Are you sure you want to overwrite this preset?");
    press (browser.confirmDialog->cancelButton);
    press (browser.saveAsButton);
    ASSERT_TRUE (browser.saveAsDialog->isVisible());
    press (browser.saveAsDialog->cancelButton);
    EXPECT_FALSE (browser.confirmDialog->isVisible());
    EXPECT_FALSE (browser.saveAsDialog->isVisible());
    press (browser.doneButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (delegate.calls.empty());

    // A press on the browser's own background never hides it.
    browser.setVisible (true);
    // (760, 100) is the gap between the lists where only the browser's own fill shows.
    Gui::MouseEvents::click (browser, { 760.0f, 100.0f }, Gui::MouseEvents::left());
    EXPECT_TRUE (browser.isVisible());
}

TEST (PresetBrowser, ConfirmedSaveAndDelete)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    auto& delegate = fixture.delegate;

    browser.showPreset (library.preset ("MY BASS"));
    ASSERT_TRUE (browser.saveButton.isEnabled());
    delegate.calls.clear();

    press (browser.saveButton);
    // One confirm dialog serves both save and delete; its message, button text and button colour
    // are set for each action.
    EXPECT_EQ (browser.confirmDialog->confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (browser.confirmDialog->confirmButton.findColour (juce::TextButton::textColourOnId),
               juce::Colour (0xff00b8f8));
    press (browser.confirmDialog->confirmButton);
    // Only the confirm button sends the request, once.
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "saveRequested" }));
    EXPECT_FALSE (browser.confirmDialog->isVisible());

    delegate.calls.clear();
    press (browser.deleteButton);
    EXPECT_EQ (browser.confirmDialog->messageLabel.getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (browser.confirmDialog->confirmButton.getButtonText(), "DELETE");
    EXPECT_EQ (browser.confirmDialog->confirmButton.findColour (juce::TextButton::textColourOnId),
               juce::Colour (0xffff6759));
    press (browser.confirmDialog->confirmButton);
    EXPECT_EQ (delegate.calls, (std::vector<juce::String> { "deleteRequested" }));
    // Deleting clears the preset list's selection.
    EXPECT_EQ (browser.presetListBox.getNumSelectedRows(), 0);

    // No preset is loaded any more: a "SAVE" now would overwrite whichever user preset bears the
    // last save-as name, so both stay disabled until a user preset is shown again.
    EXPECT_FALSE (browser.saveButton.isEnabled());
    EXPECT_FALSE (browser.deleteButton.isEnabled());
    // Showing any user preset enables both buttons again.
    browser.showPreset (library.preset ("WARM PAD"));
    EXPECT_TRUE (browser.saveButton.isEnabled());
    EXPECT_TRUE (browser.deleteButton.isEnabled());
}

//==================================================================================================
TEST (PresetBrowser, ShowPresetFollowsTheKindOfPreset)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    auto& panel = *browser.packInfoView;
    auto& dialog = *browser.saveAsDialog;

    // A user preset: both enabled, the USER texts and image, its categories outlined in white.
    auto* pad = library.preset ("WARM PAD");
    fixture.delegate.calls.clear();
    // Unlike a second click on a selected row, showPreset itself tells the delegate which preset
    // is selected.
    browser.showPreset (pad);
    EXPECT_EQ (fixture.delegate.calls, (std::vector<juce::String> { "presetSelected WARM PAD" }));
    EXPECT_EQ (browser.presetListBox.getLastRowSelected(), browser.presetModel.indexOf (pad));
    EXPECT_TRUE (browser.saveButton.isEnabled());
    EXPECT_TRUE (browser.deleteButton.isEnabled());
    EXPECT_EQ (panel.nameLabel.getText(), "User Presets");
    EXPECT_EQ (panel.descriptionLabel.getText(), "Your own amazing presets!");
    // The two user presets the Library writes by default, counted in the plural form.
    EXPECT_EQ (panel.countLabel.getText(), "2 presets");
    EXPECT_TRUE (panel.packImage.isVisible());
    // Compared with the image PackImage::of returns for the USER directory, so the panel shows
    // that same image.
    EXPECT_TRUE (panel.packImage.getImage() == PackImage::of (*library.directory ("USER"))) << "the one decoded image";
    EXPECT_FALSE (panel.webButton.isVisible());
    for (const auto& toggle : browser.categoriesSelector->buttons)
    {
        const bool outlined = toggle->getButtonText() == "PADS" || toggle->getButtonText() == "KEYS";
        // Only the shown preset's own categories, pads and keys, get an opaque white outline text
        // colour; every other toggle's is fully transparent.
        EXPECT_EQ (toggle->findColour (juce::TextButton::textColourOffId),
                   outlined ? juce::Colour (0xffffffff) : juce::Colour (0x00000000))
            << toggle->getButtonText();
    }
    // The save-as dialog's name and categories are updated through the message loop, so they are
    // read after a pump.
    Gui::pumpMessages (50);
    EXPECT_EQ (dialog.nameField.getText(), "WARM PAD");
    EXPECT_EQ (dialog.categoriesSelector.selection, (std::vector<juce::String> { "pads", "keys" }));
    EXPECT_TRUE (dialog.saveButton.isEnabled());

    // A factory preset: both disabled, its pack's name and count.
    browser.showPreset (library.preset ("A B"));
    EXPECT_FALSE (browser.saveButton.isEnabled());
    EXPECT_FALSE (browser.deleteButton.isEnabled());
    EXPECT_EQ (panel.nameLabel.getText(), "Zed");
    // One preset in pack Z, in the singular form.
    EXPECT_EQ (panel.countLabel.getText(), "1 preset");
    EXPECT_EQ (categoryToggle (browser, "LEAD").findColour (juce::TextButton::textColourOffId),
               juce::Colour (0xffffffff));
    EXPECT_EQ (categoryToggle (browser, "KEYS").findColour (juce::TextButton::textColourOffId),
               juce::Colour (0x00000000));
    Gui::pumpMessages (50);
    EXPECT_EQ (dialog.nameField.getText(), "A B");

    // DEFAULT: both disabled, the panel empty, the save-as dialog as it was.
    Preset* defaultPreset = nullptr;
    for (auto& p : library.manager->presets)
        if (p->kind == defaultPresetKind)
            defaultPreset = p.get();
    ASSERT_NE (defaultPreset, nullptr);
    // A user preset is shown first so the dialog holds its values, proving the default preset then
    // leaves them as they were.
    browser.showPreset (library.preset ("WARM PAD"));
    browser.showPreset (defaultPreset);
    Gui::pumpMessages (50);
    EXPECT_FALSE (browser.saveButton.isEnabled());
    EXPECT_FALSE (browser.deleteButton.isEnabled());
    EXPECT_EQ (panel.nameLabel.getText(), "");
    EXPECT_EQ (panel.countLabel.getText(), "");
    EXPECT_EQ (panel.descriptionLabel.getText(), "");
    EXPECT_FALSE (panel.packImage.isVisible());
    EXPECT_FALSE (panel.webButton.isVisible());
    EXPECT_EQ (dialog.nameField.getText(), "WARM PAD");
    EXPECT_EQ (dialog.categoriesSelector.selection, (std::vector<juce::String> { "pads", "keys" }));

    // A preset the filtered list lacks clears the selection and still updates the rest.
    browser.setPresets ({ library.preset ("A B") });
    browser.showPreset (library.preset ("MY BASS"));
    EXPECT_EQ (browser.presetListBox.getNumSelectedRows(), 0);
    EXPECT_TRUE (browser.saveButton.isEnabled());
    EXPECT_EQ (panel.nameLabel.getText(), "User Presets");
}

TEST (PresetBrowser, SaveAsSendsTheNameAsTypedAndTheCategoriesInClickOrder)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    auto& dialog = *browser.saveAsDialog;

    press (browser.saveAsButton);
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.titleLabel.getText(), "Save preset as...");
    EXPECT_EQ (dialog.nameField.getTextToShowWhenEmpty(), "ENTER PRESET NAME...");
    // At the start nothing but the default has been shown, so the name field is empty.
    EXPECT_FALSE (dialog.saveButton.isEnabled()) << "only DEFAULT shown so far: an empty name";

    // Leading and doubled spaces are kept, as the delegate call below shows.
    dialog.nameField.setText ("  Night  Drive", juce::sendNotification);
    Gui::pumpMessages (50);
    EXPECT_TRUE (dialog.saveButton.isEnabled());

    // Toggles of the dialog report nothing until the save is accepted.
    fixture.delegate.calls.clear();
    // Pressed in the order SEQUENCE, BASS, LEAD, which is the order the saved categories must
    // keep.
    for (const auto* label : { "SEQUENCE", "BASS", "LEAD" })
        for (auto& toggle : dialog.categoriesSelector.buttons)
            if (toggle->getButtonText() == label)
                press (*toggle);
    EXPECT_TRUE (fixture.delegate.calls.empty());

    press (dialog.saveButton);
    // Three spaces: the one after the call name and the two that lead the typed name.
    EXPECT_EQ (fixture.delegate.calls, (std::vector<juce::String> { "saveAsRequested   Night  Drive" }));
    EXPECT_EQ (fixture.delegate.savedName, "  Night  Drive");
    EXPECT_EQ (fixture.delegate.savedCategories, (std::vector<juce::String> { "sequence", "bass", "lead" }));
    EXPECT_FALSE (dialog.isVisible());
}

TEST (PresetBrowser, SaveAsAcceptsExactlyTheNamesTheManagerSavesUnderAndSaysWhyItRefusesOthers)
{
    // One typed name, whether the dialog accepts it, and the title shown meanwhile.
    struct Case
    {
        juce::String name;
        bool accepted;
        juce::String title; // what the dialog's title line says while the name is typed
    };
    const juce::String asked = "Save preset as...";
    const juce::String forbidden = "A name cannot contain < > : \" / \\ | ? or *";
    // An empty name keeps the normal title while a blank one asks for a name. Device names are
    // refused with a following dot or space too ("Con.pad", "nul .x"), but a longer word, COM10 or
    // a bare LPT is allowed; the COM case with a non-ASCII trailing character is refused as well.
    const Case cases[] = {
        { "", false, asked },
        { "   ", false, "Enter a name" },
        { ".", false, "A name cannot start with a dot" },
        { "..", false, "A name cannot start with a dot" },
        { ".hidden", false, "A name cannot start with a dot" },
        { "a/b", false, forbidden },
        { "a\\b", false, forbidden },
        { "a\tb", false, "A name cannot contain control characters" },
        { juce::String ("a") + juce::String::charToString (0x7f), false, "A name cannot contain control characters" },
        // Names no Windows file takes, refused on every system alike.
        { "what?*:<>|\"", false, forbidden },
        { "a?", false, forbidden },
        { "a*", false, forbidden },
        { "a:b", false, forbidden },
        { "<a>", false, forbidden },
        { "a|b", false, forbidden },
        { "\"a\"", false, forbidden },
        { "CON", false, "CON names a device on Windows" },
        { "con", false, "CON names a device on Windows" },
        { "Con.pad", false, "CON names a device on Windows" },
        { "PRN", false, "PRN names a device on Windows" },
        { "aux", false, "AUX names a device on Windows" },
        { "NUL.tar.gz", false, "NUL names a device on Windows" },
        { "nul .x", false, "NUL names a device on Windows" },
        { "COM1", false, "COM1 names a device on Windows" },
        { "com5.x", false, "COM5 names a device on Windows" },
        { "COM9", false, "COM9 names a device on Windows" },
        { juce::String ("COM") + juce::String::charToString (0xb9), false,
          juce::String ("COM") + juce::String::charToString (0xb9) + " names a device on Windows" },
        { "LPT1", false, "LPT1 names a device on Windows" },
        { "lpt9", false, "LPT9 names a device on Windows" },
        { "Pad.", false, "A name cannot end with a dot or a space" },
        { "Pad ", false, "A name cannot end with a dot or a space" },
        { "Pad . ", false, "A name cannot end with a dot or a space" },
        { "CONSOLE", true, asked },
        { "LPT0", false, "LPT0 names a device on Windows" },
        { "COM10", true, asked },
        { "LPT", true, asked },
        { "Nullify", true, asked },
        { "Con Brio", true, asked },
        { "  Lead", true, asked },
        { juce::String::repeatedString ("x", 201), false, "The name is too long" },
        { "Default", false, "DEFAULT names the initial sound" },
        { "My Pad", true, asked },
        { juce::String::fromUTF8 ("\xc3\x9c"
                                  "ber Bass"),
          true, asked },
        { "a.b", true, asked },
    };

    Library library;
    BrowserOverLibrary fixture (library);
    auto& dialog = *fixture.browser.saveAsDialog;

    for (const auto& c : cases)
    {
        // The quoted form makes the blank and space-padded cases readable in a failure.
        SCOPED_TRACE (c.name.quoted().toStdString());
        // An accepted case hides the dialog, so each case shows it again before typing.
        dialog.setVisible (true);
        fixture.delegate.calls.clear();
        dialog.nameField.setText (c.name, juce::sendNotification);
        Gui::pumpMessages (30);
        EXPECT_EQ (dialog.saveButton.isEnabled(), c.accepted);
        EXPECT_EQ (dialog.titleLabel.getText(), c.title);

        // Return in the field runs the same accept action.
        dialog.nameField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        Gui::pumpMessages (30);
        EXPECT_EQ (dialog.isVisible(), ! c.accepted);
        // Exactly one delegate call when accepted and none otherwise.
        EXPECT_EQ (fixture.delegate.calls.size(), c.accepted ? 1u : 0u);

        // The manager agrees: what the dialog sends, it saves.
        EXPECT_EQ (library.manager->saveUserPreset (c.name, {}), c.accepted);
    }
}

//==================================================================================================
TEST (PresetBrowser, ThePackWebButtonOpensThePacksAddressThroughTheLauncher)
{
    {
        Library library;
        BrowserOverLibrary fixture (library);
        auto& panel = *fixture.browser.packInfoView;
        // "A B" is in pack Z, whose pack info carries the Library's address.
        fixture.browser.showPreset (library.preset ("A B"));
        ASSERT_TRUE (panel.webButton.isVisible());
        press (panel.webButton);
        // The launcher records the address instead of opening it.
        EXPECT_EQ (fixture.launcher.addresses, (std::vector<juce::String> { "https://example.com/z" }));

        // A pack without a web page hides the button.
        fixture.browser.showPreset (library.preset ("BASS SEQUENCE"));
        EXPECT_EQ (panel.nameLabel.getText(), "Bank A");
        EXPECT_FALSE (panel.webButton.isVisible());
    }
    {
        // An address from pack data that is no web page opens nothing.
        Library library ({}, "javascript:x");
        BrowserOverLibrary fixture (library);
        auto& panel = *fixture.browser.packInfoView;
        fixture.browser.showPreset (library.preset ("A B"));
        EXPECT_EQ (panel.nameLabel.getText(), "Zed");
        EXPECT_FALSE (panel.webButton.isVisible());
        // Even a press delivered to the hidden button opens nothing.
        press (panel.webButton);
        EXPECT_TRUE (fixture.launcher.addresses.empty());
    }
}

TEST (PresetBrowser, PackPanelLayoutAndWebButtonPicture)
{
    EditorMetrics metrics;
    RecordingUrlLauncher launcher;
    PresetPackInfoView panel (launcher);
    // The size the panel has inside the browser.
    panel.setSize (406, 437);
    // p = 20.3; iw = 365; ih = 415; px = 20; S = 124.1; t = 43.7; a = 4.964; b = 27.302.
    EXPECT_EQ (panel.packImage.getBounds(), Rect (24, 24, 114, 114));
    // The web button sits inside the image square's lower-right corner: the image covers 24 to 138
    // and the button 116 to 137.
    EXPECT_EQ (panel.webButton.getBounds(), Rect (116, 116, 21, 21));
    EXPECT_EQ (panel.nameLabel.getBounds(), Rect (144, 20, 240, 124));
    // The count label overlaps the lower part of the name label's area, 100 to 143 within 20 to
    // 144.
    EXPECT_EQ (panel.countLabel.getBounds(), Rect (144, 100, 240, 43));
    EXPECT_EQ (panel.descriptionLabel.getBounds(), Rect (20, 144, 365, 224));
    EXPECT_FALSE (panel.webButton.isVisible()) << "nothing to open before a pack is shown";

    const auto picture = PresetPackInfoView::makeWebButtonImage();
    Gui::writePng (picture, "pack-web-button-40x40");
    EXPECT_EQ (picture.getWidth(), 40);
    EXPECT_EQ (picture.getHeight(), 40);
    EXPECT_TRUE (Gui::near (Gui::pixel (picture, 20, 2), juce::Colour (0xe61d1d1d)))
        << Gui::hex (Gui::pixel (picture, 20, 2));
    // The top-left pixel is fully transparent.
    EXPECT_EQ (Gui::pixel (picture, 0, 0).getAlpha(), 0) << "rounded corner";
    // More than 20 pixels within a tolerance of 30 of the accent colour.
    EXPECT_GT (Gui::countPixels (picture, picture.getBounds(),
                                 [] (juce::Colour c) { return Gui::near (c, juce::Colour (0xff00b8f8), 30); }),
               20);
}

TEST (PresetBrowser, ListModelRowsAndIcons)
{
    Library library;
    EditorMetrics metrics;
    BrowserListBoxModel model;
    EXPECT_EQ (model.getNumRows(), 0);
    // An empty model has no rows, and indexOf gives -1 for any object.
    EXPECT_EQ (model.indexOf (library.preset ("A B")), -1);

    // A row beyond the list is unbound and draws nothing.
    std::unique_ptr<juce::Component> row (model.refreshComponentForRow (3, false, nullptr));
    auto* item = dynamic_cast<BrowserListBoxItem*> (row.get());
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->object, nullptr);
    EXPECT_EQ (item->starButton->object, nullptr);

    // Directory icons, and a favourite's filled star against an outlined one.
    library.preset ("MY BASS")->setFavourite (true);
    std::vector<PresetObject*> objects { library.directory ("ALL"),        library.directory ("USER"),
                                         library.directory ("FAVOURITES"), library.directory ("Z"),
                                         library.preset ("MY BASS"),       library.preset ("WARM PAD") };
    for (auto* object : objects)
        ASSERT_NE (object, nullptr);
    model.setItems (objects);
    // Indices follow the vector order: four directories, then the two presets, so WARM PAD is at
    // 5.
    EXPECT_EQ (model.indexOf (library.preset ("WARM PAD")), 5);

    juce::Component sheet;
    // Six rows of 40 make the sheet 240 high.
    sheet.setSize (300, 40 * (int) objects.size());
    std::vector<std::unique_ptr<juce::Component>> rows;
    for (int i = 0; i < (int) objects.size(); ++i)
    {
        rows.emplace_back (model.refreshComponentForRow (i, false, nullptr));
        rows.back()->setBounds (0, 40 * i, 300, 40);
        sheet.addAndMakeVisible (*rows.back());
    }
    const auto image = Gui::snapshot (sheet, "browser-rows");
    const auto whiteIn = [&] (int i)
    {
        // Counts bright opaque pixels in the 38 × 38 icon square at (1, 40 i + 1), the same square
        // as the star button's bounds.
        return Gui::countPixels (image, { 1, 40 * i + 1, 38, 38 },
                                 [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() > 0.8f; });
    };
    EXPECT_EQ (whiteIn (0), 0) << "ALL has no icon";
    EXPECT_GT (whiteIn (2), whiteIn (5)) << "FAVOURITES' star is filled";
    EXPECT_GT (whiteIn (3), 20) << "a pack's folder";
    EXPECT_GT (whiteIn (4), 2 * whiteIn (5)) << "a favourite's star is filled, another's outlined";
    EXPECT_GT (whiteIn (5), 10);
    // The USER image is drawn over the icon square.
    EXPECT_GT (Gui::countPixels (image, { 1, 41, 38, 38 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), 200);

    // Directory icons never toggle and take no clicks; preset stars do.
    auto& directoryRow = dynamic_cast<BrowserListBoxItem&> (*rows[2]);
    auto& presetRow = dynamic_cast<BrowserListBoxItem&> (*rows[5]);
    EXPECT_FALSE (directoryRow.starButton->isEnabled());
    EXPECT_TRUE (presetRow.starButton->isEnabled());
    EXPECT_EQ (directoryRow.starButton->getBounds(), Rect (1, 1, 38, 38));
    bool selfClicks = true, childClicks = false;
    // The call fills both flags; selfClicks starts true, so false proves the icon takes no clicks.
    directoryRow.starButton->getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    // MY BASS was made a favourite above, so its star is toggled on.
    EXPECT_TRUE (dynamic_cast<BrowserListBoxItem&> (*rows[4]).starButton->getToggleState());
}

TEST (PresetBrowser, DialogsCoverTheBrowserWithTheirPanel)
{
    Library library;
    BrowserOverLibrary fixture (library);
    auto& browser = fixture.browser;
    browser.showPreset (library.preset ("WARM PAD"));
    const juce::Colour panelColour (0xff003d52);

    press (browser.saveAsButton);
    Gui::pumpMessages (30);
    auto image = Gui::snapshot (browser, "preset-browser-save-as");
    // Panel (350, 135, 700, 180) grown by a tenth on every side; the name field and the toggles on it.
    EXPECT_EQ (browser.saveAsDialog->nameField.getBounds(), Rect (350, 182, 700, 40));
    // Grown by a tenth, the panel spans x 280 to 1120 and y 117 to 333, so (300, 200) is on it but
    // outside the original rectangle.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 300, 200), panelColour)) << Gui::hex (Gui::pixel (image, 300, 200));
    EXPECT_EQ (browser.saveAsDialog->categoriesSelector.rows.size(), 1u);
    // Index 8 is PADS in the product category order; WARM PAD has pads among its categories.
    EXPECT_TRUE (browser.saveAsDialog->categoriesSelector.buttons[8]->getToggleState())
        << "PADS, from the shown preset";
    // Outside the panel the browser shows through the half-dark backdrop.
    const auto dimmed = Gui::pixel (image, 760, 100);
    EXPECT_LT (dimmed.getBrightness(), juce::Colour (PresetBrowser::fillColour).getBrightness());
    press (browser.saveAsDialog->cancelButton);

    // WARM PAD is still shown, so DELETE is enabled and opens the confirm dialog.
    press (browser.deleteButton);
    image = Gui::snapshot (browser, "preset-browser-confirm-delete");
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 380, 200), panelColour)) << Gui::hex (Gui::pixel (image, 380, 200));
    // Two 277-wide buttons with a 5-pixel gap, from 420 to 979.
    EXPECT_EQ (browser.confirmDialog->confirmButton.getBounds(), Rect (420, 230, 277, 40));
    EXPECT_EQ (browser.confirmDialog->cancelButton.getBounds(), Rect (702, 230, 277, 40));
}
