/*
 * Builds one control per description against a full product processor. A second thread then
 * automates twenty host parameters and processes blocks while the message thread ticks, paints and
 * edits the controls; at the end, each toggle, radio group, menu and slider must agree with its
 * parameter. Two tests call every registered tree-state listener directly, with in-range,
 * out-of-range and NaN values, under an allocation counter, and expect no allocation. The same
 * pairing is repeated for the composite controls on the fixture table, where the second thread
 * only sets parameters and the message thread's ticks must bring the bit flags and the pad's hold
 * in line. Random values come from a fixed-seed linear congruential step, so each run writes the
 * same sequence even though thread interleaving varies.
 */
#include "processor/AllocationCounter.h"
#include "ui/ControlFixtureTable.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/MutableContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cmath>
#include <thread>

// Where the audio thread meets the controls: host automation calls the listeners on the audio
// thread while the editor's tick applies and paints on the message thread. Built with
// PEXIS_TSAN, this is the test that shows the meeting is free of data races.

namespace
{
// One control to build: the main entry id, the builder's type code, the ids of linked entries and
// the labels passed to the builder.
struct Description
{
    const char* id;
    int type;
    std::vector<std::string> linked;
    std::vector<std::string> labels;
};

    // Twenty automated parameters behind every control type of this kit.
const Description descriptions[] = {
    { "Volume", 2, { "Lfo1Oscillo" }, {} },
    { "Glide", 2, {}, {} },
    { "Filter1Cutoff", 2, {}, {} },
    { "Lfo1Amount1", 2, {}, {} },
    { "UnisonDetune", 0, {}, {} },
    { "ArpeggiatorSyncRate",
      2,
      {},
      { "1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16", "1/3", "3/8", "1/2", "1bar",
        "2bars", "4bars" } },
    { "Osc1Waveform", 3, {}, { "waveform" } },
    { "PolyMode", 4, {}, {} },
    { "Retrigger", 4, {}, {} },
    { "OscHardSync", 4, {}, {} },
    { "ArpeggiatorSyncMode", 13, {}, { "Free", "Sync", "Beat" } },
    { "Lfo1Waveform", 13, {}, { "sin", "tri", "saw", "isaw", "sqr", "rand" } },
    { "Lfo1SyncMode", 13, {}, { "Free", "Beat", "Trig" } },
    { "MotionSeqStepsPerBeat", 13, {}, {} },
    { "Lfo1Destination1", 16, {}, {} },
    { "EnvDestination1", 16, {}, {} },
    { "AmpAttack", 24, { "AmpDecay", "AmpSustain", "AmpRelease" }, {} },
    { "Peak", 14, {}, {} },
    { "Lfo1Oscillo", 14, {}, {} },
};
// Every description's id except Peak and Lfo1Oscillo, plus the three envelope stages linked to
// AmpAttack: 20 ids. The tests check this count against the host parameters they fetch and against
// the listeners they collect.
const char* const automated[] = { "Volume",
                                  "Glide",
                                  "Filter1Cutoff",
                                  "Lfo1Amount1",
                                  "UnisonDetune",
                                  "ArpeggiatorSyncRate",
                                  "Osc1Waveform",
                                  "PolyMode",
                                  "Retrigger",
                                  "OscHardSync",
                                  "ArpeggiatorSyncMode",
                                  "Lfo1Waveform",
                                  "Lfo1SyncMode",
                                  "MotionSeqStepsPerBeat",
                                  "Lfo1Destination1",
                                  "EnvDestination1",
                                  "AmpAttack",
                                  "AmpDecay",
                                  "AmpSustain",
                                  "AmpRelease" };

// Parent for every control, painted with an opaque fill so component snapshots have a solid
// background.
struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};

// Owns the builder, the panel and every built control for one processor, which must outlive it.
struct ControlsOnTheProcessor
{
    explicit ControlsOnTheProcessor (PexisProcessor& p) : processor (p)
    {
        auto& list = processor.getKernel().getParameterList();
        // x is a running offset along one strip that is folded into 800-pixel rows 130 apart.
        // Eighteen controls 100 wide and the type 24 control 200 wide sum to 2000, giving rows at
        // y = 0, 130 and 260. AmpAttack starts at x = 1600, so it lands at (0, 260), and Peak
        // after it at (200, 260).
        int x = 0;
        for (const auto& d : descriptions)
        {
            std::vector<ParameterBase*> linked;
            for (const auto& id : d.linked)
                linked.push_back (&list.getEntry (list.indexOfId (id)));
            auto labels = d.labels;
            if (d.type == 16)
                labels = list.findParameter (d.id)->labels; // the menus list the entry's own choices

            auto* control =
                builder.createContainer (&list.getEntry (list.indexOfId (d.id)), d.id, d.type, linked, labels, {});
            // The vector takes ownership of the raw pointer the builder returns.
            controls.emplace_back (control);
            control->setBounds (x % 800, (x / 800) * 130, d.type == 24 ? 200 : 100, 120);
            x += d.type == 24 ? 200 : 100;
            panel.addAndMakeVisible (control);
            // From here on the control listens to the processor's tree state.
            control->attach (processor.parameters);
        }
        // Three rows of 130 cover every control's 120-pixel height.
        panel.setSize (800, 3 * 130);
    }

    // Non-owning pointers in build order, the form the tick helper takes.
    std::vector<UIContainer*> all()
    {
        std::vector<UIContainer*> result;
        for (auto& c : controls)
            result.push_back (c.get());
        return result;
    }

    // Returns each control whose dynamic type is Control or derives from it, in build order; one
    // control can appear in the results for more than one type.
    template <typename Control>
    std::vector<Control*> ofType()
    {
        std::vector<Control*> result;
        for (auto& c : controls)
            if (auto* typed = dynamic_cast<Control*> (c.get()))
                result.push_back (typed);
        return result;
    }

    PexisProcessor& processor;
    ContainerBuilder builder;
    Panel panel;
    // Declared last, so the controls are destroyed before the panel that holds them as children.
    std::vector<std::unique_ptr<UIContainer>> controls;
};
}

TEST (ControlThreads, AutomationOnTheAudioThreadMeetsTicksAndPaintsOnTheMessageThread)
{
    // Product metrics are written before the controls are built and are held until the test ends.
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    // Prepares the processor before the audio thread's first processBlock.
    processor.prepareToPlay (48000.0, 256);
    ControlsOnTheProcessor ui (processor);

    std::vector<juce::RangedAudioParameter*> hostParameters;
    for (const char* id : automated)
        hostParameters.push_back (processor.parameters.getParameter (id));
    ASSERT_EQ (hostParameters.size(), 20u);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            // One note-on at the first block's start; midi is cleared after each block, so only
            // that block carries it.
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.9f), 0);
            juce::uint32 seed = 12345;
            while (running.load())
            {
            // Host automation: every parameter moves before every block, as a busy host does.
                for (auto* p : hostParameters)
                {
                    // Linear congruential step wrapping modulo 2^32. The top 24 bits divided by
                    // 2^24 give a value in [0, 1); for example, seed >> 8 = 8388608 gives 0.5.
                    // Each setValueNotifyingHost call runs the listeners on this thread.
                    seed = seed * 1664525u + 1013904223u;
                    p->setValueNotifyingHost ((float) (seed >> 8) / 16777216.0f);
                }
                processor.processBlock (buffer, midi);
                midi.clear();
                ++blocks;
            }
        });

    // The message thread: the editor's tick, a paint of every control, and user edits that race
    // the automation (arrows, clicks, slider moves).
    for (int tick = 0; tick < 60 || blocks.load() < 20; ++tick)
    {
        // The loop runs at least 60 ticks and keeps going until the audio thread has processed 20
        // blocks, so both sides overlap.
        Gui::tickControls (ui.all());
        // Renders the whole panel offscreen, which paints every control while automation runs.
        ui.panel.createComponentSnapshot (ui.panel.getLocalBounds());
        // Every seventh tick (0, 7, 14 …) edits every menu, toggle and knob from the message
        // thread.
        if (tick % 7 == 0)
        {
            for (auto* menu : ui.ofType<DropdownListContainer>())
                menu->stepForward();
            for (auto* toggle : ui.ofType<OnOffContainer>())
                toggle->toggle();
            for (auto* knob : ui.ofType<KnobContainer>())
                knob->slider->setValue (knob->slider->proportionOfLengthToValue ((tick % 10) / 10.0),
                                        juce::sendNotificationSync);
        }
        // Lets queued asynchronous messages run between ticks.
        Gui::pumpMessages (2);
    }
    // Automation stops and its thread is joined before the final pump and tick, so the checks see
    // settled values.
    running = false;
    audio.join();

    // Whatever the order of events, every control ends showing what its parameter holds.
    Gui::pumpMessages (50);
    Gui::tickControls (ui.all());
    Gui::snapshot (ui.panel, "controls-after-automation");

    for (auto* toggle : ui.ofType<OnOffContainer>())
        EXPECT_EQ (toggle->button->getToggleState(), readPlainValue (*toggle->binding.hostParameter) >= 0.5f)
            << toggle->name;
    for (auto* radio : ui.ofType<RadioContainer>())
    {
        // The plain value is truncated to a button index, and the assertion stops the test before
        // an out-of-range index is used.
        const int index = (int) readPlainValue (*radio->binding.hostParameter);
        ASSERT_LT (index, (int) radio->buttons.size()) << radio->name;
        EXPECT_TRUE (radio->buttons[(size_t) index]->getToggleState()) << radio->name;
    }
    // The menu's label must match the item at the plain value rounded to nearest.
    for (auto* menu : ui.ofType<DropdownListContainer>())
        EXPECT_EQ (menu->label->getText(), menu->items[(int) std::lround (readPlainValue (*menu->binding.hostParameter))])
            << menu->name;
    // The tolerance is a thousandth of the slider's span, so a slider spanning 20 to 20000 allows
    // 19.98.
    for (auto* slider : ui.ofType<SliderContainer>())
        EXPECT_NEAR (slider->slider->getValue(),
                     readPlainValue (*processor.parameters.getParameter (juce::String (slider->parameter->id))),
                     1e-3 * (slider->slider->getMaximum() - slider->slider->getMinimum()))
            << slider->name;
}

TEST (ControlThreads, ParameterListenersAllocateNothing)
{
    // Listeners are collected from the controls themselves plus each envelope's inner sliders,
    // which register their own.
    PexisProcessor processor;
    ControlsOnTheProcessor ui (processor);
    auto listeners = std::vector<juce::AudioProcessorValueTreeState::Listener*>();
    for (auto& c : ui.controls)
        if (auto* l = dynamic_cast<juce::AudioProcessorValueTreeState::Listener*> (c.get()))
            listeners.push_back (l);
    for (auto* envelope : ui.ofType<ADSRContainer>())
        for (auto& slider : envelope->sliders)
            listeners.push_back (slider.get());
    // Exactly one listener per automated parameter, so none is left out of the allocation check.
    ASSERT_EQ (listeners.size(), std::size (automated)) << "one listener per automated parameter";

    // The id string is built before counting starts, so its own allocation is not counted. It
    // matches no parameter, yet every listener is still called with it.
    const juce::String id ("Any");
    AllocationCounter::ScopedCount count;
    // The values include 2.7, 5, -1, 1e9 and NaN, so the no-allocation rule must also hold for
    // values that are out of range or not numbers.
    for (const float value : { 0.0f, 0.4f, 0.6f, 2.7f, 5.0f, -1.0f, 1.0e9f, std::nanf ("") })
        for (auto* l : listeners)
            l->parameterChanged (id, value);
    EXPECT_EQ (count.allocations(), 0u);
}

//==================================================================================================
// The composite controls on a small table: a step row, bit flags, a mode group and a pad with
// its hold switch, all automated from a second thread while the message thread ticks, paints
// and clicks. The listeners only leave word; the ticks act on it.

TEST (ControlThreads, CompositeControlsTakeAutomationOnTheMessageThreadsTick)
{
    const ControlTest::ProductMetrics metrics;
    // The fixture engine ignores changes, so only the host thread and the controls touch the
    // values.
    ControlFixture::Processor processor;
    ContainerBuilder builder;

    // Builds one control from fixture ids: entries resolves the linked ids in order, and the
    // labels are moved into the builder.
    const auto make =
        [&] (const char* main, int type, const std::vector<std::string>& linked, std::vector<std::string> labels = {})
    {
        return std::unique_ptr<UIContainer> (builder.createContainer (processor.entry (main), main, type,
                                                                      processor.entries (linked), std::move (labels),
                                                                      {}));
    };
    auto steps = make ("Step1", 19, { "Step2", "Step3", "Step4" });
    auto flags = make ("FlagWord", 6, {}, { "One", "Two", "Four" });
    auto group = make ("Mix1", 23, { "Mix2", "Mix3" });
    auto pad = make ("PadX", 10, { "PadY", "PadHold" });

    // level serves two mode entries, Level and Amount, and gate serves a third; all three sit
    // under the Volume key.
    ModeRange level { 0.0f, -12.0f, 12.0f, 0, "dB", nullptr, nullptr, -1 };
    ModeRange gate { 1.0f, 0.0f, 1.0f, 0, "", nullptr, nullptr, 0 };
    ModeEntry entries[] = { { "Level", &level }, { "Amount", &level }, { "Gate", &gate } };
    const ModeTable table { { "Volume", { &entries[0], &entries[1], &entries[2] } } };
    // A reference cast throws std::bad_cast if the builder made another type, so a wrong type code
    // fails here rather than later.
    auto& modes = dynamic_cast<MutableContainer&> (*group);
    modes.modeTable = &table;

    Panel panel;
    int x = 0;
    // Four controls 200 wide side by side fill the 800-pixel panel.
    for (auto* control : { steps.get(), flags.get(), group.get(), pad.get() })
    {
        control->setBounds (x, 0, 200, 160);
        x += 200;
        panel.addAndMakeVisible (control);
        control->attach (processor.parameters);
    }
    panel.setSize (800, 160);
    modes.setRows ({ { modes.slider1.get(), 1.0f }, { modes.knob2.get(), 1.0f }, { modes.onOffSwitch.get(), 1.0f } });
    const std::vector<UIContainer*> all { steps.get(), flags.get(), group.get(), pad.get() };

    // Eleven parameters behind the four controls: the four steps, the flag word, the group's three
    // mixes and the pad's three entries.
    std::vector<juce::RangedAudioParameter*> automated;
    for (const char* id :
         { "Step1", "Step2", "Step3", "Step4", "FlagWord", "Mix1", "Mix2", "Mix3", "PadHold", "PadX", "PadY" })
        automated.push_back (processor.parameters.getParameter (id));

    std::atomic<bool> running { true };
    std::atomic<int> rounds { 0 };
    std::thread host (
        [&]
        {
            juce::uint32 seed = 777;
            while (running.load())
            {
                for (auto* p : automated)
                {
                    seed = seed * 1664525u + 1013904223u;
                    p->setValueNotifyingHost ((float) (seed >> 8) / 16777216.0f);
                }
                ++rounds;
                // No block processing here; the yield gives the message thread time between rounds
                // of eleven writes.
                std::this_thread::yield();
            }
        });

    auto& bits = dynamic_cast<BitFlagsGroupContainer&> (*flags);
    auto& row = dynamic_cast<StepSequencerContainer&> (*steps);
    // At least 60 ticks, and until the host thread has finished 200 rounds.
    for (int tick = 0; tick < 60 || rounds.load() < 200; ++tick)
    {
        Gui::tickControls (all);
        group->refresh(); // the mode group does not poll: its owner refreshes it
        panel.createComponentSnapshot (panel.getLocalBounds());
        // Every fifth tick toggles bit item tick % 3, clicks step tick % 4 and drags across the
        // pad. Ticks 0, 5, 10 and 15 therefore reach items 0, 2, 1, 0 and steps 0, 1, 2, 3.
        if (tick % 5 == 0)
        {
            dynamic_cast<BitFlagsContainer&> (*bits.items[(size_t) tick % 3]).toggle();
            Gui::MouseEvents::click (*row.steps[(size_t) tick % 4], { 5.0f, 5.0f }, Gui::MouseEvents::left());
            // Sets isFlashing on the clicked step so the following paints run with it set.
            row.steps[(size_t) tick % 4]->isFlashing = true;
            auto& padView = *dynamic_cast<XYMidiContainer&> (*pad).view;
            Gui::MouseEvents::pressDragRelease (padView, { 5.0f, 5.0f }, { 40.0f, 30.0f }, Gui::MouseEvents::left(), 2);
        }
        Gui::pumpMessages (1);
    }
    running = false;
    host.join();

    // Whatever the order of events, after one more tick every control shows what its
    // parameters hold.
    Gui::tickControls (all);
    // Bit i of the rounded word must match item i; word 5, for example, turns items 0 and 2 on and
    // leaves item 1 off.
    const int word = (int) std::lround (readPlainValue (*processor.parameters.getParameter ("FlagWord")));
    for (size_t i = 0; i < bits.items.size(); ++i)
        EXPECT_EQ (dynamic_cast<BitFlagsContainer&> (*bits.items[i]).button->getToggleState(), (word & (1 << i)) != 0)
            << i;
    auto& xy = dynamic_cast<XYMidiContainer&> (*pad);
    // The pad's hold follows PadHold read through the host parameter, on at 0.5 and above.
    EXPECT_EQ (xy.view->hold, processor.value ("PadHold") >= 0.5f);
    Gui::snapshot (panel, "composite-controls-after-automation");
}

TEST (ControlThreads, CompositeControlListenersAllocateNothing)
{
    ControlFixture::Processor processor;
    ContainerBuilder builder;
    struct Description
    {
        const char* main;
        int type;
        std::vector<std::string> linked;
    };
    // Seven composite controls whose main and linked ids name 23 entries, including the ShapeOut
    // display entry.
    const Description descriptions[] = {
        { "LowCut", 1, { "HighCut" } },
        { "FlagWord", 6, {} },
        { "PadX", 10, { "PadY", "PadHold" } },
        { "CutA", 12, { "ResA", "GainA", "OnA", "CutB", "ResB", "OnB" } },
        { "Step1", 19, { "Step2", "Step3", "Step4" } },
        { "Mix1", 23, { "Mix2", "Mix3" } },
        { "Shape", 28, { "ShapeOut", "ShapeMode" } },
    };

    std::vector<std::unique_ptr<UIContainer>> controls;
    std::vector<juce::AudioProcessorValueTreeState::Listener*> listeners;
    std::vector<juce::String> ids;
    for (const auto& d : descriptions)
    {
        controls.emplace_back (
            builder.createContainer (processor.entry (d.main), d.main, d.type, processor.entries (d.linked), {}, {}));
        controls.back()->attach (processor.parameters);
        // Ids are stored as juce::String now, so the calls in the counted loop pass existing
        // strings.
        ids.emplace_back (d.main);
        for (const auto& id : d.linked)
            ids.emplace_back (id);
    }
    // The listeners the controls and their inner switches and steps registered.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        // Walks each control's component tree depth first, so listeners nested in a control's
        // children are found as well as the control itself.
        if (auto* l = dynamic_cast<juce::AudioProcessorValueTreeState::Listener*> (&c))
            listeners.push_back (l);
        for (auto* child : c.getChildren())
            collect (*child);
    };
    for (auto& c : controls)
        collect (*c);
    // A lower bound only, since it covers the controls and whichever inner components register.
    ASSERT_GE (listeners.size(), 15u);

    // Counting starts after every container is filled, so their growth is not counted.
    AllocationCounter::ScopedCount count;
    // Each value goes to every listener under every id, including ids the listener was not
    // registered for.
    for (const float value : { 0.0f, 0.4f, 0.6f, 4.6f, -1.0f, 1.0e9f, std::nanf ("") })
        for (auto* l : listeners)
            for (const auto& id : ids)
                l->parameterChanged (id, value);
    EXPECT_EQ (count.allocations(), 0u);
}
