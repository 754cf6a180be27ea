#include "testing/EngineScenarios.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

/*
    What the arpeggiator plays, heard at the output of the voices: every step is a note of its
    own with its own attack, whatever the gate and whatever the host's block size.

    The default preset (mono) arpeggiates three held keys at "Sync" 1/16, 120 BPM, 48 kHz. Its amp
    envelope is made a switch (no attack, no release, full sustain) and the effects are off, so
    that the output is exactly 0 while the voice's gate is down and sounds while it is up: each
    attack is one start of sound after exact silence, even at a gate of 100 %, whose release falls
    on the sample before the next note.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

constexpr double sampleRate = 48000.0;
constexpr int steps = 32;
constexpr uint64_t stepLength = 6000; // a sixteenth at 120 BPM

std::vector<float> arpeggiate (float gatePercent, uint64_t block)
{
    EngineRig rig (sampleRate);
    rig.loadFactoryPreset (bassSequenceEntry);
    rig.set (P::AmpAttack, 0.0f);
    rig.set (P::AmpDecay, 0.0f);
    rig.set (P::AmpSustain, 1.0f);
    rig.set (P::AmpRelease, 0.0f);
    for (int fx : { P::DriveState, P::BitCrusherState, P::TremoloState, P::DelayState, P::ReverbState })
        rig.set (fx, 0.0f);
    rig.set (P::ArpeggiatorState, 1.0f);
    rig.set (P::ArpeggiatorSyncMode, 1.0f); // "Sync"
    rig.set (P::ArpeggiatorGate, gatePercent);
    rig.renderBlock (block);

    for (int note : { 36, 43, 48 })
        rig.noteOn (note, 100);
    std::vector<float> out;
    const auto frames = steps * stepLength - stepLength / 2; // the last step ends inside
    while (out.size() < frames)
    {
        rig.renderBlock (block);
        out.insert (out.end(), rig.left.begin(), rig.left.begin() + (long) block);
    }
    out.resize (frames);
    return out;
}

// Frames at which sound starts after exact silence (the first frame counts when it sounds).
std::vector<std::size_t> attacks (const std::vector<float>& x)
{
    std::vector<std::size_t> at;
    bool silent = true;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        if (x[i] != 0.0f && silent)
            at.push_back (i);
        silent = x[i] == 0.0f;
    }
    return at;
}
} // namespace

TEST (ArpeggioAtTheVoice, MonoPlaysOneAttackPerStepAtEveryGateAndBlockSize)
{
    for (const float gate : { 10.0f, 25.0f, 50.0f, 75.0f, 90.0f, 100.0f })
    {
        const auto reference = arpeggiate (gate, 64);
        const auto starts = attacks (reference);
        ASSERT_EQ (starts.size(), (std::size_t) steps) << "gate " << gate << " %";
        for (std::size_t k = 0; k < starts.size(); ++k)
            EXPECT_LE (starts[k] - k * stepLength, 2u) << "gate " << gate << " %, step " << k;

        for (const uint64_t block : { 512, 1024, 4096 })
        {
            const auto other = arpeggiate (gate, block);
            EXPECT_EQ (attacks (other), starts) << "gate " << gate << " %, blocks of " << block;
            EXPECT_TRUE (other == reference) << "gate " << gate << " %, blocks of " << block << ": another sound";
        }
    }
}

TEST (ArpeggioAtTheVoice, SwitchedOnAgainItPlaysOnlyTheKeysHeldThen)
{
    // Three keys arpeggiated with every step played twice; the arpeggiator is switched off, two
    // of the keys are let go, and it is switched on again: only the key still held may sound,
    // not the step it was in the middle of repeating, nor a note it started before.
    for (const int poly : { 0, 1 })
    {
        EngineRig rig (sampleRate);
        rig.loadFactoryPreset (bassSequenceEntry);
        rig.set (P::PolyMode, (float) poly);
        rig.set (P::ArpeggiatorState, 1.0f);
        rig.set (P::ArpeggiatorFreeRate, 100.0f);
        rig.set (P::ArpeggiatorRepeat, 2.0f);
        rig.renderBlock (256);
        for (int note : { 60, 64, 67 })
            rig.noteOn (note, 100);
        rig.renderSeconds (0.45, 256); // in the middle of repeating 67
        rig.set (P::ArpeggiatorState, 0.0f);
        rig.renderSeconds (0.3, 256);
        rig.noteOff (60);
        rig.noteOff (67);
        rig.renderSeconds (0.3, 256);
        rig.set (P::ArpeggiatorState, 1.0f);

        // Steps of 100 ms, blocks of 256 frames: each block starts at most one note.
        std::set<int> started;
        for (int b = 0; b < 200; ++b)
        {
            rig.renderBlock (256);
            for (int v = 0; v < VornakAnalogDSPKernel::kVoices; ++v)
            {
                const auto& note = rig.kernel.voices->getVoice (v).currentNote;
                if (note.velocity != 0)
                    started.insert (note.note);
            }
        }
        EXPECT_EQ (started, std::set<int> { 64 }) << (poly ? "poly" : "mono");
    }
}
