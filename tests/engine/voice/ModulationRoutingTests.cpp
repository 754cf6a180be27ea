#include "ForcedVectorBuild.h"
#include "VoiceRig.h"

#include "engine/voice/ModulationSlot.h"
#include "foundation/PitchAndLevel.h"
#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
float noteOfHz (float hz) { return 17.31234f * std::log (0.1223122f * hz); }

// A rig whose modulation envelope sits at 1.0 (attack 0, sustain 1, velocity ignored), so an
// envelope routing adds exactly amount × its scale.
void steadyEnvelope (VoiceRig& rig)
{
    rig.set (P::EnvAttack, 0);
    rig.set (P::EnvSustain, 1);
    rig.set (P::VelocityModEnvLevel, 0);
}

// The lowest and highest pitch voice 0 takes over the next second (172 calls of 256 frames).
std::pair<float, float> pitchRangeOverASecond (VoiceRig& rig)
{
    float lo = 1000.0f, hi = -1000.0f;
    for (int b = 0; b < 172; ++b)
    {
        rig.render (256, 256);
        for (int i = 0; i < 256; ++i)
        {
            lo = std::min (lo, rig.voice().getPitch()[i]);
            hi = std::max (hi, rig.voice().getPitch()[i]);
        }
    }
    return { lo, hi };
}
} // namespace

TEST (ModulationRouting, EnvelopeRoutingsAddAmountTimesScaleAndClamp)
{
    struct Case
    {
        const char* destination;
        float amount;
        int parameter; // -1: a voice input read through its accessor
        float expected;
    };
    const Case cases[] = {
        { "Pitch", 50, -1, 60.0f + 12.0f },                 // 50 × 2 × 0.12 semitones
        { "Osc1Pitch", 100, P::Osc1Tune, 24.0f },          // into the voice's own tune copy
        { "OscMix", 10, P::OscMix, 50.0f + 12.0f },        // bound to the parameter: 100 × 0.006 per unit
        { "OscMix", 100, P::OscMix, 100.0f },              // clamped to the parameter's range
        { "Lfo1Rate", 10, P::Lfo1FreeRate, 1.0f + 6.4f },  // Hz, 2 × 0.32 per unit
        { "Lfo2Amount2", -100, P::Lfo2Amount2, 0.0f },     // clamped at 0
        { "None", 100, P::OscMix, 50.0f },                 // nothing moves
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        steadyEnvelope (rig);
        rig.set (P::EnvDestination1, (float) row (2, c.destination));
        rig.set (P::EnvAmount1, c.amount);
        rig.noteOn (60);
        rig.render (2048);
        const float got = c.parameter < 0 ? rig.voice().getPitch()[255] : rig.voiceBuffer (0, c.parameter)[255];
        EXPECT_NEAR (got, c.expected, 1e-3f) << c.destination << " " << c.amount;
    }
}

TEST (ModulationRouting, EnvelopeSettingsReadOnceForTheVoicesSoundAsEachVoiceReadingItsOwn)
{
    // The voice set reads the three envelopes' settings once per block and hands them to every
    // voice. With one of them a per-voice parameter every voice reads all its own: a chord whose
    // notes come and go while every setting steps between blocks, resting or not, must sound
    // the same bit for bit either way.
    const auto story = [] (VoiceRig& rig)
    {
        rig.set (P::PolyMode, 1);
        rig.set (P::Filter1Envelope, 60);
        rig.set (P::EnvDestination1, (float) row (2, "OscMix"));
        rig.set (P::EnvAmount1, 40);
        std::vector<float> out;
        const auto take = [&out] (const std::vector<float>& part) { out.insert (out.end(), part.begin(), part.end()); };
        for (int step = 0; step < 12; ++step)
        {
            rig.buffersSayHeld = step % 3 != 1;
            for (std::size_t e = 0; e < MonoAnalog::envelopeParameters.size(); ++e)
            {
                const auto& settings = MonoAnalog::envelopeParameters[e];
                rig.set (settings[0], (float) ((step * 7 + (int) e * 3) % 11) * 2.0f); // attack, ms
                rig.set (settings[1], (float) ((step * 5 + (int) e) % 9) * 15.0f + 1.0f); // decay
                rig.set (settings[2], (float) ((step + (int) e) % 4) * 0.3f);           // sustain
                rig.set (settings[3], (float) ((step * 3 + (int) e) % 5) * 10.0f + 2.0f); // release
            }
            if (step % 4 == 0)
                rig.noteOn (48 + step, 60 + step * 5);
            if (step % 4 == 2)
                rig.noteOff (48 + step - 2);
            take (rig.render (640, 64));
        }
        return out;
    };
    VoiceRig shared, own (44100.0, 1, { P::AmpRelease });
    const auto a = story (shared), b = story (own);
    ASSERT_GT (peak (a, 0, a.size()), 1e-3f);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (std::memcmp (&a[i], &b[i], sizeof (float)), 0)
            << "frame " << i << ": " << a[i] << " against " << b[i];
}

TEST (ModulationRouting, ModWheelAtHalfGivesSixTenthsOfASemitoneOfVibrato)
{
    VoiceRig rig;
    rig.voices.postModWheel (0.5f);
    rig.noteOn (60);
    rig.render (4096);
    EXPECT_NEAR (rig.voiceBuffer (0, P::VibratoAmount)[100], 0.6f, 1e-5f);

    // Over a second of the 8 Hz vibrato the pitch swings ±0.6 semitones around the note.
    const auto [lo, hi] = pitchRangeOverASecond (rig);
    EXPECT_NEAR (hi, 60.6f, 2e-3f);
    EXPECT_NEAR (lo, 59.4f, 2e-3f);
}

TEST (ModulationRouting, VibratoAmountAtRestSwingsThePitchByItself)
{
    // The vibrato amount knob alone (no wheel): at 0 the pitch stays exactly on the note; above
    // it swings ± the amount in semitones. Buffers that say they hold take the amount at rest as
    // one number, and at 0 skip the vibrato's pass.
    for (const bool buffersSayHeld : { false, true })
        for (const float amount : { 0.0f, 25.0f, 100.0f }) // percent: up to one semitone
        {
            VoiceRig rig;
            rig.buffersSayHeld = buffersSayHeld;
            rig.set (P::ModWheelAmount, 0);
            rig.set (P::VibratoAmount, amount);
            const float swing = VoiceRig::engineValue (*rig.parameters.getParameter (P::VibratoAmount), amount);
            rig.noteOn (60);
            rig.render (4096);
            const auto [lo, hi] = pitchRangeOverASecond (rig);
            const auto label = std::to_string (amount) + (buffersSayHeld ? " held" : "");
            if (amount == 0.0f)
            {
                EXPECT_EQ (lo, 60.0f) << label;
                EXPECT_EQ (hi, 60.0f) << label;
            }
            else
            {
                EXPECT_GT (swing, 0.0f);
                EXPECT_NEAR (hi, 60.0f + swing, 2e-3f * swing + 1e-4f) << label;
                EXPECT_NEAR (lo, 60.0f - swing, 2e-3f * swing + 1e-4f) << label;
            }
        }
}

TEST (ModulationRouting, ExpressionCentringAndScale)
{
    // Mod wheel (single scale, centred where the row is), timbre (double scale, never centred).
    struct Case
    {
        int destinationParameter, amountParameter;
        float wheel, timbre;
        float expectedPan;
    };
    const Case cases[] = {
        { P::ModWheelDestination, P::ModWheelAmount, 0.0f, 0.0f, -1.0f },  // rest: −0.5 × 100 × 0.02
        { P::ModWheelDestination, P::ModWheelAmount, 1.0f, 0.0f, 1.0f },   // full: +0.5 × 100 × 0.02
        { P::ModWheelDestination, P::ModWheelAmount, 0.75f, 0.0f, 0.5f },
        { P::TimbreDestination, P::TimbreAmount, 0.0f, 0.25f, 1.0f },      // 0.25 × 100 × 0.04
        { P::TimbreDestination, P::TimbreAmount, 0.0f, 0.0f, 0.0f },
    };
    // Buffers that say they hold let a wheel and an amount at rest form the routing's one result
    // once; it must be the result the block gives.
    for (const bool buffersSayHeld : { false, true })
        for (const auto& c : cases)
        {
            VoiceRig rig;
            rig.buffersSayHeld = buffersSayHeld;
            rig.set (P::ModWheelDestination, 0);
            rig.set (c.destinationParameter, (float) row (4, "Pan"));
            rig.set (c.amountParameter, 100);
            rig.voices.postModWheel (c.wheel);
            float timbre[16] {};
            timbre[0] = c.timbre;
            rig.voices.getMpeChannelBank().postTimbres (timbre);
            rig.noteOn (60);
            rig.render (8192);
            EXPECT_NEAR (rig.voice().getBalance()[100], c.expectedPan, 1e-4f)
                << c.wheel << " " << c.timbre << (buffersSayHeld ? " held" : "");
        }
}

TEST (ModulationRouting, ExpressionReadWhereTheChannelKeepsItSoundsAsACopy)
{
    // A voice reads its channel's pressure and timbre where the channel bank keeps them, and
    // copies them only when note events move it from channel to channel inside a block. The same
    // story with every voice copying must come out bit for bit the same: voices whose keys are
    // struck on two channels in one block while both channels' expression moves, and
    // a first voice at rest whose last pressure still sets the shared LFO's rate while the other
    // voices play on in its channel.
    struct Story
    {
        const char* name;
        bool restsFirstVoice;
        std::function<void (VoiceRig&)> setUp;
        std::function<void (VoiceRig&, int block)> events;
    };
    const Story stories[] {
        { "voices changing channels", false,
          [] (VoiceRig& r)
          {
              r.set (P::PolyMode, 1);
              r.set (P::PressureDestination, (float) row (4, "Volume"));
              r.set (P::PressureAmount, 40);
              r.set (P::TimbreDestination, (float) row (4, "Filter1Cutoff"));
              r.set (P::TimbreAmount, 60);
          },
          [] (VoiceRig& r, int b)
          {
              if (b == 0)
                  r.noteOn (36, 100, 0, 1); // the first voice, which keeps its own copies
              if (b % 3 == 0)
              {
                  // One key struck on two channels in one block: the block starts on the last
                  // event's channel and is spliced at each event.
                  r.noteOn (48 + b % 12, 100, 9, 1 + b % 2);
                  r.noteOn (48 + b % 12, 90, 17 + b % 40, 2 - b % 2);
              }
              float pressure[16] {}, timbre[16] {};
              pressure[1] = (float) (b % 7) / 7.0f;
              pressure[2] = 1.0f - pressure[1];
              timbre[1] = (float) (b % 5) / 5.0f;
              timbre[2] = 0.5f;
              r.voices.getMpeChannelBank().postPressures (pressure);
              r.voices.getMpeChannelBank().postTimbres (timbre);
          } },
        { "first voice at rest carrying the shared LFO", true,
          [] (VoiceRig& r)
          {
              r.set (P::PolyMode, 1);
              r.set (P::AmpRelease, 0);
              r.set (P::PressureDestination, (float) row (4, "Lfo1Rate"));
              r.set (P::PressureAmount, 100);
              r.set (P::Lfo1FreeRate, 3);
              r.set (P::Lfo1Destination1, (float) row (1, "Filter1Cutoff"));
              r.set (P::Lfo1Amount1, 80);
          },
          [] (VoiceRig& r, int b)
          {
              if (b == 0)
                  r.noteOn (60, 100, 0, 1);
              if (b == 1)
                  r.noteOn (64, 100, 0, 1);
              if (b == 2)
                  r.noteOff (60);
              float pressure[16] {};
              pressure[1] = (float) (b % 9) / 9.0f;
              r.voices.getMpeChannelBank().postPressures (pressure);
          } },
    };
    for (const auto& story : stories)
        for (const std::size_t block : { 64, 100 })
        {
            VoiceRig inPlace, copying;
            for (int i = 0; i < PolyAnalog::kVoices; ++i)
                copying.voice (i).setKeepsExpression (true);
            for (auto* r : { &inPlace, &copying })
                story.setUp (*r);
            bool firstVoiceRested = false;
            for (int b = 0; b < 120; ++b)
            {
                story.events (inPlace, b);
                story.events (copying, b);
                const auto a = inPlace.render (block, block);
                const auto c = copying.render (block, block);
                ASSERT_EQ (std::memcmp (a.data(), c.data(), block * sizeof (float)), 0)
                    << story.name << ", block " << block << ", call " << b;
                firstVoiceRested = firstVoiceRested || (b > 2 && ! inPlace.voice (0).isSounding());
            }
            if (story.restsFirstVoice)
            {
                EXPECT_TRUE (firstVoiceRested) << "the story must rest the first voice";
            }
        }
}

TEST (ModulationRouting, LevelAndBalanceReturnToRestWhenTheirRoutingGoes)
{
    // The wheel at rest pans hard left through "Pan" and, at half amount, turns "Volume" down;
    // with the routing moved to "None" both go back to rest over the whole block, also in a
    // block longer than any before.
    for (const char* destination : { "Pan", "Volume" })
        for (const bool buffersSayHeld : { false, true })
        {
            VoiceRig rig;
            rig.buffersSayHeld = buffersSayHeld;
            rig.set (P::ModWheelDestination, (float) row (4, destination));
            rig.set (P::ModWheelAmount, 50);
            rig.noteOn (60);
            rig.render (2048, 64);
            const float moved =
                std::string (destination) == "Pan" ? rig.voice().getBalance()[30] : rig.voice().getLevel()[30];
            EXPECT_NE (moved, std::string (destination) == "Pan" ? 0.0f : 1.0f) << destination;

            rig.set (P::ModWheelDestination, 0);
            for (const int block : { 64, 64, 512 })
            {
                rig.render (block, block);
                for (int i = 0; i < block; ++i)
                {
                    ASSERT_EQ (rig.voice().getBalance()[i], 0.0f) << destination << " block " << block << " frame " << i;
                    ASSERT_EQ (rig.voice().getLevel()[i], 1.0f) << destination << " block " << block << " frame " << i;
                }
            }
        }
}

TEST (ModulationRouting, BalanceAndLevelMovingWithinABlockScaleEachFrame)
{
    // LFO 1, or the modulation envelope's slow attack, sweeps "Pan" or "Volume" within every
    // block; the two channels (stereo phase off, so the same signal before balance) must carry
    // each frame's own factors, not the block's first. Level cancels out of the channels' ratio,
    // so for "Volume" it is read per frame.
    for (const bool byEnvelope : { false, true })
        for (const char* destination : { "Pan", "Volume" })
            for (const int block : { 64, 256 })
            {
                const auto setUp = [destination, byEnvelope] (VoiceRig& r, float amount)
                {
                    r.set (P::Osc1StereoPhase, 0);
                    r.set (P::Osc2StereoPhase, 0);
                    if (byEnvelope)
                    {
                        r.set (P::EnvAttack, 300); // still rising through the blocks looked at
                        r.set (P::EnvDestination1, (float) row (2, destination));
                        r.set (P::EnvAmount1, amount);
                    }
                    else
                    {
                        r.set (P::Lfo1Waveform, 0);
                        r.set (P::Lfo1FreeRate, 40);
                        r.set (P::Lfo1Destination1, (float) row (1, destination));
                        r.set (P::Lfo1Amount1, amount);
                    }
                    r.noteOn (60);
                };
                VoiceRig rig (44100.0, 2);
                setUp (rig, 80);
                rig.render (4096, (std::size_t) block);
                const bool pan = std::string (destination) == "Pan";
                float seen = 0.0f;
                for (int b = 0; b < 8; ++b)
                {
                    const auto out = rig.renderChannels ((std::size_t) block, (std::size_t) block);
                    const float* balance = rig.voice().getBalance();
                    const float* level = rig.voice().getLevel();
                    const float firstLevel = level[0];
                    for (int i = 0; i < block; ++i)
                    {
                        const float left = std::clamp (1.0f - balance[i], 0.0f, 1.0f);
                        const float right = std::clamp (1.0f + balance[i], 0.0f, 1.0f);
                        ASSERT_NEAR (out[0][(std::size_t) i] * right, out[1][(std::size_t) i] * left, 1e-6f)
                            << destination << (byEnvelope ? " envelope" : " lfo") << " block " << block << " frame "
                            << i;
                        if (! pan && i > 0)
                            seen = std::max (seen, std::abs (level[i] - firstLevel));
                    }
                    if (pan)
                        seen = std::max (seen, std::abs (balance[block - 1] - balance[0]));
                }
                EXPECT_GT (seen, 1e-5f) << destination << ": the routing must move within a block";
                if (! pan)
                {
                // Level: against the same rig with the routing's amount at 0, frame by frame.
                    VoiceRig still (44100.0, 2);
                    setUp (still, 0);
                    still.render (4096 + 8 * (std::size_t) block, (std::size_t) block);
                    const auto plain = still.renderChannels ((std::size_t) block, (std::size_t) block);
                    const auto moved = rig.renderChannels ((std::size_t) block, (std::size_t) block);
                    const float* level = rig.voice().getLevel();
                    for (int i = 0; i < block; ++i)
                        ASSERT_NEAR (moved[0][(std::size_t) i],
                                     plain[0][(std::size_t) i] * std::clamp (level[i], 0.0f, 2.0f), 1e-6f)
                            << "block " << block << " frame " << i;
                }
            }
}

TEST (ModulationRouting, HeldBalanceAndLevelScaleEveryFrameAsTheirValuesSay)
{
    // The modulation envelope at sustain 1 holds "Pan" or "Volume" still through every block,
    // towards either side: the voice's one-value path must give each channel the factors the
    // per-frame steps give (balance clamped to 0..1 per channel, level to 0..2).
    for (const char* destination : { "Pan", "Volume" })
        for (const float amount : { 90.0f, -90.0f })
            for (const int block : { 64, 256 })
            {
                const auto setUp = [destination] (VoiceRig& r, float a)
                {
                    r.set (P::Osc1StereoPhase, 0);
                    r.set (P::Osc2StereoPhase, 0);
                    r.set (P::EnvAttack, 0);
                    r.set (P::EnvSustain, 1);
                    r.set (P::EnvDestination1, (float) row (2, destination));
                    r.set (P::EnvAmount1, a);
                    r.noteOn (60);
                };
                VoiceRig rig (44100.0, 2), still (44100.0, 2);
                setUp (rig, amount);
                setUp (still, 0);
                rig.render (4096, (std::size_t) block);
                still.render (4096, (std::size_t) block);
                const auto moved = rig.renderChannels ((std::size_t) block, (std::size_t) block);
                const auto plain = still.renderChannels ((std::size_t) block, (std::size_t) block);
                const float b = rig.voice().getBalance()[0];
                const float level = rig.voice().getLevel()[0];
                const bool pan = std::string (destination) == "Pan";
                // At ±90 % the envelope drives either to its limit: balance ±1, level 2 or 0.
                EXPECT_EQ (pan ? b : level, pan ? (amount > 0 ? 1.0f : -1.0f) : (amount > 0 ? 2.0f : 0.0f))
                    << destination << " " << amount;
                const float gains[2] { std::clamp (1.0f - b, 0.0f, 1.0f), std::clamp (1.0f + b, 0.0f, 1.0f) };
                for (std::size_t c = 0; c < 2; ++c)
                    for (int i = 0; i < block; ++i)
                    {
                        const float expected = plain[c][(std::size_t) i] * std::clamp (level, 0.0f, 2.0f) * gains[c];
                        ASSERT_NEAR (moved[c][(std::size_t) i], expected, 1e-6f)
                            << destination << " " << amount << " block " << block << " channel " << c << " frame " << i;
                    }
            }
}

TEST (ModulationRouting, EnvelopesHeldUnreadAreReadAtOnceWhenARoutingTakesThem)
{
    // A note held at sustain 1 with no routing reading its envelopes; then the modulation
    // envelope goes to "Pitch" (+12 at level 1) or the filter envelope amount to 50 %
    // (+48.5 semitones): the very next block must carry the envelope's level.
    for (const bool filterEnvelope : { false, true })
    {
        VoiceRig rig;
        rig.buffersSayHeld = true;
        steadyEnvelope (rig);
        rig.set (P::FilterAttack, 0);
        rig.set (P::FilterSustain, 1);
        rig.set (P::VelocityFiltersLevel, 0);
        rig.set (P::Filter1Cutoff, 1000);
        rig.noteOn (60);
        rig.render (8192, 256);

        if (filterEnvelope)
            rig.set (P::Filter1Envelope, 50);
        else
        {
            rig.set (P::EnvDestination1, (float) row (2, "Pitch"));
            rig.set (P::EnvAmount1, 50);
        }
        rig.render (256, 256);
        for (const int i : { 0, 100, 255 })
        {
            if (filterEnvelope)
                EXPECT_NEAR (rig.voiceBuffer (0, P::Filter1Cutoff)[i], noteOfHz (1000) + 48.5f, 1e-3f) << i;
            else
                EXPECT_NEAR (rig.voice().getPitch()[i], 72.0f, 1e-4f) << i;
        }
    }
}

TEST (ModulationRouting, FilterEnvelopeAddsToTheCutoffWhateverRoutedItFirst)
{
    // The filter envelope's amount writes the voice's cutoff from the cutoff's values in one
    // pass: from the shared block when nothing routed the cutoff yet, from the voice's copy when
    // LFO 1 has. Either way each frame is the cutoff plus (level × amount) × 0.97, rounded as
    // written, the steady envelope's level being 1.
    for (const bool lfo : { false, true })
        for (const std::size_t block : { 64, 100 })
        {
            const auto setUp = [lfo] (VoiceRig& r, float amount)
            {
                r.set (P::FilterAttack, 0);
                r.set (P::FilterSustain, 1);
                r.set (P::VelocityFiltersLevel, 0);
                r.set (P::Filter1Cutoff, 1000);
                r.set (P::Filter1Envelope, amount);
                if (lfo)
                {
                    r.set (P::Lfo1Waveform, 0);
                    r.set (P::Lfo1FreeRate, 7);
                    r.set (P::Lfo1Destination1, (float) row (1, "Filter1Cutoff"));
                    r.set (P::Lfo1Amount1, 30);
                }
                r.noteOn (60);
            };
            VoiceRig plain, enveloped;
            setUp (plain, 0);
            setUp (enveloped, 50);
            plain.render (20 * block, block); // the envelope has reached its sustain
            enveloped.render (20 * block, block);
            for (int b = 0; b < 12; ++b)
            {
                plain.render (block, block);
                enveloped.render (block, block);
                const float* before = plain.voiceBuffer (0, P::Filter1Cutoff);
                const float* after = enveloped.voiceBuffer (0, P::Filter1Cutoff);
                const float amount = VoiceRig::engineValue (*plain.parameters.getParameter (P::Filter1Envelope), 50);
                for (std::size_t i = 0; i < block; ++i)
                {
                    const float expected = (1.0f * amount) * 0.97f + before[i];
                    ASSERT_EQ (after[i], expected)
                        << (lfo ? "LFO " : "") << "block " << block << " call " << b << " frame " << i;
                }
                if (lfo)
                {
                    ASSERT_NE (before[0], before[block - 1]) << "the LFO must move the cutoff";
                }
            }
        }
}

TEST (ModulationRouting, LfoOnCutoffSwingsSixtySemitonesInsideTheRowRange)
{
    VoiceRig rig;
    rig.set (P::Lfo1Waveform, 0); // sine: the 100 Hz smoothing leaves its ±1 peaks alone
    rig.set (P::Lfo1FreeRate, 2);
    rig.set (P::Lfo1Destination1, (float) row (1, "Filter1Cutoff"));
    rig.set (P::Lfo1Amount1, 100);
    rig.set (P::Filter1Cutoff, 622.254f); // note 75: ±60 spans exactly 15..135
    rig.noteOn (60);

    float lo = 1000.0f, hi = -1000.0f;
    for (int b = 0; b < 172 * 2; ++b)
    {
        rig.render (256, 256);
        const float* cutoff = rig.voiceBuffer (0, P::Filter1Cutoff);
        for (int i = 0; i < 256; ++i)
        {
            lo = std::min (lo, cutoff[i]);
            hi = std::max (hi, cutoff[i]);
        }
    }
    EXPECT_NEAR (lo, 15.0f, 0.05f);
    EXPECT_NEAR (hi, 135.0f, 0.05f);

    // The same routing at a high cutoff is held at note 135.
    VoiceRig high;
    high.set (P::Lfo1FreeRate, 2);
    high.set (P::Lfo1Destination1, (float) row (1, "Filter1Cutoff"));
    high.set (P::Lfo1Amount1, 100);
    high.set (P::Filter1Cutoff, 15000);
    high.noteOn (60);
    float highest = 0.0f;
    for (int b = 0; b < 172; ++b)
    {
        high.render (256, 256);
        highest = std::max (highest, high.voiceBuffer (0, P::Filter1Cutoff)[128]);
    }
    EXPECT_FLOAT_EQ (highest, 135.0f);
}

TEST (ModulationRouting, BeatLfosTakeTheTransportAsEachVoiceWouldWorkItOut)
{
    // The voice set works the LFOs' beat position out once for all voices; it must be what each
    // voice works out for itself, at every rate, tempo, offset and position.
    for (const double rate : { 44100.0, 96000.0 })
    {
        VoiceRig bySet (rate), byVoice (rate);
        for (auto* rig : { &bySet, &byVoice })
        {
            rig->set (P::Lfo1SyncMode, 1);
            rig->set (P::Lfo1Destination1, (float) row (1, "Pitch"));
            rig->set (P::Lfo1Amount1, 30);
            for (const int note : { 48, 55, 60, 64 })
                rig->noteOn (note);
        }
        TempoInfo tempo;
        PlayState position;
        position.playing = true;
        const int block = 256;
        std::vector<float> a (block), b (block);
        for (int call = 0; call < 40; ++call)
        {
            tempo.tempo = 90.0 + 7.0 * call;
            tempo.timeSignatureNumerator = 3 + call % 3;
            tempo.positionInQuarterNotes = 0.37 * call;
            const auto offset = (uint64_t) (call * 61);
            bySet.voices.setTransport (tempo, position, offset);
            for (int v = 0; v < PolyAnalog::kVoices; ++v)
                byVoice.voice (v).setTransport (tempo, position, offset);
            float* outA = a.data();
            float* outB = b.data();
            bySet.block (block, &outA);
            byVoice.block (block, &outB);
            for (int i = 0; i < block; ++i)
                ASSERT_EQ (a[(std::size_t) i], b[(std::size_t) i]) << rate << " call " << call << " frame " << i;
        }
        EXPECT_GT (peak (a, 0, block), 0.01f);
    }
}

TEST (ModulationRouting, ZeroAmountOrNoneLeavesTheTargetUnclamped)
{
    // 20 kHz is note 135.08, just outside the cutoff row's 15..135: any routing that runs clamps it.
    const float top = noteOfHz (20000);
    ASSERT_GT (top, 135.0f);
    struct Case
    {
        const char* destination;
        float amount;
    };
    for (const Case c : { Case { "Filter1Cutoff", 0 }, Case { "None", 100 } })
    {
        VoiceRig rig;
        rig.set (P::Lfo1Destination1, (float) row (1, c.destination));
        rig.set (P::Lfo1Amount1, c.amount);
        rig.set (P::Filter1Cutoff, 20000);
        rig.noteOn (60);
        rig.render (1024);
        EXPECT_FLOAT_EQ (rig.voiceBuffer (0, P::Filter1Cutoff)[10], top) << c.destination;
    }
}

TEST (ModulationRouting, SequencerAndExpressionRoutingsThatAddNothingStillClamp)
{
    // Unlike an LFO routing, the sequencer's and the expression routings always hold their target inside the row's range, also when the
    // amount or a controller at rest adds nothing: 20 kHz (note 135.08) comes out at the row's
    // 135, while a cutoff inside the range stays exactly where it was.
    const float top = noteOfHz (20000);
    struct Case
    {
        int destinationParameter, variant, amountParameter;
        float amount, cutoffHz, expected;
    };
    const Case cases[] = {
        { P::MotionSeqDestination1, 3, P::MotionSeqAmount1, 0, 20000, 135.0f },
        { P::MotionSeqDestination1, 3, P::MotionSeqAmount1, 0, 1000, noteOfHz (1000) },
        { P::TimbreDestination, 4, P::TimbreAmount, 100, 20000, 135.0f }, // timbre at rest: 0
        { P::TimbreDestination, 4, P::TimbreAmount, 100, 1000, noteOfHz (1000) },
        { P::TimbreDestination, 4, P::TimbreAmount, 0, 20000, 135.0f },
    };
    ASSERT_GT (top, 135.0f);
    for (const auto& c : cases)
    {
        const int target = row (c.variant, "Filter1Cutoff");
        ASSERT_GE (target, 0);
        VoiceRig rig;
        rig.buffersSayHeld = true;
        rig.set (P::ModWheelDestination, 0);
        rig.set (c.destinationParameter, (float) target);
        rig.set (c.amountParameter, c.amount);
        rig.set (P::Filter1Cutoff, c.cutoffHz);
        rig.noteOn (60);
        for (const int block : { 1024, 64, 64 }) // the first block and blocks the smoothers rest in
        {
            rig.render (block, block);
            EXPECT_FLOAT_EQ (rig.voiceBuffer (0, P::Filter1Cutoff)[10], c.expected)
                << c.destinationParameter << " " << c.amount << " " << c.cutoffHz << " block " << block;
        }
    }
}

TEST (ModulationRouting, Filter1ResonanceModulationStaysInsideTwentyFourDecibels)
{
    // The sequencer at 1.0 routed with amount 100 adds 1 × 100 × 2 × 0.18 = 36 dB: −3 + 36 = 33,
    // held at the resonance parameter's own +24 dB. "Filter2Res" is bound to its parameter.
    std::vector<float> ones (4096, 1.0f);
    for (const char* name : { "Filter1Res", "Filter2Res" })
    {
        VoiceRig rig;
        rig.voices.setSharedSequencer (ones.data());
        rig.set (P::MotionSeqDestination1, (float) row (3, name));
        rig.set (P::MotionSeqAmount1, 100);
        rig.noteOn (60);
        const auto out = rig.render (8192);
        const int parameter = name[6] == '1' ? P::Filter1Resonance : P::Filter2Resonance;
        EXPECT_FLOAT_EQ (rig.voiceBuffer (0, parameter)[0], 24.0f) << name;
        EXPECT_LT (peak (out, 4096, 8192), 1.0f) << name;
    }

    // An LFO moves "Filter1Res" by 0.18 dB and "Filter2Res" by 48 × 0.006 = 0.288 dB per unit.
    for (const auto& [name, perUnit] : { std::pair { "Filter1Res", 0.18f }, std::pair { "Filter2Res", 0.288f } })
    {
        VoiceRig rig;
        rig.set (P::Lfo2FreeRate, 2);
        rig.set (P::Lfo2Destination1, (float) row (0, name));
        rig.set (P::Lfo2Amount1, 10);
        rig.set (P::Filter1Resonance, 0);
        rig.set (P::Filter2Resonance, 0);
        rig.noteOn (60);
        float hi = -100.0f;
        for (int b = 0; b < 86; ++b)
        {
            rig.render (256, 256);
            const int parameter = name[6] == '1' ? P::Filter1Resonance : P::Filter2Resonance;
            hi = std::max (hi, rig.voiceBuffer (0, parameter)[128]);
        }
        EXPECT_NEAR (hi, 10.0f * perUnit, 2e-3f) << name;
    }
}

// The shared LFOs run both at once unless LFO 2's rate is one of LFO 1's targets: then LFO 2
// must read its rate after LFO 1's routing has moved it, call by call, exactly as an LFO alone
// fed that rate gives it.
TEST (ModulationRouting, Lfo2RunsOnTheRateLfo1HasMoved)
{
    VoiceRig rig;
    rig.set (P::Lfo1FreeRate, 3);
    rig.set (P::Lfo1Destination1, (float) row (1, "Lfo2Rate"));
    rig.set (P::Lfo1Amount1, 100);
    rig.set (P::Lfo2FreeRate, 2);
    rig.set (P::Lfo2Waveform, (float) Lfo::saw);
    rig.noteOn (60);

    Lfo alone;
    alone.prepare (1, 44100.0);
    alone.setWaveform (Lfo::saw);
    alone.setSmoothing (true);
    VornakDSP::RandomGenerator unused (1);
    alone.setRandomGenerator (&unused);
    std::vector<float> expected (256);
    bool moved = false;
    for (int call = 0; call < 60; ++call)
    {
        rig.render (256, 256);
        const float* rate = rig.voiceBuffer (0, P::Lfo2FreeRate);
        moved = moved || rate[0] != 2.0f;
        LfoParameters p;
        p.rate = rate;
        alone.process (expected.data(), 256, 0, p, nullptr);
        const float* got = rig.voice().getLfoOutput (1);
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_EQ (got[i], expected[i]) << "call " << call << ", frame " << i;
    }
    EXPECT_TRUE (moved) << "LFO 1 never moved LFO 2's rate";
}

TEST (ModulationRouting, ARoutingChosenMidNoteRunsFromTheNextBlock)
{
    // A voice skips the routings that reach "None" without asking their slots; one chosen while
    // the note plays must move its target from the next block on, as one chosen before the note
    // does. A routing that runs clamps a cutoff at 20 kHz (note 135.08) into its row's 15..135;
    // the envelope's, which has no cutoff row, lifts the steady envelope onto the oscillator mix.
    struct Case
    {
        int destinationParameter, variant, amountParameter;
        const char* destination;
        int target;
        float targetValue;
    };
    const auto cutoffCase = [] (int destinationParameter, int variant, int amountParameter)
    { return Case { destinationParameter, variant, amountParameter, "Filter1Cutoff", P::Filter1Cutoff, 20000 }; };
    const Case cases[] = {
        cutoffCase (P::Lfo1Destination1, 1, P::Lfo1Amount1),
        cutoffCase (P::Lfo1Destination2, 1, P::Lfo1Amount2),
        cutoffCase (P::Lfo2Destination1, 0, P::Lfo2Amount1),
        cutoffCase (P::Lfo2Destination2, 0, P::Lfo2Amount2),
        { P::EnvDestination1, 2, P::EnvAmount1, "OscMix", P::OscMix, 50 },
        { P::EnvDestination2, 2, P::EnvAmount2, "OscMix", P::OscMix, 50 },
        cutoffCase (P::MotionSeqDestination1, 3, P::MotionSeqAmount1),
        cutoffCase (P::MotionSeqDestination2, 3, P::MotionSeqAmount2),
        cutoffCase (P::ModWheelDestination, 4, P::ModWheelAmount),
        cutoffCase (P::TimbreDestination, 4, P::TimbreAmount),
        cutoffCase (P::PressureDestination, 4, P::PressureAmount),
    };
    for (const bool chosenFirst : { true, false })
        for (const auto& c : cases)
        {
            ASSERT_GT (row (c.variant, c.destination), 0) << c.destination;
            VoiceRig rig;
            rig.buffersSayHeld = true;
            steadyEnvelope (rig);
            for (const auto& other : cases)
                rig.set (other.destinationParameter, 0);
            rig.set (c.target, c.targetValue);
            const float unrouted = VoiceRig::engineValue (*rig.parameters.getParameter (c.target), c.targetValue);
            const auto choose = [&]
            {
                rig.set (c.destinationParameter, (float) row (c.variant, c.destination));
                rig.set (c.amountParameter, 100);
            };
            if (chosenFirst)
                choose();
            rig.noteOn (60);
            rig.render (192, 64);
            if (! chosenFirst)
            {
                EXPECT_EQ (rig.voiceBuffer (0, c.target)[10], unrouted) << c.destinationParameter;
                choose();
            }
            rig.render (64, 64);
            const float* values = rig.voiceBuffer (0, c.target);
            for (int i = 0; i < 64; ++i)
                ASSERT_NE (values[i], unrouted)
                    << c.destinationParameter << (chosenFirst ? " chosen first" : " chosen mid-note") << ", frame " << i;
        }
}

TEST (ModulationRouting, AVelocityLevelChangedMidNoteMovesItsEnvelope)
{
    // A held note's velocity factors stand from block to block while its velocity holds; a
    // velocity level turned while the note plays must still reach its envelope, away and back.
    // Each envelope sits at its sustain of 1 times the factor: 1 at level 0, 64/127 at level 100.
    struct Case
    {
        int level;
        std::vector<std::pair<int, float>> settings;
        std::function<float (VoiceRig&)> read;
    };
    const Case cases[] = {
        { P::VelocityAmpLevel,
          { { P::AmpAttack, 0 }, { P::AmpDecay, 1 }, { P::AmpSustain, 1 } },
          [] (VoiceRig& r) { return r.voice().getAmpEnvelope()[63]; } },
        { P::VelocityFiltersLevel,
          { { P::FilterAttack, 0 }, { P::FilterDecay, 1 }, { P::FilterSustain, 1 }, { P::Filter1Envelope, 50 } },
          [] (VoiceRig& r) { return r.voice().getCutoff (0, 0); } },
        { P::VelocityModEnvLevel,
          { { P::EnvAttack, 0 },
            { P::EnvDecay, 1 },
            { P::EnvSustain, 1 },
            { P::EnvDestination1, (float) row (2, "Pitch") },
            { P::EnvAmount1, 50 } },
          [] (VoiceRig& r) { return r.voice().getPitch()[63] - 60.0f; } },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.buffersSayHeld = true;
        for (const auto& [index, value] : c.settings)
            rig.set (index, value);
        rig.set (c.level, 0);
        rig.noteOn (60, 64);
        rig.render (4096, 64);
        const float ignored = c.read (rig);
        rig.set (c.level, 100);
        rig.render (4096, 64);
        const float followed = c.read (rig);
        rig.set (c.level, 0);
        rig.render (4096, 64);
        EXPECT_LT (followed, 0.9f * ignored) << c.level;
        EXPECT_NEAR (c.read (rig), ignored, 1e-3f * std::abs (ignored)) << c.level;
    }
}

TEST (ModulationRouting, DestinationIndicesAreClampedToTheTable)
{
    VoiceRig rig;
    rig.set (P::Lfo2Destination1, 1000.0f);
    EXPECT_EQ (rig.voice().getDestination (MonoAnalog::lfo2Slot1), getModulationDestinationTable (0).size() - 1);
    rig.voice().setDestination (MonoAnalog::lfo2Slot1, -5.0f);
    EXPECT_EQ (rig.voice().getDestination (MonoAnalog::lfo2Slot1), 0);
    rig.voice().setDestination (MonoAnalog::lfo2Slot1, std::nanf (""));
    EXPECT_EQ (rig.voice().getDestination (MonoAnalog::lfo2Slot1), 0);
    rig.set (P::UnisonVoiceCount, 40);
    EXPECT_EQ (rig.voice().getUnisonCount(), 6);
    rig.set (P::UnisonVoiceCount, -3);
    EXPECT_EQ (rig.voice().getUnisonCount(), 1);
}

TEST (ModulationRouting, EveryVoiceBindsItsOwnBuffersOnce)
{
    VoiceRig rig;
    auto& v3 = rig.voice (3);
    ASSERT_TRUE (v3.isBound());
    auto& table = v3.getTable (1);
    auto& pitch = table.destinations[(std::size_t) table.indexOf ("Pitch")];
    EXPECT_EQ (pitch.buffer, v3.getPitch());
    auto& mix = table.destinations[(std::size_t) table.indexOf ("OscMix")];
    EXPECT_EQ (mix.voiceIndex, 3u);
    EXPECT_EQ (mix.parameterIndex(), P::OscMix);
    EXPECT_NEAR (mix.amountScale, 0.6f, 1e-6f);
    // "Filter1Res" keeps its own scale but the parameter's ±24 dB range.
    auto& res = table.destinations[(std::size_t) table.indexOf ("Filter1Res")];
    EXPECT_FLOAT_EQ (res.amountScale, 0.18f);
    EXPECT_FLOAT_EQ (res.maximum, 24.0f);
    EXPECT_FLOAT_EQ (res.minimum, -24.0f);
    // The shared tables are untouched by a voice's binding.
    EXPECT_EQ (getModulationDestinationTable (1).destinations[(std::size_t) table.indexOf ("Pitch")].buffer, nullptr);
}

TEST (ModulationMath, ConstantAndZeroBlocks)
{
    // NaN samples count neither way (a broken value must not switch a routing on), but a block
    // of nothing else has no value, and a block that starts with one is not zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<float> block;
        bool constant, zero;
    };
    const Case cases[] {
        { "zeros", std::vector<float> (37, 0.0f), true, true },
        { "signed zeros", { 0.0f, -0.0f, 0.0f, -0.0f, 0.0f }, true, true },
        { "NaN inside zeros", { 0.0f, 0.0f, nan, 0.0f, 0.0f, 0.0f }, true, true },
        { "leading NaN", { nan, 0.0f, 0.0f }, true, false },
        { "only NaN", { nan, nan, nan }, false, false },
        { "held value", std::vector<float> (33, 3.5f), true, false },
        { "last sample moves", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1e-30f }, false, false },
        { "negative dip", { 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, -2.0f, 2.0f }, false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ModulationMath::isConstantBuffer (c.block.data(), c.block.size()), c.constant) << c.name;
        EXPECT_EQ (ModulationMath::isZeroBuffer (c.block.data(), c.block.size()), c.zero) << c.name;
    }
    EXPECT_TRUE (ModulationMath::isZeroBuffer (nullptr, 0));
}

TEST (ModulationMath, AHeldBlockIsOneWhereverItsOddFrameLies)
{
    // Every build, every length across a few vectors and their tails, and one frame that breaks
    // the hold at every position (a NaN there too, a signed zero that does not): what comparing
    // each frame with the first would say. A block compared a vector at a time could miss the
    // frames of its last part vector, or count a NaN as held.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto reference = [] (const std::vector<float>& x)
    {
        bool held = ! x.empty() && x[0] == x[0];
        for (const float v : x)
            held = held && v == x[0];
        return held;
    };
    const ForcedBuildsOnly restore;
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (target);
        EXPECT_FALSE (ModulationMath::holdsOneValue (nullptr, 0));
        for (std::size_t n = 1; n <= 40; ++n)
            for (const float odd : { 3.25f, nan, -0.0f, 1e-30f })
                for (std::size_t at = 0; at <= n; ++at) // at == n: nothing odd
                {
                    std::vector<float> block (n, 0.0f);
                    if (at < n)
                        block[at] = odd;
                    EXPECT_EQ (ModulationMath::holdsOneValue (block.data(), n), reference (block))
                        << hwy::TargetName (target) << ", " << n << " frames, " << odd << " at " << at;
                }
    }
}

TEST (ModulationMath, AKeptConversionFollowsTheNoteItConverts)
{
    // Held notes that come and go, and a block that moves in between: each block converts to
    // what a conversion without a memory gives, bit for bit. A held block leaves its note and
    // Hz kept (the shortcut ran: the next block holding that note converts nothing); a moving
    // one leaves the memory as it was.
    ModulationMath::KeptConversion kept;
    const std::vector<std::vector<float>> blocks = {
        std::vector<float> (64, 60.0f), std::vector<float> (64, 60.0f), std::vector<float> (64, 72.5f),
        std::vector<float> (64, 60.0f), { 60.0f, 61.0f, 62.0f },        std::vector<float> (64, 61.0f),
        std::vector<float> (3, -0.0f),  std::vector<float> (3, 0.0f),   std::vector<float> (1, 60.0f),
    };
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        std::vector<float> withMemory = blocks[b], without = blocks[b];
        ModulationMath::notesToFrequencies (withMemory.data(), withMemory.size(), kept);
        ModulationMath::notesToFrequencies (without.data(), without.size());
        EXPECT_EQ (std::memcmp (withMemory.data(), without.data(), without.size() * sizeof (float)), 0) << "block " << b;
        const bool held = std::all_of (blocks[b].begin(), blocks[b].end(),
                                       [&] (float x) { return std::memcmp (&x, blocks[b].data(), sizeof x) == 0; });
        if (held)
        {
            EXPECT_TRUE (kept.valid) << "block " << b;
            EXPECT_EQ (std::memcmp (&kept.note, blocks[b].data(), sizeof (float)), 0) << "block " << b;
            EXPECT_EQ (std::memcmp (&kept.hz, without.data(), sizeof (float)), 0) << "block " << b;
        }
        else
        {
            EXPECT_EQ (kept.note, 60.0f) << "block " << b; // the block before it held 60
        }
    }
}

TEST (ModulationMath, AHeldBlockConvertsBitForBitAsAMovingOne)
{
    // A block holding one value is converted once; it must match the element-wise conversion
    // of a block that moves only on its last frame.
    using Convert = void (*) (float*, std::size_t);
    struct Case
    {
        const char* name;
        Convert convert;
        float value;
    };
    for (const Case c : { Case { "note -20", ModulationMath::notesToFrequencies, -20.0f },
                          Case { "note 22.5", ModulationMath::notesToFrequencies, 22.5f },
                          Case { "note 69", ModulationMath::notesToFrequencies, 69.0f },
                          Case { "note 137.7", ModulationMath::notesToFrequencies, 137.7f },
                          Case { "30 Hz", ModulationMath::frequenciesToNotes, 30.0f },
                          Case { "440 Hz", ModulationMath::frequenciesToNotes, 440.0f },
                          Case { "19.7 kHz", ModulationMath::frequenciesToNotes, 19700.0f } })
    {
        std::vector<float> held (67, c.value), moving (67, c.value);
        moving.back() = c.value * 1.5f;
        c.convert (held.data(), held.size());
        c.convert (moving.data(), moving.size());
        EXPECT_EQ (std::memcmp (held.data(), moving.data(), 66 * sizeof (float)), 0) << c.name;
        EXPECT_EQ (held.back(), held.front()) << c.name;
    }
}

TEST (ModulationMath, OneNoteConvertsAsABlockConvertsIt)
{
    // A chord's new notes are converted one float at a time, without a block's questions: each
    // must come out as the float a moving block's element-wise conversion gives it, at whatever
    // lane it lies, in every vector build.
    // Whole and detuned notes over the range a voice reaches, and both zeros.
    std::vector<float> notes { -0.0f, 0.0f };
    for (float note = -24.0f; note < 150.0f; note += 0.71f)
        notes.push_back (note);
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (std::size_t shift = 0; shift < 8; ++shift)
        {
            std::vector<float> block (shift, 30.0f);
            block.insert (block.end(), notes.begin(), notes.end());
            ModulationMath::notesToFrequencies (block.data(), block.size());
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const float one = Pitch::noteToFrequencyOfBlocks (notes[i]);
                EXPECT_EQ (std::memcmp (&one, &block[shift + i], sizeof (float)), 0)
                    << hwy::TargetName (build) << ", note " << notes[i] << " at " << shift + i << ": " << one
                    << " against " << block[shift + i];
            }
        }
    }
}

TEST (ModulationRouting, VoicesSharingOneCallBufferSoundAsEachWithItsOwn)
{
    // The voice set hands every voice one set of buffers for what a voice's call writes and reads
    // before it returns (the unison sum, oscillator 2's output, the ring product, cross-mod
    // frequencies, balance factors, LFO ramps, routing products, velocity factors, the filter and
    // mod envelopes' outputs, the per-note sequencer value). Both channels must come out bit for
    // bit as where every voice keeps its own: through voices' own LFOs ("Trig", both LFOs
    // routed), the shared pair voice 0 runs, oscillator 3 and noise heard (the unison sum then its
    // own buffer's, mixed on), unison with stereo phase, cross-mod and ring with a mix the mod
    // envelope moves, filter envelopes, a moving pan and volume, a sequencer value per voice,
    // velocity reaching every envelope; notes struck (each at its own velocity) and released on
    // the way, at the call's first frame and inside it.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
        bool perNoteSequencer = false;
        int strikeAt = 0; // the frame of the call the notes are struck at
    };
    for (const auto& [variant, name] :
         { std::pair { 1, "Pan" }, std::pair { 1, "Volume" }, std::pair { 2, "OscMix" }, std::pair { 3, "Pitch" } })
        ASSERT_GE (row (variant, name), 0) << name;
    const Case cases[] {
        { "table defaults", {} },
        { "own LFOs routed",
          { { P::Lfo1SyncMode, 2 },
            { P::Lfo2SyncMode, 2 },
            { P::Lfo1FreeRate, 7 },
            { P::Lfo2FreeRate, 3 },
            { P::Lfo1Destination1, (float) row (1, "Pitch") },
            { P::Lfo1Amount1, 40 },
            { P::Lfo2Destination1, (float) row (0, "Filter1Cutoff") },
            { P::Lfo2Amount1, 60 } } },
        { "shared LFOs routed", { { P::Lfo1Destination1, (float) row (1, "Pitch") }, { P::Lfo1Amount1, 40 } } },
        { "osc 3 and noise heard, unison 3, stereo phase",
          { { P::Osc3Level, 60 }, { P::NoiseLevel, 30 }, { P::UnisonVoiceCount, 3 }, { P::Osc1StereoPhase, 90 } } },
        { "cross-mod and ring, the mod envelope moving the mix, unison 2",
          { { P::OscXMod, 40 },
            { P::RingLevel, 30 },
            { P::UnisonVoiceCount, 2 },
            { P::Osc2StereoPhase, -90 },
            { P::EnvAttack, 40 },
            { P::EnvDestination1, (float) row (2, "OscMix") },
            { P::EnvAmount1, 70 } } },
        { "filter envelopes, pan and volume moving",
          { { P::Filter1Envelope, 50 },
            { P::Filter2State, 1 },
            { P::Filter2Envelope, -30 },
            { P::Lfo1SyncMode, 2 },
            { P::Lfo1FreeRate, 5 },
            { P::Lfo1Destination1, (float) row (1, "Pan") },
            { P::Lfo1Amount1, 80 },
            { P::Lfo1Destination2, (float) row (1, "Volume") },
            { P::Lfo1Amount2, 50 } } },
        { "a sequencer value per voice",
          { { P::MotionSeqDestination1, (float) row (3, "Pitch") }, { P::MotionSeqAmount1, 60 } },
          true },
        { "notes struck inside a call, velocity to every envelope",
          { { P::VelocityAmpLevel, 70 },
            { P::VelocityFiltersLevel, 100 },
            { P::VelocityModEnvLevel, 100 },
            { P::Filter1Envelope, 40 },
            { P::EnvDestination1, (float) row (2, "OscMix") },
            { P::EnvAmount1, 50 } },
          false,
          29 },
    };
    for (const std::size_t blockSize : { 64, 37, 512 })
        for (const auto& c : cases)
        {
            VoiceRig shared (48000.0, 2), own (48000.0, 2);
            for (int v = 0; v < PolyAnalog::kVoices; ++v)
                own.voices.getVoice (v).shareCallWork (nullptr);
            const auto outputs =
                renderBoth (shared, own,
                            [&c, blockSize] (VoiceRig& rig, const auto& keep)
                            {
                                rig.set (P::PolyMode, 1);
                                for (const auto& [index, value] : c.settings)
                                    rig.set (index, value);
                                if (c.perNoteSequencer)
                                {
                                    rig.voices.setPerNoteSequencerFlags (true);
                                    for (int v = 0; v < PolyAnalog::kVoices; ++v)
                                        rig.voices.getVoice (v).setPerNoteSequencerValue (0.1f * (float) (v % 5) - 0.2f);
                                }
                                for (int k = 0; k < 8; ++k)
                                    rig.noteOn (43 + 4 * k, 60 + 7 * k, c.strikeAt);
                                keep (rig.renderChannels (4096, blockSize));
                                rig.noteOff (47);
                                rig.noteOn (90, 80, c.strikeAt);
                                keep (rig.renderChannels (4096, blockSize));
                            });
            ASSERT_GT (rms (outputs[0][0], 0, outputs[0][0].size()), 0.05f) << c.name;
            ASSERT_TRUE (sameChannels (outputs[0], outputs[1])) << c.name << ", block " << blockSize;
        }
}
