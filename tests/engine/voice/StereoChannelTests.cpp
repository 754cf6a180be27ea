#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace VoiceTest;
namespace P = ParameterIndex;

// Without stereo phase a voice's two channels are one signal: the right channel takes the left
// one's and its oscillators and filters are moved along. Both must hold across blocks of any
// length, and switching stereo phase on must go on from where the shared state stands.

namespace
{
// Both oscillators' stereo phase (degrees), as one knob turn.
void setStereoPhase (VoiceRig& rig, float degrees)
{
    rig.set (P::Osc1StereoPhase, degrees);
    rig.set (P::Osc2StereoPhase, degrees);
}

// Stereo phase at a quarter cycle on two equal sines, no filter: left² + right² holds the level
// squared of the first frame at every frame only if the right channel's phases went on with the
// left's. The right channel's DC blocker, which held the left's memory, first settles on the
// shifted wave (half a second); the phases' relation stays, so a wrong one shows after that too.
void expectSteadyPowerAtAQuarterCycle (VoiceRig& rig)
{
    setStereoPhase (rig, 90);
    rig.renderChannels (24000, 256);
    const auto out = rig.renderChannels (4800, 256);
    const float level = out[0][0] * out[0][0] + out[1][0] * out[1][0];
    ASSERT_GT (level, 0.01f);
    for (std::size_t i = 0; i < out[0].size(); ++i)
        ASSERT_NEAR (out[0][i] * out[0][i] + out[1][i] * out[1][i], level, level * 1e-3f) << "frame " << i;
}
} // namespace

TEST (StereoChannels, WithoutStereoPhaseBothChannelsCarryTheSameSignal)
{
    VoiceRig rig (48000.0, 2);
    rig.set (P::PolyMode, 1);
    rig.set (P::UnisonVoiceCount, 3);
    rig.set (P::UnisonDetune, 40);
    rig.set (P::Osc1Waveform, 0.7f);
    rig.set (P::Filter1Resonance, 12);
    rig.set (P::Filter2State, 1);
    rig.set (P::PreFilter1Drive, 9);
    rig.set (P::Lfo1Destination1, 3);
    rig.set (P::Lfo1Amount1, 60);
    for (int note : { 45, 52, 57 })
        rig.noteOn (note, 110);

    auto held = rig.renderChannels (48000, 300); // blocks that do not divide the length
    rig.noteOff (45);
    rig.noteOff (52);
    rig.noteOff (57);
    auto released = rig.renderChannels (24000, 512);

    for (const auto* part : { &held, &released })
    {
        ASSERT_GT (rms ((*part)[0], 0, (*part)[0].size()), 1e-3f);
        EXPECT_EQ (std::memcmp ((*part)[0].data(), (*part)[1].data(), (*part)[0].size() * sizeof (float)), 0);
    }
    // The right channel took the left one's: the voices repeated it rather than rendering it again.
    EXPECT_GT (rig.voicesTook (&MonoSynth::ShortcutCounts::repeatedChannels), 0u);
}

TEST (StereoChannels, StereoPhaseSwitchedOnMidNoteStartsFromTheSharedPhase)
{
    // Two equal sines, no filter: with both oscillators shifted by a quarter cycle on the right,
    // left² + right² is the steady level squared only if the right channel's phase went on
    // with the left's while it was not rendered.
    VoiceRig rig (48000.0, 2);
    rig.set (P::Filter1State, 0);
    rig.noteOn (69, 127);
    rig.renderChannels (48000, 256);
    expectSteadyPowerAtAQuarterCycle (rig);
}

TEST (StereoChannels, RepeatedChannelReadWhereTheVoiceLeftItMatchesACopy)
{
    // The voice set leaves each voice's channel-0 output in the voice's own buffer for the
    // repeated channel to read. Against voices that keep a copy instead: both channels bit for
    // bit, with balance and level held (the one-pass finish) and moved by an LFO, in blocks of
    // 64 and of lengths that do not divide the run.
    for (const int destination : { 0, 4 }) // none, "Pan"
        for (const std::size_t blockSize : { 64, 300 })
        {
            VoiceRig inPlace (48000.0, 2), copied (48000.0, 2);
            for (auto* rig : { &inPlace, &copied })
            {
                rig->set (P::PolyMode, 1);
                rig->set (P::UnisonVoiceCount, 2);
                rig->set (P::Filter2State, 1);
                rig->set (P::PreFilter1Drive, 6);
                rig->set (P::Lfo1Destination1, (float) destination);
                rig->set (P::Lfo1Amount1, 70);
                for (int note : { 48, 55, 60, 64 })
                    rig->noteOn (note, 100);
            }
            for (int i = 0; i < PolyAnalog::kVoices; ++i)
                copied.voice (i).setOutputStays (false);

            for (int part = 0; part < 2; ++part)
            {
                const auto a = inPlace.renderChannels (9600, blockSize);
                const auto b = copied.renderChannels (9600, blockSize);
                ASSERT_GT (rms (a[1], 0, a[1].size()), 1e-3f);
                for (std::size_t c = 0; c < 2; ++c)
                    ASSERT_EQ (std::memcmp (a[c].data(), b[c].data(), a[c].size() * sizeof (float)), 0)
                        << "destination " << destination << ", blocks of " << blockSize << ", part " << part
                        << ", channel " << c;
                for (auto* rig : { &inPlace, &copied })
                    rig->noteOff (55);
            }
            for (auto* rig : { &inPlace, &copied })
                EXPECT_GT (rig->voicesTook (&MonoSynth::ShortcutCounts::repeatedChannels), 0u)
                    << "destination " << destination << ", blocks of " << blockSize << ": no channel was repeated";
        }
}

TEST (StereoChannels, ChannelsThatWentApartStayApartWhenStereoPhaseGoesBackToZero)
{
    // A held note, its channels one signal; stereo phase for a while feeds the right filter
    // another signal; back at zero the channels share their phases again, but not their filter
    // memories: the right channel must go on from its own, not repeat the left one.
    VoiceRig rig (48000.0, 2);
    rig.set (P::Filter1Resonance, 18);
    rig.set (P::Filter1Cutoff, 900);
    rig.noteOn (45, 120);
    const auto together = rig.renderChannels (24000, 64);
    ASSERT_EQ (std::memcmp (together[0].data(), together[1].data(), together[0].size() * sizeof (float)), 0);

    setStereoPhase (rig, 50);
    rig.renderChannels (6000, 64);
    setStereoPhase (rig, 0);
    for (int block = 0; block < 3; ++block)
    {
        const auto apart = rig.renderChannels (64, 64);
        EXPECT_NE (std::memcmp (apart[0].data(), apart[1].data(), 64 * sizeof (float)), 0) << "block " << block;
    }
}

TEST (StereoChannels, ChannelsStayOneSignalWhenTheUnisonCountChangesMidNote)
{
    // The right channel follows the left through the held blocks; re-counting the copies must
    // carry what the followed copies hold over to the right channel, which then still repeats.
    VoiceRig rig (48000.0, 2);
    rig.set (P::Filter1Resonance, 14);
    rig.set (P::Filter2State, 1);
    rig.set (P::UnisonDetune, 30);
    rig.noteOn (50, 110);
    rig.noteOn (57, 90);
    for (const int count : { 1, 3, 2, 1 })
    {
        rig.set (P::UnisonVoiceCount, (float) count);
        const auto out = rig.renderChannels (9600, 64);
        ASSERT_GT (rms (out[0], 0, out[0].size()), 1e-3f) << count << " copies";
        EXPECT_EQ (std::memcmp (out[0].data(), out[1].data(), out[0].size() * sizeof (float)), 0) << count << " copies";
    }
}

TEST (StereoChannels, StereoPhaseSwitchedOnMidNoteGoesOnFromTheSharedFilterMemory)
{
    // A sine through a ringing low-pass, its channels one signal for half a second; then a
    // slight stereo phase. The right filter must go on from the memory the left one holds now:
    // the two channels then differ by about the slight shift, where a memory from an earlier
    // block would set the right filter ringing on its own.
    VoiceRig rig (48000.0, 2);
    rig.set (P::Filter1Resonance, 18);
    rig.set (P::Filter1Cutoff, 900);
    rig.noteOn (57, 120);
    rig.renderChannels (24000, 64);

    setStereoPhase (rig, 0.5f);
    const auto out = rig.renderChannels (640, 64);
    const float level = peak (out[0], 0, out[0].size());
    ASSERT_GT (level, 1e-2f);
    float apart = 0.0f;
    for (std::size_t i = 0; i < out[0].size(); ++i)
        apart = std::max (apart, std::abs (out[0][i] - out[1][i]));
    EXPECT_GT (apart, 0.0f);
    EXPECT_LT (apart, level * 0.05f);
}

TEST (StereoChannels, PreparedAgainMidNoteTheChannelsGoOnFromTheirOwnState)
{
    // A held note stays through a prepare (the host re-activating), and the oscillators keep
    // their phases. Channels that followed must go on as one signal whose right phases are the
    // left's: with stereo phase switched on after the prepare, two equal sines keep left² +
    // right² steady. Channels apart (cross-mod through stereo phase left oscillator 2 at other
    // phases on the right) must stay apart after it.
    {
        VoiceRig rig (48000.0, 2);
        rig.set (P::Filter1State, 0);
        rig.noteOn (69, 127);
        rig.renderChannels (48000, 256);
        rig.voices.prepare (2, 48000.0);
        const auto together = rig.renderChannels (2048, 256);
        ASSERT_EQ (std::memcmp (together[0].data(), together[1].data(), together[0].size() * sizeof (float)), 0);
        expectSteadyPowerAtAQuarterCycle (rig);
    }
    {
        VoiceRig rig (48000.0, 2);
        rig.set (P::OscXMod, 40);
        rig.set (P::Osc2Octave, 1);
        rig.noteOn (45, 120);
        setStereoPhase (rig, 50);
        rig.renderChannels (6000, 64);
        setStereoPhase (rig, 0);
        rig.voices.prepare (2, 48000.0);
        for (int block = 0; block < 3; ++block)
        {
            const auto apart = rig.renderChannels (64, 64);
            ASSERT_GT (rms (apart[0], 0, 64), 1e-3f);
            EXPECT_NE (std::memcmp (apart[0].data(), apart[1].data(), 64 * sizeof (float)), 0) << "block " << block;
        }
    }
}
