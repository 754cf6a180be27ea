#include <gtest/gtest.h>

#include "foundation/LinearSmoother.h"
#include "foundation/PitchAndLevel.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/Parameter.h"
#include "parameters/VornakAnalogParameterList.h"
#include "processor/AllocationCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
    // The product engine with its immediate-change path recorded.
struct RecordingKernel : VornakAnalogDSPKernel
{
    void applyParameterChange (uint64_t index, float value, uint64_t ramp) override
    {
        changes.emplace_back ((int) index, value);
        VornakAnalogDSPKernel::applyParameterChange (index, value, ramp);
    }
    std::vector<std::pair<int, float>> changes;
};

struct KernelFixture : ::testing::Test
{
    void prepare (double rate = 44100.0)
    {
        const auto ramp = (uint64_t) std::floor (rate * (double) 0.02f);
        kernel.sampleRate = rate;
        kernel.rampSamples = ramp;
        kernel.getParameterList().rampSamples = (int64_t) ramp;
        kernel.prepare();
    }

    void run (uint64_t frames)
    {
        float* channels[2] = { left.data(), right.data() };
        kernel.outputs = channels;
        kernel.process (frames, 0, 0);
        kernel.outputs = nullptr;
    }

    const float* buffer (int index, int voice = 0) { return kernel.bufferList.getBuffer (voice, index); }

    RecordingKernel kernel;
    std::vector<float> left = std::vector<float> (4096, 1.0f), right = std::vector<float> (4096, 1.0f);
};

using namespace ParameterIndex;
}

TEST (KernelConversions, NoteAndFrequency)
{
    EXPECT_NEAR (Pitch::noteToFrequency (69.0f), 440.0f, 1.0e-3f);
    EXPECT_NEAR (Pitch::frequencyToNote (1000.0f), 83.2131f, 1.0e-3f);
    EXPECT_NEAR (Pitch::frequencyToNote (Pitch::noteToFrequency (30.5f)), 30.5f, 1.0e-3f);
    EXPECT_EQ (Pitch::frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (Pitch::frequencyToNote (-5.0f), -1500.0f);
    EXPECT_EQ (Pitch::noteToFrequency (-1500.0f), 0.0f);
    EXPECT_EQ (Pitch::noteToFrequency (5000.0f), Pitch::noteToFrequency (1499.0f));
    EXPECT_TRUE (std::isfinite (Pitch::noteToFrequency (1499.0f)));
}

TEST_F (KernelFixture, ConstructionLeavesEveryHostParameterAtItsDefaultAndSlotsForTheDisplays)
{
    const auto& list = kernel.getParameterList();
    ASSERT_EQ (list.getHostParameters().size(), 151u);
    for (auto* p : list.getHostParameters())
        EXPECT_NEAR (kernel.getParameter (p->index), p->defaultValue,
                     1.0e-3f * std::max (1.0f, std::abs (p->defaultValue)))
            << p->id;

    for (int i = 0; i < list.size(); ++i)
    {
        const int expected = i == Peak                                                             ? 2
                             : (i == Lfo1Oscillo || i == Lfo2Oscillo || i == MotionSeqCurrentStep) ? 1
                                                                                                   : 0;
        EXPECT_EQ (kernel.getOutputSize (i), expected) << i;
    }

    for (int index : VornakAnalogDSPKernel::perVoiceParameters)
    {
        const auto* e = kernel.bufferList.getEntry (index);
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (e->perVoice);
        EXPECT_EQ (e->voiceCount, 12);
    }

    // Immediate defaults were handed over during construction, not left for the first call.
    EXPECT_FLOAT_EQ (kernel.getParameterList().getParameter (ArpeggiatorRepeat)->smoothedValue.value, 1.0f);
    run (16);
    EXPECT_TRUE (kernel.changes.empty());
}

TEST_F (KernelFixture, ChangeRampsOver881FramesAfterPrepareAndSwitchesAtOnceBefore)
{
    kernel.setParameter (Volume, 6.0f, 0);
    run (64);
    EXPECT_FLOAT_EQ (buffer (Volume)[0], 6.0f) << "no ramp before the first prepare";

    prepare (44100.0);
    kernel.setParameter (Volume, -6.0f, kernel.rampSamples);
    run (1024);
    const float* v = buffer (Volume);
    EXPECT_FLOAT_EQ (v[0], 6.0f);
    EXPECT_GT (v[880], -6.0f);
    EXPECT_FLOAT_EQ (v[881], -6.0f);
    EXPECT_FLOAT_EQ (kernel.getParameter (Volume), -6.0f);
}

TEST_F (KernelFixture, DiscreteChoiceSelectsTheListedValueAndAnswersThePlainOne)
{
    kernel.setParameter (MotionSeqStepsPerBeat, 2.4f, 0);
    run (32);
    EXPECT_FLOAT_EQ (buffer (MotionSeqStepsPerBeat)[0], 4.0f);
    EXPECT_FLOAT_EQ (kernel.getParameter (MotionSeqStepsPerBeat), 2.4f);
}

TEST_F (KernelFixture, FrequencyRampsOnTheNoteScaleAndReadsBackInHertz)
{
    kernel.setParameter (Filter1Cutoff, 1000.0f, 0);
    run (32);
    EXPECT_NEAR (buffer (Filter1Cutoff)[0], 83.2131f, 1.0e-3f);
    EXPECT_NEAR (kernel.getParameter (Filter1Cutoff), 1000.0f, 0.05f);
}

TEST_F (KernelFixture, ImmediateChangePassesTheClampedValueAndBadInputIsIgnored)
{
    run (16);
    kernel.changes.clear();

    kernel.setParameter (ArpeggiatorRepeat, 100.0f, 0);                  // range 1..8
    kernel.setParameter (ArpeggiatorRepeat, std::nanf (""), 0);         // ignored
    kernel.setParameter (-1, 1.0f, 0);                                  // ignored, no throw
    kernel.setParameter (100000, 1.0f, 0);
    kernel.setParameter (Peak, 1.0f, 0);                                // display entry
    EXPECT_TRUE (kernel.changes.empty()) << "immediate changes wait for the audio thread";
    EXPECT_FLOAT_EQ (kernel.getParameter (ArpeggiatorRepeat), 8.0f);

    run (16);
    ASSERT_EQ (kernel.changes.size(), 1u);
    EXPECT_EQ (kernel.changes[0], std::make_pair ((int) ArpeggiatorRepeat, 8.0f));
    EXPECT_EQ (kernel.getParameter (-3), 0.0f);
}

TEST_F (KernelFixture, VoiceModulationDoesNotPileUpWhileTheKnobRests)
{
    // A voice adds an LFO of ±depth (note units) into its copy of the cutoff every call; the
    // knob never moves. The copy must restart from the knob's value each call.
    prepare (44100.0);
    const float base = Pitch::frequencyToNote (3500.0f);
    const float depth = 12.0f;
    double phase = 0.0, sumOfMeans = 0.0;
    float lowest = 1.0e9f, highest = -1.0e9f;

    for (int block = 0; block < 200; ++block)
    {
        run (512);
        float* cutoff = kernel.bufferList.getBuffer (3, Filter1Cutoff);
        ASSERT_NE (cutoff, nullptr);
        double mean = 0.0;
        for (int i = 0; i < 512; ++i, phase += 2.0 * M_PI * 5.0 / 44100.0)
        {
            cutoff[i] += depth * (float) std::sin (phase);
            lowest = std::min (lowest, cutoff[i]);
            highest = std::max (highest, cutoff[i]);
            mean += cutoff[i];
        }
        sumOfMeans += mean / 512.0;
    }

    EXPECT_GE (lowest, base - depth - 1.0e-3f);
    EXPECT_LE (highest, base + depth + 1.0e-3f);
    EXPECT_NEAR (sumOfMeans / 200.0, base, 0.5);
    EXPECT_FLOAT_EQ (buffer (Filter1Cutoff, 0)[0], base) << "other voices see the knob value";
}

TEST_F (KernelFixture, ResetTakesNewValuesWithoutAGlide)
{
    prepare (48000.0);
    kernel.setParameter (Volume, 6.0f, kernel.rampSamples);
    kernel.resetRequested = true;
    run (256);
    const float* v = buffer (Volume);
    EXPECT_FLOAT_EQ (v[0], 6.0f);
    EXPECT_FLOAT_EQ (v[255], 6.0f);
    EXPECT_FALSE (kernel.resetRequested.load());
}

TEST_F (KernelFixture, ModulatedFlagsFollowTheRoutingsAsTheyStand)
{
    const auto* choice = kernel.getParameterList().getParameter (Lfo1Destination1);
    ASSERT_NE (choice, nullptr);
    ASSERT_NE (choice->destinationTable, nullptr);
    const int row = choice->destinationTable->indexOf ("Filter1Cutoff");
    ASSERT_GE (row, 0);

    run (32);
    EXPECT_FALSE (kernel.isModulated (Filter1Cutoff));
    kernel.setParameter (Lfo1Destination1, (float) row, 0);
    run (32);
    EXPECT_TRUE (kernel.isModulated (Filter1Cutoff));
    // Another routing that still reaches it keeps it flagged when the first one leaves.
    const auto* sequencerChoice = kernel.getParameterList().getParameter (MotionSeqDestination1);
    ASSERT_NE (sequencerChoice, nullptr);
    const int sequencerRow = sequencerChoice->destinationTable->indexOf ("Filter1Cutoff");
    ASSERT_GE (sequencerRow, 0);
    kernel.setParameter (MotionSeqDestination1, (float) sequencerRow, 0);
    kernel.setParameter (Lfo1Destination1, 0.0f, 0);
    run (32);
    EXPECT_TRUE (kernel.isModulated (Filter1Cutoff));
    // Once no routing reaches it, the flag clears (the editor stops drawing its modulation).
    kernel.setParameter (MotionSeqDestination1, 0.0f, 0);
    run (32);
    EXPECT_FALSE (kernel.isModulated (Filter1Cutoff));

    // Calls in which no routing moves keep the flags as the routings have them, also after a
    // flag was set by hand in between.
    kernel.setParameter (Lfo1Destination1, (float) row, 0);
    run (32);
    for (int k = 0; k < 3; ++k)
        run (32);
    EXPECT_TRUE (kernel.isModulated (Filter1Cutoff));
    kernel.setModulated (Filter1Cutoff, false);
    kernel.setModulated (Volume, true);
    run (32);
    EXPECT_TRUE (kernel.isModulated (Filter1Cutoff)) << "a routing still reaches it";
    EXPECT_FALSE (kernel.isModulated (Volume)) << "no routing reaches it";
    kernel.setParameter (Lfo1Destination1, 0.0f, 0);
    run (32);
    EXPECT_FALSE (kernel.isModulated (Filter1Cutoff));

    kernel.publishDisplay = false;
    kernel.setModulated (Filter1Cutoff, false);
    kernel.setParameter (Lfo1Destination1, (float) row, 0);
    run (32);
    EXPECT_FALSE (kernel.isModulated (Filter1Cutoff)) << "nothing is published while no editor is open";
}

TEST_F (KernelFixture, OutputSlotsIgnoreReadsAndWritesOutsideTheirSize)
{
    kernel.writeOutput (Peak, 1, 0.5f);
    EXPECT_FLOAT_EQ (kernel.readOutput (Peak, 1), 0.5f);
    kernel.writeOutput (Peak, 2, 9.0f);
    kernel.writeOutput (Volume, 0, 9.0f);
    kernel.writeOutput (-1, 0, 9.0f);
    EXPECT_EQ (kernel.readOutput (Peak, 2), 0.0f);
    EXPECT_EQ (kernel.readOutput (Volume, 0), 0.0f);
    EXPECT_EQ (kernel.readOutput (10000, 0), 0.0f);
    EXPECT_FALSE (kernel.isModulated (10000));
}

TEST_F (KernelFixture, TakingAnOutputLosesNoValueWrittenMeanwhile)
{
    EXPECT_EQ (kernel.takeOutput (Volume, 0), 0.0f); // no slot
    EXPECT_EQ (kernel.takeOutput (Peak, 2), 0.0f);

    // The audio thread writes a pulse whenever the last one was taken; the reader takes them.
    // A reader that looked and then stored 0 would now and then wipe a pulse written between
    // the two, and the sums would differ.
    constexpr int pulses = 20000;
    std::atomic<bool> done { false };
    std::thread writer (
        [&]
        {
            for (int k = 1; k <= pulses; ++k)
            {
                while (kernel.readOutput (Lfo1Oscillo, 0) != 0.0f)
                    std::this_thread::yield();
                kernel.writeOutput (Lfo1Oscillo, 0, (float) (k % 7 + 1));
            }
            done = true;
        });

    double taken = 0.0;
    while (! done.load() || kernel.readOutput (Lfo1Oscillo, 0) != 0.0f)
        taken += kernel.takeOutput (Lfo1Oscillo, 0);
    writer.join();

    double written = 0.0;
    for (int k = 1; k <= pulses; ++k)
        written += k % 7 + 1;
    EXPECT_EQ (taken, written);
}

TEST_F (KernelFixture, ProcessClearsItsFramesAndNeverAllocates)
{
    prepare (48000.0);
    run (4096); // warm-up
    kernel.setParameter (Volume, 0.0f, 0);
    kernel.setParameter (Filter1Cutoff, 800.0f, 0);
    kernel.setParameter (ArpeggiatorState, 1.0f, 0);
    kernel.resetRequested = true;
    kernel.changes.reserve (16); // the recording itself must not count

    std::fill (left.begin(), left.end(), 1.0f);
    size_t allocations = 0;
    {
        AllocationCounter::ScopedCount count;
        for (uint64_t n : { 4096u, 1u, 0u, 333u })
            run (n);
        for (int v = 0; v < 12; ++v)
            kernel.bufferList.getBuffer (v, Filter1Cutoff);
        allocations = count.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (std::all_of (left.begin(), left.begin() + 333, [] (float x) { return x == 0.0f; }));
    EXPECT_FLOAT_EQ (left[333], 0.0f) << "the 4096-frame call cleared the rest";
}

TEST_F (KernelFixture, RestingKnobsKeepTheBuffersAFreshFillWouldHandOver)
{
    // A call asks only the smoothers that did not rest; every entry must still show what filling
    // all of them would: the smoother's own buffer from its first frame (in a call without
    // parts), its values for the whole call, and "held" exactly while no ramp runs in it.
    prepare (48000.0);
    std::vector<std::pair<int, const LinearSmoother*>> smoothers;
    for (const auto* p : kernel.getParameterList().getHostParameters())
        if (p->smoothedValue.smoother != nullptr)
            smoothers.emplace_back (p->index, p->smoothedValue.smoother.get());
    ASSERT_GT (smoothers.size(), 50u);

    const auto check = [&] (uint64_t n, bool whole, const char* step)
    {
        for (const auto& [index, smoother] : smoothers)
        {
            bool held = false;
            const float* shown = kernel.bufferList.readBuffer (0, index, held);
            ASSERT_NE (shown, nullptr) << step << " " << index;
            if (whole)
            {
                ASSERT_EQ (shown, smoother->getBuffer()) << step << " " << index;
            }
            const bool flat = smoother->isFlat();
            ASSERT_EQ (held, flat && ! std::isnan (smoother->getEndValue())) << step << " " << index;
            for (uint64_t i = 0; flat && i < n; ++i)
                ASSERT_EQ (shown[i], smoother->getEndValue()) << step << " " << index << " frame " << i;
        }
    };
    const auto runWhole = [&] (uint64_t n, int calls, const char* step)
    {
        for (int c = 0; c < calls; ++c)
        {
            run (n);
            check (n, true, step);
        }
    };

    runWhole (64, 3, "at rest");
    runWhole (20, 1, "a call cut short at a note event");
    runWhole (44, 1, "the rest of that host block");
    runWhole (64, 2, "whole calls again");
    kernel.setParameter (Filter1Cutoff, 800.0f, 0);
    runWhole (64, 20, "cutoff ramp");
    runWhole (32, 2, "shorter calls");
    kernel.setParameter (OscMix, 80.0f, 0);
    runWhole (32, 40, "mix ramp in short calls");
    runWhole (64, 3, "longer calls after a ramp ended in short ones");
    kernel.resetRequested = true;
    kernel.setParameter (Filter1Cutoff, 3000.0f, 0);
    runWhole (64, 2, "snapped by a reset");
    kernel.resetRequested = true;
    runWhole (64, 2, "a reset with nothing posted");

    // The arpeggiator cuts calls into parts that hand over the buffers from a later frame; the
    // first whole call after them must hand over every buffer from its start again.
    kernel.setParameter (ArpeggiatorState, 1.0f, 0);
    const uint8_t noteOn[3] = { 0x90, 60, 100 };
    kernel.handleMidiEvent (noteOn, 3, 0, 0);
    for (int c = 0; c < 200; ++c)
    {
        run (64);
        check (1, false, "arpeggio parts");
    }
    kernel.setParameter (ArpeggiatorState, 0.0f, 0);
    runWhole (64, 2, "whole calls after parts");
}

TEST (ParameterBufferList, AnswersNullOutsideTheListAndForEntriesWithoutBuffer)
{
    ParameterBufferList list;
    list.ensureEntry (3);
    list.makePerVoice (2, 4);
    EXPECT_EQ (list.getBuffer (0, 7), nullptr);
    EXPECT_EQ (list.getBuffer (0, -1), nullptr);
    EXPECT_EQ (list.getBuffer (0, 3), nullptr);
    EXPECT_EQ (list.getBuffer (2, 2), nullptr) << "no block buffer yet";

    LinearSmoother s (5.0f);
    bool changed = false;
    list.beginCall (16);
    list.setBlockBuffer (2, s.fillBlock (16, changed), changed);
    float* voice9 = list.getBuffer (9, 2); // beyond the count: voice 0
    ASSERT_NE (voice9, nullptr);
    EXPECT_EQ (voice9, list.getBuffer (0, 2));
    EXPECT_NE (voice9, s.getBuffer()) << "voices get their own copy";
    EXPECT_FLOAT_EQ (voice9[15], 5.0f);
}

// Answers worked out from the layout (which entries exist, which are per voice) are kept while
// its version holds: every change to either must move it, and nothing else may.
TEST (ParameterBufferList, LayoutVersionMovesWithEveryNewEntryOrVoiceCopyAlone)
{
    ParameterBufferList list;
    auto last = list.layoutVersion();
    EXPECT_NE (last, 0u) << "0 is left to callers for an answer not yet worked out";
    const auto moves = [&] (bool expected, const char* what)
    {
        const auto now = list.layoutVersion();
        EXPECT_EQ (now != last, expected) << what;
        last = now;
    };
    list.ensureEntry (3);
    moves (true, "new entries");
    list.ensureEntry (2);
    moves (false, "an entry that exists");
    list.makePerVoice (1, 4);
    moves (true, "an entry made per voice");
    list.makePerVoice (6, 4);
    moves (true, "a new entry made per voice");
    std::vector<float> values (16, 0.25f);
    list.beginCall (16);
    list.setBlockBuffer (2, values.data(), true);
    (void) list.getBuffer (0, 1);
    moves (false, "a call's buffers and copies");
}

TEST (ParameterBufferList, EachVoiceCopiesIntoABufferOfItsOwn)
{
    // Every voice's copy holds a whole call's frames apart from the others', through both ways
    // of asking for it, call after call.
    ParameterBufferList list;
    list.ensureEntry (1);
    list.makePerVoice (1, 3);
    std::vector<float> shared ((std::size_t) ParameterBufferList::kFrames, 0.5f);
    for (int call = 0; call < 2; ++call)
    {
        list.beginCall (ParameterBufferList::kFrames);
        list.setBlockBuffer (1, shared.data(), true);
        std::array<float*, 3> copies {};
        for (int v = 0; v < 3; ++v)
        {
            const float* values = nullptr;
            copies[(std::size_t) v] = call == 0 ? list.getBuffer (v, 1)
                                                : list.getBufferToOverwrite (v, 1, ParameterBufferList::kFrames, values);
            ASSERT_NE (copies[(std::size_t) v], nullptr);
            std::fill_n (copies[(std::size_t) v], ParameterBufferList::kFrames, (float) (v + 10 * call));
        }
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ (list.readBuffer (v, 1), copies[(std::size_t) v]);
            for (const int64_t i : { (int64_t) 0, ParameterBufferList::kFrames - 1 })
                EXPECT_EQ (copies[(std::size_t) v][i], (float) (v + 10 * call)) << "voice " << v << " frame " << i;
        }
        EXPECT_EQ (shared[0], 0.5f) << "the block buffer stays the smoother's";
    }
}

TEST (ParameterBufferList, EachVoiceKnowsWhichEntriesItCopiedInThisCallAlone)
{
    // Many per-voice entries (more than one word of marks), some for fewer voices than others
    // (a voice beyond an entry's count shares voice 0's copy), copied by a different set of voices
    // and entries in each call: a voice reads its copy exactly where it made one in this call,
    // the block buffer everywhere else, and a copy made anew holds the block's values, not the
    // last call's modulation.
    constexpr int entryCount = 70, voices = 12, frames = 16;
    ParameterBufferList list;
    list.ensureEntry (entryCount);
    for (int e = 1; e <= entryCount; ++e)
        list.makePerVoice (e, e % 9 == 0 ? 4 : voices);
    std::vector<std::vector<float>> blocks ((std::size_t) entryCount + 1);
    for (int call = 0; call < 4; ++call)
    {
        list.beginCall (frames);
        for (int e = 1; e <= entryCount; ++e)
        {
            blocks[(std::size_t) e].assign (frames, (float) (e + 1000 * call));
            list.setBlockBuffer (e, blocks[(std::size_t) e].data(), true, true);
        }
        const auto slotOf = [] (int e, int v) { return e % 9 == 0 && v >= 4 ? 0 : v; };
        const auto copies = [&] (int e, int v) { return (slotOf (e, v) * 7 + e * 3 + call) % 5 == 0; };
        for (int e = 1; e <= entryCount; ++e)
            for (int v = 0; v < voices; ++v)
            {
                if (! copies (e, v) || slotOf (e, v) != v)
                    continue;
                const float* values = nullptr;
                float* copy =
                    (e + call) % 2 == 0 ? list.getBuffer (v, e) : list.getBufferToOverwrite (v, e, frames, values);
                ASSERT_NE (copy, nullptr);
                if (values == nullptr)
                {
                    ASSERT_EQ (copy[frames - 1], blocks[(std::size_t) e][0])
                        << "a fresh copy, entry " << e << " voice " << v;
                }
                std::fill_n (copy, frames, -(float) (e * 100 + v));
            }
        for (int e = 1; e <= entryCount; ++e)
            for (int v = 0; v < voices; ++v)
            {
                SCOPED_TRACE (testing::Message() << "call " << call << ", entry " << e << ", voice " << v);
                bool held = false;
                const float* read = list.readBuffer (v, e, held);
                if (copies (e, v))
                {
                    ASSERT_NE (read, blocks[(std::size_t) e].data());
                    EXPECT_EQ (read[0], -(float) (e * 100 + slotOf (e, v)));
                    EXPECT_FALSE (held);
                }
                else
                {
                    EXPECT_EQ (read, blocks[(std::size_t) e].data());
                    EXPECT_TRUE (held);
                }
            }
        // The same asked of an entry alone and of a pair from both ends (both words of marks).
        for (int v = 0; v < voices; ++v)
            for (int e = 1; e <= entryCount; ++e)
            {
                const std::array<int, 2> pair { e, entryCount + 1 - e };
                EXPECT_EQ (list.copiedAny (list.copyMarksOf (v, pair.data(), 1)), copies (e, v))
                    << "call " << call << ", voice " << v << ", entry " << e;
                EXPECT_EQ (list.copiedAny (list.copyMarksOf (v, pair.data(), 2)), copies (e, v) || copies (pair[1], v))
                    << "call " << call << ", voice " << v << ", entries " << e << " and " << pair[1];
            }
    }
}

TEST (ParameterBufferList, CopyMarksFollowTheLayoutAsItGrows)
{
    // Entries keep where their marks lie: the set-up calls that add entries or make one per voice
    // move the entries and the marks, after which every entry must still find its own.
    ParameterBufferList list;
    list.makePerVoice (1, 4);
    list.ensureEntry (40); // moves the entries
    list.makePerVoice (40, 6); // lays the marks out anew
    list.makePerVoice (2, 2);
    std::vector<float> shared (8, 0.5f);
    for (int call = 0; call < 2; ++call)
    {
        list.beginCall (8);
        for (const int e : { 1, 2, 40 })
            list.setBlockBuffer (e, shared.data(), true, true);
        list.getBuffer (3, 1)[0] = 1.0f;
        list.getBuffer (5, 40)[0] = 40.0f;
        list.getBuffer (1, 2)[0] = 2.0f;
        for (const int e : { 1, 2, 40 })
            for (int v = 0; v < 6; ++v)
            {
                const bool copied = (e == 1 && v == 3) || (e == 40 && v == 5) || (e == 2 && v == 1);
                EXPECT_EQ (list.readBuffer (v, e) != shared.data(), copied)
                    << "call " << call << ", entry " << e << ", voice " << v;
            }
    }
}

TEST (ParameterBufferList, KeptCopyMarksAnswerAsMarksMadeAfresh)
{
    // One keeper asked call after call, each step changing one thing its marks were made for,
    // then the voice copying the entry asked about: marks kept past the change would lie in
    // another word or bit and miss the copy. The second list is laid out to the same version
    // with the entries' marks in another order, so that its layout alone cannot tell it apart.
    ParameterBufferList first, second;
    for (int e : { 1, 2 })
        first.makePerVoice (e, 4);
    first.ensureEntry (3);
    for (int e : { 3, 2, 1 })
        second.makePerVoice (e, 4);
    struct Step
    {
        const char* change;
        ParameterBufferList* list;
        int voice, entry;
        std::function<void()> before = {};
    };
    const Step steps[] {
        { "an entry not per voice", &first, 0, 3 },
        { "the entry made per voice", &first, 0, 3, [&] { first.makePerVoice (3, 4); } },
        { "another voice", &first, 2, 3 },
        { "another list laid out to the same version", &second, 2, 3,
          [&]
          {
              while (second.layoutVersion() < first.layoutVersion())
                  second.ensureEntry (second.size());
              ASSERT_EQ (second.layoutVersion(), first.layoutVersion());
          } },
        { "another entry chosen", &second, 2, 1 },
    };
    std::vector<float> shared (8, 0.5f);
    ParameterBufferList::KeptCopyMarks kept;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.change);
        if (step.before)
            step.before();
        auto& list = *step.list;
        list.beginCall (8);
        for (int e : { 1, 2, 3 })
            list.setBlockBuffer (e, shared.data(), true, true);
        const int indices[] { step.entry };
        const auto ask = [&]
        {
            const auto& marks = kept.refresh (list, step.voice, indices, 1, { step.entry, -1 });
            return list.copiedAny (marks);
        };
        EXPECT_FALSE (ask()) << "before the copy";
        list.getBuffer (step.voice, step.entry);
        EXPECT_EQ (ask(), list.copiedAny (list.copyMarksOf (step.voice, indices, 1))) << "after the copy";
        EXPECT_EQ (ask(), list.getEntry (step.entry)->perVoice);
    }
}

TEST (ParameterBufferList, ReadsWithoutCopyingAndKnowsWhatHoldsStill)
{
    // A voice reads the shared block buffer until it copies the entry; a smoother at rest marks
    // its buffer as held, which stops holding for a voice whose copy may have been modulated,
    // for a NaN, and at the next call until the buffer is handed over again.
    ParameterBufferList list;
    list.ensureEntry (1);
    list.makePerVoice (1, 3);
    LinearSmoother resting (0.25f), ramping (0.0f);
    ramping.setTarget (1.0f, 64, false);
    ramping.startPendingRamp (64);

    bool changed = false;
    list.beginCall (32);
    const float* ramp = ramping.fillBlock (32, changed);
    list.setBlockBuffer (0, ramp, changed, ramping.isFlat());
    const float* rest = resting.fillBlock (32, changed);
    list.setBlockBuffer (1, rest, changed, resting.isFlat());
    EXPECT_FALSE (list.isKnownHeld (0, 0)) << "a ramp";
    EXPECT_TRUE (list.isKnownHeld (0, 1));
    EXPECT_EQ (list.readBuffer (2, 1), resting.getBuffer()) << "no copy for a read";

    float* copy = list.getBuffer (2, 1);
    EXPECT_EQ (list.readBuffer (2, 1), copy);
    EXPECT_FALSE (list.isKnownHeld (2, 1)) << "the copy is the voice's own";
    EXPECT_TRUE (list.isKnownHeld (1, 1)) << "other voices still read the shared buffer";

    list.beginCall (32);
    EXPECT_FALSE (list.isKnownHeld (1, 1)) << "not handed over yet";
    const std::vector<float> broken (32, std::numeric_limits<float>::quiet_NaN());
    list.setBlockBuffer (1, broken.data(), true, true);
    EXPECT_FALSE (list.isKnownHeld (1, 1));
}

TEST (ParameterBufferList, AHeldBufferStaysKnownOnlyWhileTheCallsKeepIt)
{
    // Call after call: a buffer handed over holding one value stays known to hold through the
    // calls that vouch for the buffers they do not hand over again, until one hands over a ramp
    // or a call vouches for none; a flag dropped stays dropped until a held buffer comes again.
    enum HandOver
    {
        none,
        held,
        ramp
    };
    struct Step
    {
        bool keeps;
        HandOver handOver;
        bool known;
    };
    const Step steps[] = {
        { false, held, true }, { true, none, true },  { true, ramp, false },  { true, none, false },
        { true, held, true },  { true, none, true },  { false, none, false }, { true, none, false },
        { true, held, true },  { false, held, true }, { false, ramp, false },
    };
    ParameterBufferList list;
    list.ensureEntry (0);
    const std::vector<float> values (32, 0.5f);
    int call = 0;
    for (const auto& step : steps)
    {
        // What was known of every buffer stands only through a call that vouches for all of them.
        const auto handOvers = list.handOverCount();
        list.beginCall (32, step.keeps);
        if (step.handOver != none)
            list.setBlockBuffer (0, values.data(), true, step.handOver == held);
        EXPECT_EQ (list.handOverCount() == handOvers, step.keeps && step.handOver == none) << "call " << call;
        EXPECT_EQ (list.isKnownHeld (0, 0), step.known) << "call " << call;
        bool known = ! step.known;
        EXPECT_EQ (list.readBuffer (0, 0, known), values.data());
        EXPECT_EQ (known, step.known) << "call " << call;
        ++call;
    }
}

TEST_F (KernelFixture, RandomSoundsKeepTheirRules)
{
    kernel.seedRandom();
    for (int round = 0; round < 200; ++round)
    {
        std::map<int, float> v;
        for (const auto& [p, value] : kernel.randomiseParameters())
        {
            v[p->index] = value;
            EXPECT_TRUE (std::isfinite (value)) << p->id;
        }
        for (int skipped : { Volume, PitchBend, MasterDetune, ModWheelAmount, ModWheelDestination, TimbreAmount,
                             TimbreDestination, PressureAmount, PressureDestination })
            EXPECT_EQ (v.count (skipped), 0u) << skipped;

        EXPECT_EQ (v.at (Osc1Tune), 0.0f);
        EXPECT_EQ (v.at (Osc2Tune), 0.0f);
        const float type = v.at (Filter1Type), cutoff = v.at (Filter1Cutoff);
        if (type == 1.0f)
            EXPECT_TRUE (cutoff >= 20.0f && cutoff <= 300.0f) << cutoff;
        else
            EXPECT_TRUE (cutoff >= 1500.0f && cutoff <= 20000.0f) << cutoff;
        // The engine's ArpeggiatorFreeRate is 250 ms: with the arpeggiator drawn on, attacks stay within half a step.
        EXPECT_LE (v.at (AmpAttack), v.at (ArpeggiatorState) != 0.0f ? 125.0f : 2000.0f);
        EXPECT_GE (v.at (AmpAttack), 2.0f);
    }
    EXPECT_FALSE (kernel.resetRequested.load())
        << "drawing values requests nothing; the processor resets after posting them";
}

TEST_F (KernelFixture, ChangesFromAnotherThreadReachTheAudioThreadWhole)
{
    // The message thread turns knobs and flips switches while the audio thread renders: every
    // change is posted and taken over at the start of a call, so the two never share a field.
    prepare (48000.0);
    std::atomic<bool> done { false };

    std::thread editor (
        [&]
        {
            for (int i = 0; i < 4000; ++i)
            {
                kernel.setParameter (Volume, (float) (i % 13) - 6.0f, 0);
                kernel.setParameter (Filter1Cutoff, 100.0f + (float) (i % 50) * 300.0f, 0);
                kernel.setParameter (ArpeggiatorRepeat, (float) (i % 9), 0);
                kernel.setParameter (PolyMode, (float) (i % 2), 0);
                kernel.setParameter (MotionSeqStepsPerBeat, (float) (i % 5), 0);
            }
            kernel.setParameter (Volume, 1.5f, 0);
            kernel.setParameter (ArpeggiatorRepeat, 3.0f, 0);
            done = true;
        });

    while (! done)
        run (256);
    editor.join();
    run (256);
    run (2048); // ramps of 959 frames have settled

    EXPECT_FLOAT_EQ (buffer (Volume)[2047], 1.5f);
    EXPECT_FLOAT_EQ (kernel.getParameter (ArpeggiatorRepeat), 3.0f);
    EXPECT_FLOAT_EQ (kernel.getParameterList().getParameter (ArpeggiatorRepeat)->smoothedValue.value, 3.0f);
    EXPECT_TRUE (std::all_of (left.begin(), left.begin() + 2048, [] (float x) { return std::isfinite (x); }));
}
