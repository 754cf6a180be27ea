#include "engine/voice/PolyAnalog.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/VornakAnalogParameterList.h"
#include "tests/processor/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace P = ParameterIndex;

namespace
{
// The product engine rendering into its own channel buffers, as the processor drives it.
struct Engine
{
    explicit Engine (int channelCount = 2, double rate = 44100.0)
    {
        const auto ramp = (uint64_t) std::floor (rate * (double) 0.02f);
        kernel.sampleRate = rate;
        kernel.channels = channelCount;
        kernel.rampSamples = ramp;
        kernel.getParameterList().rampSamples = (int64_t) ramp;
        kernel.prepare();
        for (int c = 0; c < channelCount; ++c)
            data.emplace_back (4096, 1.0f);
        // Exactly as many channel pointers as channels, so a read past them is a fault.
        pointers = std::make_unique<float*[]> ((std::size_t) channelCount);
        for (int c = 0; c < channelCount; ++c)
            pointers[(std::size_t) c] = data[(std::size_t) c].data();
    }

    void midi (int status, int d1, int d2)
    {
        const uint8_t b[3] = { (uint8_t) status, (uint8_t) d1, (uint8_t) d2 };
        kernel.handleMidiEvent (b, 3, 0, 0);
    }

    // Renders n frames into the channel buffers.
    void process (uint64_t n)
    {
        kernel.outputs = pointers.get();
        kernel.process (n, 0, 0);
        kernel.outputs = nullptr;
    }

    // Renders n frames; returns channel c of the call.
    std::vector<float> run (uint64_t n, int c = 0)
    {
        process (n);
        return { data[(std::size_t) c].begin(), data[(std::size_t) c].begin() + (long) n };
    }

    VornakAnalogDSPKernel kernel;
    std::vector<std::vector<float>> data;
    std::unique_ptr<float*[]> pointers;
};

float peakOf (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max (p, std::abs (v));
    return p;
}
} // namespace

TEST (EngineVoices, FreshEngineOutputsExactZerosAndAFloorPeak)
{
    Engine e;
    for (int b = 0; b < 8; ++b)
    {
        const auto left = e.run (512, 0), right = e.run (512, 1);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ (left[i], 0.0f);
            ASSERT_EQ (right[i], 0.0f);
        }
    }
    EXPECT_EQ (e.kernel.readOutput (P::Peak, 0), 0.0f);
    EXPECT_EQ (e.kernel.readOutput (P::Peak, 1), 0.0f);
}

TEST (EngineVoices, NoteOnSoundsFromTheFirstFramesOfItsCall)
{
    Engine e;
    e.run (512);
    e.midi (0x90, 69, 100);
    const auto out = e.run (512);
    EXPECT_EQ (out[0], 0.0f); // the envelope's first value is its start level
    EXPECT_NE (out[1], 0.0f);
    EXPECT_GT (e.kernel.readOutput (P::Peak, 0), 0.0f);

    e.midi (0x80, 69, 0);
    for (int b = 0; b < 200; ++b)
        e.run (512);
    EXPECT_EQ (peakOf (e.run (512)), 0.0f) << "the release ends in silence";
}

TEST (EngineVoices, HeldNoteReachesTheDerivedSteadyPeak)
{
    // Two sines × 0.708 mixed at full level, tanh, the 3500 Hz low-pass, sustain 0.85² and
    // velocity 127: 0.642 per voice; × 0.501 for the voice sum and −3 dB "Volume": 0.228.
    Engine e (1);
    e.midi (0x90, 57, 127);
    float steady = 0.0f;
    for (int b = 0; b < 100; ++b)
    {
        const auto out = e.run (441);
        if (b >= 80)
            steady = std::max (steady, peakOf (out));
    }
    EXPECT_NEAR (steady, 0.228f, 0.004f);
}

TEST (EngineVoices, MasterBendAndChannelBendReachTheVoices)
{
    Engine e;
    e.kernel.setParameter (P::PitchBend, 12, 0);
    e.kernel.setParameter (P::PolyMode, 1, 0);
    e.run (64);
    e.midi (0x90, 60, 100);     // channel 1 (engine channel 0)
    e.midi (0x93, 67, 100);     // channel 4 (engine channel 3)
    e.run (512);
    auto pitchOf = [&e] (int note)
    {
        for (int i = 0; i < PolyAnalog::kVoices; ++i)
            if (e.kernel.voices->getVoice (i).currentNote.note == note)
                return e.kernel.voices->getVoice (i).getPitch()[255];
        return -1.0f;
    };
    ASSERT_FLOAT_EQ (pitchOf (60), 60.0f);

    // An MPE bend of +2 semitones on engine channel 3 (14-bit value for +2 of ±48).
    const int value = (int) std::lround ((2.0 / 96.0 + 0.5) * 16384.0);
    e.midi (0xe3, value & 127, value >> 7);
    for (int b = 0; b < 4; ++b)
        e.run (256);
    EXPECT_NEAR (pitchOf (67), 69.0f, 0.01f);
    EXPECT_FLOAT_EQ (pitchOf (60), 60.0f);

    // Full master bend at a range of 12: +12 semitones on every voice after 45 ms.
    e.midi (0xe0, 127, 127);
    for (int b = 0; b < 8; ++b)
        e.run (256);
    EXPECT_NEAR (pitchOf (60), 60.0f + 12.0f, 1e-3f);
}

TEST (EngineVoices, MonoLayoutWritesOneChannel)
{
    Engine e (1);
    e.midi (0x90, 64, 100);
    float loudest = 0.0f;
    for (int b = 0; b < 20; ++b)
        loudest = std::max (loudest, peakOf (e.run (512)));
    EXPECT_GT (loudest, 0.05f);
    EXPECT_GT (e.kernel.readOutput (P::Peak, 0), 0.0f);
}

TEST (EngineVoices, PlayingAllocatesNothingAfterWarmUp)
{
    Engine e;
    e.kernel.setParameter (P::PolyMode, 1, 0);
    e.kernel.setParameter (P::UnisonVoiceCount, 6, 0);
    e.kernel.setParameter (P::Lfo1SyncMode, 2, 0);
    e.kernel.setParameter (P::Lfo1Destination1, 16, 0);
    e.kernel.setParameter (P::Lfo1Amount1, 50, 0);
    e.run (512);

    AllocationCounter::ScopedCount count;
    for (int round = 0; round < 20; ++round)
    {
        for (int k = 0; k < 6; ++k)
            e.midi (0x90 | (k % 3), 48 + 7 * k + round % 5, 90);
        e.midi (0xb0, 1, round * 6);
        e.midi (0xd1, round * 5, 0);
        e.process (512);
        for (int k = 0; k < 6; k += 2)
            e.midi (0x80 | (k % 3), 48 + 7 * k + round % 5, 0);
        e.process (300);
    }
    EXPECT_EQ (count.allocations(), 0u);
}

TEST (EngineVoices, ArpeggiatorPlaysHeldKeysThroughTheVoices)
{
    Engine e;
    e.kernel.setParameter (P::ArpeggiatorState, 1, 0);
    e.run (64);
    e.midi (0x90, 60, 100);
    e.midi (0x90, 67, 100);
    std::vector<int> played;
    for (int b = 0; b < 200; ++b) // 2.3 s: several steps at the default rate
    {
        e.run (512);
        const int note = e.kernel.voices->getVoice (0).currentNote.note;
        if (e.kernel.voices->getVoice (0).currentNote.velocity > 0 && (played.empty() || played.back() != note))
            played.push_back (note);
    }
    ASSERT_GE (played.size(), 3u);
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_NE (played[i], played[i - 1]);
    for (int note : played)
        EXPECT_TRUE (note == 60 || note == 67) << note;
}

TEST (EngineVoices, MotionSequencerStepReachesItsDestinationAtTheNoteStart)
{
    // "Trig" mode: each note start advances a step; step 1 at 1.0 routed to "Pitch" with
    // amount 50 raises the note by 1 × 50 × 2 × 0.12 = 12 semitones.
    Engine e;
    e.kernel.setParameter (P::MotionSeqState, 1, 0);
    e.kernel.setParameter (P::MotionSeqMode, 0, 0);
    e.kernel.setParameter (P::MotionSeqStep01, 1, 0);
    e.kernel.setParameter (P::MotionSeqDestination1, 1, 0); // "Pitch"
    e.kernel.setParameter (P::MotionSeqAmount1, 50, 0);
    e.run (64);
    e.midi (0x90, 60, 100);
    for (int b = 0; b < 4; ++b)
        e.run (512);
    EXPECT_NEAR (e.kernel.voices->getVoice (0).getPitch()[100], 72.0f, 1e-3f);
    EXPECT_EQ (e.kernel.readOutput (P::MotionSeqCurrentStep, 0), 0.0f);
}

TEST (EngineVoices, PolyModeChangeTakesEffectAtTheNextCall)
{
    Engine e;
    e.kernel.setParameter (P::PolyMode, 1, 0);
    e.run (64);
    e.midi (0x90, 60, 100);
    e.midi (0x90, 64, 100);
    e.run (512);
    const auto& second = e.kernel.voices->getVoice (1);
    ASSERT_EQ (second.currentNote.note, 64);
    ASSERT_GT (second.currentNote.velocity, 0);

    // Posted (as the editor would) but not yet taken over: the voices are untouched.
    e.kernel.setParameter (P::PolyMode, 0, 0);
    EXPECT_TRUE (e.kernel.voices->isPoly());
    EXPECT_EQ (second.getPendingCount(), 0);
    EXPECT_GT (second.currentNote.velocity, 0);

    e.run (512);
    EXPECT_FALSE (e.kernel.voices->isPoly());
    EXPECT_EQ (second.currentNote.velocity, 0);
    EXPECT_EQ (e.kernel.voices->getVoice (0).currentNote.note, 64) << "voice 0 plays the newest key";
}

// A routing changed while the voices rest (a preset load, mostly) is taken by every voice in the
// next call, resting ones too, so that a chord struck later has nothing of it left to work out in
// its first block; and the chord's voices then sound through the new routing.
TEST (EngineVoices, RoutingChangedWhileVoicesRestIsTakenBeforeTheirNextNote)
{
    Engine e;
    e.kernel.setParameter (P::PolyMode, 1, 0);
    e.run (64);

    const auto variant = MonoAnalog::tableVariantOf (MonoAnalog::lfo1Slot1);
    const int volumeRow = e.kernel.voices->getVoice (0).getTable (variant).indexOf ("Volume");
    ASSERT_GT (volumeRow, 0);
    e.kernel.setParameter (P::Lfo1Destination1, (float) volumeRow, 0);
    e.kernel.setParameter (P::Lfo1Amount1, 100.0f, 0);
    e.run (64);
    for (int i = 0; i < PolyAnalog::kVoices; ++i)
    {
        auto& v = e.kernel.voices->getVoice (i);
        ASSERT_FALSE (v.active) << "voice " << i;
        EXPECT_EQ (v.getSlot (MonoAnalog::lfo1Slot1).kept.row, &v.getTable (variant).destinations[(std::size_t) volumeRow])
            << "voice " << i;
    }

    for (const int note : { 48, 52, 55, 59 })
        e.midi (0x90, note, 100);
    e.run (512);
    const auto& last = e.kernel.voices->getVoice (3);
    ASSERT_EQ (last.currentNote.note, 59);
    bool levelMoved = false;
    for (std::size_t i = 0; i < 512; ++i)
        levelMoved = levelMoved || last.getLevel()[i] != 1.0f;
    EXPECT_TRUE (levelMoved) << "the LFO reaches the level of a voice that rested through the change";
}
