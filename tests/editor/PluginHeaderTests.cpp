#include "PluginHeaderTestSupport.h"
#include "TemporaryHome.h"
#include "processor/PexisProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace headertest;
using browsertest::Library;

namespace
{
using Rect = juce::Rectangle<int>;

std::vector<juce::String> namesOf (const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (auto* preset : presets)
        names.push_back (preset->name);
    return names;
}

    /** The pixel of the snapshot at the centre of a child, in the header's coordinates. */
juce::Colour pixelInside (const juce::Image& image, juce::Component& header, juce::Component& child, int dx, int dy)
{
    const auto at = header.getLocalPoint (&child, juce::Point<int> (dx, dy));
    return Gui::pixel (image, at.x, at.y);
}
}

namespace
{
    /** The header over the small test library, its browser listing the library's filtered presets. */
class PluginHeaderOverLibrary : public ::testing::Test
{
protected:
    Library library;
    PresetManager& manager { *library.manager };
    HeaderInWindow fixture { &manager };
    PluginHeader& header { fixture.header };
    PresetBrowser& browser { *header.presetBrowser };
    std::vector<juce::String>& calls { fixture.delegate.calls };
};
}

//==================================================================================================
TEST (PluginHeader, LayoutAt1400By57InA1400By590Editor)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;

    const std::pair<juce::Component*, Rect> placements[] = {
        { &header.appIconButton, Rect (7, 5, 47, 47) },   { &header.appNameButton, Rect (58, 5, 463, 47) },
        { &header.updateButton, Rect (58, 5, 463, 47) },  { &header.presetBox, Rect (525, 5, 349, 47) },
        { &header.previousButton, Rect (0, 14, 28, 28) }, { &header.presetNameButton, Rect (30, 0, 287, 47) },
        { &header.nextButton, Rect (321, 14, 28, 28) },   { &header.randomiseButton, Rect (902, 5, 47, 47) },
        { &header.undoButton, Rect (977, 5, 47, 47) },    { &header.redoButton, Rect (1024, 5, 47, 47) },
        { &header.helpButton, Rect (1300, 16, 23, 23) },  { &header.websiteButton, Rect (1347, 5, 47, 47) },
    };
    for (const auto& [component, bounds] : placements)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << component->getBounds().toString();

    // The update button lies over the name button; help and update start hidden, undo and redo
    // disabled; the arrows are never disabled.
    EXPECT_GT (header.getIndexOfChildComponent (&header.updateButton),
               header.getIndexOfChildComponent (&header.appNameButton));
    EXPECT_FALSE (header.helpButton.isVisible());
    EXPECT_FALSE (header.updateButton.isVisible());
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());
    EXPECT_TRUE (header.previousButton.isEnabled() && header.nextButton.isEnabled());

    // With an application icon, the icon button shows and the image button is never added.
    EXPECT_EQ (header.appIconButton.getParentComponent(), &header);
    EXPECT_EQ (header.appImageButton.getParentComponent(), nullptr);
    EXPECT_NE (header.appIconButton.getNormalImage(), nullptr);
    EXPECT_NE (header.helpButton.getNormalImage(), nullptr);
    EXPECT_NE (header.websiteButton.getNormalImage(), nullptr);
}

TEST (PluginHeader, WithoutAnApplicationIconTheHeaderImageStandsInForIt)
{
    HeaderInWindow fixture (nullptr, false);
    auto& header = fixture.header;

    EXPECT_EQ (header.appImageButton.getParentComponent(), &header);
    EXPECT_EQ (header.appIconButton.getParentComponent(), nullptr);
    EXPECT_EQ (header.appImageButton.getBounds(), Rect (7, 5, 47, 47));

    const auto image = Gui::snapshot (header, "plugin-header-image-icon");
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 30, 28), juce::Colour (0xffffa600), 2))
        << Gui::hex (Gui::pixel (image, 30, 28));

    // The image button opens the About panel, which shows its image in place of the logo.
    press (header.appImageButton);
    EXPECT_TRUE (header.overlaysManager->aboutOverlay->isVisible());
    EXPECT_EQ (header.overlaysManager->aboutOverlay->logoImage.getParentComponent(),
               &header.overlaysManager->aboutOverlay->logoPanel);
}

TEST (PluginHeader, SnapshotShowsTheButtonsInTheirColours)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;
    header.presetNameButton.setButtonText ("BASS SEQUENCE");

    const auto image = Gui::snapshot (header, "plugin-header-1400x57");

    // The header paints nothing of its own: between its children it stays transparent.
    EXPECT_EQ (Gui::pixel (image, 890, 2).getAlpha(), 0);

    // The preset name: its dark fill left of the text, and its grey outline along the top.
    EXPECT_TRUE (Gui::near (pixelInside (image, header, header.presetNameButton, 12, 23), juce::Colour (0xff1d1d1d)))
        << Gui::hex (pixelInside (image, header, header.presetNameButton, 12, 23));
    EXPECT_TRUE (Gui::near (pixelInside (image, header, header.presetNameButton, 143, 0), juce::Colour (0xff808080), 8))
        << Gui::hex (pixelInside (image, header, header.presetNameButton, 143, 0));

    // White icons: the arrows and the die at full strength, undo and redo faint while disabled.
    const auto white = [] (juce::Colour c)
    { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    const auto faint = [] (juce::Colour c)
    { return c.getAlpha() > 40 && c.getAlpha() < 110 && c.getRed() > 200 && c.getBlue() > 200; };
    const auto areaOf = [&header] (juce::Component& button)
    { return header.getLocalArea (button.getParentComponent(), button.getBounds()); };
    for (auto* button : std::initializer_list<juce::Component*> { &header.previousButton, &header.nextButton,
                                                                  &header.randomiseButton })
        EXPECT_GT (Gui::countPixels (image, areaOf (*button), white), 20) << button->getName();
    for (auto* button : { &header.undoButton, &header.redoButton })
    {
        EXPECT_EQ (Gui::countPixels (image, areaOf (*button), white), 0);
        EXPECT_GT (Gui::countPixels (image, areaOf (*button), faint), 50);
    }

    // The product name and version on the transparent name button: white and accent-blue text.
    const auto nameArea = header.appNameButton.getBounds();
    EXPECT_GT (Gui::countPixels (image, nameArea, white), 50);
    EXPECT_GT (Gui::countPixels (image, nameArea,
                                 [] (juce::Colour c) { return Gui::near (c, juce::Colour (0xff00b8f8), 40); }),
               10);

    // For a person to look at: the header over the editor's dark background.
    Gui::paintImage (image.getWidth(), image.getHeight(), "plugin-header-1400x57-on-background",
                     [&image] (juce::Graphics& g)
                     {
                         g.fillAll (juce::Colour (0xff1d1d1d));
                         g.drawImageAt (image, 0, 0);
                     });

    // Shown, the update button covers the name with its red fill.
    fixture.header.latestVersion = "1.6.0";
    header.refresh();
    ASSERT_TRUE (header.updateButton.isVisible());
    header.undoButton.setEnabled (true);
    const auto withUpdate = Gui::snapshot (header, "plugin-header-update");
    EXPECT_GT (Gui::countPixels (withUpdate, areaOf (header.undoButton), white), 50);
    EXPECT_TRUE (Gui::near (Gui::pixel (withUpdate, 70, 28), juce::Colour (0xffff6759)))
        << Gui::hex (Gui::pixel (withUpdate, 70, 28));
}

TEST (PluginHeader, TextButtonsTakeTheirColoursAndLooks)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;

    struct Case
    {
        juce::TextButton* button;
        juce::uint32 fill, outline, pressed;
    };
    const Case cases[] = {
        { &header.appNameButton, 0x00000000, 0x00000000, 0xff1d1d1d },
        { &header.updateButton, 0xffff6759, 0xffff6759, 0xff1d1d1d },
        { &header.presetNameButton, 0xff1d1d1d, 0xff808080, 0xff1d1d1d },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.button->findColour (juce::TextButton::buttonColourId), juce::Colour (c.fill));
        EXPECT_EQ (c.button->findColour (juce::TextButton::textColourOnId), juce::Colour (c.outline));
        EXPECT_EQ (c.button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (c.pressed));
    }
    EXPECT_EQ (&header.appNameButton.getLookAndFeel(), &header.appNameLookAndFeel);
    EXPECT_EQ (&header.updateButton.getLookAndFeel(), &header.presetLookAndFeel);
    EXPECT_EQ (&header.presetNameButton.getLookAndFeel(), &header.presetLookAndFeel);
    EXPECT_TRUE (header.updateButton.getButtonText().isNotEmpty());
}

//==================================================================================================
TEST (PluginHeader, TheToggleButtonsShowOneOverlayAtATime)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;
    auto& about = *header.overlaysManager->aboutOverlay;
    auto& browser = *header.presetBrowser;
    auto& calls = fixture.delegate.calls;

    ASSERT_FALSE (about.isVisible());
    ASSERT_FALSE (browser.isVisible());

    press (header.presetNameButton);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_FALSE (about.isVisible());
    EXPECT_TRUE (calls.empty());

    press (header.presetNameButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (calls, std::vector<juce::String> { "browserClosed" });

    // The icon while the browser is open: About shows, the browser goes, and nobody is told.
    calls.clear();
    press (header.presetNameButton);
    press (header.appIconButton);
    EXPECT_TRUE (about.isVisible());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (calls.empty());

    // The About panel's dark backdrop covers the pages below the header, not the header.
    const auto window = Gui::snapshot (fixture.window, "plugin-header-with-about");
    EXPECT_TRUE (Gui::near (Gui::pixel (window, 700, 300), juce::Colour (0xd91d1d1d), 2))
        << Gui::hex (Gui::pixel (window, 700, 300));
    EXPECT_EQ (Gui::pixel (window, 890, 30).getAlpha(), 0);

    // The name button toggles About as the icon does; the browser's button then hides About.
    press (header.appNameButton);
    EXPECT_FALSE (about.isVisible());
    press (header.appNameButton);
    EXPECT_TRUE (about.isVisible());
    press (header.presetNameButton);
    EXPECT_FALSE (about.isVisible());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (calls.empty());

    // The browser's own DONE hides it without the header: the next press opens it again.
    press (browser.doneButton);
    ASSERT_FALSE (browser.isVisible());
    press (header.presetNameButton);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (calls.empty());

    // Without a delegate the browser still toggles.
    header.delegate = nullptr;
    press (header.presetNameButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (calls.empty());
}

TEST (PluginHeader, RandomiseUndoAndRedoReachTheDelegate)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;

    // Disabled, as they start, undo and redo do nothing.
    press (header.undoButton);
    press (header.redoButton);
    EXPECT_TRUE (fixture.delegate.calls.empty());

    header.undoButton.setEnabled (true);
    header.redoButton.setEnabled (true);
    press (header.randomiseButton);
    press (header.undoButton);
    press (header.redoButton);
    EXPECT_EQ (fixture.delegate.calls, (std::vector<juce::String> { "randomiseParameters", "undo", "redo" }));

    header.delegate = nullptr;
    press (header.randomiseButton);
    EXPECT_EQ (fixture.delegate.calls.size(), 3u);
}

//==================================================================================================
TEST_F (PluginHeaderOverLibrary, PreviousAndNextWrapRoundTheBrowsersList)
{
    // The list the browser shows, without one preset that is loaded in some cases.
    auto* unlisted = library.preset ("A B");
    ASSERT_NE (unlisted, nullptr);
    auto list = manager.getFilteredPresets();
    list.erase (std::remove (list.begin(), list.end(), unlisted), list.end());
    ASSERT_GE (list.size(), 3u);
    header.setPresetList (list);
    const int last = (int) list.size() - 1;

    struct Case
    {
        const char* what;
        int currentRow; // -1: a preset that is not in the list
        bool next;
        int expectedRow;
    };
    const Case cases[] = {
        { "next on the last row", last, true, 0 },
        { "previous on the first row", 0, false, last },
        { "next in the middle", 1, true, 2 },
        { "previous in the middle", 2, false, 1 },
        { "next with the current preset not listed", -1, true, 0 },
        { "previous with the current preset not listed", -1, false, last },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* current = c.currentRow >= 0 ? list[(size_t) c.currentRow] : unlisted;
        manager.loadPreset (current);
        browser.showPreset (current);
        ASSERT_EQ (manager.currentPreset.load(), current);
        calls.clear();

        press (c.next ? header.nextButton : header.previousButton);

        EXPECT_EQ (browser.presetListBox.getSelectedRow(), c.expectedRow);
        EXPECT_EQ (calls, std::vector<juce::String> { "presetSelected " + list[(size_t) c.expectedRow]->name });
        EXPECT_EQ (manager.currentPreset.load(), list[(size_t) c.expectedRow]);
    }
}

TEST_F (PluginHeaderOverLibrary, PreviousAndNextOnAnEmptyOrSingleRowList)
{
    auto* loaded = manager.loadedPreset.load();
    ASSERT_NE (loaded, nullptr);

    header.setPresetList ({});
    for (auto* button : { &header.previousButton, &header.nextButton })
    {
        press (*button);
        EXPECT_EQ (browser.presetListBox.getNumSelectedRows(), 0);
        EXPECT_TRUE (calls.empty());
        EXPECT_EQ (manager.loadedPreset.load(), loaded);
    }

    // One row, already selected: nothing changes and nothing is loaded again.
    header.setPresetList ({ loaded });
    browser.showPreset (loaded);
    calls.clear();
    for (auto* button : { &header.previousButton, &header.nextButton })
    {
        press (*button);
        EXPECT_EQ (browser.presetListBox.getSelectedRow(), 0);
        EXPECT_TRUE (calls.empty());
    }
}

//==================================================================================================
TEST_F (PluginHeaderOverLibrary, TheBrowsersRequestsReachTheDelegate)
{
    auto* myBass = library.preset ("MY BASS");
    ASSERT_NE (myBass, nullptr);
    manager.loadPreset (myBass);

    // A row clicked in the browser's list reaches the delegate through the header.
    browser.presetListBox.selectRow (browser.presetModel.indexOf (library.preset ("WARM PAD")));
    EXPECT_EQ (calls, std::vector<juce::String> { "presetSelected WARM PAD" });

    calls.clear();
    manager.loadPreset (myBass);
    header.saveRequested();
    header.deleteRequested();
    header.categoriesChanged ({ "bass", "pads" });
    header.searchTextChanged ("wa rm");
    header.favouritesChanged (myBass);
    EXPECT_EQ (calls,
               (std::vector<juce::String> { "savePreset MY BASS", "deletePreset MY BASS", "setCategoryFilter bass,pads",
                                            "setSearchText wa rm", "favouritesChanged" }));

    // With nothing loaded, an accepted overwrite has no preset to write: it asks for a name
    // (the last save-as name may be any user preset's), and delete asks for nothing.
    calls.clear();
    header.saveAsRequested ("Night Drive", { "lead" });
    EXPECT_EQ (fixture.delegate.lastCategories, std::vector<juce::String> { "lead" });
    calls.clear();
    manager.loadedPreset = nullptr;
    header.saveRequested();
    header.deleteRequested();
    EXPECT_TRUE (calls.empty());
    EXPECT_TRUE (browser.saveAsDialog->isVisible());

    // Without a delegate nothing is passed on and a save-as name is not kept.
    calls.clear();
    header.delegate = nullptr;
    header.saveAsRequested ("Lost", {});
    header.saveRequested();
    header.categoriesChanged ({});
    EXPECT_EQ (header.saveAsName, "Night Drive");
    EXPECT_TRUE (calls.empty());
}

TEST_F (PluginHeaderOverLibrary, ChoosingADirectoryShowsTheCurrentPresetWhenItsListHasOneOfThatName)
{
    auto* warmPad = library.preset ("WARM PAD");
    manager.loadPreset (warmPad);
    browser.presetListBox.deselectAllRows();
    calls.clear();

    // The USER list holds the current preset: the browser selects its row (which reports it, and
    // loads nothing new).
    browser.directoryListBox.selectRow (browser.directoryModel.indexOf (library.directory ("USER")));
    EXPECT_EQ (namesOf (header.presetList), (std::vector<juce::String> { "MY BASS", "WARM PAD" }));
    EXPECT_EQ (browser.presetListBox.getSelectedRow(), 1);
    EXPECT_EQ (calls, (std::vector<juce::String> { "directorySelected USER", "presetSelected WARM PAD" }));
    EXPECT_EQ (manager.loadedPreset.load(), warmPad);

    // A pack without it: no row is selected.
    calls.clear();
    browser.directoryListBox.selectRow (browser.directoryModel.indexOf (library.directory ("Z")));
    EXPECT_EQ (namesOf (header.presetList), std::vector<juce::String> { "A B" });
    EXPECT_EQ (browser.presetListBox.getNumSelectedRows(), 0);
    EXPECT_EQ (calls, std::vector<juce::String> { "directorySelected Z" });

    // Without a delegate the list stays, yet the search still runs over it.
    header.delegate = nullptr;
    header.setPresetList ({ library.preset ("MY BASS"), warmPad });
    browser.presetListBox.deselectAllRows();
    header.directorySelected (library.directory ("USER"));
    EXPECT_EQ (browser.presetListBox.getSelectedRow(), 1);
}

//==================================================================================================
TEST (PluginHeader, ParseVersion)
{
    using Numbers = std::array<int, 3>;
    const std::pair<const char*, std::optional<Numbers>> cases[] = {
        { "1.5.0", Numbers { 1, 5, 0 } },
        { "1.10.0", Numbers { 1, 10, 0 } },
        { "12-0_345", Numbers { 12, 0, 345 } },
        { "007.8.9", Numbers { 7, 8, 9 } },
        { "999999999.0.0", Numbers { 999999999, 0, 0 } },
        { "1.5", std::nullopt },
        { "1.5.", std::nullopt },
        { "1..5.0", std::nullopt },
        { "1.5.0.1", std::nullopt },
        { "1.5.0 ", std::nullopt },
        { " 1.5.0", std::nullopt },
        { "v1.5.0", std::nullopt },
        { "-1.5.0", std::nullopt },
        { "1.5.x", std::nullopt },
        { "1234567890.0.0", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (PluginHeader::parseVersion (text), expected) << "\"" << text << "\"";

    // A separator is one character, whatever its width in UTF-8.
    EXPECT_EQ (PluginHeader::parseVersion (juce::CharPointer_UTF8 ("2\xc2\xb7"
                                                                   "0\xc2\xb7"
                                                                   "1")),
               (Numbers { 2, 0, 1 }));
}

TEST (PluginHeader, TheUpdateButtonShowsOnTheNextTickOnlyForANewerRelease)
{
    const std::pair<const char*, bool> cases[] = {
        { "1.5.1", true },  { "1.10.0", true },  { "1.6.0", true },    { "2.0.0", true },
        { "1.5.0", false }, { "1.4.9", false },  { "0.99.99", false }, { "1.5", false },
        { "1.6", false },   { "latest", false }, { "", false },
    };
    for (const auto& [latest, shows] : cases)
    {
        SCOPED_TRACE (latest);
        HeaderInWindow fixture;
        auto& header = fixture.header;

        header.latestVersion = latest;
        EXPECT_FALSE (header.updateButton.isVisible());
        header.refresh();
        EXPECT_EQ (header.updateButton.isVisible(), shows);

        // Once shown it stays, whatever the latest version becomes.
        header.latestVersion = "1.0.0";
        header.refresh();
        EXPECT_EQ (header.updateButton.isVisible(), shows);
    }
}

TEST (PluginHeader, TheHelpButtonShowsOnceAnAddressIsKnownAndOpensItThroughTheLauncher)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;
    auto& opened = fixture.launcher.addresses;

    header.refresh();
    EXPECT_FALSE (header.helpButton.isVisible());

    header.helpAddress = "https://vornak.example/help/pexis";
    EXPECT_FALSE (header.helpButton.isVisible());
    header.refresh();
    EXPECT_TRUE (header.helpButton.isVisible());
    press (header.helpButton);

    // The address is read when clicked; emptying it keeps the button.
    header.helpAddress = "https://vornak.example/help/pexis?page=2";
    press (header.helpButton);
    header.helpAddress = {};
    header.refresh();
    EXPECT_TRUE (header.helpButton.isVisible());

    EXPECT_EQ (opened, (std::vector<juce::String> { "https://vornak.example/help/pexis",
                                                    "https://vornak.example/help/pexis?page=2" }));
}

TEST (PluginHeader, WebsiteAboutLinkAndUpdateOpenTheirPagesThroughTheLauncher)
{
    HeaderInWindow fixture;
    auto& header = fixture.header;

    press (header.websiteButton);
    press (header.overlaysManager->aboutOverlay->linkButton);
    header.latestVersion = "1.5.1";
    header.refresh();
    press (header.updateButton);

    EXPECT_EQ (fixture.launcher.addresses,
               (std::vector<juce::String> { "https://vornak.example/pexis", "https://vornak.example/pexis",
                                            "https://vornak.example/update/vrnkpexis" }));
}

//==================================================================================================
// The flags come from the real processor: a parameter change sets both, a load clears the
// modified flag and raises the name flag.
TEST (PluginHeader, APresetChangeAfterALoadShowsAStarOnTheNextTick)
{
    TemporaryHome home;
    PexisProcessor processor;
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    HeaderInWindow fixture (manager);
    auto& header = fixture.header;
    auto* loaded = manager->loadedPreset.load();
    ASSERT_NE (loaded, nullptr);
    header.setPresetName (loaded->name);

    header.refresh();
    EXPECT_EQ (header.presetNameButton.getButtonText(), loaded->name);

    auto* parameter = processor.getParameters()[0];
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.1f : 0.9f);
    EXPECT_EQ (header.presetNameButton.getButtonText(), loaded->name);
    header.refresh();
    EXPECT_EQ (header.presetNameButton.getButtonText(), "*" + loaded->name);

    // A load through the browser's next arrow shows the new name without the star.
    press (header.nextButton);
    auto* next = manager->loadedPreset.load();
    ASSERT_NE (next, loaded);
    header.refresh();
    EXPECT_EQ (header.presetNameButton.getButtonText(), next->name);

    // With no preset loaded the flag is taken and the name stays.
    parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.2f : 0.8f);
    manager->loadedPreset = nullptr;
    header.refresh();
    EXPECT_FALSE (manager->presetNameChanged.load());
    EXPECT_EQ (header.presetNameButton.getButtonText(), next->name);
}
