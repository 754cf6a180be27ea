#include "EditorTestSupport.h"
#include "presets/UnicodeCase.h"
#include "presets/UserPresetFiles.h"
#include "presets/UserPresetFolder.h"
#include "tools/snapshot/XScreen.h"

#include <algorithm>
#include <iterator>
#include <vector>

// The preset browser in a real window, driven with real (XTest) clicks and keys: the arrow keys
// after a click on a row, the names a save may take, names in other scripts, two presets of one
// name, and the pack panel's count after each action. CTest runs these alone (suites named
// UiWindow).

using namespace editortest;

namespace
{
juce::File userPresetFolder() { return UserPresetFolder::userDocumentFolder ("Presets"); }

juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

    /** Pixels of the area that are text (near white, on the grey rows or the blue selected one),
        as a mask of 0 and 1. */
std::vector<uint8_t> textMask (const juce::Image& image, juce::Rectangle<int> area)
{
    std::vector<uint8_t> mask;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            mask.push_back (std::min ({ c.getRed(), c.getGreen(), c.getBlue() }) > 150 ? 1 : 0);
        }
    return mask;
}

int differences (const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

    /** The text carets among the component and everything inside it, shown or hidden. */
int caretsIn (juce::Component& c)
{
    int n = dynamic_cast<juce::CaretComponent*> (&c) != nullptr ? 1 : 0;
    for (auto* child : c.getChildren())
        n += caretsIn (*child);
    return n;
}

int textEditorsIn (juce::Component& c)
{
    int n = dynamic_cast<juce::TextEditor*> (&c) != nullptr ? 1 : 0;
    for (auto* child : c.getChildren())
        n += textEditorsIn (*child);
    return n;
}

const juce::Component* caretOf (const juce::Component& c)
{
    if (dynamic_cast<const juce::CaretComponent*> (&c) != nullptr)
        return &c;
    for (const auto* child : c.getChildren())
        if (const auto* found = caretOf (*child))
            return found;
    return nullptr;
}

int ink (const std::vector<uint8_t>& mask)
{
    int n = 0;
    for (auto m : mask)
        n += m;
    return n;
}
}

struct UiWindowBrowser : EditorFixture
{
    /** The editor on screen at the top-left corner. */
    Editor& show()
    {
        auto& e = openEditor();
        window = std::make_unique<Gui::ScopedWindow> (e);
        EXPECT_TRUE (window->waitUntilShown());
        return e;
    }

    ~UiWindowBrowser() override { window.reset(); }

    PresetBrowser& browser() const { return *editor->header->presetBrowser; }
    PresetManager& manager() const { return *processor->getPresetManager(); }

    void click (juce::Component& c, juce::Point<int> local, int button = 1)
    {
        ASSERT_TRUE (c.isShowing());
        ASSERT_TRUE (XScreen::click (c.localPointToGlobal (local), button));
        Gui::pumpMessages (60);
    }

    void click (juce::Component& c) { click (c, c.getLocalBounds().getCentre()); }

    void key (const char* name)
    {
        ASSERT_TRUE (XScreen::tapKey (name));
        Gui::pumpMessages (60);
    }

    void openBrowser()
    {
        click (editor->header->presetNameButton);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return browser().isShowing(); }));
    }

    /** Where a row of a list shows, in the list's own coordinates: its middle, clear of the star. */
    static juce::Point<int> rowCentre (juce::ListBox& list, int row)
    {
        list.scrollToEnsureRowIsOnscreen (row);
        const auto area = list.getRowPosition (row, true);
        return { area.getX() + (int) (0.6f * (float) area.getWidth()), area.getCentreY() };
    }

    void clickRow (juce::ListBox& list, int row)
    {
        const auto at = rowCentre (list, row);
        Gui::pumpMessages (30);
        click (list, at);
    }

    int rowNamed (const juce::String& name, int32_t kind) const
    {
        const auto& items = browser().presetModel.items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->name == name && static_cast<Preset*> (items[i])->kind == kind)
                return (int) i;
        return -1;
    }

    Preset* loaded() const { return manager().loadedPreset.load(); }

    Preset* presetInRow (int row) const
    {
        const auto& items = browser().presetModel.items;
        return row >= 0 && row < (int) items.size() ? static_cast<Preset*> (items[(size_t) row]) : nullptr;
    }

    void selectDirectory (const juce::String& name)
    {
        auto& directories = browser().directoryModel.items;
        for (size_t i = 0; i < directories.size(); ++i)
            if (directories[i]->name == name)
            {
                clickRow (browser().directoryListBox, (int) i);
                ASSERT_TRUE (Gui::pumpUntil ([&] { return browser().directoryListBox.getLastRowSelected() == (int) i; }));
                return;
            }
        FAIL() << "no directory " << name;
    }

    /** What the window shows of a component, read back from the X server. */
    juce::Image screenOf (juce::Component& c) const
    {
        editor->repaint();
        Gui::pumpMessages (150);
        return XScreen::capture (c.getScreenBounds());
    }

    /** Saves the present sound as a user preset under a name the save rule may refuse: written
        through the manager under a plain name, then renamed as a file copied in from elsewhere
        would be named. The processor is made afresh so that its start lists the files. */
    void writeUserPresetFiles (const juce::StringArray& names)
    {
        closeEditor();
        for (const auto& name : names)
        {
            ASSERT_TRUE (manager().saveUserPreset ("Copied In", { "pads" }));
            const auto written = userPresetFolder().getChildFile ("Copied In.pexset");
            ASSERT_TRUE (written.moveFileTo (userPresetFolder().getChildFile (name + ".pexset"))) << name;
        }
        processor = std::make_unique<PexisProcessor>();
    }

    std::unique_ptr<Gui::ScopedWindow> window;
};

//==================================================================================================
TEST_F (UiWindowBrowser, ArrowKeysBrowseTheListAfterAClickOnARowAndStrayKeysStillChangeNothing)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    show();
    openBrowser();
    auto& list = browser().presetListBox;
    ASSERT_GT (browser().presetModel.getNumRows(), 12);

    // Right after opening the list has the keys.
    auto* before = loaded();
    key ("Down");
    ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() != before; })) << "Down after opening loaded nothing";

    // After a click on a row, anywhere in the list, they still browse from that row.
    const int last = browser().presetModel.getNumRows() - 1;
    for (const int row : { 3, 0, 7, last / 2, last - 2 })
    {
        SCOPED_TRACE ("row " + std::to_string (row));
        clickRow (list, row);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row); })) << "the click loaded no preset";

        key ("Down");
        EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row + 1); }))
            << "Down after the click: row " << list.getLastRowSelected();
        key ("Down");
        EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row + 2); }));
        key ("Up");
        EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row + 1); }));
        EXPECT_EQ (list.getLastRowSelected(), row + 1);
    }

    // At the last row Down stays there.
    clickRow (list, last);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (last); }));
    key ("Up");
    EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (last - 1); }));
    key ("Down");
    key ("Down");
    EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (last); }));

    // The list of directories, clicked, takes Down and Up to its neighbours too.
    auto& directories = browser().directoryListBox;
    clickRow (directories, 1);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return directories.getLastRowSelected() == 1; }));
    key ("Down");
    EXPECT_TRUE (Gui::pumpUntil ([&] { return directories.getLastRowSelected() == 2; }));
    key ("Up");
    EXPECT_TRUE (Gui::pumpUntil ([&] { return directories.getLastRowSelected() == 1; }));

    // The list keeps the keyboard only for browsing: after a click on a row the keys of a stray
    // hand change nothing.
    selectDirectory ("ALL");
    for (const int row : { 2, 5 })
    {
        clickRow (list, row);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row); }));
        Gui::pumpMessages (100);
        const auto values = hostValues (*processor);
        auto* was = loaded();

        // Return, Delete, space, then Tab and Return: the list answers none of them.
        for (const char* name : { "Return", "Delete", "BackSpace", "space", "Tab", "Return" })
            key (name);
        Gui::pumpMessages (100);
        EXPECT_EQ (hostValues (*processor), values) << "row " << row;
        EXPECT_EQ (loaded(), was);
        EXPECT_TRUE (browser().isVisible());
        EXPECT_FALSE (browser().confirmDialog->isVisible());
        EXPECT_EQ (filesIn (userPresetFolder()).size(), 0);
    }
}

//==================================================================================================
TEST_F (UiWindowBrowser, SaveAsRefusesNamesWindowsCannotStoreAndSaysWhyWhileTyping)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    show();
    openBrowser();
    click (browser().saveAsButton);
    auto& dialog = *browser().saveAsDialog;
    ASSERT_TRUE (Gui::pumpUntil ([&] { return dialog.isVisible() && dialog.nameField.hasKeyboardFocus (true); }));

    const struct
    {
        const char* typed;
        const char* said;
    } refused[] = {
        { "what?*:<>|\"", "A name cannot contain < > : \" / \\ | ? or *" },
        { "Lead?", "A name cannot contain < > : \" / \\ | ? or *" },
        { "a:b", "A name cannot contain < > : \" / \\ | ? or *" },
        { "x<y", "A name cannot contain < > : \" / \\ | ? or *" },
        { "pipe|d", "A name cannot contain < > : \" / \\ | ? or *" },
        { "\"quoted\"", "A name cannot contain < > : \" / \\ | ? or *" },
        { "a/b", "A name cannot contain < > : \" / \\ | ? or *" },
        { "a\\b", "A name cannot contain < > : \" / \\ | ? or *" },
        { "CON", "CON names a device on Windows" },
        { "con", "CON names a device on Windows" },
        { "Nul.txt", "NUL names a device on Windows" },
        { "aux .bass", "AUX names a device on Windows" },
        { "PRN", "PRN names a device on Windows" },
        { "COM1", "COM1 names a device on Windows" },
        { "com9", "COM9 names a device on Windows" },
        { "LPT1.pad", "LPT1 names a device on Windows" },
        { "lpt5", "LPT5 names a device on Windows" },
        { "Pad.", "A name cannot end with a dot or a space" },
        { "Pad...", "A name cannot end with a dot or a space" },
        { "Pad ", "A name cannot end with a dot or a space" },
    };

    int pictures = 0;
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.typed);
        dialog.nameField.clear();
        ASSERT_TRUE (XScreen::typeText (c.typed));
        ASSERT_TRUE (Gui::pumpUntil ([&] { return dialog.nameField.getText() == c.typed; }))
            << dialog.nameField.getText();
        // The field reports its change from the message loop.
        EXPECT_TRUE (Gui::pumpUntil ([&] { return dialog.titleLabel.getText() == c.said; }))
            << dialog.titleLabel.getText();
        EXPECT_FALSE (dialog.saveButton.isEnabled());

        key ("Return");
        click (dialog.saveButton);
        EXPECT_TRUE (dialog.isVisible()) << "the dialog took the name";
        EXPECT_EQ (filesIn (userPresetFolder()).size(), 0) << filesIn (userPresetFolder()).joinIntoString (", ");

        if (pictures++ < 2)
            Gui::writePng (screenOf (browser()), juce::String ("browser-save-as-refused-") + juce::String (pictures));
    }

    // Names beside those a system keeps apart are saved as typed.
    for (const char* fine : { "CONSOLE", "COM10", "Lpt", "Nullify", "a.b", "  Night Drive", "Con Brio" })
    {
        SCOPED_TRACE (fine);
        click (browser().saveAsButton);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return dialog.isVisible() && dialog.nameField.hasKeyboardFocus (true); }));
        dialog.nameField.clear();
        ASSERT_TRUE (XScreen::typeText (fine));
        ASSERT_TRUE (Gui::pumpUntil ([&] { return dialog.nameField.getText() == fine; }));
        EXPECT_TRUE (Gui::pumpUntil ([&] { return dialog.saveButton.isEnabled(); }));
        key ("Return");
        EXPECT_TRUE (Gui::pumpUntil ([&] { return ! dialog.isVisible(); }));
        EXPECT_TRUE (userPresetFolder().getChildFile (juce::String (fine) + ".pexset").existsAsFile());
    }
}

TEST_F (UiWindowBrowser, FilesNamedSoAreStillListedAndLoadAndSaveAsksForANewName)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    const juce::StringArray odd { "what?*:<>|\"", "CON", "lpt1.old", "Trailing.", "Blank " };
    writeUserPresetFiles (odd);
    show();
    openBrowser();
    selectDirectory ("USER");
    ASSERT_EQ (browser().presetModel.getNumRows(), odd.size());

    for (const auto& name : odd)
    {
        SCOPED_TRACE (name);
        const auto shown = name.toUpperCase();
        const int row = rowNamed (shown, userPresetKind);
        ASSERT_GE (row, 0) << "not listed";
        clickRow (browser().presetListBox, row);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row); })) << "not loaded";
        // The header takes the name on its next tick.
        EXPECT_TRUE (Gui::pumpUntil ([&] { return editor->header->presetNameButton.getButtonText() == shown; }))
            << editor->header->presetNameButton.getButtonText();

        // "SAVE" would overwrite the file under its name: it asks for another one instead.
        const auto file = userPresetFolder().getChildFile (name + ".pexset");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        ASSERT_TRUE (browser().saveButton.isEnabled());
        click (browser().saveButton);
        auto& dialog = *browser().saveAsDialog;
        EXPECT_TRUE (Gui::pumpUntil ([&] { return dialog.isVisible(); }));
        EXPECT_FALSE (browser().confirmDialog->isVisible());
        EXPECT_EQ (dialog.nameField.getText(), shown);
        EXPECT_EQ (dialog.titleLabel.getText(), UserPresetFiles::whyNotSavable (shown));
        EXPECT_FALSE (dialog.saveButton.isEnabled());
        click (dialog.cancelButton);
        EXPECT_FALSE (dialog.isVisible());

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_EQ (after, bytes);
    }
    EXPECT_EQ (filesIn (userPresetFolder()).size(), odd.size());
}

//==================================================================================================
TEST_F (UiWindowBrowser, GreekCyrillicAndChineseNamesDrawAsLettersInTheListAndTheHeader)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    // Each name beside a name of as many characters that no face has: those draw as boxes.
    const juce::String names[] = {
        juce::String (juce::CharPointer_UTF8 ("\xce\x91\xce\xa1\xce\x9c\xce\x9f\xce\x9d\xce\x99\xce\x91")), // ΑΡΜΟΝΙΑ
        juce::String (juce::CharPointer_UTF8 ("\xe9\x92\xa2\xe7\x90\xb4\xe9\x9f\xb3\xe8\x89\xb2")), // 钢琴音色
        juce::String (juce::CharPointer_UTF8 ("\xe9\x8b\xbc\xe7\x90\xb4")), // 鋼琴
        juce::String (juce::CharPointer_UTF8 ("\xce\xbb\xcf\x8d\xcf\x81\xce\xb1 \xe3\x81\x82")), // λύρα あ
    };
    // The boxes' names end in a box of their own, so each is a name of its own.
    auto boxesFor = [&] (size_t k)
    {
        return juce::String::repeatedString (juce::String::charToString (0xe000), names[k].length())
               + juce::String::charToString ((juce::juce_wchar) (0xe001 + k));
    };
    for (size_t k = 0; k < std::size (names); ++k)
    {
        ASSERT_TRUE (manager().saveUserPreset (names[k], {}));
        ASSERT_TRUE (manager().saveUserPreset (boxesFor (k), {}));
    }
    // Cyrillic, which the product face draws itself, beside the others.
    ASSERT_TRUE (manager().saveUserPreset (juce::String (juce::CharPointer_UTF8 ("\xd0\x96\xd0\x90\xd0\xa0")), {}));

    show();
    openBrowser();
    selectDirectory ("USER");
    const auto picture = screenOf (browser().presetListBox);
    Gui::writePng (screenOf (browser()), "browser-greek-cyrillic-chinese-names");

    auto& list = browser().presetListBox;
    for (size_t k = 0; k < std::size (names); ++k)
    {
        const auto& name = names[k];
        SCOPED_TRACE (name.toStdString());
        const int row = rowNamed (UnicodeCase::toUpperCase (name), userPresetKind);
        const int boxes = rowNamed (UnicodeCase::toUpperCase (boxesFor (k)), userPresetKind);
        ASSERT_GE (row, 0);
        ASSERT_GE (boxes, 0);

        // The text of a row, as far as the name's characters would reach as boxes: the boxes'
        // row has one box more, which stays outside. Both alike when the name drew as boxes.
        auto area = [&] (int r)
        {
            const auto rowArea = list.getRowPosition (r, true);
            const int height = rowArea.getHeight();
            auto font = getUIFont (list);
            font.setHeight (0.75f * (float) height);
            const int width =
                font.getStringWidth (juce::String::repeatedString (juce::String::charToString (0xe000), name.length()));
            return juce::Rectangle<int> (rowArea.getX() + height + 4, rowArea.getY() + 2, width, height - 4);
        };
        const auto text = textMask (picture, area (row));
        const auto boxed = textMask (picture, area (boxes));
        EXPECT_GT (ink (text), 20) << "the name drew nothing";
        EXPECT_GT (differences (text, boxed), ink (text) / 4) << "the name drew as boxes";
    }

    // The header shows a loaded name in the same face.
    const int row = rowNamed (UnicodeCase::toUpperCase (names[1]), userPresetKind);
    clickRow (list, row);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (row); }));
    click (browser().doneButton);
    ASSERT_TRUE (Gui::pumpUntil ([&] { return ! browser().isVisible(); }));
    EXPECT_TRUE (Gui::pumpUntil ([&] { return editor->header->presetNameButton.getButtonText() == names[1]; }));
    Gui::writePng (screenOf (*editor->header), "header-chinese-name");
}

TEST_F (UiWindowBrowser, AUserPresetNamedLikeAFactoryPresetIsToldApartInTheList)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    ASSERT_TRUE (manager().saveUserPreset ("Bass Sequence", {}));
    show();
    openBrowser();
    selectDirectory ("ALL");

    const int factory = rowNamed ("BASS SEQUENCE", factoryPresetKind);
    const int user = rowNamed ("BASS SEQUENCE", userPresetKind);
    ASSERT_GE (factory, 0);
    ASSERT_GE (user, 0);
    EXPECT_EQ (browser().presetModel.tagOf (user), "USER");
    EXPECT_EQ (browser().presetModel.tagOf (factory), presetInRow (factory)->parent->name);
    EXPECT_EQ (browser().presetModel.tagOf (rowNamed ("DEFAULT", defaultPresetKind)), "");

    auto& list = browser().presetListBox;
    list.scrollToEnsureRowIsOnscreen (std::max (factory, user));
    list.scrollToEnsureRowIsOnscreen (std::min (factory, user));
    Gui::writePng (screenOf (browser()), "browser-user-and-factory-preset-of-one-name");

    // Neither row selected, so both are drawn on grey; the text beside the star compared.
    list.deselectAllRows();
    const auto picture = screenOf (list);
    const auto rowOf = [&] (int r)
    {
        const auto row = list.getRowPosition (r, true);
        return row.withTrimmedLeft (row.getHeight() + 2).reduced (0, 2);
    };
    EXPECT_GT (differences (textMask (picture, rowOf (factory)), textMask (picture, rowOf (user))), 30)
        << "the two rows read alike";

    // A name only one row has shows no tag, and a click on either row loads that very preset.
    const int other = user + 2 < browser().presetModel.getNumRows() ? user + 2 : user - 2;
    EXPECT_EQ (browser().presetModel.tagOf (other), "");
    for (const int r : { user, factory })
    {
        clickRow (list, r);
        EXPECT_TRUE (Gui::pumpUntil ([&] { return loaded() == presetInRow (r); }));
    }
}

//==================================================================================================
TEST_F (UiWindowBrowser, ThePackPanelCountsInTheSingularAndFollowsEverySaveAndDelete)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    show();
    openBrowser();
    auto& count = browser().packInfoView->countLabel;
    auto& dialog = *browser().saveAsDialog;

    // Each saved preset shows at once in the count of USER, the pack now shown.
    const juce::String expected[] = { "1 preset", "2 presets", "3 presets" };
    for (int i = 0; i < 3; ++i)
    {
        click (browser().saveAsButton);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return dialog.isVisible() && dialog.nameField.hasKeyboardFocus (true); }));
        dialog.nameField.clear();
        ASSERT_TRUE (XScreen::typeText ("Mine " + juce::String (i)));
        key ("Return");
        ASSERT_TRUE (Gui::pumpUntil ([&] { return ! dialog.isVisible(); }));
        EXPECT_EQ (count.getText(), expected[i]);
    }
    Gui::writePng (screenOf (browser()), "browser-count-after-saves");

    // Each delete too: the panel still shows USER, one fewer each time, none at the end.
    const juce::String afterDelete[] = { "2 presets", "1 preset", "" };
    selectDirectory ("USER");
    for (int i = 0; i < 3; ++i)
    {
        clickRow (browser().presetListBox, 0);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return loaded() != nullptr && loaded()->kind == userPresetKind; }));
        click (browser().deleteButton);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return browser().confirmDialog->isVisible(); }));
        click (browser().confirmDialog->confirmButton);
        ASSERT_TRUE (Gui::pumpUntil ([&] { return ! browser().confirmDialog->isVisible(); }));
        EXPECT_EQ (count.getText(), afterDelete[i]) << "after delete " << i + 1;
        if (i == 1)
            Gui::writePng (screenOf (browser()), "browser-count-after-delete");
    }

    // A factory pack of one preset or many reads alike.
    EXPECT_EQ (PresetPackInfoView::countText (0), "");
    EXPECT_EQ (PresetPackInfoView::countText (1), "1 preset");
    EXPECT_EQ (PresetPackInfoView::countText (2), "2 presets");
    EXPECT_EQ (PresetPackInfoView::countText (21), "21 presets");
}

TEST_F (UiWindowBrowser, TextFieldsWakeNothingWhileHiddenAndOnlyTheFocusedOneBlinksACaret)
{
    // The framework's text editor has the desktop poll the pointer for as long as one lives, and
    // its caret blinks on a timer of its own: either would wake an editor nobody touches.
    const auto pointerPolled = [] { return ((juce::Timer&) juce::Desktop::getInstance()).isTimerRunning(); };
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = show();
    Gui::pumpMessages (100);
    EXPECT_EQ (textEditorsIn (e), 0) << "with no overlay open";
    EXPECT_FALSE (pointerPolled());

    openBrowser();
    EXPECT_EQ (textEditorsIn (e), 1) << "the browser open: its search field, its dialogs hidden";
    EXPECT_EQ (caretsIn (e), 0) << "the browser open, its search field not clicked";

    click (browser().searchField);
    ASSERT_TRUE (browser().searchField.hasKeyboardFocus (false));
    EXPECT_EQ (caretsIn (browser().searchField), 1);
    EXPECT_EQ (caretsIn (e), 1);
    // It blinks: shown and hidden in turn within a second.
    bool shown = false, hidden = false;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 1500.0;
    while (! (shown && hidden) && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        Gui::pumpMessages (10);
        if (const auto* caret = caretOf (browser().searchField))
            (caret->isVisible() ? shown : hidden) = true;
    }
    EXPECT_TRUE (shown && hidden) << "shown " << shown << ", hidden " << hidden;

    // Typing still goes in, and the focus moving on takes the caret with it.
    ASSERT_TRUE (XScreen::typeText ("ab"));
    ASSERT_TRUE (Gui::pumpUntil ([&] { return browser().searchField.getText() == "ab"; }));
    clickRow (browser().presetListBox, 0);
    EXPECT_FALSE (browser().searchField.hasKeyboardFocus (false));
    EXPECT_EQ (caretsIn (e), 0) << "after a click on the list";

    // Closed, the browser keeps its search text but no editor for it.
    browser().setVisible (false);
    Gui::pumpMessages (50);
    EXPECT_EQ (textEditorsIn (e), 0) << "the browser closed";
    EXPECT_FALSE (pointerPolled());
    EXPECT_EQ (browser().searchField.getText(), "ab");
    openBrowser();
    EXPECT_EQ (browser().searchField.getText(), "ab");
}
