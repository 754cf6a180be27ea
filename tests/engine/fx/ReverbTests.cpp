#include <gtest/gtest.h>

#include "engine/fx/DelayLine.h"
#include "engine/fx/DelayLineDamped.h"
#include "engine/fx/EarlyReflections.h"
#include "engine/fx/Reverb.h"
#include "engine/fx/EffectsFilter.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace
{
struct ReverbRender
{
    std::vector<float> left, right;
};

// Renders an impulse (left 1, right 0.5 at frame 0) through a fresh core in blocks of `block`.
ReverbRender renderImpulse (double rate, std::size_t frames, std::size_t block, float decay, float damping, bool early,
                            int channels = 2)
{
    VornakDSP::Reverb reverb;
    reverb.earlyReflectionsOn = early;
    reverb.outputScale = 0.58f;
    reverb.prepare (channels, rate);

    ReverbRender r { std::vector<float> (frames, 0.0f), std::vector<float> (frames, 0.0f) };
    r.left[0] = 1.0f;
    r.right[0] = 0.5f;
    std::vector<float> decayBuffer (4096, decay), cutoff (4096, 3000.0f), amount (4096, damping);
    for (std::size_t start = 0; start < frames; start += block)
    {
        const auto n = std::min (block, frames - start);
        reverb.processStereo (r.left.data() + start, r.right.data() + start, n, decayBuffer.data(), cutoff.data(),
                              amount.data());
    }
    return r;
}

double rmsDb (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (auto i = from; i < to; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return 10.0 * std::log10 (sum / static_cast<double> (to - from) + 1.0e-30);
}
} // namespace

TEST (Reverb, FeedbackGainFollowsTheDecayTimeAndRampsFromZero)
{
    VornakDSP::Reverb reverb;
    reverb.prepare (2, 44100.0);
    EXPECT_EQ (reverb.getFeedbackGain(), 0.0f);

    reverb.updateFeedbackGain (2.3f, 256);
    EXPECT_NEAR (reverb.getFeedbackGain(), 0.3860f, 0.00005f);

    struct Case
    {
        float decay;
        float gain;
    };
    const Case cases[] = {
        { 0.0861244f, 0.0005f },                 // one loop per decay time: −60 dB per pass
        { 16.0f, 0.5f * std::pow (0.001f, 0.0861244f / 16.0f) },
        { 0.0f, 0.0f },
        { -1.0f, 0.0f },
        { std::nanf (""), 0.0f },
    };
    for (const auto& c : cases)
    {
        reverb.updateFeedbackGain (c.decay, 64);
        EXPECT_NEAR (reverb.getFeedbackGain(), c.gain, 1.0e-6f) << c.decay;
    }

    reverb.hold = true;
    reverb.updateFeedbackGain (0.5f, 64);
    EXPECT_EQ (reverb.getFeedbackGain(), 0.5f);
}

// With no damping the longest loop falls 60 dB over the decay time; the shorter loops the
// matrix mixes in pass more often, so the whole tail falls somewhat more (about 75 dB).
TEST (Reverb, ImpulseResponseFallsAbout60DbInItsLength)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        const float decay = 1.5f;
        const auto frames = static_cast<std::size_t> (rate * 2.0);
        const auto r = renderImpulse (rate, frames, 512, decay, 0.0f, false);
        const auto window = static_cast<std::size_t> (rate * 0.1);
        const auto early = static_cast<std::size_t> (rate * 0.3);
        const auto late = early + static_cast<std::size_t> (rate * decay);
        const double drop = rmsDb (r.left, early, early + window) - rmsDb (r.left, late, late + window);
        EXPECT_GT (drop, 60.0) << rate;
        EXPECT_LT (drop, 80.0) << rate;
    }
}

TEST (Reverb, HoldSustainsTheTailWithoutGrowth)
{
    VornakDSP::Reverb reverb;
    reverb.earlyReflectionsOn = false;
    reverb.hold = true;
    reverb.prepare (2, 48000.0);
    std::vector<float> l (480, 0.0f), r (480, 0.0f), decay (480, 1.0f), cutoff (480, 3000.0f), amount (480, 0.0f);
    double firstSecond = 0.0, tenthSecond = 0.0;
    for (int block = 0; block < 1000; ++block)   // 10 s
    {
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (r.begin(), r.end(), 0.0f);
        if (block < 100)
            l[0] = 1.0f;   // a few impulses in the first second
        reverb.processStereo (l.data(), r.data(), l.size(), decay.data(), cutoff.data(), amount.data());
        double energy = 0.0;
        for (std::size_t i = 0; i < l.size(); ++i)
            energy += static_cast<double> (l[i]) * l[i] + static_cast<double> (r[i]) * r[i];
        if (block >= 100 && block < 200)
            firstSecond += energy;
        if (block >= 900)
            tenthSecond += energy;
    }
    EXPECT_GT (tenthSecond, firstSecond * 0.5);
    EXPECT_LT (tenthSecond, firstSecond * 2.0);
}

// Reading a chunk longer than the shortest loop would fetch samples the chunk has not written
// yet; long blocks are split so the block length does not change the sound.
TEST (Reverb, LongBlocksGiveTheSameTailAsShortOnes)
{
    for (double rate : { 22050.0, 44100.0, 48000.0 })
        for (bool early : { false, true })
        {
            const auto frames = static_cast<std::size_t> (rate);
            const auto shortBlocks = renderImpulse (rate, frames, 256, 2.3f, 70.0f, early);
            const auto longBlocks = renderImpulse (rate, frames, 4096, 2.3f, 70.0f, early);
            float worst = 0.0f;
            for (std::size_t i = 0; i < frames; ++i)
                worst = std::max ({ worst, std::abs (shortBlocks.left[i] - longBlocks.left[i]),
                                    std::abs (shortBlocks.right[i] - longBlocks.right[i]) });
            EXPECT_LT (worst, 1.0e-5f) << rate << " Hz, early reflections " << early;
            EXPECT_GT (rmsDb (longBlocks.left, frames / 2, frames), -90.0);
        }
}

TEST (Reverb, MonoWritesOnlyTheLeftChannel)
{
    const auto r = renderImpulse (44100.0, 20000, 512, 2.3f, 70.0f, true, 1);
    EXPECT_EQ (r.right[0], 0.5f);
    for (std::size_t i = 1; i < r.right.size(); ++i)
        ASSERT_EQ (r.right[i], 0.0f);
    EXPECT_GT (rmsDb (r.left, 5000, 20000), -90.0);
}

TEST (Reverb, ResetClearsTheTail)
{
    VornakDSP::Reverb reverb;
    reverb.prepare (2, 44100.0);   // early reflections on: their taps must be cleared as well
    std::vector<float> l (512, 0.0f), r (512, 0.0f), decay (512, 16.0f), cutoff (512, 3000.0f), amount (512, 0.0f);
    l[0] = 1.0f;
    for (int block = 0; block < 20; ++block)
    {
        reverb.processStereo (l.data(), r.data(), l.size(), decay.data(), cutoff.data(), amount.data());
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (r.begin(), r.end(), 0.0f);
    }
    reverb.reset();
    for (int block = 0; block < 40; ++block)
    {
        reverb.processStereo (l.data(), r.data(), l.size(), decay.data(), cutoff.data(), amount.data());
        for (std::size_t i = 0; i < l.size(); ++i)
            ASSERT_TRUE (l[i] == 0.0f && r[i] == 0.0f) << "block " << block;
    }
}

TEST (DelayLine, FeedbackProcessRepeatsTheImpulseWithDecayingEchoes)
{
    DelayLine line (100.0f);
    line.prepare (1, 48000.0);
    DelayLineParameters p;
    p.time = 10.0f;
    p.feedback = 0.5f;
    std::vector<float> signal (2000, 0.0f);
    signal[0] = 1.0f;
    for (std::size_t start = 0; start < signal.size(); start += 64)
        line.process (signal.data() + start, std::min<std::size_t> (64, signal.size() - start), 0, p);
    EXPECT_NEAR (signal[545], 1.0f, 1.0e-4f);
    EXPECT_NEAR (signal[1090], 0.5f, 1.0e-4f);
    EXPECT_NEAR (signal[1635], 0.25f, 1.0e-4f);
    EXPECT_NEAR (signal[0], 0.0f, 1.0e-6f);
}

TEST (DelayLineDamped, DampingBlendsTowardsTheLowPass)
{
    DelayLineDamped line (100.0f);
    line.prepare (1, 48000.0);
    std::fill (line.getCutoffBuffer(), line.getCutoffBuffer() + 4096, 1000.0f);

    // A Nyquist-rate square wave is removed by the low-pass, so the blend scales it by 1 − amount.
    for (float amount : { 0.0f, 0.5f, 1.0f })
    {
        std::fill (line.getAmountBuffer(), line.getAmountBuffer() + 4096, amount);
        std::vector<float> x (4096);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = (i % 2 == 0) ? 1.0f : -1.0f;
        line.damp (x.data(), x.size(), 0);
        EXPECT_NEAR (std::abs (x[4000]), 1.0f - amount, 1.0e-3f) << amount;
    }
}

// The reverb damps its four lines side by side and scales them by the feedback gain in one
// blend; each line must get what its own damp and a multiplication by the gain give, with the
// amount and the gain moving every sample, at lengths that leave a tail after the vectors.
TEST (DelayLineDamped, SideBySideMatchesDampThenGainOnEachLine)
{
    constexpr float cutoffHz = 2500.0f;
    std::deque<DelayLineDamped> alone, together;   // lines do not move
    for (int k = 0; k < 4; ++k)
    {
        alone.emplace_back (100.0f);
        together.emplace_back (100.0f);
        alone.back().prepare (1, 48000.0);
        together.back().prepare (1, 48000.0);
        std::fill (alone.back().getCutoffBuffer(), alone.back().getCutoffBuffer() + 4096, cutoffHz);
    }
    uint32_t state = 5;
    const auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
    };
    for (const std::size_t n : { std::size_t { 64 }, std::size_t { 61 }, std::size_t { 100 }, std::size_t { 7 } })
    {
        std::vector<float> amount (n), gain (n);
        for (std::size_t i = 0; i < n; ++i)
        {
            amount[i] = 0.7f + 0.3f * noise();
            gain[i] = 0.45f + 0.01f * static_cast<float> (i) / static_cast<float> (n);
        }
        std::vector<float> expected[4], actual[4];
        DelayLineDamped* lines[4];
        float* data[4];
        for (std::size_t k = 0; k < 4; ++k)
        {
            expected[k].resize (n);
            for (auto& x : expected[k])
                x = noise();
            actual[k] = expected[k];
            std::copy (amount.begin(), amount.end(), alone[k].getAmountBuffer());
            alone[k].damp (expected[k].data(), n, 0);
            for (std::size_t i = 0; i < n; ++i)
                expected[k][i] *= gain[i];
            lines[k] = &together[k];
            data[k] = actual[k].data();
        }
        DelayLineDamped::filterSideBySide (lines, data, 4, n, cutoffHz);
        // The reverb's mix pass blends each line with its low-pass; the same steps here.
        for (std::size_t k = 0; k < 4; ++k)
            for (std::size_t i = 0; i < n; ++i)
            {
                const float x = actual[k][i], s = lines[k]->lowPassed()[i];
                actual[k][i] = (x + (s - x) * amount[i]) * gain[i];
            }
        for (std::size_t k = 0; k < 4; ++k)
            ASSERT_EQ (std::memcmp (expected[k].data(), actual[k].data(), n * sizeof (float)), 0)
                << n << " frames, line " << k;
    }
}

// The cascade's running signal collects the input plus one unit echo per tap, the shortest
// tap (7.645 ms) first because its input already holds the dry signal.
TEST (EarlyReflections, RunningSignalCollectsOneEchoPerCascadeTap)
{
    EarlyReflections early;
    early.prepare (1, 48000.0);
    std::vector<float> x (4096, 0.0f);
    x[0] = 1.0f;
    for (std::size_t start = 0; start < x.size(); start += 128)
        early.process (x.data() + start, 128, 0);
    EXPECT_EQ (x[0], 1.0f);

    for (float ms : { 7.645f, 16.364f, 19.392f })
    {
        const auto at = static_cast<std::size_t> (std::trunc (ms * 0.001f * 48000.0f)) + 65;
        // The interpolator's four weights sum to 1 however the echo falls between samples.
        float sum = 0.0f;
        for (auto i = at - 2; i <= at + 3; ++i)
            sum += x[i];
        EXPECT_NEAR (sum, 1.0f, 1.0e-4f) << ms;
    }
    for (std::size_t i = 1; i < 429; ++i)
        ASSERT_EQ (x[i], 0.0f) << i;
}

// One NaN sample from upstream passes straight through to the output, but never enters the
// lines, where it would circulate for ever.
TEST (Reverb, NonFiniteInputDoesNotSettleInTheNetwork)
{
    VornakDSP::Reverb reverb;
    reverb.earlyReflectionsOn = false;
    reverb.prepare (2, 44100.0);
    std::vector<float> l (256, 0.0f), r (256, 0.0f), decay (256, 16.0f), cutoff (256, 3000.0f), amount (256, 70.0f);
    for (int block = 0; block < 200; ++block)
    {
        std::fill (l.begin(), l.end(), 0.1f);
        std::fill (r.begin(), r.end(), 0.0f);
        if (block == 10)
        {
            l[5] = std::nanf ("");
            r[9] = INFINITY;
        }
        reverb.processStereo (l.data(), r.data(), l.size(), decay.data(), cutoff.data(), amount.data());
        if (block == 10)
            continue;
        for (std::size_t i = 0; i < l.size(); ++i)
            ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << "block " << block << " frame " << i;
    }
}

// A block that is one chunk may run in two halves, the lines read and damped before the input
// arrives, with other sections stepped alongside the damping filters: the core's output and
// those sections' must be what processStereo and a processSideBySide of their own give, with
// the length and colour moving, with and without early reflections, on one channel or two.
TEST (Reverb, OneChunkInTwoHalvesMatchesProcessStereo)
{
    constexpr double rate = 48000.0;
    for (const bool early : { false, true })
        for (const int channels : { 2, 1 })
        {
            VornakDSP::Reverb whole, halves;
            EffectsFilter wholeCut (BiquadType::highPass), halvesCut (BiquadType::highPass);
            for (auto* core : { &whole, &halves })
            {
                core->earlyReflectionsOn = early;
                core->prepare (channels, rate);
            }
            wholeCut.prepare (2, rate);
            halvesCut.prepare (2, rate);

            uint32_t state = 21;
            const auto noise = [&state]
            {
                state = state * 1664525u + 1013904223u;
                return static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
            };
            std::vector<float> decay (4096), cutoff (4096), amount (4096, 70.0f);
            for (int b = 0; b < 60; ++b)
            {
                const std::size_t n =
                    std::min<std::size_t> (whole.getChunkLength(), 64u + static_cast<std::size_t> (b * 97 % 2000));
                ASSERT_TRUE (halves.runsAsOneChunk (n));
                for (std::size_t i = 0; i < n; ++i)
                {
                    decay[i] = 0.5f + static_cast<float> (b % 5);
                    cutoff[i] = 1500.0f + 100.0f * static_cast<float> (b % 7) + static_cast<float> (i);
                }
                std::vector<float> in[2], cuts[2];
                for (int c = 0; c < 2; ++c)
                {
                    in[c].resize (n);
                    cuts[c].resize (n);
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        in[c][i] = b < 40 ? noise() : 0.0f;
                        cuts[c][i] = noise();
                    }
                }
                auto wholeOut = in, halvesOut = in;
                auto wholeCuts = cuts, halvesCuts = cuts;
                const float cutHz = 100.0f + 10.0f * static_cast<float> (b);

                whole.processStereo (wholeOut[0].data(), wholeOut[1].data(), n, decay.data(), cutoff.data(),
                                     amount.data());
                EffectsFilter::Run wholeRuns[2] { { &wholeCut, 0, wholeCuts[0].data(), cutHz, -3.0f, 0.0f },
                                                  { &wholeCut, 1, wholeCuts[1].data(), cutHz, -3.0f, 0.0f } };
                EffectsFilter::processSideBySide (wholeRuns, 2, n);

                EffectsFilter::Run halvesRuns[2] { { &halvesCut, 0, halvesCuts[0].data(), cutHz, -3.0f, 0.0f },
                                                   { &halvesCut, 1, halvesCuts[1].data(), cutHz, -3.0f, 0.0f } };
                halves.beginChunk (n, decay[0], cutoff.data(), amount.data(), halvesRuns, 2);
                halves.finishChunk (halvesOut[0].data(), halvesOut[1].data(), n);

                for (int c = 0; c < 2; ++c)
                {
                    ASSERT_EQ (std::memcmp (wholeOut[c].data(), halvesOut[c].data(), n * sizeof (float)), 0)
                        << "early " << early << ", " << channels << " channels, block " << b << ", channel " << c;
                    ASSERT_EQ (std::memcmp (wholeCuts[c].data(), halvesCuts[c].data(), n * sizeof (float)), 0)
                        << "early " << early << ", " << channels << " channels, block " << b << ", low cut " << c;
                }
            }
        }
}
