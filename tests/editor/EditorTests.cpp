/*
 * Tests the editor that the fixture opens over a processor: its size and limits, where the header,
 * page selector, pages and overlays sit, which page shows, and how rules on parameter values grey
 * or swap controls. Each test opens an editor with openEditor, sets values with setValue and runs
 * the editor's periodic work by calling tick, because rule effects, undo button states and title
 * colours change only on a tick. The processor outlives each editor, so closing and reopening
 * checks what it keeps: the saved size, the last page and the publishDisplay flag.
 */
#include "EditorTestSupport.h"

#include "ui/controls/DropdownListContainer.h"

#include <functional>
#include <set>
#include <thread>

// The editor over the product's processor and design: its size, layout, pages and rules, seen
// through the components a user sees.

using namespace editortest;

struct EditorSize : EditorFixture
{};

// The limits are half and 1.2 times the design size: 700 × 295 is 1400 × 590 halved, and 1680 ×
// 708 is 1400 × 590 times 1.2.
TEST_F (EditorSize, OpensAtTheDesignSizeWithItsLimitsAndAspectRatio)
{
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1400);
    EXPECT_EQ (e.getHeight(), 590);

    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 700);
    EXPECT_EQ (constrainer->getMinimumHeight(), 295);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1680);
    EXPECT_EQ (constrainer->getMaximumHeight(), 708);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1400.0 / 590.0, 1.0e-5);
    EXPECT_TRUE (processor->hasSavedEditorSize);
}

TEST_F (EditorSize, TheDefaultFollowsTheMainDisplayWithinTheLimits)
{
    struct Case
    {
        std::optional<float> displayWidth;
        int width, height;
    };
    // The width is 0.8 of the display width and the height keeps the 1400:590 ratio, truncated.
    // For example, 1600 gives a width of 1280 and a height of 1280 × 590 / 1400 = 539.4, so 539;
    // 1280 gives 1024 and 431.5, so 431. With no display the design size stays.
    const Case cases[] = {
        { 1600.0f, 1280, 539 },
        { 1280.0f, 1024, 431 },
        { 800.0f, 700, 295 }, // 0.8 × 800 would fall under the smallest size
        { std::nullopt, 1400, 590 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.displayWidth.has_value() ? juce::String (*c.displayWidth).toStdString() : "no display");
        // A fresh processor has no saved size from the previous case.
        processor = std::make_unique<PexisProcessor>(); // a first editor takes the default
        DisplayWidth display (c.displayWidth);
        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        // The reference height scales with the chosen width, for example 590 × 1280 / 1400 ≈
        // 539.4, within half a pixel.
        EXPECT_NEAR (e.layoutMetrics.referenceHeight, 590.0f * (float) c.width / 1400.0f, 0.5f);
        closeEditor();
    }
}

TEST_F (EditorSize, AReopenedEditorTakesTheSizeItWasLeftAtAndTheEngineFlagFollowsTheWindow)
{
    auto& first = openEditor();
    EXPECT_TRUE (processor->getKernel().publishDisplay.load());
    // 1000 × 421 keeps the fixed ratio: 1000 × 590 / 1400 = 421.4.
    first.setSize (1000, 421);
    closeEditor();
    // publishDisplay is set while an editor is open and cleared when it closes.
    EXPECT_FALSE (processor->getKernel().publishDisplay.load());

    // The reopened editor keeps the size it was left at and sizes its controls from its own default.
    auto& second = openEditor();
    EXPECT_TRUE (processor->getKernel().publishDisplay.load());
    EXPECT_EQ (second.getWidth(), 1000);
    EXPECT_EQ (second.getHeight(), 421);
    EXPECT_FLOAT_EQ (second.layoutMetrics.currentHeight, 421.0f);
    EXPECT_FLOAT_EQ (second.layoutMetrics.referenceHeight, 590.0f);
}

//==================================================================================================
struct EditorLayout : EditorFixture
{};

TEST_F (EditorLayout, HeaderPageSelectorPagesAndOverlaysAt1400By590)
{
    auto& e = openEditor();
    // The header takes the top 57 pixels and the page selector the next 40. The pages start one
    // pixel lower, at 98, and end at 507.
    EXPECT_EQ (e.header->getBounds(), juce::Rectangle<int> (0, 0, 1400, 57));
    EXPECT_EQ (e.pageSelector->getBounds(), juce::Rectangle<int> (0, 57, 1400, 40));
    EXPECT_EQ (e.pageSelector->getParentComponent(), &e);

    const char* names[] = { "GENERAL", "OSCILLATORS", "FILTERS", "MODULATION", "MOTION", "FXs" };
    ASSERT_EQ (e.pageSelector->buttons.size(), 6u);
    for (int k = 0; k < 6; ++k)
    {
        auto& button = *e.pageSelector->buttons[(size_t) k];
        EXPECT_EQ (button.getButtonText(), names[k]);
        // Six 233-wide buttons fill 1398 pixels inside a one-pixel inset, so button k starts at 1
        // + 233k; the last one starts at 1166.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (1 + 233 * k, 1, 233, 38)) << names[k];
    }

    ASSERT_EQ (e.design->pages.size(), 6u);
    for (auto* page : e.design->pages)
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 98, 1400, 409)) << page->name;

    // The overlays cover the selector and the pages, down to 508, and leave the header uncovered.
    // They are children of the editor itself and start hidden.
    const juce::Rectangle<int> overlayArea (0, 57, 1400, 451);
    EXPECT_EQ (e.controlEditorOverlay->getBounds(), overlayArea);
    EXPECT_EQ (e.header->overlaysManager->presetBrowser->getBounds(), overlayArea);
    EXPECT_EQ (e.header->overlaysManager->aboutOverlay->getBounds(), overlayArea);
    for (auto* overlay : std::initializer_list<juce::Component*> { e.controlEditorOverlay.get(),
                                                                   e.header->overlaysManager->presetBrowser.get(),
                                                                   e.header->overlaysManager->aboutOverlay.get() })
    {
        EXPECT_EQ (overlay->getParentComponent(), &e);
        EXPECT_FALSE (overlay->isVisible());
    }
}

TEST_F (EditorLayout, EveryDescribedControlIsBuiltAndAllButTheStepDisplaySitInSections)
{
    auto& e = openEditor();
    // 129 containers are built, one more than the 128 held by sections. The extra one,
    // MotionSeqCurrentStep, has no parent.
    EXPECT_EQ (e.containers.size(), 129u);

    size_t placed = 0;
    std::set<int> unplaced;
    for (auto* page : e.design->pages)
        for (auto& entry : page->entries)
            placed += entry.section->containers.size();
    for (const auto& [index, control] : e.containers)
        if (control->getParentComponent() == nullptr)
            unplaced.insert (index);

    // Only the visible page has its sections; the first page was shown, so count what the
    // sections hold rather than what is on screen.
    EXPECT_EQ (placed, 128u);
    EXPECT_EQ (unplaced, (std::set<int> { ParameterIndex::MotionSeqCurrentStep }));
    // The editor is set as the controls' delegate.
    EXPECT_EQ (control (ParameterIndex::Filter1Cutoff).delegate, &e);
}

TEST_F (EditorLayout, TheRememberedPageShowsAndAClickedPageIsRemembered)
{
    // The page index kept on the processor picks the page shown when an editor opens.
    processor->lastPageIndex = 4;
    auto& e = openEditor();
    for (size_t j = 0; j < e.design->pages.size(); ++j)
        EXPECT_EQ (e.design->pages[j]->isVisible(), j == 4) << e.design->pages[j]->name;
    EXPECT_TRUE (e.pageSelector->buttons[4]->getToggleState());

    e.pageSelector->buttons[3]->triggerClick();
    // triggerClick delivers the click asynchronously, so messages are pumped before its effects
    // are checked.
    Gui::pumpMessages (20);
    EXPECT_EQ (processor->lastPageIndex, 3);
    for (size_t j = 0; j < e.design->pages.size(); ++j)
        EXPECT_EQ (e.design->pages[j]->isVisible(), j == 3) << e.design->pages[j]->name;
    EXPECT_TRUE (e.pageSelector->buttons[3]->getToggleState());
    EXPECT_FALSE (e.pageSelector->buttons[4]->getToggleState());
    // Showing a page gives it its sections as visible children.
    for (auto& entry : e.design->pages[3]->entries)
        EXPECT_TRUE (entry.section->isVisible() && entry.section->getParentComponent() == e.design->pages[3]);

    // Clicking the page that is on keeps it on and shown.
    e.pageSelector->buttons[3]->triggerClick();
    Gui::pumpMessages (20);
    EXPECT_TRUE (e.pageSelector->buttons[3]->getToggleState());
    EXPECT_TRUE (e.design->pages[3]->isVisible());

    closeEditor();
    auto& reopened = openEditor();
    EXPECT_TRUE (reopened.design->pages[3]->isVisible());
    EXPECT_FALSE (reopened.design->pages[4]->isVisible());
    EXPECT_TRUE (reopened.pageSelector->buttons[3]->getToggleState());
}

TEST_F (EditorLayout, SnapshotsOfEveryPage)
{
    auto& e = openEditor();
    // Two ticks let rule greying and the title colours that follow it settle before any snapshot.
    tick (2);
    for (int page = 0; page < 6; ++page)
    {
        e.pageSelector->buttons[(size_t) page]->triggerClick();
        Gui::pumpMessages (20);
        tick();
        const auto image = Gui::snapshot (e, "editor-page-" + juce::String (page));
        ASSERT_EQ (image.getWidth(), 1400);
        // The background shows where the pages leave room, and the page is not blank.
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 700, 585), juce::Colour (0xff1d1d1d), 2));
        const int differing =
            Gui::countPixels (image, { 0, 98, 1400, 409 },
                              [] (juce::Colour c) { return ! Gui::near (c, juce::Colour (0xff1d1d1d), 8); });
        // More than 20000 of the page area's 572600 pixels must differ from the background by more
        // than 8.
        EXPECT_GT (differing, 20000) << "page " << page;
    }
}

//==================================================================================================
struct EditorRules : EditorFixture
{
    // Checks the inactive flag of each listed control against the expected state, naming any
    // control that differs.
    void expectInactive (std::initializer_list<int> indices, bool inactive)
    {
        for (const int index : indices)
            EXPECT_EQ (control (index).inactive, inactive) << "control " << index;
    }
};

// Turning the switch off greys the controls on the first tick, and their titles dim to 0x66 alpha
// white only on the second tick.
TEST_F (EditorRules, TheArpeggiatorSwitchGreysItsControlsAndTheirTitlesFollowATickLater)
{
    using namespace ParameterIndex;
    const std::initializer_list<int> arp { 15, 12, 14, 13, 16, 17, 18 };
    setValue ("ArpeggiatorState", 1.0f);
    openEditor();
    tick (2);
    expectInactive (arp, false);

    setValue ("ArpeggiatorState", 0.0f);
    expectInactive (arp, false); // nothing happens off the message thread's tick
    tick();
    expectInactive (arp, true);
    EXPECT_EQ (control (15).title->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    tick();
    for (const int index : arp)
        EXPECT_EQ (control (index).title->findColour (juce::Label::textColourId), juce::Colour (0x66ffffff)) << index;

    setValue ("ArpeggiatorState", 1.0f);
    tick (2);
    expectInactive (arp, false);
    EXPECT_EQ (control (15).title->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

TEST_F (EditorRules, SwitchRulesShowOneOfTheControlsThatShareASlot)
{
    openEditor();
    struct Case
    {
        const char* id;
        float value;
        int shown, hidden;
    };
    // ArpeggiatorSyncMode 0 shows control 14 in the shared slot and modes 1 and 2 show 13.
    // Lfo1SyncMode 1 shows Lfo1SyncRate and mode 2 shows control 63.
    const Case cases[] = {
        { "ArpeggiatorSyncMode", 0.0f, 14, 13 },
        { "ArpeggiatorSyncMode", 1.0f, 13, 14 },
        { "ArpeggiatorSyncMode", 2.0f, 13, 14 },
        { "Lfo1SyncMode", 1.0f, ParameterIndex::Lfo1SyncRate, 63 },
        { "Lfo1SyncMode", 2.0f, 63, ParameterIndex::Lfo1SyncRate },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.value));
        setValue (c.id, c.value);
        tick();
        EXPECT_TRUE (control (c.shown).isVisible());
        EXPECT_FALSE (control (c.hidden).isVisible());
    }
}

TEST_F (EditorRules, TheDelaySwitchAndItsPingPongGreyTheirControls)
{
    openEditor();
    auto* delay = sectionTitled ("DELAY");
    ASSERT_NE (delay, nullptr);
    ASSERT_EQ (delay->containers.size(), 10u);

    const auto greyed = [&]
    {
        std::set<int> indices;
        for (const auto& [index, c] : delay->containers)
            if (c->inactive)
                indices.insert (index);
        return indices;
    };

    // With the delay on and ping-pong off, only control 105 is greyed. Ping-pong on greys none,
    // and the delay off greys all ten whatever ping-pong holds.
    setValue ("DelayState", 1.0f);
    setValue ("DelayPingPong", 0.0f);
    tick();
    EXPECT_EQ (greyed(), (std::set<int> { 105 }));

    setValue ("DelayPingPong", 1.0f);
    tick();
    EXPECT_TRUE (greyed().empty());

    setValue ("DelayState", 0.0f);
    tick();
    EXPECT_EQ (greyed().size(), 10u);
}

TEST_F (EditorRules, TheStepSequencersResetAndDispatchNeedItOnAndInItsFirstMode)
{
    openEditor();
    struct Case
    {
        float state, mode;
        bool active;
    };
    // Controls 119 and 120 are active only when the state is 1 and the mode is 0; each other
    // combination greys both.
    const Case cases[] = { { 1, 0, true }, { 1, 1, false }, { 0, 0, false }, { 0, 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "state " << c.state << " mode " << c.mode);
        setValue ("MotionSeqState", c.state);
        setValue ("MotionSeqMode", c.mode);
        tick();
        expectInactive ({ 119, 120 }, ! c.active);
    }
}

TEST_F (EditorRules, RulesStartFromTheValuesTheParametersHoldWhenTheEditorOpens)
{
    setValue ("ArpeggiatorState", 0.0f);
    setValue ("ArpeggiatorSyncMode", 1.0f);
    // No tick runs before these checks, so the rules must take effect when the editor is built.
    openEditor();
    expectInactive ({ 15, 12, 14, 13, 16, 17, 18 }, true);
    EXPECT_TRUE (control (13).isVisible());
    EXPECT_FALSE (control (14).isVisible());
}

TEST_F (EditorRules, RandomiseEnablesUndoOnTheNextTickAndUndoingEverythingDisablesIt)
{
    auto& e = openEditor();
    processor->undoManager.clearUndoHistory();
    tick();
    // With an empty history and one tick, both buttons start disabled.
    EXPECT_FALSE (e.header->undoButton.isEnabled());
    EXPECT_FALSE (e.header->redoButton.isEnabled());

    e.randomiseParameters();
    // Randomising adds history, but the button stays unchanged until the next tick.
    EXPECT_FALSE (e.header->undoButton.isEnabled());
    tick();
    EXPECT_TRUE (e.header->undoButton.isEnabled());

    while (processor->undoManager.canUndo())
        e.undo();
    tick();
    EXPECT_FALSE (e.header->undoButton.isEnabled());
    // Undoing every step leaves the redo steps, so only redo is enabled.
    EXPECT_TRUE (e.header->redoButton.isEnabled());
}

TEST_F (EditorRules, AnEditOrAnAutomatedValueEnablesUndoOnTheNextTick)
{
    // Nothing but the editor's ticks runs: no message loop, so no timer of any kind.
    const std::function<void()> moves[] = {
        [&] { setValue ("Volume", -20.0f); },                                // a control's edit
        [&] { std::thread ([&] { setValue ("Osc1Octave", 2.0f); }).join(); } // a host's automation
    };
    // The editor is reopened for each move, and the tick after a cleared history must show undo
    // disabled before the move.
    for (const auto& move : moves)
    {
        auto& e = openEditor();
        processor->undoManager.clearUndoHistory();
        tick();
        ASSERT_FALSE (e.header->undoButton.isEnabled());

        processor->beginUndoTransaction();
        move();
        // The automation thread has joined before this tick, so the tick alone must notice a
        // change made off the message thread.
        tick();
        EXPECT_TRUE (e.header->undoButton.isEnabled());
        closeEditor();
    }
}

TEST_F (EditorRules, EveryGreyedControlHasItsDimTitleAfterTwoTicks)
{
    openEditor();
    tick (2);
    int greyed = 0;
    for (const auto& [index, c] : editor->containers)
    {
        if (c->title == nullptr || ! c->title->isVisible())
            continue;
        const auto expected = c->inactive ? juce::Colour (0x66ffffff) : juce::Colour (0xffffffff);
        EXPECT_EQ (c->title->findColour (juce::Label::textColourId), expected) << "control " << index;
        greyed += c->inactive ? 1 : 0;
    }
    // At least one control must be greyed by the values the parameters hold when the editor opens.
    EXPECT_GT (greyed, 0);
}
