/*
 * Drives TestProcessor, and in one test PexisProcessor, through processBlock and checks what
 * reaches the engine and the keyboard delegate. renderBlock turns a list of timed events into one
 * block and returns the recorder's log. In that log each rendered part reads R start+length and
 * each message reads M plus its status byte in hex, so the split tests compare whole strings.
 * Other tests cover ramp lengths per rate, removing the performance delegate while audio runs,
 * zero allocations on the audio thread via AllocationCounter, transport copying, a one-channel
 * host buffer and rejected sample rates.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterList.h"
#include "processor/AllocationCounter.h"
#include "processor/ProcessorTestSupport.h"

#include <thread>

namespace
{
struct Event
{
    int frame;
    juce::MidiMessage message;
};

// Velocity 0 is passed through unchanged; the split table expects such a note-on to be logged as
// M80.
juce::MidiMessage on (int note, int velocity = 100)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
}
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
juce::MidiMessage cc (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

std::string renderBlock (TestProcessor& p, int frames, const std::vector<Event>& events)
{
    // Allocated with at least one frame, then shrunk with avoidReallocating set, so a zero-frame
    // case still hands processBlock a valid buffer with no samples.
    juce::AudioBuffer<float> buffer (2, std::max (frames, 1));
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.message, e.frame);
    // Cleared first so the returned log holds only this block's parts and messages.
    p.recorder().clearLog();
    buffer.setSize (2, frames, false, false, true);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty()) << "the input events are consumed";
    return p.recorder().describe();
}

// One row of the split table: the events for a block of the given length, the exact log expected,
// and a name printed on failure.
struct SplitCase
{
    const char* name;
    int frames;
    std::vector<Event> events;
    const char* expected;
};
}

TEST (BlockProcessing, BlocksSplitAtEveryEventTheEngineReadsAndLongPartsGoInPieces)
{
    // In the logs, channel n shows as the low hex digit n − 1, so bend (3) logs ME2 and pressure
    // (16) logs MDF.
    const auto bend = [] (int channel) { return juce::MidiMessage::pitchWheel (channel, 9000); };
    const auto pressure = [] (int channel) { return juce::MidiMessage::channelPressureChange (channel, 90); };
    // In the dense-stream row the bend at 10 opens a part; those at 14, 18 and 22 wait until 10 +
    // 16 = 26 and go with the bend there (four ME0), the next four follow at 42 and the last at
    // 58. In the block-end rows the pressure at 255 waits until 250 + 16 = 266, which is frame 10
    // of the next block.
    const SplitCase cases[] = {
        { "no MIDI", 512, {}, "R0+512" },
        { "note-on at 100", 512, { { 100, on (60) } }, "R0+100 M90 R100+412" },
        { "a controller the engine does not read stays in the part before it",
          512,
          { { 10, on (60) }, { 50, cc (7, 64) }, { 300, on (64) } },
          "R0+10 M90 MB0 R10+290 M90 R300+212" },
        { "the mod wheel, the pedal and controllers 74, 75, 113 and 114 each open a part",
          512,
          { { 10, cc (1, 64) },
            { 30, cc (64, 127) },
            { 50, cc (74, 9, 2) },
            { 70, cc (75, 9, 2) },
            { 90, cc (113, 1) },
            { 110, cc (114, 1) } },
          "R0+10 MB0 R10+20 MB0 R30+20 MB1 R50+20 MB1 R70+20 MB0 R90+20 MB0 R110+402" },
        { "pitch bend and pressure open parts, on any channel",
          512,
          { { 5, bend (1) }, { 25, bend (3) }, { 45, pressure (1) }, { 65, pressure (16) } },
          "R0+5 ME0 R5+20 ME2 R25+20 MD0 R45+20 MDF R65+447" },
        { "controllers closer than 16 frames (at 48 kHz) wait for the spacing, in the order they came",
          512,
          { { 100, bend (1) }, { 101, bend (1) }, { 102, pressure (1) }, { 110, cc (1, 5) } },
          "R0+100 ME0 R100+16 ME0 MD0 MB0 R116+396" },
        { "a dense stream goes in batches 16 frames apart",
          512,
          { { 10, bend (1) },
            { 14, bend (1) },
            { 18, bend (1) },
            { 22, bend (1) },
            { 26, bend (1) },
            { 30, bend (1) },
            { 34, bend (1) },
            { 38, bend (1) },
            { 42, bend (1) },
            { 46, bend (1) } },
          "R0+10 ME0 R10+16 ME0 ME0 ME0 ME0 R26+16 ME0 ME0 ME0 ME0 R42+16 ME0 R58+454" },
        { "a note takes the held controllers before it",
          512,
          { { 200, bend (1) }, { 205, bend (1) }, { 210, on (60) } },
          "R0+200 ME0 R200+10 ME0 M90 R210+302" },
        { "controllers at one frame act there together, in whatever order they come",
          512,
          { { 100, pressure (1) }, { 100, bend (1) }, { 100, cc (1, 5) } },
          "R0+100 MD0 ME0 MB0 R100+412" },
        { "a controller at its note's frame acts there after the note as before it",
          512,
          { { 190, bend (1) }, { 200, on (60) }, { 200, bend (1) } },
          "R0+190 ME0 R190+10 M90 ME0 R200+312" },
        { "held controllers wait past the end of the block ...",
          256,
          { { 250, bend (1) }, { 255, pressure (1) } },
          "R0+250 ME0 R250+6" },
        { "... for their frame in the next", 64, {}, "R0+10 MD0 R10+54" },
        { "a bend just before its note shares the note's part",
          512,
          { { 64, bend (2) }, { 64, on (60) } },
          "R0+64 ME1 M90 R64+448" },
        { "note-on at frame 0 joins the first part", 512, { { 0, on (60) } }, "M90 R0+512" },
        { "two notes at one frame share a part", 512, { { 64, on (60) }, { 64, on (64) } }, "R0+64 M90 M90 R64+448" },
        { "velocity 0 splits like a note-off",
          256,
          { { 20, on (60, 0) }, { 40, off (62) } },
          "R0+20 M90 R20+20 M80 R40+216" },
        { "event past the end lands on the last frame", 512, { { 600, on (60) } }, "R0+511 M90 R511+1" },
        { "zero-length block still hands over its MIDI", 0, { { 0, on (60) } }, "M90 R0+0" },
        { "10,000 frames in pieces of at most 4096", 10000, {}, "R0+4096 R4096+4096 R8192+1808" },
        { "MIDI goes with the first piece", 10000, { { 5000, on (60) } }, "R0+4096 R4096+904 M90 R5000+4096 R9096+904" },
    };

    // One processor runs every row in order, so rows can depend on earlier ones: the '... for
    // their frame in the next' row expects the pressure held over from the row before it.
    TestProcessor p;
    p.prepareToPlay (48000.0, 512);
    for (const auto& c : cases)
        EXPECT_EQ (renderBlock (p, c.frames, c.events), c.expected) << c.name;
}

TEST (BlockProcessing, RampLengthFollowsTheSampleRate)
{
    // Each expected length is one frame under 20 ms at its rate: 48000 × 0.02 = 960, less one
    // gives 959, and 22050 gives 441 − 1 = 440.
    const std::pair<double, uint64_t> table[] = {
        { 44100.0, 881 }, { 48000.0, 959 }, { 22050.0, 440 }, { 88200.0, 1763 }, { 96000.0, 1919 }
    };
    TestProcessor p;
    // The same processor is prepared again at each rate, so these checks also show that a new rate
    // replaces the ramp length, sample rate and Nyquist value left by the one before.
    for (const auto& [rate, frames] : table)
    {
        EXPECT_EQ (PluginProcessor::rampLengthFor (rate), frames) << rate;
        p.prepareToPlay (rate, 256);
        EXPECT_EQ (p.getKernel().rampSamples.load(), frames);
        EXPECT_EQ (p.getKernel().getParameterList().rampSamples, (int64_t) frames);
        EXPECT_EQ (p.getKernel().sampleRate, rate);
        EXPECT_FLOAT_EQ (p.getKernel().nyquist, (float) rate * 0.5f);
    }
    EXPECT_EQ (p.getKernel().channels, 2);
}

namespace
{
// Performance delegate that records mirrored calls and flags any call that arrives after its
// destructor has run.
struct RecordingKeyboard : InstrumentProcessorDelegate
{
    // Cleared in the destructor so check() sees false if a call still lands on this keyboard
    // afterwards.
    ~RecordingKeyboard() override { alive = false; }
    void noteOn (int note, bool) override
    {
        check();
        calls.push_back ("on " + std::to_string (note));
    }
    void noteOff (int note, bool) override
    {
        check();
        // Counted rather than pushed into calls, so the 128 calls from allNotesOff leave calls
        // unchanged.
        ++offs;
        lastOff = note;
    }
    void pitchWheelMoved (float v) override
    {
        check();
        calls.push_back ("bend " + std::to_string (v));
    }
    void modWheelMoved (float v) override
    {
        check();
        calls.push_back ("mod " + std::to_string (v));
    }
    void check()
    {
        if (! alive)
            usedAfterRemoval = true;
    }

    std::vector<std::string> calls;
    int offs = 0, lastOff = -1;
    std::atomic<bool> alive { true };
    // Static so the verdict outlives every keyboard the removal test deletes.
    static inline std::atomic<bool> usedAfterRemoval { false };
};
}

TEST (BlockProcessing, KeyboardMirrorsNotesAndMasterChannelWheels)
{
    TestProcessor p;
    p.prepareToPlay (44100.0, 512);
    RecordingKeyboard keyboard;
    // Reserved so mirrored calls do not grow the vector during processBlock.
    keyboard.calls.reserve (16);
    p.setPerformanceDelegate (&keyboard);

    // Only channel-1 messages are expected to mirror: the velocity-0 note 62 counts as an off, the
    // channel-2 bend and the channel-3 mod wheel are skipped, and 16383 and 127 both map to 1.0.
    // That leaves three calls and two offs, for 62 and 60.
    renderBlock (p, 256,
                 { { 0, on (60) },
                   { 1, on (62, 0) },
                   { 2, juce::MidiMessage::pitchWheel (2, 0) },
                   { 3, juce::MidiMessage::pitchWheel (1, 16383) },
                   { 4, cc (1, 127) },
                   { 5, cc (1, 10, 3) },
                   { 6, off (60) } });

    EXPECT_EQ (keyboard.calls, (std::vector<std::string> { "on 60", "bend 1.000000", "mod 1.000000" }));
    EXPECT_EQ (keyboard.offs, 2);
    EXPECT_NE (p.recorder().describe().find ("ME1"), std::string::npos) << "channel-2 bend still reaches the engine";

    // allNotesOff is expected to send one off for each of the 128 notes, on top of the two already
    // counted.
    p.allNotesOff();
    EXPECT_EQ (keyboard.offs, 2 + 128);
    // Cleared before keyboard goes out of scope, so no later call can reach it.
    p.setPerformanceDelegate (nullptr);
}

TEST (BlockProcessing, KeyboardCanBeRemovedWhileTheAudioThreadMirrors)
{
    TestProcessor p;
    p.prepareToPlay (44100.0, 64);
    std::atomic<bool> running { true };

    // Renders continuously, with a note-on and a note-off in every 64-frame block, so mirroring is
    // under way whenever the delegate changes.
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            while (running)
            {
                midi.addEvent (on (60), 0);
                midi.addEvent (off (60), 32);
                p.processBlock (buffer, midi);
                // Keeps the recorder's log from growing across the unbounded loop.
                p.recorder().clearLog();
            }
        });

    for (int i = 0; i < 300; ++i)
    {
        auto keyboard = std::make_unique<RecordingKeyboard>();
        // Reserved generously so the audio thread's push_back calls do not reallocate the vector.
        keyboard->calls.reserve (1 << 16);
        p.setPerformanceDelegate (keyboard.get());
        // Gives the audio thread a chance to mirror into this keyboard before it is removed.
        std::this_thread::yield();
        p.setPerformanceDelegate (nullptr);
        keyboard.reset(); // the editor deletes its keyboard right after clearing the pointer
    }
    running = false;
    audio.join();
    // Fails if any call reached a keyboard after its destructor had set alive to false.
    EXPECT_FALSE (RecordingKeyboard::usedAfterRemoval.load());
}

TEST (BlockProcessing, NothingOnTheAudioPathAllocates)
{
    TestProcessor p;
    // Prepared for 10000 frames so the large buffer below is within the prepared block size.
    p.prepareToPlay (48000.0, 10000);
    RecordingKeyboard keyboard;
    keyboard.calls.reserve (1024);
    p.setPerformanceDelegate (&keyboard);

    juce::AudioBuffer<float> small (2, 512), large (2, 10000);
    juce::MidiBuffer midi;
    // fill runs on this thread, so its addEvent calls would count; reserving the MIDI buffer up
    // front keeps them from allocating in the counted scope.
    midi.ensureSize (4096);
    auto fill = [&midi]
    {
        midi.addEvent (on (60), 0);
        midi.addEvent (cc (1, 64), 10);
        midi.addEvent (on (64), 100);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 200);
        midi.addEvent (off (60), 300);
    };

    // Warm-up: first calls may set up whatever the host's buffers need.
    fill();
    // Warm-up block and a parameter change both run before counting starts.
    p.processBlock (small, midi);
    p.getKernel().setParameter (0, 3.0f, 0);

    size_t allocations = 0;
    {
        // Counts only this thread's allocations, and this is also the thread that calls
        // processBlock.
        AllocationCounter::ScopedCount count;
        for (int i = 0; i < 20; ++i)
        {
            fill();
            p.recorder().clearLog();
            // Alternates 512- and 10000-frame blocks; the 10000-frame ones are cut into pieces of
            // at most 4096, as the split table shows.
            p.processBlock (i % 2 == 0 ? small : large, midi);
        }
        // Read inside the scope, before ScopedCount's destructor lowers the depth.
        allocations = count.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    p.setPerformanceDelegate (nullptr);
}

TEST (BlockProcessing, NothingOnTheAudioPathAllocatesWhilePresetsLoad)
{
    // The product processor with its real preset manager, its list housekeeping pending all
    // the while (sorting and re-reading the favourites from disk allocate, so they belong to
    // the message thread) and presets loading on the message thread as the audio thread
    // renders: neither the housekeeping nor anything a load leaves for the engine may
    // allocate in a block.
    PexisProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto* manager = p.getPresetManager();
    ASSERT_NE (manager, nullptr);
    const auto presets = manager->getFilteredPresets();
    ASSERT_GT (presets.size(), 10u);
    // Set before the audio thread starts, so the housekeeping is pending from the first counted
    // block.
    manager->presetListNeedsSort = true;

    std::atomic<bool> loading { true };
    std::atomic<int> blocks { 0 };
    size_t allocations = 0;

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            auto fill = [&midi] (int b)
            {
                midi.clear();
                midi.addEvent (on (48 + b % 12), 0);
                midi.addEvent (cc (1, b % 128), 10);
                midi.addEvent (off (48 + (b + 11) % 12), 300);
            };

        // Warm-up: first calls may set up whatever the host's buffers need.
            fill (0);
            p.processBlock (buffer, midi);

            // Built on the audio thread, so only allocations on that thread count; the loads and
            // the list housekeeping on the main test thread do not.
            AllocationCounter::ScopedCount count;
            // Runs at least 99 counted blocks and keeps rendering until every load below has
            // finished.
            for (int b = 1; loading.load() || b < 100; ++b)
            {
                fill (b);
                p.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }
            allocations = count.allocations();
        });

    for (int i = 0; i < 24; ++i)
    {
        // Steps through the list 37 entries at a time, wrapping with the modulo, so the 24 loads
        // pick spread-out presets.
        manager->loadPreset (presets[(size_t) (i * 37) % presets.size()]);
        manager->presetListNeedsSort = true;
        const int seen = blocks.load();
        // Waits for two more rendered blocks, so each load is followed by audio before the next
        // load starts.
        while (blocks.load() < seen + 2)
            std::this_thread::yield();
    }
    loading = false;
    audio.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (manager->presetListNeedsSort.load()) << "the housekeeping is left to the message thread";
}

TEST (BlockProcessing, TransportIsCopiedAndKeptWhereTheHostSaysNothing)
{
    struct Head : juce::AudioPlayHead
    {
        // With reports false the host says nothing at all; with withTempo false only isPlaying is
        // set and every other field is absent.
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! reports)
                return {};
            PositionInfo info;
            info.setIsPlaying (true);
            if (withTempo)
            {
                info.setBpm (96.0);
                info.setTimeSignature (TimeSignature { 7, 8 });
                info.setPpqPosition (12.5);
                info.setTimeInSamples (4410);
                info.setLoopPoints (LoopPoints { 4.0, 8.0 });
            }
            return info;
        }
        bool reports = true, withTempo = true;
    } head;

    TestProcessor p;
    p.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getKernel().tempoInfo.tempo, 120.0) << "no play head: defaults stay";

    p.setPlayHead (&head);
    p.processBlock (buffer, midi);
    const auto& t = p.getKernel().tempoInfo;
    const auto& s = p.getKernel().playState;
    EXPECT_EQ (t.tempo, 96.0);
    EXPECT_EQ (t.timeSignatureNumerator, 7.0);
    EXPECT_EQ (t.timeSignatureDenominator, 8);
    EXPECT_EQ (t.positionInQuarterNotes, 12.5);
    EXPECT_EQ (s.positionInSamples, 4410.0);
    EXPECT_EQ (s.loopStartInQuarterNotes, 4.0);
    EXPECT_EQ (s.loopEndInQuarterNotes, 8.0);
    EXPECT_TRUE (s.playing);

    // With tempo, signature, position and loop now absent, the kernel is expected to keep the
    // values from the block before.
    head.withTempo = false;
    p.processBlock (buffer, midi);
    EXPECT_EQ (t.tempo, 96.0) << "a value the host stops supplying keeps its last value";
    // Removed before head goes out of scope at the end of the test.
    p.setPlayHead (nullptr);
}

TEST (BlockProcessing, AHostBufferWithFewerChannelsThanPreparedRendersTheLeftChannel)
{
    // Prepared for the stereo bus, then handed a one-channel buffer (a host switching layouts
    // without preparing again): the missing right channel is not rendered, and the effects
    // that work on the pair, the reverb above all, run on the left channel alone.
    TestProcessor p;
    p.prepareToPlay (48000.0, 256);
    ASSERT_EQ (p.getKernel().channels, 2);
    // Both effects are switched fully on, so the pair-based processing runs in every block.
    for (const auto* id : { "ReverbState", "DelayState" })
        p.parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> mono (1, 256), stereo (2, 256);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    // Sixty blocks, of which every third (b = 2, 5, 8, …) is stereo; only the note at block 0
    // starts any sound.
    for (int b = 0; b < 60; ++b)
    {
        midi.clear();
        if (b == 0)
            midi.addEvent (on (48), 0);
        auto& buffer = b % 3 == 2 ? stereo : mono; // stereo blocks in between leave the right side's memories filled
        buffer.clear();
        p.recorder().clearLog();
        p.processBlock (buffer, midi);
        for (int i = 0; i < 256; ++i)
        {
            // Only the left channel is checked, as it is the only channel every block has.
            const float v = buffer.getSample (0, i);
            ASSERT_TRUE (std::isfinite (v)) << "block " << b << ", frame " << i;
            peak = std::max (peak, std::abs (v));
        }
    }
    // A peak above 0.01 shows the left channel was actually rendered, not merely left silent.
    EXPECT_GT (peak, 0.01f);
}

TEST (BlockProcessing, RatesThatAreNotFiniteAndPositiveAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Not-a-number and negative rates give a zero ramp, while a huge rate is capped at
    // kMaxRampFrames.
    EXPECT_EQ (PluginProcessor::rampLengthFor (nan), 0u);
    EXPECT_EQ (PluginProcessor::rampLengthFor (-48000.0), 0u);
    EXPECT_EQ (PluginProcessor::rampLengthFor (1.0e300), PluginProcessor::kMaxRampFrames);

    TestProcessor p;
    // A valid preparation first, so every bad rate below must leave the 48000 state: 959 ramp
    // frames and a Nyquist of 24000.
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Besides non-finite and non-positive rates, the list holds finite positive values far outside
    // audio use (1e300, 1e-300, 0.5), and each is expected to be ignored too.
    for (const double rate : { nan, -44100.0, 0.0, inf, -inf, 1.0e300, 1.0e-300, 0.5 })
    {
        p.prepareToPlay (rate, 256);
        EXPECT_EQ (p.getKernel().sampleRate, 48000.0) << rate;
        EXPECT_EQ (p.getKernel().rampSamples.load(), 959u) << rate;
        EXPECT_FLOAT_EQ (p.getKernel().nyquist, 24000.0f) << rate;

        // A cutoff change, plus a note in each rate's first block, exercises the filter; every
        // sample of both channels must stay finite over eight blocks.
        p.parameters.getParameter ("Filter1Cutoff")->setValueNotifyingHost (0.3f);
        for (int b = 0; b < 8; ++b)
        {
            midi.clear();
            if (b == 0)
                midi.addEvent (on (60), 0);
            p.recorder().clearLog();
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "rate " << rate << ", block " << b;
        }
    }
}
