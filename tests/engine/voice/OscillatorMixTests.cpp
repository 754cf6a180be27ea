#include "VoiceRig.h"

#include <gtest/gtest.h>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
// One voice with the filter (and so its drive and tanh) off: the output is linear in the three
// sources, which lets a mix be checked sample by sample against renders of each source alone.
std::vector<float> renderMix (float osc3Level, float noiseLevel)
{
    VoiceRig rig;
    rig.set (P::Filter1State, 0);
    rig.set (P::Osc3Octave, 1); // a different pitch, so a wrong weight cannot hide
    rig.set (P::Osc3Level, osc3Level);
    rig.set (P::NoiseLevel, noiseLevel);
    rig.noteOn (57, 127);
    return rig.render (4096);
}

// The centred crossfade: 0 % only the first input, 50 % both at full level, 100 % only the second.
float dryWeight (float percent) { return std::min (2.0f - 2.0f * percent * 0.01f, 1.0f); }
float wetWeight (float percent) { return std::min (2.0f * percent * 0.01f, 1.0f); }
} // namespace

TEST (OscillatorMix, Osc3AndNoiseLevelsCrossfadeAgainstTheMainOscillators)
{
    const auto main = renderMix (0, 0);
    const auto osc3 = renderMix (100, 0);
    const auto noise = renderMix (0, 100);
    ASSERT_GT (rms (main, 2048, 4096), 0.1f);
    ASSERT_GT (rms (osc3, 2048, 4096), 0.1f);
    ASSERT_GT (rms (noise, 2048, 4096), 0.05f);

    struct Case
    {
        float osc3Level, noiseLevel;
    };
    for (const Case c : { Case { 25, 0 }, Case { 50, 0 }, Case { 75, 0 }, Case { 0, 25 }, Case { 0, 50 },
                          Case { 0, 80 }, Case { 50, 50 }, Case { 100, 30 }, Case { 30, 100 } })
    {
        const auto mixed = renderMix (c.osc3Level, c.noiseLevel);
        const float a = dryWeight (c.osc3Level), b = wetWeight (c.osc3Level);
        const float d = dryWeight (c.noiseLevel), w = wetWeight (c.noiseLevel);
        for (std::size_t i = 0; i < mixed.size(); ++i)
        {
            const float expected = (a * main[i] + b * osc3[i]) * d + w * noise[i];
            ASSERT_NEAR (mixed[i], expected, 1e-5f) << c.osc3Level << " " << c.noiseLevel << " frame " << i;
        }
    }
}

TEST (OscillatorMix, Osc3AndNoiseKeepTheirPlaceWhileNotHeard)
{
    // At 0 % oscillator 3 and the noise are not formed, only moved along. Brought in after a
    // second, they must sound as they do in a voice where a vanishing level kept them running.
    auto render = [] (float quietLevel)
    {
        VoiceRig rig;
        rig.set (P::Filter1State, 0);
        rig.set (P::Osc3Octave, 1);
        rig.set (P::Osc3Level, quietLevel);
        rig.set (P::NoiseLevel, quietLevel);
        rig.noteOn (50, 127);
        rig.render (44100 + 77, 300);
        rig.set (P::Osc3Level, 70);
        rig.set (P::NoiseLevel, 40);
        return rig.render (8192);
    };
    const auto skipped = render (0.0f);
    const auto running = render (1e-20f);
    ASSERT_GT (rms (skipped, 0, skipped.size()), 0.1f);
    for (std::size_t i = 0; i < skipped.size(); ++i)
        ASSERT_NEAR (skipped[i], running[i], 1e-6f) << "frame " << i;
}

TEST (OscillatorMix, Osc3KeepsItsPlaceInEveryVoiceOfAChord)
{
    // With many voices sounding, their unheard oscillators 3 are moved along together. Brought in
    // after a while, each must sound as in a chord where a vanishing level kept them running.
    auto render = [] (float quietLevel, std::size_t blockSize)
    {
        VoiceRig rig;
        rig.set (P::Filter1State, 0);
        rig.set (P::Osc3Octave, 1);
        rig.set (P::Osc3Level, quietLevel);
        for (int k = 0; k < 12; ++k)
            rig.noteOn (40 + 3 * k, 100);
        rig.render (22050 + 77, blockSize);
        rig.set (P::Osc3Level, 70);
        return rig.render (4096, blockSize);
    };
    for (const std::size_t blockSize : { 64, 256, 512 })
    {
        const auto skipped = render (0.0f, blockSize);
        const auto running = render (1e-20f, blockSize);
        ASSERT_GT (rms (skipped, 0, skipped.size()), 0.1f);
        for (std::size_t i = 0; i < skipped.size(); ++i)
            ASSERT_NEAR (skipped[i], running[i], 1e-6f) << "block " << blockSize << ", frame " << i;
    }
}

TEST (OscillatorMix, SourceSettingsSteppedBetweenBlocksOfOneLengthAreHeardInTheNextBlock)
{
    // A voice asks once per block whether its sources are heard (and whether stereo phase, cross
    // mod and ring are in play), for both channels. A setting stepped between two blocks of the
    // same length must be heard in the very next one, not answered from the block before.
    struct Case
    {
        const char* name;
        int parameter;
        float after;
    };
    const Case cases[] { { "osc 3 level", P::Osc3Level, 70.0f },
                         { "noise level", P::NoiseLevel, 40.0f },
                         { "osc 1 stereo phase", P::Osc1StereoPhase, 45.0f },
                         { "osc 2 stereo phase", P::Osc2StereoPhase, 45.0f },
                         { "cross mod", P::OscXMod, 60.0f },
                         { "ring level", P::RingLevel, 60.0f } };
    for (const std::size_t blockSize : { 64, 256 })
        for (const auto& c : cases)
        {
            VoiceRig stepped (44100.0, 2), steady (44100.0, 2);
            for (auto* rig : { &stepped, &steady })
            {
                rig->buffersSayHeld = true; // as the engine's smoothers at rest tell the voices
                rig->set (P::Filter1State, 0);
                rig->set (P::OscMix, 50);
                rig->set (P::Osc3Octave, 1);
                rig->noteOn (50, 127);
                rig->noteOn (57, 127);
                rig->renderChannels (4 * blockSize, blockSize);
            }
            stepped.set (c.parameter, c.after);
            const auto a = stepped.renderChannels (blockSize, blockSize);
            const auto b = steady.renderChannels (blockSize, blockSize);
            float difference = 0.0f;
            for (std::size_t ch = 0; ch < 2; ++ch)
                for (std::size_t i = 0; i < blockSize; ++i)
                    difference = std::max (difference, std::abs (a[ch][i] - b[ch][i]));
            EXPECT_GT (difference, 1e-3f) << c.name << ", block " << blockSize;
        }
}

TEST (OscillatorMix, PhasesSummedAheadForAChordSoundAsEachVoiceSummingItsOwn)
{
    // Before a channel renders, the voices' held phase sums of oscillators 1 and 2 run side by
    // side. Both channels must come out bit for bit as where every voice sums its own, through
    // what decides which slots are summed ahead: oscillator 2 apart from or at oscillator 1's
    // pitch, unison copies, pitches that glide (not held), hard sync, cross mod, stereo phase
    // (channel 1 then renders anew), notes struck and released on the way, several block sizes;
    // oscillator 3 unheard (moved along in the same lanes) and then brought in.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
    };
    const Case cases[] {
        { "table defaults", {} },
        { "osc 2 an octave up, unison 3", { { P::Osc2Octave, 1 }, { P::UnisonVoiceCount, 3 }, { P::UnisonDetune, 20 } } },
        { "osc 2 fine, glide", { { P::Osc2Fine, 7 }, { P::Glide, 30 } } },
        { "hard sync", { { P::Osc2Octave, 1 }, { P::Osc2Fine, 30 }, { P::OscHardSync, 1 } } },
        { "cross mod", { { P::Osc2Octave, -1 }, { P::OscXMod, 40 } } },
        { "stereo phase, unison 2", { { P::Osc1StereoPhase, 90 }, { P::Osc2Tune, 5 }, { P::UnisonVoiceCount, 2 } } },
    };
    for (const std::size_t blockSize : { 64, 37, 512 })
        for (const auto& c : cases)
        {
            VoiceRig ahead (48000.0, 2), plain (48000.0, 2);
            plain.voices.setSumsPhasesAhead (false);
            const auto outputs = renderBoth (ahead, plain,
                                             [&c, blockSize] (VoiceRig& rig, const auto& keep)
                                             {
                                                 rig.buffersSayHeld = true;
                                                 rig.set (P::Osc3Octave, 1);
                                                 for (const auto& [index, value] : c.settings)
                                                     rig.set (index, value);
                                                 for (int k = 0; k < 8; ++k)
                                                     rig.noteOn (43 + 4 * k, 100);
                                                 keep (rig.renderChannels (4096, blockSize));
                                                 rig.set (P::Osc3Level, 60);
                                                 rig.noteOff (47);
                                                 rig.noteOn (90, 80);
                                                 rig.noteOn (36, 120);
                                                 keep (rig.renderChannels (4096, blockSize));
                                             });
            ASSERT_GT (rms (outputs[0][0], 0, outputs[0][0].size()), 0.05f) << c.name;
            ASSERT_TRUE (sameChannels (outputs[0], outputs[1])) << c.name << ", block " << blockSize;
            EXPECT_GT (ahead.voices.getShortcutCounts().phaseSumsAhead, 0u) << c.name << ", block " << blockSize;
            EXPECT_EQ (plain.voices.getShortcutCounts().phaseSumsAhead, 0u) << c.name << ", block " << blockSize;
        }
}
