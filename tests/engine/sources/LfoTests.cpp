#include <gtest/gtest.h>

#include "engine/sources/Lfo.h"
#include "engine/dsp/DspTestHelpers.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <algorithm>
#include <deque>
#include <set>

namespace
{
struct LfoRig
{
    Lfo lfo;
    std::vector<float> rate, amount, stereo, offset, out;
    LfoParameters params;

    LfoRig (double fs, int waveform, float hz, int channels = 1, std::size_t block = 512)
        : rate (block, hz), amount (block, 100.0f), stereo (block, 0.0f), offset (block, 0.0f), out (block)
    {
        lfo.prepare (channels, fs);
        lfo.setWaveform (waveform);
        params.rate = rate.data();
    }

    // Renders total samples of one channel, block by block.
    std::vector<float> render (std::size_t total, const float* triggers = nullptr)
    {
        std::vector<float> all;
        while (all.size() < total)
        {
            lfo.process (out.data(), out.size(), 0, params, triggers);
            all.insert (all.end(), out.begin(), out.end());
        }
        all.resize (total);
        return all;
    }
};

std::size_t argMax (const std::vector<float>& v)
{
    return (std::size_t) (std::max_element (v.begin(), v.end()) - v.begin());
}

// Distance in samples between the first two upward wraps of a saw.
std::size_t sawPeriod (const std::vector<float>& v)
{
    std::vector<std::size_t> wraps;
    for (std::size_t i = 1; i < v.size() && wraps.size() < 2; ++i)
        if (v[i] < v[i - 1] - 1.0f)
            wraps.push_back (i);
    return wraps.size() == 2 ? wraps[1] - wraps[0] : 0;
}
} // namespace

TEST (Lfo, FreeSineStartsAtZeroAndPeaksAQuarterPeriodLater)
{
    LfoRig rig (48000.0, Lfo::sine, 1.0f);
    const auto v = rig.render (48000);
    EXPECT_NEAR (v[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR ((double) argMax (v), 12000.0, 1.0);
    EXPECT_NEAR (v[12000], 1.0f, 1.0e-6f);
    EXPECT_NEAR (v[36000], -1.0f, 1.0e-6f);
}

TEST (Lfo, ShapesOnTheBlockPath)
{
    struct Row
    {
        int waveform;
        float atZero, atQuarter, atHalfMinus, atThreeQuarters;
    };
    // 1 Hz at 48 kHz, sampled at phases 0, 1/4, just under 1/2, 3/4.
    const Row rows[] { { Lfo::sine, 0.0f, 1.0f, 0.0f, -1.0f },
                       { Lfo::triangle, -1.0f, 0.0f, 1.0f, 0.0f },
                       { Lfo::saw, -1.0f, -0.5f, 0.0f, 0.5f },
                       { Lfo::inverseSaw, 1.0f, 0.5f, 0.0f, -0.5f },
                       { Lfo::square, 1.0f, 1.0f, 1.0f, -1.0f } };
    for (const auto& r : rows)
    {
        LfoRig rig (48000.0, r.waveform, 1.0f);
        const auto v = rig.render (48000);
        EXPECT_NEAR (v[0], r.atZero, 1.0e-3f) << r.waveform;
        EXPECT_NEAR (v[12000], r.atQuarter, 1.0e-3f) << r.waveform;
        EXPECT_NEAR (v[23999], r.atHalfMinus, 1.0e-3f) << r.waveform;
        EXPECT_NEAR (v[36000], r.atThreeQuarters, 1.0e-3f) << r.waveform;
    }
}

TEST (Lfo, RatesAreClampedAndBeatModeRunsFreeWhileStopped)
{
    struct Row
    {
        float hz;
        std::size_t period; // samples at 48 kHz
    };
    const Row rows[] { { 200.0f, 600 }, { 80.0f, 600 }, { 10.0f, 4800 } };
    for (const auto& r : rows)
    {
        LfoRig rig (48000.0, Lfo::saw, r.hz);
        EXPECT_NEAR ((double) sawPeriod (rig.render (20000)), (double) r.period, 1.0) << r.hz;
    }

    // 0.001 Hz reads as 0.01 Hz: the saw climbs 2 / (100 s × 48000) per sample.
    LfoRig slow (48000.0, Lfo::saw, 0.001f);
    const auto v = slow.render (48000);
    EXPECT_NEAR (v[48000 - 1] - v[0], 2.0f * 47999.0f / 4.8e6f, 1.0e-5f);

    // Beat mode with the host stopped: 120 BPM and "1/4" give 500 ms.
    LfoRig beat (48000.0, Lfo::saw, 3.0f);
    beat.lfo.setSyncMode (Lfo::beatMode);
    beat.lfo.setTempo (120.0f);
    beat.lfo.setSyncFraction (0.25f);
    EXPECT_EQ (sawPeriod (beat.render (60000)), 24000u);
}

TEST (Lfo, BeatPathFollowsTheHostPositionIncludingNegativeOnes)
{
    auto beatLfo = [] (int waveform, double position)
    {
        auto rig = std::make_unique<LfoRig> (48000.0, waveform, 1.0f);
        rig->lfo.setSyncMode (Lfo::beatMode);
        rig->lfo.setHostPlaying (true);
        rig->lfo.setTempo (120.0f);
        rig->lfo.setSyncFraction (1.0f); // one bar: 4 beats
        rig->lfo.setBeatOffset (4);
        rig->lfo.setBeatPosition (position + 4.0); // the owner adds the offset
        return rig;
    };

    // Position 1.5 beats of a 4-beat period: u = 0.375, saw −0.25.
    auto rig = beatLfo (Lfo::saw, 1.5);
    rig->lfo.process (rig->out.data(), 64, 0, rig->params, nullptr);
    EXPECT_NEAR (rig->out[0], -0.25f, 1.0e-5f);
    // 120 BPM at 48 kHz: 1/24000 beat per sample, so u advances 1/96000 per sample.
    EXPECT_NEAR (rig->out[48] - rig->out[0], 2.0f * 48.0f / 96000.0f, 1.0e-5f);

    // Pre-roll: a negative position stays inside the period (−1.5 beats is u = 0.625).
    for (int waveform = 0; waveform <= Lfo::randomSteps; ++waveform)
    {
        auto neg = beatLfo (waveform, -1.5);
        neg->lfo.process (neg->out.data(), 512, 0, neg->params, nullptr);
        for (std::size_t i = 0; i < 512; ++i)
            ASSERT_TRUE (neg->out[i] >= -1.0f && neg->out[i] <= 1.0f) << waveform << " " << neg->out[i];
        if (waveform == Lfo::saw)
        {
            EXPECT_NEAR (neg->out[0], 0.25f, 1.0e-5f);
        }
    }

    // A phase offset of 25 % shifts by a quarter period.
    auto shifted = beatLfo (Lfo::saw, 0.0);
    std::fill (shifted->offset.begin(), shifted->offset.end(), 25.0f);
    shifted->params.phaseOffset = shifted->offset.data();
    shifted->lfo.process (shifted->out.data(), 16, 0, shifted->params, nullptr);
    EXPECT_NEAR (shifted->out[0], -0.5f, 1.0e-5f);
}

TEST (Lfo, TriggerRestartsTheRamp)
{
    LfoRig rig (48000.0, Lfo::saw, 5.0f);
    rig.lfo.setSyncMode (Lfo::triggerMode);
    std::vector<float> triggers (512, 0.0f);
    triggers[100] = 1.0f;
    rig.lfo.process (rig.out.data(), 512, 0, rig.params, triggers.data());
    EXPECT_GT (rig.out[99], -1.0f + 1.0e-3f);
    EXPECT_EQ (rig.out[100], -1.0f);
    EXPECT_NEAR (rig.out[101], -1.0f + 2.0f * 5.0f / 48000.0f, 1.0e-6f);
    EXPECT_NEAR (rig.out[511], -1.0f + 2.0f * 411.0f * 5.0f / 48000.0f, 1.0e-5f);

    // Outside trigger mode the same buffer changes nothing.
    LfoRig free (48000.0, Lfo::saw, 5.0f);
    free.lfo.process (free.out.data(), 512, 0, free.params, triggers.data());
    EXPECT_GT (free.out[100], free.out[99]);
}

TEST (Lfo, RandomHoldsAValuePerHalfPeriodFromTheStart)
{
    VornakDSP::RandomGenerator generator (11);
    LfoRig rig (48000.0, Lfo::randomSteps, 10.0f); // half period 50 ms = 2400 samples
    rig.lfo.setRandomGenerator (&generator);
    const auto v = rig.render (48000);

    // Each value holds from the sample where it is drawn: changes every half period (2400 samples,
    // one more now and then from the timer's rounding), about 20 in one second.
    std::vector<std::size_t> changes;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i] != v[i - 1])
            changes.push_back (i);
    ASSERT_GE (changes.size(), 18u);
    EXPECT_LE (changes.size(), 20u);
    for (std::size_t k = 1; k < changes.size(); ++k)
    {
        EXPECT_GE (changes[k] - changes[k - 1], 2400u);
        EXPECT_LE (changes[k] - changes[k - 1], 2401u);
    }

    // So the calls' length changes nothing: blocks of 333 or single samples give the same values.
    for (std::size_t block : { 333, 1 })
    {
        VornakDSP::RandomGenerator same (11);
        LfoRig other (48000.0, Lfo::randomSteps, 10.0f, 1, block);
        other.lfo.setRandomGenerator (&same);
        EXPECT_EQ (other.render (48000), v) << "calls of " << block;
    }
    std::set<float> distinct (v.begin(), v.end());
    EXPECT_GE (distinct.size(), 15u);
    for (float x : v)
        ASSERT_TRUE (x >= -1.0f && x <= 1.0f);

    // One draw per half period from the very start: about 21 draws in one second, not thousands
    // while a large initial hold time drains. Count them by finding the generator's position.
    const int nextValue = generator.next();
    VornakDSP::RandomGenerator replay (11);
    int draws = 0;
    while (replay.next() != nextValue && draws < 100000)
        ++draws;
    EXPECT_GE (draws, 19);
    EXPECT_LE (draws, 22);

    // The values come from the generator it was given: two LFOs on equal seeds agree.
    VornakDSP::RandomGenerator g1 (5), g2 (5);
    LfoRig a (48000.0, Lfo::randomSteps, 20.0f), b (48000.0, Lfo::randomSteps, 20.0f);
    a.lfo.setRandomGenerator (&g1);
    b.lfo.setRandomGenerator (&g2);
    EXPECT_EQ (a.render (10000), b.render (10000));
}

TEST (Lfo, RandomStereoSecondChannelFollowsLater)
{
    VornakDSP::RandomGenerator generator (3);
    LfoRig rig (48000.0, Lfo::randomSteps, 10.0f, 2);
    rig.lfo.setRandomGenerator (&generator);
    std::fill (rig.stereo.begin(), rig.stereo.end(), 0.25f);
    rig.params.stereoPhase = rig.stereo.data();

    std::vector<float> left, right, block (512);
    for (int b = 0; b < 60; ++b)
    {
        rig.lfo.process (block.data(), 512, 0, rig.params, nullptr);
        left.insert (left.end(), block.begin(), block.end());
        rig.lfo.process (block.data(), 512, 1, rig.params, nullptr);
        right.insert (right.end(), block.begin(), block.end());
    }
    // The right channel takes the left channel's value a quarter period (25 ms, 1200 samples)
    // after the left one changed, at block resolution.
    int followed = 0;
    for (std::size_t i = 5000; i + 1800 < left.size(); ++i)
        if (left[i] != left[i - 1])
        {
            EXPECT_NE (right[i], left[i]);
            EXPECT_EQ (right[i + 1800], left[i]) << i;
            ++followed;
        }
    EXPECT_GE (followed, 5);
}

TEST (Lfo, AmountIsOptionallySquaredAndSmoothingRoundsSteps)
{
    for (bool squared : { true, false })
    {
        LfoRig rig (48000.0, Lfo::square, 2.0f);
        rig.lfo.setSquareAmount (squared);
        std::fill (rig.amount.begin(), rig.amount.end(), 50.0f);
        rig.params.amount = rig.amount.data();
        const auto v = rig.render (512);
        EXPECT_FLOAT_EQ (v[10], squared ? 0.25f : 0.5f);
    }

    // 100 Hz smoothing: a square's jumps become ramps of several milliseconds.
    LfoRig rig (48000.0, Lfo::square, 20.0f);
    rig.lfo.setSmoothing (true);
    const auto v = rig.render (9600);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < v.size(); ++i)
        largestStep = std::max (largestStep, std::fabs (v[i] - v[i - 1]));
    EXPECT_LT (largestStep, 0.05f);
    EXPECT_GT (*std::max_element (v.begin() + 4800, v.end()), 0.9f);
}

TEST (Lfo, AOneRateBlockGivesWhatTheFrameByFrameWalkGives)
{
    // Free running at one rate takes the LFO's shortcut (its phase and random timer in closed
    // form between binades, draws and wraps), and so does "Trig" whose triggers are all +0 (a held
    // note); "Trig" with triggers of −0, which never fire either, takes the frame-by-frame walk.
    // Every value and every random draw must agree, over enough seconds for a timer that drifted
    // by a rounding to draw a frame early or late.
    for (const int waveform : { (int) Lfo::saw, (int) Lfo::randomSteps })
        for (const float hz : { 0.01f, 1.0f, 7.0f, 23.3f, 80.0f })
            for (const std::size_t block : { 64, 333 })
            {
                VornakDSP::RandomGenerator g1 (3), g2 (3), g3 (3);
                LfoRig shortcut (48000.0, waveform, hz, 1, block), held (48000.0, waveform, hz, 1, block),
                    walk (48000.0, waveform, hz, 1, block);
                shortcut.lfo.setRandomGenerator (&g1);
                held.lfo.setRandomGenerator (&g2);
                walk.lfo.setRandomGenerator (&g3);
                held.lfo.setSyncMode (Lfo::triggerMode);
                walk.lfo.setSyncMode (Lfo::triggerMode);
                const std::vector<float> none (block, 0.0f), never (block, -0.0f);
                const auto walked = walk.render (480000, never.data());
                EXPECT_EQ (shortcut.render (480000), walked)
                    << "waveform " << waveform << " at " << hz << " Hz in calls of " << block;
                EXPECT_EQ (held.render (480000, none.data()), walked)
                    << "Trig without triggers, waveform " << waveform << " at " << hz << " Hz in calls of " << block;
                const auto nextOfWalk = g3.next();
                EXPECT_EQ (g1.next(), nextOfWalk) << "the same draws, waveform " << waveform << " at " << hz << " Hz";
                EXPECT_EQ (g2.next(), nextOfWalk)
                    << "the same draws in Trig, waveform " << waveform << " at " << hz << " Hz";
            }
}

TEST (Lfo, APairSmoothedSideBySideGivesWhatEachGivesAlone)
{
    // Two LFOs at once step their smoothing filters in one loop. Each must give the values and
    // draw the random numbers it gives alone, run first then second: shapes that step (square,
    // random) and glide, rates slow to fast, calls beyond 4096 frames, one of them unsmoothed.
    struct Case
    {
        int firstWaveform, secondWaveform;
        float firstHz, secondHz;
        bool secondSmoothed;
    };
    const Case cases[] = {
        { Lfo::sine, Lfo::sine, 1.0f, 1.0f, true },
        { Lfo::square, Lfo::randomSteps, 7.0f, 23.3f, true },
        { Lfo::randomSteps, Lfo::saw, 80.0f, 0.01f, true },
        { Lfo::triangle, Lfo::square, 3.0f, 11.0f, false },
    };
    for (const auto& c : cases)
        for (const std::size_t block : { 64, 333, 5000 })
        {
            VornakDSP::RandomGenerator g1 (5), g2 (5);
            LfoRig alone[2] { { 48000.0, c.firstWaveform, c.firstHz, 1, block },
                              { 48000.0, c.secondWaveform, c.secondHz, 1, block } };
            LfoRig paired[2] { { 48000.0, c.firstWaveform, c.firstHz, 1, block },
                               { 48000.0, c.secondWaveform, c.secondHz, 1, block } };
            for (int j = 0; j < 2; ++j)
            {
                const bool smoothed = j == 0 || c.secondSmoothed;
                alone[j].lfo.setSmoothing (smoothed);
                paired[j].lfo.setSmoothing (smoothed);
                alone[j].lfo.setRandomGenerator (&g1);
                paired[j].lfo.setRandomGenerator (&g2);
            }
            for (int call = 0; call < 40; ++call)
            {
                alone[0].lfo.process (alone[0].out.data(), block, 0, alone[0].params, nullptr);
                alone[1].lfo.process (alone[1].out.data(), block, 0, alone[1].params, nullptr);
                Lfo::processPair (paired[0].lfo, paired[0].out.data(), paired[0].params, paired[1].lfo,
                                  paired[1].out.data(), paired[1].params, block, nullptr);
                for (int j = 0; j < 2; ++j)
                    ASSERT_EQ (alone[j].out, paired[j].out)
                        << "LFO " << j + 1 << ", waveforms " << c.firstWaveform << "/" << c.secondWaveform
                        << ", calls of " << block << ", call " << call;
            }
            EXPECT_EQ (g1.next(), g2.next()) << "the same draws, calls of " << block;
        }
}

TEST (Lfo, ManySmoothedSideBySideGiveWhatEachGivesAloneInEveryBuild)
{
    // A voice set's own LFOs, rendered unsmoothed one by one and then smoothed side by side, one
    // LFO a vector lane, must give what each gives alone through `process`, bit for bit, in every
    // vector build this processor runs: counts that fill the lanes or leave some empty, LFOs that
    // stop short (a voice coming to rest), one not smoothed, calls beyond 4096 frames, triggers.
    const ForcedBuildsOnly restore;
    const auto builds = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (builds.empty());
    for (const int64_t build : builds)
    {
        forceBuild (build);
        for (const std::size_t count : { 1u, 3u, 5u, 8u, 12u, 16u })
            for (const std::size_t block : { 64u, 333u, 5000u })
            {
                std::deque<LfoRig> alone, laned; // rigs stay where they are built: their parameters point into them
                std::vector<float> triggers (block, 0.0f);
                triggers[block / 3] = 1.0f;
                for (std::size_t k = 0; k < count; ++k)
                {
                    const int waveform = (int) (k % 6);
                    const float hz = 0.3f + 9.7f * (float) k;
                    for (auto* set : { &alone, &laned })
                    {
                        set->emplace_back (48000.0, waveform, hz, 1, block);
                        set->back().lfo.setSyncMode (Lfo::triggerMode);
                        set->back().lfo.seedOwnRandom (100 + k);
                        set->back().lfo.setSmoothing (k != 2);
                    }
                }
                for (int call = 0; call < 12; ++call)
                {
                    std::vector<Lfo*> lfos;
                    std::vector<float*> outs;
                    std::vector<std::size_t> rendered;
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        // Every fourth LFO stops short in every other call.
                        const std::size_t frames = k % 4 == 3 && call % 2 == 1 ? block / 2 : block;
                        alone[k].lfo.process (alone[k].out.data(), frames, 0, alone[k].params, triggers.data());
                        rendered.push_back (laned[k].lfo.processUnsmoothed (laned[k].out.data(), frames,
                                                                            laned[k].params, triggers.data()));
                        lfos.push_back (&laned[k].lfo);
                        outs.push_back (laned[k].out.data());
                    }
                    Lfo::smoothSideBySide (lfos.data(), outs.data(), rendered.data(), count);
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        const std::size_t n = rendered[k];
                        ASSERT_TRUE (std::equal (alone[k].out.begin(), alone[k].out.begin() + (std::ptrdiff_t) n,
                                                 laned[k].out.begin()))
                            << hwy::TargetName (build) << ": LFO " << k << " of " << count << ", calls of " << block
                            << ", call " << call;
                    }
                }
            }
    }
}
