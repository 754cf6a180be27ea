#include <gtest/gtest.h>

#include "engine/fx/DelayLine.h"
#include "engine/fx/DelayLineDamped.h"
#include "engine/fx/EarlyReflections.h"
#include "engine/fx/Reverb.h"

#include <cmath>
#include <vector>

namespace
{
struct ReverbRender
{
    std::vector<float> left, right;
};

// Renders an impulse (left 1, right 0.5 at frame 0) through a fresh core in blocks of `block`.
ReverbRender renderImpulse (double rate, std::size_t frames, std::size_t block, float decay, float damping,
                            bool early, int channels = 2)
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
        reverb.processStereo (r.left.data() + start, r.right.data() + start, n, decayBuffer.data(), cutoff.data(), amount.data());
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

    struct Case { float decay; float gain; };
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
