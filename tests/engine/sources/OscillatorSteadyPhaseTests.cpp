#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/PhaseSum.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// A block at one frequency sums its phases as runs of exact products instead of one add after
// another. Whatever the increment (ties at some binade included) and wherever the phase starts,
// the phases must be the serial sum's bit for bit.
namespace
{
constexpr double sampleRate = 48000.0;

// A frequency's increment, spelled out: cycles per sample to the nearest multiple of 2^−24.
float incrementOf (float frequency)
{
    return (float) (std::nearbyint ((double) frequency / sampleRate * 0x1p24) * 0x1p-24);
}

// The serial sum, spelled out.
float serialStep (float p, float increment)
{
    const float x = p + increment;
    if (x >= 0.0f && x < 2.0f)
        return x >= 1.0f ? x - 1.0f : x;
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

struct Case
{
    float frequency; // Hz
    float startPhase; // reached by one block at the frequency that lands there
};

// Frequencies whose unrounded increments d = m·2^t (m odd) would put the halfway case d/u = K + ½
// in the phase's own binades: the run formula must not take those.
float tieFrequency (int odd, int t) { return (float) std::ldexp ((double) odd * 375.0, t + 7); }
} // namespace

TEST (OscillatorSteadyPhase, HeldFrequenciesGiveTheSerialSumBitForBit)
{
    std::vector<float> frequencies { 0.05f,
                                     0.0501f,
                                     1.0f,
                                     27.5f,
                                     65.40639f,
                                     110.0f,
                                     261.62558f,
                                     440.0f,
                                     1760.0f,
                                     7040.0f,
                                     12543.854f,
                                     23999.0f,
                                     23999.998f,
                                     375.0f,
                                     1125.0f,
                                     3000.0f,
                                     tieFrequency (1001, -25),
                                     tieFrequency (8193, -33),
                                     tieFrequency (12345, -30),
                                     tieFrequency (44737, -28),
                                     tieFrequency (777, -26) };
    std::mt19937 random (23);
    std::uniform_real_distribution<float> octaves (-4.0f, 14.5f);
    while (frequencies.size() < 80)
        frequencies.push_back (std::exp2 (octaves (random)));

    const std::vector<float> starts { 0.0f, 0x1p-21f, 0x1p-20f, 0.25f, 0.5f - 0x1p-25f, 0.5f, 0.99999994f, 0.3f, 0.7071f };
    const std::size_t lengths[] { 512, 64, 37, 4096, 16, 1 };

    MultiWaveOscillator osc;
    osc.prepare (1, sampleRate);
    for (const float frequency : frequencies)
        for (const float start : starts)
        {
            osc.reset();
            MultiWaveOscillatorInputs in;
            std::vector<float> held (4096, frequency), out (4096), waveform (1, 0.0f);
            in.waveform = waveform.data();
            in.waveformHeld = true; // one position for the block: its only frame

            // Reach the start phase: one sample at the frequency that moves 0 there.
            std::vector<float> lead (1, (float) ((double) start * sampleRate));
            in.frequency = lead.data();
            osc.render (out.data(), 1, 0, in, nullptr);
            float p = osc.getMasterPhase (0);

            const auto increment = incrementOf (frequency);
            in.frequency = held.data();
            for (int block = 0; block < 8; ++block)
            {
                const std::size_t n = lengths[(std::size_t) block % std::size (lengths)];
                osc.render (out.data(), n, 0, in, nullptr);
                const float* phase = osc.getPhaseBuffer (0);
                for (std::size_t i = 0; i < n; ++i)
                {
                    p = serialStep (p, increment);
                    if (std::memcmp (&p, phase + i, sizeof p) != 0)
                        FAIL() << frequency << " Hz from " << start << ", block " << block << ", sample " << i << ": "
                               << phase[i] << " where the serial sum gives " << p;
                }
                const float master = osc.getMasterPhase (0);
                ASSERT_EQ (std::memcmp (&p, &master, sizeof p), 0) << frequency << " Hz from " << start;
            }
        }
}

TEST (OscillatorSteadyPhase, ThePhaseMovesByOneStepThroughTheWholeCycle)
{
    // A phase that moved faster in one part of the cycle than in another would warp every
    // waveform the same way each cycle and spread its harmonics onto their neighbours, past half
    // the rate in a low note. Every step that does not wrap must be the frequency's increment, at
    // every rate, from the lowest note to the highest, held and under a vibrato.
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const float frequency : { 8.175799f, 32.703197f, 55.0f, 261.62558f, 1234.5f, 12543.854f })
            for (const bool held : { true, false })
            {
                MultiWaveOscillator osc;
                osc.prepare (1, rate);
                MultiWaveOscillatorInputs in;
                std::vector<float> hz (4096, frequency), out (4096), waveform (1, 0.0f);
                in.waveform = waveform.data();
                in.waveformHeld = true;
                in.frequency = hz.data();
                in.frequencyHeld = held;
                // Unheld: a vibrato of a few cents across every block.
                if (! held)
                    for (std::size_t i = 0; i < hz.size(); ++i)
                        hz[i] = frequency * (1.0f + 0.003f * std::sin (0.01f * (float) i));
                float last = 0.0f;
                for (int block = 0; block < 16; ++block)
                {
                    osc.render (out.data(), 4096, 0, in, nullptr);
                    const float* phase = osc.getPhaseBuffer (0);
                    for (std::size_t i = 0; i < 4096; ++i)
                    {
                        const double step = std::nearbyint ((double) hz[i] / rate * 0x1p24) * 0x1p-24;
                        const float before = i == 0 ? last : phase[i - 1];
                        if (phase[i] < before)
                            continue; // the wrap
                        ASSERT_EQ ((double) phase[i] - (double) before, step)
                            << frequency << " Hz at " << rate << " Hz, block " << block << ", sample " << i;
                    }
                    last = phase[4095];
                }
            }
}

TEST (OscillatorSteadyPhase, AnUnheardStretchLeavesThePhaseWhereRenderingWouldHave)
{
    // An oscillator that is not heard is only moved along; when it is heard again (a level brought
    // up mid-note) it must go on exactly as one that rendered throughout. Held pitches, a pitch
    // moving within the block, a NaN frequency and block lengths of both buffer sizes and odd ones;
    // a held one also moved along by an oscillator told that it holds.
    struct Stretch
    {
        float frequency;
        float wobble; // Hz of a sine across each block; 0 holds the frequency
    };
    const Stretch stretches[] { { 440.0f, 0.0f },    { 27.5f, 0.0f },          { 12543.854f, 0.0f },
                                { 0.05f, 0.0f },     { 1125.0f, 0.0f },        { 261.6f, 3.0f },
                                { 8000.0f, 200.0f }, { std::nanf (""), 0.0f }, { 30000.0f, 0.0f } };
    const std::size_t lengths[] { 64, 512, 37, 1, 4096 };

    for (const auto& s : stretches)
    {
        // `told` is told when the frequency holds and reads only its first: the rest of its
        // buffer is left at a wrong frequency.
        MultiWaveOscillator rendered, advanced, told;
        for (auto* osc : { &rendered, &advanced, &told })
            osc->prepare (1, sampleRate);
        const bool held = s.wobble == 0.0f;
        std::vector<float> frequency (4096), a (4096), b (4096), c (4096), waveform (4096, 0.37f), first (4096, 1234.5f);
        MultiWaveOscillatorInputs in;
        in.waveform = waveform.data();
        in.frequency = frequency.data();
        for (int block = 0; block < 12; ++block)
        {
            const std::size_t n = lengths[(std::size_t) block % std::size (lengths)];
            for (std::size_t i = 0; i < n; ++i)
                frequency[i] = s.frequency + s.wobble * std::sin (0.01f * (float) i);
            first[0] = frequency[0];
            rendered.render (a.data(), n, 0, in, nullptr);
            if (block < 9)
            {
                advanced.advance (n, 0, frequency.data());
                if (held)
                    told.advance (n, 0, first.data(), true);
            }
            else
            {
                advanced.render (b.data(), n, 0, in, nullptr);
                ASSERT_EQ (std::memcmp (a.data(), b.data(), n * sizeof (float)), 0)
                    << s.frequency << " Hz, block " << block;
                if (held)
                {
                    told.render (c.data(), n, 0, in, nullptr);
                    ASSERT_EQ (std::memcmp (a.data(), c.data(), n * sizeof (float)), 0)
                        << s.frequency << " Hz told held, block " << block;
                }
            }
            const float p = rendered.getMasterPhase (0), q = advanced.getMasterPhase (0), r = told.getMasterPhase (0);
            ASSERT_EQ (std::memcmp (&p, &q, sizeof p), 0)
                << s.frequency << " Hz, block " << block << ": " << q << " where rendering gives " << p;
            if (held)
            {
                ASSERT_EQ (std::memcmp (&p, &r, sizeof p), 0)
                    << s.frequency << " Hz told held, block " << block << ": " << r << " where rendering gives " << p;
            }
        }
    }
}

TEST (OscillatorSteadyPhase, OscillatorsMovedAlongTogetherLandWhereEachAloneWould)
{
    // Many oscillators' held phase sums run side by side, one a vector lane; each must land on the
    // phase its own advance gives, bit for bit: a few (alone), enough to share lanes, past one batch
    // of lanes and past the most taken at a time, with frequencies the lanes cannot take (NaN,
    // negative, beyond half the rate) among them, and one whose sum meets 1 exactly (12 kHz from 0).
    std::mt19937 random (7);
    std::uniform_real_distribution<float> octaves (-4.0f, 14.5f), phases (0.0f, 1.0f);
    const float awkward[] { 12000.0f, std::nanf (""), -220.0f,    30000.0f, 24000.0f,
                            0.0f,     0.05f,          23999.998f, 1125.0f,  tieFrequency (1001, -25) };
    const std::size_t lengths[] { 64, 512, 37, 1, 4096 };
    for (const std::size_t count : { 1, 7, 8, 12, 33, 70 })
    {
        std::vector<MultiWaveOscillator> together (count), alone (count);
        std::vector<float> frequency (count);
        std::vector<MultiWaveOscillator*> pointers;
        for (std::size_t k = 0; k < count; ++k)
        {
            frequency[k] = k < std::size (awkward) && count > 1 ? awkward[k] : std::exp2 (octaves (random));
            std::vector<float> lead (1, k == 0 ? 0.0f : (float) ((double) phases (random) * sampleRate)), out (1);
            MultiWaveOscillatorInputs in;
            in.frequency = lead.data();
            for (auto* osc : { &together[k], &alone[k] })
            {
                osc->prepare (1, sampleRate);
                osc->render (out.data(), 1, 0, in, nullptr); // the start phase
            }
            pointers.push_back (&together[k]);
        }
        for (int block = 0; block < 10; ++block)
        {
            const std::size_t n = lengths[(std::size_t) block % std::size (lengths)];
            MultiWaveOscillator::advanceHeldTogether (pointers.data(), frequency.data(), count, n);
            for (std::size_t k = 0; k < count; ++k)
            {
                alone[k].advance (n, 0, &frequency[k], true);
                const float p = alone[k].getMasterPhase (0), q = together[k].getMasterPhase (0);
                ASSERT_EQ (std::memcmp (&p, &q, sizeof p), 0)
                    << count << " together, oscillator " << k << " at " << frequency[k] << " Hz, block " << block
                    << ": " << q << " where alone it is " << p;
            }
        }
    }
}

TEST (OscillatorSteadyPhase, PhasesSummedSideBySideAreEachChainsOwn)
{
    // Many held chains summed side by side, one a vector lane, every phase stored through the
    // lanes' transpose: each chain's phases and end must be its own sumHeldBlock's, bit for bit.
    // Counts around the vectors' widths and past one batch, lengths with and without a tail of
    // frames, and the chains the lanes cannot take (NaN, negative, beyond half the rate, a start
    // outside [0, 1)) among them. Once with every fourth chain keeping no phases, once with every
    // chain keeping them (whole vectors of chains are stored without a test per chain). Chain 6
    // goes from 0.5 a quarter cycle a frame (12000 Hz) and lands on 1 exactly, which wraps to 0.
    // In every vector build the processor runs: the builds' lanes wrap the phase each in its own way.
    const float awkward[] { -220.0f, std::nanf (""),           12000.0f, 30000.0f, 24000.0f, 0.0f, 0.05f, 23999.998f,
                            1125.0f, tieFrequency (1001, -25), 440.0f };
    const float awkwardStarts[] { 0.0f, 0.5f, 1.5f, -0.25f, 0.99999994f };
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        const std::string name = hwy::TargetName (build);
        std::mt19937 random (11);
        std::uniform_real_distribution<float> octaves (-4.0f, 14.5f), phases (0.0f, 1.0f);
        for (const bool everyChainKeeps : { false, true })
            for (const std::size_t count : { 1, 3, 4, 5, 8, 9, 12, 16, 17, 24, 26, 33 })
                for (const std::size_t n : { 1, 3, 4, 7, 8, 9, 64, 333, 512, 4096 })
                {
                    std::vector<float> frequency (count), start (count);
                    for (std::size_t c = 0; c < count; ++c)
                    {
                        frequency[c] =
                            c % 3 == 0 ? awkward[(c / 3) % std::size (awkward)] : std::exp2 (octaves (random));
                        start[c] = c % 5 == 1 ? awkwardStarts[(c / 5) % std::size (awkwardStarts)] : phases (random);
                    }
                    std::vector<std::vector<float>> together (count, std::vector<float> (n + 1, -7.0f));
                    std::vector<float*> out;
                    for (std::size_t c = 0; c < count; ++c)
                        out.push_back (c % 4 == 2 && ! everyChainKeeps ? nullptr : together[c].data());
                    auto end = start;
                    PhaseSum::sumsOfHeldBlocks (end.data(), frequency.data(), sampleRate, out.data(), count, n);
                    for (std::size_t c = 0; c < count; ++c)
                    {
                        std::vector<float> alone (n);
                        const float p = PhaseSum::sumHeldBlock (start[c], frequency[c], sampleRate, alone.data(), n);
                        ASSERT_EQ (std::memcmp (&p, &end[c], sizeof p), 0)
                            << name << ": " << count << " chains, " << n << " frames, chain " << c << " at "
                            << frequency[c] << " Hz";
                        if (out[c] == nullptr)
                        {
                            ASSERT_EQ (together[c][0], -7.0f) << name << ": chain " << c << " keeps no phases";
                            continue;
                        }
                        ASSERT_EQ (std::memcmp (alone.data(), together[c].data(), n * sizeof (float)), 0)
                            << name << ": " << count << " chains, " << n << " frames, chain " << c << " at "
                            << frequency[c] << " Hz";
                        ASSERT_EQ (together[c][n], -7.0f)
                            << name << ": chain " << c << " written past its " << n << " frames";
                    }
                }
    }
}

TEST (OscillatorSteadyPhase, OscillatorsMovedOnlyBesideSumsAheadLandWhereEachAloneWould)
{
    // Unheard oscillators moved on in the lanes of phase sums ahead (or alone, when too few are
    // listed) must land where each one's own advance puts it, and the sums beside them stay right.
    const std::size_t lengths[] { 64, 37, 512 };
    for (const std::size_t summed : { 0, 1, 6, 20 })
        for (const std::size_t moved : { 1, 2, 12, 40 })
        {
            std::vector<MultiWaveOscillator> ahead (summed), reference (summed), movedTogether (moved),
                movedAlone (moved);
            for (auto* set : { &ahead, &reference, &movedTogether, &movedAlone })
                for (auto& osc : *set)
                    osc.prepare (1, sampleRate);
            std::vector<float> out (512), expected (512), waveform (1, 0.0f);
            for (int block = 0; block < 6; ++block)
            {
                const std::size_t n = lengths[(std::size_t) block % std::size (lengths)];
                std::vector<MultiWaveOscillator::HeldSum> sums;
                const auto frequencyOf = [block] (std::size_t k) { return 30.0f * (float) (k + 1) + (float) block; };
                for (std::size_t k = 0; k < summed; ++k)
                    sums.push_back ({ &ahead[k], 0, frequencyOf (k) });
                for (std::size_t k = 0; k < moved; ++k)
                    sums.push_back ({ &movedTogether[k], 0, 7.0f * frequencyOf (k), true });
                MultiWaveOscillator::sumHeldAhead (sums.data(), sums.size(), n);
                for (std::size_t k = 0; k < moved; ++k)
                {
                    float f = 7.0f * frequencyOf (k);
                    movedAlone[k].advance (n, 0, &f, true);
                    const float p = movedAlone[k].getMasterPhase (0), q = movedTogether[k].getMasterPhase (0);
                    ASSERT_EQ (std::memcmp (&p, &q, sizeof p), 0)
                        << summed << " summed, " << moved << " moved, block " << block << ", oscillator " << k;
                }
                for (std::size_t k = 0; k < summed; ++k)
                {
                    float f = frequencyOf (k);
                    MultiWaveOscillatorInputs in;
                    in.frequency = &f;
                    in.frequencyHeld = true;
                    in.waveform = waveform.data();
                    in.waveformHeld = true;
                    ahead[k].render (out.data(), n, 0, in, nullptr);
                    reference[k].render (expected.data(), n, 0, in, nullptr);
                    ASSERT_EQ (std::memcmp (out.data(), expected.data(), n * sizeof (float)), 0)
                        << summed << " summed, " << moved << " moved, block " << block << ", oscillator " << k;
                }
            }
        }
}

TEST (OscillatorSteadyPhase, PhasesSummedAheadAreTakenOnlyByTheBlockTheyWereSummedFor)
{
    // Slots summed ahead side by side, then rendered: the output and phases must be those of
    // oscillators that summed their own, whether the render asks for the block summed ahead or,
    // after all, for another frequency, another length, or after the slot was moved along.
    constexpr std::size_t voices = 6, slots = 2;
    const float base[voices] { 110.0f, 261.62558f, 440.0f, 1760.0f, 55.0f, 7040.0f };
    enum Turn
    {
        asSummed,
        otherFrequency,
        otherLength,
        advancedFirst,
        copiedOver
    };
    for (const Turn turn : { asSummed, otherFrequency, otherLength, advancedFirst, copiedOver })
    {
        std::vector<MultiWaveOscillator> ahead (voices), alone (voices);
        for (auto* set : { &ahead, &alone })
            for (auto& osc : *set)
                osc.prepare ((int) slots, sampleRate);
        std::vector<float> out (512), reference (512);
        std::vector<float> waveform (1, 0.0f);
        for (int block = 0; block < 6; ++block)
        {
            const std::size_t n = block % 2 == 0 ? 64 : 37;
            std::vector<MultiWaveOscillator::HeldSum> sums;
            std::vector<float> frequency (voices * slots);
            for (std::size_t v = 0; v < voices; ++v)
                for (std::size_t slot = 0; slot < slots; ++slot)
                {
                    frequency[v * slots + slot] =
                        base[v] * (1.0f + 0.01f * (float) slot) * (1.0f + 0.001f * (float) block);
                    sums.push_back ({ &ahead[v], slot, frequency[v * slots + slot] });
                }
            MultiWaveOscillator::sumHeldAhead (sums.data(), sums.size(), n);
            for (std::size_t v = 0; v < voices; ++v)
                for (std::size_t slot = 0; slot < slots; ++slot)
                {
                    float f = frequency[v * slots + slot];
                    std::size_t m = n;
                    if (v == 2 && turn == otherFrequency)
                        f *= 1.5f;
                    if (v == 3 && turn == otherLength)
                        m = n - 1;
                    if (v == 4 && slot == 1 && turn == copiedOver)
                        for (auto* set : { &ahead, &alone })
                            (*set)[v].copySlot (0, 1);
                    if (v == 4 && turn == advancedFirst)
                        for (auto* set : { &ahead, &alone })
                            (*set)[v].advance (m, slot, &f, true);
                    MultiWaveOscillatorInputs in;
                    in.frequency = &f;
                    in.frequencyHeld = true;
                    in.waveform = waveform.data();
                    in.waveformHeld = true;
                    ahead[v].render (out.data(), m, slot, in, nullptr);
                    alone[v].render (reference.data(), m, slot, in, nullptr);
                    const float p = alone[v].getMasterPhase (slot), q = ahead[v].getMasterPhase (slot);
                    ASSERT_EQ (std::memcmp (&p, &q, sizeof p), 0)
                        << "turn " << turn << ", block " << block << ", oscillator " << v << ", slot " << slot;
                    ASSERT_EQ (std::memcmp (alone[v].getPhaseBuffer (slot), ahead[v].getPhaseBuffer (slot),
                                            m * sizeof (float)),
                               0)
                        << "turn " << turn << ", block " << block << ", oscillator " << v << ", slot " << slot;
                    ASSERT_EQ (std::memcmp (out.data(), reference.data(), m * sizeof (float)), 0)
                        << "turn " << turn << ", block " << block << ", oscillator " << v << ", slot " << slot;
                }
        }
    }
}
