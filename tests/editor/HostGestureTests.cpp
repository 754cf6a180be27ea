#include "EditorTestSupport.h"
#include "editor/ControlEditorOverlay.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <functional>
#include <set>

// What the processor tells its host (the wrapper listens as an AudioProcessorListener) while the
// user works the editor: every action is one gesture per parameter it changes, each change
// inside its parameter's gesture. The same actions through the built module, with real events
// in a window, are in UiWindowHostGestures.

using namespace editortest;

namespace
{
class GestureLog : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        begin,
        change,
        end
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        edits.push_back ({ Kind::change, index });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        edits.push_back ({ Kind::begin, index });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        edits.push_back ({ Kind::end, index });
    }

        // Every begin ends, none twice before its end, every change inside its parameter's
        // gesture, and something changed.
    ::testing::AssertionResult balanced() const
    {
        std::set<int> open;
        int changes = 0;
        for (const auto& [kind, index] : edits)
        {
            if (kind == Kind::begin && ! open.insert (index).second)
                return ::testing::AssertionFailure() << "parameter " << index << " begun twice";
            if (kind == Kind::change && open.count (index) == 0)
                return ::testing::AssertionFailure() << "parameter " << index << " changed outside a gesture";
            if (kind == Kind::end && open.erase (index) == 0)
                return ::testing::AssertionFailure() << "parameter " << index << " ended without a begin";
            changes += kind == Kind::change ? 1 : 0;
        }
        if (! open.empty())
            return ::testing::AssertionFailure()
                   << open.size() << " gestures left open, the first on parameter " << *open.begin();
        if (changes == 0)
            return ::testing::AssertionFailure() << "nothing changed";
        return ::testing::AssertionSuccess();
    }

    std::vector<std::pair<Kind, int>> edits;
};
}

struct HostGestures : EditorFixture
{
    template <typename Control>
    Control& controlOf (int index)
    {
        auto* found = dynamic_cast<Control*> (&control (index));
        if (found == nullptr)
            throw std::runtime_error ("control " + std::to_string (index) + " is not of the expected type");
        return *found;
    }
};

TEST_F (HostGestures, EveryControlAndEditorActionIsOneBalancedGesturePerParameter)
{
    using namespace ParameterIndex;
    using Mouse = Gui::MouseEvents;
    auto& e = openEditor();

    auto& volume = controlOf<SliderContainer> (Volume);
    auto& poly = controlOf<OnOffContainer> (PolyMode);
    auto& mode = controlOf<RadioContainer> (ArpeggiatorSyncMode);
    auto& menu = controlOf<DropdownListContainer> (Lfo1Destination1);
    auto& pad = controlOf<FilterContainer> (Filter1Cutoff);
    auto& sequencer = controlOf<CurveSequencerContainer> (MotionSeqStep01);
    for (auto* part : std::initializer_list<juce::Component*> {
             poly.button.get(), mode.buttons[1].get(), volume.slider.get(), pad.view.get(), sequencer.grid.get() })
        part->setBounds (0, 0, 100, 100);

    struct Case
    {
        const char* name;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "knob drag",
          [&] {
              Mouse::pressDragRelease (*volume.slider, { 50.0f, 50.0f }, { 50.0f, 10.0f }, Mouse::left());
          } },
        { "switch",
          [&] {
              Mouse::click (*poly.button, { 50.0f, 50.0f }, Mouse::left());
          } },
        { "radio button",
          [&] {
              Mouse::click (*mode.buttons[1], { 50.0f, 50.0f }, Mouse::left());
          } },
        { "menu choice", [&] { menu.comboBox->setSelectedItemIndex (3, juce::sendNotificationSync); } },
        { "filter pad drag",
          [&] {
              Mouse::pressDragRelease (*pad.view, { 50.0f, 50.0f }, { 20.0f, 30.0f }, Mouse::left());
          } },
        { "sequencer steps drawn",
          [&] {
              Mouse::pressDragRelease (*sequencer.grid, { 3.0f, 20.0f }, { 20.0f, 60.0f }, Mouse::left());
          } },
        { "typed value",
          [&]
          {
              e.showControlEditor ({ UIContainer::makeEditorItem (volume.parameter, "VOLUME") });
              auto& panel = *e.controlEditorOverlay->panels[0];
              panel.valueEditor.setText ("-12", false);
              EXPECT_TRUE (panel.applyTypedValue());
          } },
        { "randomise", [&] { e.randomiseParameters(); } },
        { "undo", [&] { e.undo(); } },
        { "redo", [&] { e.redo(); } },
        { "preset load", [&] { e.header->selectNextPreset(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Whatever the tree state still has to copy into its history goes in first, so undo
        // and redo find the edits before them.
        Gui::pumpMessages (20);
        processor->parameters.copyState();

        GestureLog log;
        processor->addListener (&log);
        c.action();
        processor->removeListener (&log);
        EXPECT_TRUE (log.balanced());
    }
}

TEST_F (HostGestures, ClosingTheEditorMidDragEndsTheOpenGesture)
{
    using Mouse = Gui::MouseEvents;
    openEditor();
    auto& volume = dynamic_cast<SliderContainer&> (control (ParameterIndex::Volume));
    auto& pad = dynamic_cast<FilterContainer&> (control (ParameterIndex::Filter1Cutoff));
    volume.slider->setBounds (0, 0, 100, 100);
    pad.view->setBounds (0, 0, 100, 100);

    GestureLog log;
    processor->addListener (&log);
    volume.slider->mouseDown (Mouse::make (*volume.slider, { 50.0f, 50.0f }, Mouse::left()));
    volume.slider->mouseDrag (
        Mouse::make (*volume.slider, { 50.0f, 20.0f }, Mouse::left(), 1, juce::Point<float> (50.0f, 50.0f), true));
    pad.view->mouseDown (Mouse::make (*pad.view, { 50.0f, 50.0f }, Mouse::left()));
    pad.view->mouseDrag (
        Mouse::make (*pad.view, { 20.0f, 30.0f }, Mouse::left(), 1, juce::Point<float> (50.0f, 50.0f), true));
    closeEditor();
    processor->removeListener (&log);

    EXPECT_TRUE (log.balanced());
}

namespace
{
    // Each host parameter's plain value, as the tree state and the engine read it.
std::vector<float> plainValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        values.push_back (ranged != nullptr ? ranged->convertFrom0to1 (ranged->getValue()) : parameter->getValue());
    }
    return values;
}

    // How many of the changes the host heard left their parameter's plain value where it was.
int changesBelowAStep (const GestureLog& log, const std::vector<float>& before, const std::vector<float>& after)
{
    std::set<int> heard;
    for (const auto& [kind, index] : log.edits)
        if (kind == GestureLog::Kind::change)
            heard.insert (index);

    int count = 0;
    for (const int index : heard)
        count += before[(size_t) index] == after[(size_t) index] ? 1 : 0;
    return count;
}
}

// Dice, undo and redo clicked faster than the tree state's timer. A random value that lands on
// its parameter's present step (a mapped range moves in steps of 0.001 of the host value) leaves
// the plain value where it was: the tree state tells its own listeners nothing, yet the host
// hears the change, which must come inside the roll's gesture like every other. The dice roll
// until a few such values have come (most rolls bring none), and the test says so if none came;
// then the rolls are undone and redone, click after click.
TEST_F (HostGestures, DiceUndoAndRedoAtSpeedKeepChangesBelowAStepInsideTheirGestures)
{
    auto& e = openEditor();
    Gui::pumpMessages (20);
    processor->parameters.copyState();

    const auto act = [&] (const char* name, int round, const std::function<void()>& action)
    {
        const auto before = plainValues (*processor);
        GestureLog log;
        processor->addListener (&log);
        action();
        processor->removeListener (&log);
        EXPECT_TRUE (log.balanced()) << name << " " << round;
        return changesBelowAStep (log, before, plainValues (*processor));
    };

    int belowAStep = 0, rolls = 0;
    for (; rolls < 4000 && (belowAStep < 3 || rolls < 40); ++rolls)
        belowAStep += act ("roll", rolls, [&] { e.randomiseParameters(); });
    ASSERT_GE (belowAStep, 3) << "no random value fell within its parameter's step in " << rolls << " rolls";

    // Back and forth through the rolls' history, click after click, with nothing in between.
    const int pattern[] = { -1, -1, +1, -1, +1, +1, -1, +1 };
    for (int round = 0; round < 60; ++round)
        for (const int step : pattern)
            belowAStep += step < 0 ? act ("undo", round, [&] { e.undo(); }) : act ("redo", round, [&] { e.redo(); });

    // Every roll undone and redone once more, as a user holding the keys would.
    for (int round = 0; round < rolls && processor->canUndo(); ++round)
        act ("undo all", round, [&] { e.undo(); });
    for (int round = 0; round < rolls && processor->canRedo(); ++round)
        act ("redo all", round, [&] { e.redo(); });
}

// A host may leave a switch between its two steps (0.97 for one that is on). A preset load sets
// such a switch to its step, a change the host hears though the plain value stays: inside the
// load's gesture on it, as the load's other changes.
TEST_F (HostGestures, APresetLoadSettingSwitchesTheHostLeftBetweenStepsIsOneGesturePerParameter)
{
    auto& e = openEditor();
    Gui::pumpMessages (20);

    for (int load = 0; load < 8; ++load)
    {
        int leftBetween = 0;
        for (auto* parameter : processor->getParameters())
            if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
            {
                parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.97f : 0.03f);
                ++leftBetween;
            }
        ASSERT_GT (leftBetween, 0);

        GestureLog log;
        processor->addListener (&log);
        e.header->selectNextPreset();
        processor->removeListener (&log);
        EXPECT_TRUE (log.balanced()) << "load " << load;
    }
}
