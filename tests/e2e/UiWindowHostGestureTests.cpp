#include "e2e/HostEditLog.h"
#include "e2e/HostedPexis.h"
#include "editor/EditorTestSupport.h"
#include "editor/PageSelector.h"
#include "tools/snapshot/XScreen.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/XYControlContainer.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter", "-Wextra-semi", "-Wshadow")
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>
#include <utility>

/*
    What a host recording automation in touch or latch mode hears from the built module while a
    person works its editor: every action is one gesture per parameter it changes (begin, the
    changes, end), and a gesture still open when the editor closes is ended.

    The module's editor is opened in a window of the host's and worked with real clicks, drags
    and keys from the X server. JUCE's VST3 host hands each beginEdit, performEdit and endEdit
    of the module's component handler to the hosted parameter as a gesture start, a value change
    and a gesture end; the log listens there. Where each control sits comes from the same
    editor built in this process at the same size, laid out by the same code as the module's.
    CTest runs these alone (suite names starting UiWindow).
*/

using namespace editortest;
using namespace hostedit;

namespace
{
constexpr int width = 1400, height = 590;
}

struct UiWindowHostGestures : EditorFixture
{
    // Where `part` of a control lies in the editor (= on the screen, the window being at the
    // origin), with the page it is on; the in-process editor shows that page.
    std::pair<int, juce::Rectangle<int>> place (juce::Component& part)
    {
        auto& pages = editor->design->pages;
        for (size_t k = 0; k < pages.size(); ++k)
        {
            editor->pageSelected ((int) k);
            if (pages[k]->isParentOf (&part))
            {
                editor->resized();
                return { (int) k, editor->getLocalArea (&part, part.getLocalBounds()) };
            }
        }
        ADD_FAILURE() << "on no page: " << part.getName();
        return { 0, {} };
    }

    // Shows the page of `part` in the module's editor with a click on its page button and
    // answers where the part lies.
    juce::Rectangle<int> showInModule (juce::Component& part)
    {
        const auto [page, area] = place (part);
        EXPECT_TRUE (XScreen::click (XScreen::pageButtonCentre (page, width, height)));
        Gui::pumpMessages (250);
        return area;
    }

    template <typename Control>
    Control& controlOf (int index)
    {
        auto* found = dynamic_cast<Control*> (&control (index));
        if (found == nullptr)
            throw std::runtime_error ("control " + std::to_string (index) + " is not of the expected type");
        return *found;
    }

    // Runs one user action and waits until the host has heard it and its gestures are closed.
    ::testing::AssertionResult act (HostEditLog& log, const std::function<void()>& action,
                                    const juce::String& expected = {})
    {
        log.take();
        action();
        Gui::pumpUntil (
            [&]
            {
                const auto edits = log.peek();
                return ! edits.empty() && edits.back().kind == HostEditLog::Kind::end;
            },
            3000);
        Gui::pumpMessages (150);
        return balanced (log.take(), log, expected);
    }
};

TEST_F (UiWindowHostGestures, EveryControlTypeAndEditorActionReachesTheHostAsBalancedGestures)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), width);
    ASSERT_EQ (e.getHeight(), height);

    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    HostEditLog log (*plugin);
    HostWindow window (plugin->createEditorIfNeeded());
    ASSERT_NE (window.editor, nullptr);
    ASSERT_TRUE (Gui::pumpUntil ([&]
                                 { return window.editor->getWidth() == width && window.editor->getHeight() == height; },
                                 5000));
    Gui::pumpMessages (300);
    log.take();

    using namespace ParameterIndex;
    auto& volume = controlOf<SliderContainer> (Volume);

    {
        SCOPED_TRACE ("a knob dragged");
        const auto knob = showInModule (*volume.slider).getCentre();
        EXPECT_TRUE (act (
            log, [&] { pressDragRelease (knob, knob - juce::Point<int> (0, 40)); }, "Volume"));
    }
    {
        SCOPED_TRACE ("a switch clicked");
        auto& poly = controlOf<OnOffContainer> (PolyMode);
        const auto at = showInModule (*poly.button).getCentre();
        EXPECT_TRUE (act (
            log, [&] { XScreen::click (at); }, "PolyMode"));
    }
    {
        SCOPED_TRACE ("a radio button clicked");
        auto& mode = controlOf<RadioContainer> (ArpeggiatorSyncMode);
        ASSERT_GE (mode.buttons.size(), 2u);
        const auto at = showInModule (*mode.buttons[1]).getCentre();
        EXPECT_TRUE (act (
            log, [&] { XScreen::click (at); }, "ArpeggiatorSyncMode"));
    }
    {
        SCOPED_TRACE ("a menu item chosen");
        auto& menu = controlOf<DropdownListContainer> (Lfo1Destination1);
        const auto at = showInModule (*menu.comboBox).getCentre();
        EXPECT_TRUE (act (
            log,
            [&]
            {
                XScreen::click (at);
                Gui::pumpMessages (400);
                XScreen::tapKey ("Down");
                Gui::pumpMessages (60);
                XScreen::tapKey ("Down");
                Gui::pumpMessages (60);
                XScreen::tapKey ("Return");
            },
            "Lfo1Destination1"));
    }
    {
        SCOPED_TRACE ("the filter pad dragged");
        auto& pad = controlOf<FilterContainer> (Filter1Cutoff);
        const auto area = showInModule (*pad.view);
        const auto from = area.getRelativePoint (0.5f, 0.5f), to = area.getRelativePoint (0.3f, 0.3f);
        EXPECT_TRUE (act (
            log, [&] { pressDragRelease (from, to); }, "Filter1Cutoff"));
    }
    {
        SCOPED_TRACE ("sequencer steps drawn");
        auto& sequencer = controlOf<CurveSequencerContainer> (MotionSeqStep01);
        const auto area = showInModule (*sequencer.grid);
        // Across the first three steps, from high to low.
        const auto from = area.getRelativePoint (0.02f, 0.2f), to = area.getRelativePoint (0.17f, 0.6f);
        EXPECT_TRUE (act (
            log, [&] { pressDragRelease (from, to); }, "MotionSeqStep01"));
    }
    {
        SCOPED_TRACE ("a value typed into the value editor");
        const auto knob = showInModule (*volume.slider).getCentre();
        EXPECT_TRUE (act (
            log,
            [&]
            {
                XScreen::click (knob, 3);
                Gui::pumpMessages (300);
                XScreen::tapKey ("End");
                for (int i = 0; i < 12; ++i)
                    XScreen::tapKey ("BackSpace");
                for (const char* key : { "minus", "1", "2", "Return" })
                    XScreen::tapKey (key);
            },
            "Volume"));
    }

    auto& header = *e.header;
    const auto randomise = e.getLocalArea (&header.randomiseButton, header.randomiseButton.getLocalBounds()).getCentre();
    const auto undo = e.getLocalArea (&header.undoButton, header.undoButton.getLocalBounds()).getCentre();
    const auto redo = e.getLocalArea (&header.redoButton, header.redoButton.getLocalBounds()).getCentre();
    const auto next = e.getLocalArea (&header.nextButton, header.nextButton.getLocalBounds()).getCentre();
    {
        SCOPED_TRACE ("randomise");
        EXPECT_TRUE (act (log, [&] { XScreen::click (randomise); }));
    }
    {
        SCOPED_TRACE ("undo");
        EXPECT_TRUE (act (log, [&] { XScreen::click (undo); }));
    }
    {
        SCOPED_TRACE ("redo");
        EXPECT_TRUE (act (log, [&] { XScreen::click (redo); }));
    }
    {
        SCOPED_TRACE ("the next preset loaded");
        EXPECT_TRUE (act (log, [&] { XScreen::click (next); }));
    }
    Gui::writePng (XScreen::capture ({ 0, 0, width, height }), "host-gestures-last-action");

    {
        SCOPED_TRACE ("the editor closed while a knob is held");
        const auto knob = showInModule (*volume.slider).getCentre();
        log.take();
        ASSERT_TRUE (XScreen::press (knob));
        Gui::pumpMessages (60);
        ASSERT_TRUE (XScreen::moveTo (knob + juce::Point<int> (0, 30)));
        Gui::pumpMessages (200);
        window.close();
        XScreen::release();
        Gui::pumpMessages (200);
        EXPECT_TRUE (balanced (log.take(), log, "Volume"));
    }
}

namespace
{
using namespace Steinberg;

    // A state block as a host hands it to IComponent::setState: a stream it reads from the start.
class StateStream : public IBStream, public ISizeableStream
{
public:
    explicit StateStream (const juce::MemoryBlock& b) : block (b) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *object = static_cast<IBStream*> (this);
        else if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            *object = static_cast<ISizeableStream*> (this);
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto n = (int32) juce::jlimit<int64> (0, (int64) block.getSize() - position, numBytes);
        std::memcpy (buffer, static_cast<const char*> (block.getData()) + position, (size_t) n);
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = n;
        return kResultOk;
    }
    tresult PLUGIN_API write (void*, int32, int32*) override { return kNotImplemented; }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) block.getSize();
        position = juce::jlimit<int64> (0, (int64) block.getSize(), base + pos);
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return kResultOk;
    }
    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = (int64) block.getSize();
        return kResultOk;
    }
    tresult PLUGIN_API setStreamSize (int64) override { return kNotImplemented; }

private:
    const juce::MemoryBlock& block;
    int64 position = 0;
};

    // A host's own thread restoring states in a loop, straight through the module's component
    // as a host loading or comparing project states does, while the person at the editor works.
class HostThreadRestores
{
public:
    HostThreadRestores (juce::AudioPluginInstance& plugin, std::vector<juce::MemoryBlock> statesIn,
                        int pauseMicroseconds)
        : states (std::move (statesIn))
    {
        struct ComponentOf : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Vst::IComponent* component = nullptr;
        } finder;
        plugin.getExtensions (finder);
        component = finder.component;
        if (component == nullptr || states.empty())
            return;

        thread = std::thread (
            [this, pauseMicroseconds]
            {
                for (size_t k = 0; ! stop.load(); ++k)
                {
                    StateStream stream (states[k % states.size()]);
                    component->setState (&stream);
                    restores.fetch_add (1);
                    std::this_thread::sleep_for (std::chrono::microseconds (pauseMicroseconds));
                }
            });
    }

    ~HostThreadRestores() { finish(); }

    int finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return restores.load();
    }

    bool running() const { return thread.joinable(); }

private:
    std::vector<juce::MemoryBlock> states;
    Vst::IComponent* component = nullptr;
    std::thread thread;
    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
};

    // How long the restore session runs: a few seconds in CI, longer when asked for a soak
    // (PEXIS_RESTORE_ROUNDS).
int restoreRounds()
{
    const auto asked = juce::SystemStats::getEnvironmentVariable ("PEXIS_RESTORE_ROUNDS", {}).getIntValue();
    return asked > 0 ? asked : 2;
}
}

TEST_F (UiWindowHostGestures, GesturesStayBalancedWhileTheHostRestoresStatesFromItsOwnThread)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), width);

    // The states the host goes back and forth between: every parameter moved, from this
    // process's own processor.
    std::vector<juce::MemoryBlock> states;
    for (int k = 0; k < 4; ++k)
    {
        processor->randomiseParameters();
        states.emplace_back();
        processor->getStateInformation (states.back());
    }

    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    HostEditLog log (*plugin);
    HostWindow window (plugin->createEditorIfNeeded());
    ASSERT_NE (window.editor, nullptr);
    ASSERT_TRUE (Gui::pumpUntil ([&]
                                 { return window.editor->getWidth() == width && window.editor->getHeight() == height; },
                                 5000));
    Gui::pumpMessages (300);

    using namespace ParameterIndex;
    auto& volume = controlOf<SliderContainer> (Volume);
    auto& poly = controlOf<OnOffContainer> (PolyMode);
    auto& pad = controlOf<FilterContainer> (Filter1Cutoff);
    const auto knobPage = place (*volume.slider).first, padPage = place (*pad.view).first,
               polyPage = place (*poly.button).first;
    const auto knob = place (*volume.slider).second.getCentre();
    const auto padArea = place (*pad.view).second;
    const auto polyAt = place (*poly.button).second.getCentre();
    auto& header = *e.header;
    const auto centreOf = [&e] (juce::Component& c) { return e.getLocalArea (&c, c.getLocalBounds()).getCentre(); };
    const auto randomise = centreOf (header.randomiseButton), undo = centreOf (header.undoButton),
               redo = centreOf (header.redoButton), next = centreOf (header.nextButton);
    const auto showPage = [&] (int page)
    {
        XScreen::click (XScreen::pageButtonCentre (page, width, height));
        Gui::pumpMessages (120);
    };
    log.take();

    HostThreadRestores restores (*plugin, states, 2000);
    ASSERT_TRUE (restores.running());
    for (int round = 0; round < restoreRounds(); ++round)
    {
        showPage (knobPage);
        for (int i = 0; i < 2; ++i)
            pressDragRelease (knob, knob - juce::Point<int> (0, 30 - 20 * i), 30);
        Gui::pumpMessages (60);

        showPage (padPage);
        pressDragRelease (padArea.getRelativePoint (0.5f, 0.5f), padArea.getRelativePoint (0.3f, 0.3f), 30);
        Gui::pumpMessages (60);

        showPage (polyPage);
        for (int i = 0; i < 2; ++i)
        {
            XScreen::click (polyAt);
            Gui::pumpMessages (60);
        }

        showPage (knobPage);
        XScreen::click (knob, 3);
        Gui::pumpMessages (250);
        XScreen::tapKey ("End");
        for (int i = 0; i < 12; ++i)
            XScreen::tapKey ("BackSpace");
        for (const char* key : { "minus", "1", round % 2 == 0 ? "2" : "5", "Return" })
            XScreen::tapKey (key);
        Gui::pumpMessages (100);

        for (const auto at : { randomise, randomise, undo, undo, redo, redo, undo, redo, next })
        {
            XScreen::click (at);
            Gui::pumpMessages (80);
        }
    }
    Gui::pumpMessages (150);
    const int restored = restores.finish();
    Gui::pumpMessages (400);

    const Tally tally (log.take());
    std::cout << "[ counts   ] " << restored << " restores from the host's thread: " << tally.describe() << std::endl;
    EXPECT_GT (restored, 100);
    EXPECT_GT (tally.changes, 0);
    // The framework's VST3 wrapper marks a restore with a plain flag of its own, set a few
    // instructions before the module's code starts and cleared a few after it returns: a begin
    // or end the message thread sends in those instructions is lost, and nothing in the module
    // can order itself against that flag. Everything between is the gate's to keep balanced, so
    // the host may miss a gesture's edge only at the rate a click lands on a restore's edge
    // (one in thousands of restores; without the gate, every other dice or undo).
    EXPECT_LE (tally.losses(), std::max (1, restored / 500)) << tally.describe();
}

TEST_F (UiWindowHostGestures, TheFirstClickAfterTheHostReopensAnEditorClosedMidDragIsTheUsers)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    openEditor();
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    HostEditLog log (*plugin);

    using namespace ParameterIndex;
    auto& poly = controlOf<OnOffContainer> (PolyMode);
    const auto [polyPage, polyArea] = place (*poly.button);

    // A knob and a pad on the switch's page, held when the host closes the editor.
    std::vector<juce::Rectangle<int>> held;
    for (const auto& [index, container] : editor->containers)
    {
        if (auto* slider = dynamic_cast<SliderContainer*> (container); slider != nullptr && held.size() < 1)
            if (const auto [page, area] = place (*slider->slider); page == polyPage && ! area.isEmpty())
                held.push_back (area);
        if (auto* xy = dynamic_cast<FilterContainer*> (container); xy != nullptr && held.size() == 1)
            if (const auto [page, area] = place (*xy->view); page == polyPage && ! area.isEmpty())
                held.push_back (area);
    }
    ASSERT_FALSE (held.empty());

    for (const auto& area : held)
    {
        HostWindow window (plugin->createEditorIfNeeded());
        ASSERT_NE (window.editor, nullptr);
        ASSERT_TRUE (
            Gui::pumpUntil ([&] { return window.editor->getWidth() == width && window.editor->getHeight() == height; },
                            5000));
        Gui::pumpMessages (300);
        XScreen::click (XScreen::pageButtonCentre (polyPage, width, height));
        Gui::pumpMessages (250);

        const auto at = area.getCentre();
        ASSERT_TRUE (XScreen::press (at));
        Gui::pumpMessages (60);
        ASSERT_TRUE (XScreen::moveTo (at + juce::Point<int> (0, 20)));
        Gui::pumpMessages (150);
        window.close();
        XScreen::release();
        Gui::pumpMessages (200);

        HostWindow reopened (plugin->createEditorIfNeeded());
        ASSERT_NE (reopened.editor, nullptr);
        ASSERT_TRUE (
            Gui::pumpUntil ([&]
                            { return reopened.editor->getWidth() == width && reopened.editor->getHeight() == height; },
                            5000));
        Gui::pumpMessages (300);
        log.take();

        // The editor reopens on the page it showed; the first click is on the switch.
        const auto polyAt = polyArea.getCentre();
        EXPECT_TRUE (act (
            log, [polyAt] { XScreen::click (polyAt); }, "PolyMode"));
    }
}
