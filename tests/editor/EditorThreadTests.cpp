#include "EditorTestSupport.h"
#include "processor/AllocationCounter.h"
#include "processor/SystemWriteCounter.h"
#include "editor/ControlEditorOverlay.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Where the editor meets other threads: host automation reaches its listener on the audio
// thread while the window opens and closes, and the listener must neither allocate nor lock.

using namespace editortest;

namespace
{
    // The parameters the product's rules watch.
const char* const ruleParameters[] = { "ArpeggiatorState", "ArpeggiatorSyncMode", "Lfo1SyncMode",  "DelayState",
                                       "DelayPingPong",    "MotionSeqState",      "MotionSeqMode", "DelaySyncMode" };
}

struct EditorThreads : EditorFixture
{};

TEST_F (EditorThreads, TheRuleListenerAllocatesNothing)
{
    auto& e = openEditor();
    std::vector<juce::String> ids (std::begin (ruleParameters), std::end (ruleParameters));
    ids.push_back ("Filter1Cutoff"); // watched by no rule: the whole list is searched
    for (const auto& id : ids)
    {
        AllocationCounter::ScopedCount count;
        e.parameterChanged (id, 1.0f);
        e.parameterChanged (id, 0.0f);
        EXPECT_EQ (count.allocations(), 0u) << id;
    }

    // The automated value still reaches the rule: truncated, as automation delivers it.
    e.parameterChanged ("ArpeggiatorSyncMode", 1.9f);
    tick();
    EXPECT_TRUE (control (ParameterIndex::ArpeggiatorSyncRate).isVisible());
    EXPECT_FALSE (control (ParameterIndex::ArpeggiatorFreeRate).isVisible());
}

TEST_F (EditorThreads, OpeningAndClosingWhileAThreadAutomatesTheRuleParameters)
{
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::vector<juce::RangedAudioParameter*> automated;
    for (const char* id : ruleParameters)
        automated.push_back (processor->parameters.getParameter (id));

    std::thread automation (
        [&]
        {
            for (int n = 0; ! stop.load(); ++n)
            {
                auto* parameter = automated[(size_t) n % automated.size()];
                parameter->setValueNotifyingHost ((n / (int) automated.size()) % 2 == 0 ? 1.0f : 0.0f);
                changes.fetch_add (1);
            }
        });

    for (int i = 0; i < 50; ++i)
    {
        openEditor();
        tick();
        closeEditor();
    }
    stop.store (true);
    automation.join();
    EXPECT_GT (changes.load(), 0);
    EXPECT_FALSE (processor->getKernel().publishDisplay.load());
}

TEST_F (EditorThreads, AutomatingEveryParameterWhileRenderingAllocatesNothingWithTheEditorOpen)
{
    // The host's audio thread moves every parameter, plays notes and renders, while the editor
    // is open and ticks on the message thread: everything the audio thread reaches (the rule
    // listener, the controls' listeners, the strip's mirror of the host's notes,
    // the engine) runs without allocating.
    constexpr int blockSize = 256;
    processor->prepareToPlay (48000.0, blockSize);
    openEditor();

    const auto parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 151);

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    size_t allocations = 0;

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            const auto round = [&] (int n)
            {
            // Each parameter through its extremes and between them, a different one each round.
                const float values[] = { 0.0f, 1.0f, 0.5f, 0.3f };
                for (int i = 0; i < parameters.size(); ++i)
                    parameters[i]->setValueNotifyingHost (values[(size_t) (n + i) % 4]);

                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (n * 997) % 16384), 10);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, n % 128), 20);
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 12) % 24), 100);
                processor->processBlock (buffer, midi);
            };

        // Warm-up: the first rounds may set up what every later one reuses.
            for (int n = 0; n < 8; ++n)
                round (n);

            AllocationCounter::ScopedCount count;
            for (int n = 8; n < 200 || ! stop.load(); ++n)
            {
                round (n);
                rounds.fetch_add (1);
            }
            allocations = count.allocations();
        });

    // The editor's tick and whatever the automation left for the message loop, until the audio
    // thread has done its rounds.
    while (rounds.load() < 200)
    {
        tick();
        Gui::pumpMessages (5);
    }
    stop.store (true);
    audio.join();

    EXPECT_EQ (allocations, 0u);
    tick();
}

TEST_F (EditorThreads, HostValuesFromAnotherThreadReachTheKnobsOnTheNextTickAndGoNoFurther)
{
    openEditor(); // on no window, so it gets no frames: the test's ticks are the only ones
    auto* volume = dynamic_cast<SliderContainer*> (&control (ParameterIndex::Volume));
    auto* glide = dynamic_cast<SliderContainer*> (&control (ParameterIndex::Glide));
    ASSERT_NE (volume, nullptr);
    ASSERT_NE (glide, nullptr);
    auto& volumeParameter = *processor->parameters.getParameter ("Volume");
    auto& glideParameter = *processor->parameters.getParameter ("Glide");

    ControlTest::HostRecorder host;
    processor->addListener (&host);

    // A host thread sweeps both while the editor ticks and the message loop runs.
    std::atomic<bool> stop { false };
    std::thread automation (
        [&]
        {
            for (int n = 0; ! stop.load(); ++n)
            {
                volumeParameter.setValueNotifyingHost ((float) (n % 100) / 100.0f);
                glideParameter.setValueNotifyingHost ((float) ((n * 7) % 100) / 100.0f);
            }
        });
    for (int i = 0; i < 40; ++i)
    {
        tick();
        Gui::pumpMessages (2);
    }
    stop.store (true);
    automation.join();
    tick();

    // One more value from another thread: nothing but the tick moves the knob.
    std::thread ([&] { volumeParameter.setValueNotifyingHost (0.8125f); }).join();
    const double expected = readPlainValue (volumeParameter);
    EXPECT_NE (volume->slider->getValue(), expected);
    Gui::pumpMessages (50);
    EXPECT_NE (volume->slider->getValue(), expected) << "the message loop alone moved the knob";
    tick();
    EXPECT_NEAR (volume->slider->getValue(), expected, 1e-4);
    EXPECT_NEAR (glide->slider->getValue(), readPlainValue (glideParameter), 1e-3);

    // Nothing went back: no change came from the message thread and no gesture began.
    tick (3);
    Gui::pumpMessages (50);
    processor->removeListener (&host);
    EXPECT_GT (host.otherThreadChanges.load(), 0);
    EXPECT_EQ (host.messageThreadChanges.load(), 0);
    EXPECT_EQ (host.gestureBegins.load(), 0);
    EXPECT_EQ (host.gestureEnds.load(), 0);
    EXPECT_EQ (readPlainValue (volumeParameter), (float) expected);
}

TEST_F (EditorThreads, AutomationWithTheEditorOpenPostsNothingToTheMessageQueue)
{
    if (! SystemWriteCounter::isAvailable())
        GTEST_SKIP() << "write() is not counted in this build";

    // A post to the message queue takes a lock the message thread holds too, may grow the
    // queue and writes a byte to the queue's socket. The audio thread's writes are counted, with
    // the queue drained first so that any post would write; a post the test makes itself from
    // the same thread shows that the count sees one.
    constexpr int blockSize = 256;
    processor->prepareToPlay (48000.0, blockSize);
    openEditor();
    tick();
    Gui::pumpMessages (50);

    struct Probe : juce::AsyncUpdater
    {
        void handleAsyncUpdate() override {}
    } probe;

    const auto parameters = processor->getParameters();
    size_t automationWrites = 0, probeWrites = 0;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            {
                SystemWriteCounter::ScopedCount count;
                for (int n = 0; n < 8; ++n)
                {
                    const float values[] = { 0.0f, 1.0f, 0.5f, 0.3f };
                    for (int i = 0; i < parameters.size(); ++i)
                        parameters[i]->setValueNotifyingHost (values[(size_t) (n + i) % 4]);
                    midi.clear();
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n, (juce::uint8) 100), 0);
                    processor->processBlock (buffer, midi);
                }
                automationWrites = count.writes();
            }
            {
                SystemWriteCounter::ScopedCount count;
                probe.triggerAsyncUpdate();
                probeWrites = count.writes();
            }
        });
    audio.join();
    probe.cancelPendingUpdate();

    EXPECT_EQ (automationWrites, 0u);
    EXPECT_GE (probeWrites, 1u) << "the count misses a post from the audio thread";

    // The values still arrive, on the tick: every knob and slider shows its parameter's.
    tick();
    int shown = 0;
    for (auto& [index, c] : editor->containers)
        if (auto* knob = dynamic_cast<SliderContainer*> (c))
        {
            const auto& s = *knob->slider;
            EXPECT_NEAR (s.getValue(), readPlainValue (*processor->parameters.getParameter (knob->parameter->id)),
                         1e-3 * (s.getMaximum() - s.getMinimum()))
                << knob->name;
            ++shown;
        }
    EXPECT_GT (shown, 20);
}

TEST_F (EditorThreads, EditsThroughTheControlsMeetAHostRestoringStatesOnItsOwnThread)
{
    // A host restoring states from a thread of its own clears the undo history while the user
    // edits through every kind of control that opens an undo step (switch, radio buttons, knob,
    // filter pad, sequencer, value editor) and the editor's tick reads the history for the undo
    // and redo buttons. Under the thread-sanitised build a report from any of them fails this.
    auto& e = openEditor();
    juce::MemoryBlock first, second;
    processor->getStateInformation (first);
    setValue ("Volume", -20.0f);
    setValue ("Filter1Cutoff", 500.0f);
    processor->getStateInformation (second);

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread host (
        [&]
        {
            for (int n = 0; ! stop.load() || n < 20; ++n)
            {
                const auto& state = n % 2 == 0 ? first : second;
                processor->setStateInformation (state.getData(), (int) state.getSize());
                restores.fetch_add (1);
            }
        });

    using namespace ParameterIndex;
    using Mouse = Gui::MouseEvents;
    auto& poly = dynamic_cast<OnOffContainer&> (control (PolyMode));
    auto& mode = dynamic_cast<RadioContainer&> (control (ArpeggiatorSyncMode));
    auto& volume = dynamic_cast<SliderContainer&> (control (Volume));
    auto& pad = dynamic_cast<FilterContainer&> (control (Filter1Cutoff));
    auto& sequencer = dynamic_cast<CurveSequencerContainer&> (control (MotionSeqStep01));
    for (auto* part : std::initializer_list<juce::Component*> {
             poly.button.get(), mode.buttons[1].get(), volume.slider.get(), pad.view.get(), sequencer.grid.get() })
        part->setBounds (0, 0, 100, 100);

    for (int round = 0; round < 40; ++round)
    {
        Mouse::click (*poly.button, { 50.0f, 50.0f }, Mouse::left());
        Mouse::click (*mode.buttons[(size_t) (1 + round % 2)], { 50.0f, 50.0f }, Mouse::left());
        Mouse::pressDragRelease (*volume.slider, { 50.0f, 50.0f }, { 50.0f, 20.0f + (float) (round % 3) * 10.0f },
                                 Mouse::left());
        Mouse::pressDragRelease (*pad.view, { 50.0f, 50.0f }, { 20.0f + (float) (round % 5) * 10.0f, 30.0f },
                                 Mouse::left());
        Mouse::pressDragRelease (*sequencer.grid, { 3.0f, 20.0f }, { 3.0f, 40.0f + (float) (round % 4) * 5.0f },
                                 Mouse::left());

        e.showControlEditor ({ UIContainer::makeEditorItem (volume.parameter, "VOLUME") });
        auto& panel = *e.controlEditorOverlay->panels[0];
        panel.valueEditor.setText (juce::String (-30 + round % 7), false);
        EXPECT_TRUE (panel.applyTypedValue());

        tick();
        Gui::pumpMessages (2);
    }
    stop.store (true);
    host.join();
    EXPECT_GE (restores.load(), 20);
    tick();
}

TEST_F (EditorThreads, UndoStepsAndHistoryReadsWaitForARestoreInProgress)
{
    // Each place that opens an undo step or reads the history must wait while a host's restore
    // holds the state lock (it clears that history): another thread holds the lock from just
    // before the action until well after it began, and the action must not finish before the
    // lock was let go. An action that does not wait finishes first (the hold is generous); one
    // that waits can never be seen finishing early, however slow the machine.
    using namespace ParameterIndex;
    using Mouse = Gui::MouseEvents;
    auto& e = openEditor();
    auto& poly = dynamic_cast<OnOffContainer&> (control (PolyMode));
    auto& volume = dynamic_cast<SliderContainer&> (control (Volume));
    auto& pad = dynamic_cast<FilterContainer&> (control (Filter1Cutoff));
    auto& sequencer = dynamic_cast<CurveSequencerContainer&> (control (MotionSeqStep01));
    for (auto* part : std::initializer_list<juce::Component*> { poly.button.get(), volume.slider.get(), pad.view.get(),
                                                                sequencer.grid.get() })
        part->setBounds (0, 0, 100, 100);

    struct Case
    {
        const char* name;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "the tick's undo and redo buttons", [&] { tick(); } },
        { "a switch",
          [&] {
              Mouse::click (*poly.button, { 50.0f, 50.0f }, Mouse::left());
          } },
        { "a knob drag",
          [&] {
              Mouse::pressDragRelease (*volume.slider, { 50.0f, 50.0f }, { 50.0f, 10.0f }, Mouse::left());
          } },
        { "the filter pad",
          [&] {
              Mouse::pressDragRelease (*pad.view, { 50.0f, 50.0f }, { 20.0f, 30.0f }, Mouse::left());
          } },
        { "the sequencer",
          [&] {
              Mouse::pressDragRelease (*sequencer.grid, { 3.0f, 20.0f }, { 3.0f, 60.0f }, Mouse::left());
          } },
        { "a typed value",
          [&]
          {
              e.showControlEditor ({ UIContainer::makeEditorItem (volume.parameter, "VOLUME") });
              auto& panel = *e.controlEditorOverlay->panels[0];
              panel.valueEditor.setText ("-17", false);
              panel.applyTypedValue();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::atomic<bool> held { false }, starting { false }, released { false };
        std::thread restore (
            [&]
            {
                const juce::ScopedLock sl (processor->stateLock);
                held.store (true);
                while (! starting.load())
                    std::this_thread::yield();
                std::this_thread::sleep_for (std::chrono::milliseconds (500));
                released.store (true);
            });
        while (! held.load())
            std::this_thread::yield();

        starting.store (true);
        c.action();
        EXPECT_TRUE (released.load()) << "finished while a restore held the state lock";
        restore.join();
    }
}
