#include "testing/EngineScenarios.h"
#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

/*
    A resonant voice filter whose cutoff moves must stay as loud as the same filter held still
    somewhere in the range it moves through: a swept filter rings, it does not pump energy in.

    Each case renders the default preset with "Filter1Resonance" at its +24 dB top and a moving
    cutoff (a 10 Hz LFO over the whole range, or a filter envelope restarted by fast notes), then
    the same patch with every cutoff modulation off and the cutoff held at points across the
    range. The moving render's peak may be at most twice the loudest held one's, and finite.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

using Setup = std::function<void (EngineRig&)>;

int destinationRow (EngineRig& rig, int choiceParameter, const char* name)
{
    const auto* choice = rig.kernel.getParameterList().getParameter (choiceParameter);
    return choice != nullptr && choice->destinationTable != nullptr ? choice->destinationTable->indexOf (name) : -1;
}

// The preset at full resonance, every cutoff modulation off.
void resonantPreset (EngineRig& rig)
{
    rig.loadFactoryPreset (bassSequenceEntry);
    rig.set (P::Filter1Resonance, 24.0f);
    rig.set (P::Filter1Envelope, 0.0f);
    rig.set (P::MotionSeqDestination1, 0.0f);
    rig.set (P::MotionSeqDestination2, 0.0f);
    rig.set (P::Lfo1Amount1, 0.0f);
}

// Peak of both channels over the preset's phrase (or `seconds` of it).
float phrasePeak (double rate, const Setup& setup, double seconds = 3.0)
{
    EngineRig rig (rate);
    setup (rig);
    rig.setPlaying (true);
    constexpr uint64_t block = 256;
    PhrasePlayer player (rate, block);
    float peak = 0.0f;
    const auto blocks = (std::size_t) (seconds * rate / (double) block);
    for (std::size_t b = 0; b < blocks; ++b)
    {
        player.renderNext (rig);
        for (std::size_t i = 0; i < block; ++i)
        {
            const float m = std::max (std::abs (rig.left[i]), std::abs (rig.right[i]));
            peak = std::isfinite (m) ? std::max (peak, m) : INFINITY;
        }
    }
    return peak;
}

// The loudest of the patch with its cutoff held at points across the whole range.
float loudestHeld (double rate, const Setup& patch)
{
    float loudest = 0.0f;
    for (const float cutoff : { 30.0f, 60.0f, 120.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f })
        loudest = std::max (loudest, phrasePeak (rate,
                                                 [&] (EngineRig& rig)
                                                 {
                                                     patch (rig);
                                                     rig.set (P::Filter1Cutoff, cutoff);
                                                 }));
    return loudest;
}
} // namespace

TEST (FilterUnderModulation, ASquareLfoSweepingTheCutoffRingsNoLouderThanAHeldCutoff)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
        for (const int waveform : { 0, 4 }) // sine, square
        {
            const float held = loudestHeld (rate, resonantPreset);
            const float swept =
                phrasePeak (rate,
                            [&] (EngineRig& rig)
                            {
                                resonantPreset (rig);
                                rig.set (P::Lfo1Destination1,
                                         (float) destinationRow (rig, P::Lfo1Destination1, "Filter1Cutoff"));
                                rig.set (P::Lfo1Amount1, 100.0f);
                                rig.set (P::Lfo1FreeRate, 10.0f);
                                rig.set (P::Lfo1Waveform, (float) waveform);
                            });
            ASSERT_GT (held, 0.01f) << rate;
            EXPECT_TRUE (std::isfinite (swept));
            EXPECT_LE (swept, 2.0f * held)
                << rate << " Hz, waveform " << waveform << ": swept peak " << swept << " against " << held << " held";
        }
}

TEST (FilterUnderModulation, AFilterEnvelopeRestartedByFastNotesRingsNoLouderThanAHeldCutoff)
{
    // Full envelope amount from the bottom of the range, a 5 ms decay to nothing, restarted every
    // 50 ms: the cutoff jumps up almost to Nyquist and falls back with every note.
    const auto patch = [] (EngineRig& rig)
    {
        resonantPreset (rig);
        rig.set (P::FilterAttack, 0.0f);
        rig.set (P::FilterDecay, 5.0f);
        rig.set (P::FilterSustain, 0.0f);
        rig.set (P::Retrigger, 1.0f);
    };
    for (const double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        const float held = loudestHeld (rate, patch);
        EngineRig rig (rate);
        patch (rig);
        rig.set (P::Filter1Cutoff, 20.0f);
        rig.set (P::Filter1Envelope, 100.0f);
        rig.renderBlock (64);
        float swept = 0.0f;
        const auto every = (uint64_t) (rate * 0.05);
        for (int k = 0; k < 40; ++k)
        {
            rig.noteOn (36 + 7 * (k % 3), 127);
            for (uint64_t done = 0; done < every; done += 64)
            {
                rig.renderBlock (64);
                for (std::size_t i = 0; i < 64; ++i)
                {
                    const float m = std::max (std::abs (rig.left[i]), std::abs (rig.right[i]));
                    swept = std::isfinite (m) ? std::max (swept, m) : INFINITY;
                }
            }
        }
        EXPECT_TRUE (std::isfinite (swept));
        EXPECT_LE (swept, 2.0f * held) << rate << " Hz: swept peak " << swept << " against " << held << " held";
    }
}
