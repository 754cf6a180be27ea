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

#include <functional>
#include <mutex>
#include <set>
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

namespace
{
    constexpr int width = 1400, height = 590;

    // The module's begin, perform and end edits as the host receives them.
    class HostEditLog : private juce::AudioProcessorParameter::Listener
    {
    public:
        enum class Kind { begin, change, end };
        struct Edit
        {
            Kind kind;
            int parameter;
        };

        explicit HostEditLog (juce::AudioPluginInstance& plugin)
        {
            const auto all = plugin.getParameters();
            for (int i = 0; i < HostedPexis::kOwnParameterCount && i < all.size(); ++i)
            {
                parameters.push_back (all[i]);
                all[i]->addListener (this);
            }
        }

        ~HostEditLog() override
        {
            for (auto* p : parameters)
                p->removeListener (this);
        }

        std::vector<Edit> take()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (edits, {});
        }

        std::vector<Edit> peek()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return edits;
        }

        juce::String nameOf (int index) const
        {
            return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index]->getName (64)
                                                                              : juce::String (index);
        }

        int indexOf (const juce::String& id) const
        {
            for (size_t i = 0; i < parameters.size(); ++i)
                if (parameters[i]->getName (64) == id)
                    return (int) i;
            return -1;
        }

    private:
        void parameterValueChanged (int index, float) override { record (Kind::change, index); }
        void parameterGestureChanged (int index, bool starting) override { record (starting ? Kind::begin : Kind::end, index); }

        void record (Kind kind, int index)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            edits.push_back ({ kind, index });
        }

        std::vector<juce::AudioProcessorParameter*> parameters;
        std::mutex mutex;
        std::vector<Edit> edits;
    };

    // Every gesture ends on its parameter, none begins twice before it ends, every change lies
    // inside its parameter's gesture, nothing stays open, and `expected` (when given) changed.
    ::testing::AssertionResult balanced (const std::vector<HostEditLog::Edit>& edits, const HostEditLog& log,
                                         const juce::String& expected = {})
    {
        using Kind = HostEditLog::Kind;
        std::set<int> open, changed;
        for (const auto& edit : edits)
        {
            const auto name = log.nameOf (edit.parameter);
            switch (edit.kind)
            {
                case Kind::begin:
                    if (! open.insert (edit.parameter).second)
                        return ::testing::AssertionFailure() << "a second begin on " << name << " before its end";
                    break;
                case Kind::change:
                    if (open.count (edit.parameter) == 0)
                        return ::testing::AssertionFailure() << "a change of " << name << " outside a gesture";
                    changed.insert (edit.parameter);
                    break;
                case Kind::end:
                    if (open.erase (edit.parameter) == 0)
                        return ::testing::AssertionFailure() << "an end on " << name << " without a begin";
                    break;
            }
        }

        if (! open.empty())
        {
            juce::StringArray names;
            for (const int p : open)
                names.add (log.nameOf (p));
            return ::testing::AssertionFailure() << "left open: " << names.joinIntoString (", ");
        }
        if (changed.empty())
            return ::testing::AssertionFailure() << "nothing reached the host (" << edits.size() << " calls)";
        if (expected.isNotEmpty() && changed.count (log.indexOf (expected)) == 0)
            return ::testing::AssertionFailure() << expected << " did not change";
        return ::testing::AssertionSuccess() << changed.size() << " parameters changed";
    }

    // The module's editor in a frameless top-level window at the screen's origin, as a host
    // embeds it.
    struct HostWindow
    {
        explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
        {
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~HostWindow() { close(); }

        void close()
        {
            editor.reset();
            Gui::pumpMessages (10);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    void pressDragRelease (juce::Point<int> from, juce::Point<int> to)
    {
        ASSERT_TRUE (XScreen::press (from));
        Gui::pumpMessages (60);
        for (int step = 1; step <= 4; ++step)
        {
            ASSERT_TRUE (XScreen::moveTo (from + (to - from) * step / 4));
            Gui::pumpMessages (40);
        }
        ASSERT_TRUE (XScreen::release());
    }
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
    ::testing::AssertionResult act (HostEditLog& log, const std::function<void()>& action, const juce::String& expected = {})
    {
        log.take();
        action();
        Gui::pumpUntil ([&]
        {
            const auto edits = log.peek();
            return ! edits.empty() && edits.back().kind == HostEditLog::Kind::end;
        }, 3000);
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
    ASSERT_TRUE (Gui::pumpUntil ([&] { return window.editor->getWidth() == width && window.editor->getHeight() == height; }, 5000));
    Gui::pumpMessages (300);
    log.take();

    using namespace ParameterIndex;
    auto& volume = controlOf<SliderContainer> (Volume);

    {
        SCOPED_TRACE ("a knob dragged");
        const auto knob = showInModule (*volume.slider).getCentre();
        EXPECT_TRUE (act (log, [&] { pressDragRelease (knob, knob - juce::Point<int> (0, 40)); }, "Volume"));
    }
    {
        SCOPED_TRACE ("a switch clicked");
        auto& poly = controlOf<OnOffContainer> (PolyMode);
        const auto at = showInModule (*poly.button).getCentre();
        EXPECT_TRUE (act (log, [&] { XScreen::click (at); }, "PolyMode"));
    }
    {
        SCOPED_TRACE ("a radio button clicked");
        auto& mode = controlOf<RadioContainer> (ArpeggiatorSyncMode);
        ASSERT_GE (mode.buttons.size(), 2u);
        const auto at = showInModule (*mode.buttons[1]).getCentre();
        EXPECT_TRUE (act (log, [&] { XScreen::click (at); }, "ArpeggiatorSyncMode"));
    }
    {
        SCOPED_TRACE ("a menu item chosen");
        auto& menu = controlOf<DropdownListContainer> (Lfo1Destination1);
        const auto at = showInModule (*menu.comboBox).getCentre();
        EXPECT_TRUE (act (log, [&]
        {
            XScreen::click (at);
            Gui::pumpMessages (400);
            XScreen::tapKey ("Down");
            Gui::pumpMessages (60);
            XScreen::tapKey ("Down");
            Gui::pumpMessages (60);
            XScreen::tapKey ("Return");
        }, "Lfo1Destination1"));
    }
    {
        SCOPED_TRACE ("the filter pad dragged");
        auto& pad = controlOf<FilterContainer> (Filter1Cutoff);
        const auto area = showInModule (*pad.view);
        const auto from = area.getRelativePoint (0.5f, 0.5f), to = area.getRelativePoint (0.3f, 0.3f);
        EXPECT_TRUE (act (log, [&] { pressDragRelease (from, to); }, "Filter1Cutoff"));
    }
    {
        SCOPED_TRACE ("sequencer steps drawn");
        auto& sequencer = controlOf<CurveSequencerContainer> (MotionSeqStep01);
        const auto area = showInModule (*sequencer.grid);
        // Across the first three steps, from high to low.
        const auto from = area.getRelativePoint (0.02f, 0.2f), to = area.getRelativePoint (0.17f, 0.6f);
        EXPECT_TRUE (act (log, [&] { pressDragRelease (from, to); }, "MotionSeqStep01"));
    }
    {
        SCOPED_TRACE ("a value typed into the value editor");
        const auto knob = showInModule (*volume.slider).getCentre();
        EXPECT_TRUE (act (log, [&]
        {
            XScreen::click (knob, 3);
            Gui::pumpMessages (300);
            XScreen::tapKey ("End");
            for (int i = 0; i < 12; ++i)
                XScreen::tapKey ("BackSpace");
            for (const char* key : { "minus", "1", "2", "Return" })
                XScreen::tapKey (key);
        }, "Volume"));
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
