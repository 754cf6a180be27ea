/*
 * Tests the effect units and the DSP blocks they are built from: drive, bit crusher, crusher,
 * tremolo, delay and reverb. Each test makes a fresh unit, calls prepare with a channel count and
 * sample rate, and passes per-sample parameter buffers built by Constant. It then checks the
 * output against hand-traced numbers, against the same signal run through separate DSP pieces, or
 * against silence. Many tests split the input into short blocks so that state kept between process
 * calls (crusher holds, tremolo phase, delay lines, reverb tail) has to carry across block edges.
 */
#include <gtest/gtest.h>

#include "engine/dsp/BitCrusher.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/Gain.h"
#include "engine/fx/SimpleCrusher.h"
#include "engine/fx/SimpleDelay.h"
#include "engine/fx/SimpleDrive.h"
#include "engine/fx/SimpleReverb.h"
#include "engine/fx/SimpleTremolo.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// A constant per-sample parameter buffer of 4096 frames.
struct Constant
{
    // Every process call in this file passes at most 4096 frames, so a Constant is always long
    // enough for the frames it is read for.
    explicit Constant (float v) : values (4096, v) {}
    // The implicit conversion lets a Constant be passed wherever process takes a const float*. A
    // temporary such as Constant (c.gainDb) lives until the end of the full call expression, so
    // its pointer stays valid for the whole call.
    operator const float*() const { return values.data(); }
    std::vector<float> values;
};

// Returns the index of the first sample louder than the threshold, or x.size() when there is none,
// which the tests read as silence. A NaN sample never compares greater, so it counts as silent.
// With threshold 0, any nonzero sample counts, however small.
std::size_t firstNonZero (const std::vector<float>& x, float threshold = 1.0e-9f)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return i;
    return x.size();
}

struct DelaySettings
{
    // Times are in milliseconds and mix is in percent: at 48 kHz, freeTime 100 is 4800 samples.
    float feedback = 0.5f, mix = 100.0f, freeTime = 250.0f, lowPass = 20000.0f, highPass = 20.0f, stereo = 1.0f;
};

// Runs a stereo pair through the delay in host blocks of `block` frames.
void runDelay (SimpleDelay& delay, std::vector<float>& left, std::vector<float>& right, const DelaySettings& s,
               std::size_t block = 512)
{
    const Constant feedback (s.feedback), mix (s.mix), time (s.freeTime), lowPass (s.lowPass), highPass (s.highPass),
        stereo (s.stereo);
    // The last block may be short. For 60000 frames in blocks of 512 there are 117 full blocks and
    // one of 96.
    for (std::size_t start = 0; start < left.size(); start += block)
    {
        const auto n = std::min (block, left.size() - start);
        // The parameter pointers always start at index 0 rather than at start, which is harmless
        // because every value in a Constant is the same.
        delay.process (left.data() + start, n, 0, feedback, mix, time, lowPass, highPass, stereo);
        delay.process (right.data() + start, n, 1, feedback, mix, time, lowPass, highPass, stereo);
    }
}
} // namespace

TEST (SimpleDrive, ShapesAndScalesTheBoostedSignal)
{
    struct Case
    {
        bool hard;
        float gainDb;
        float in;
        float expected;
    };
    // The expected values assume the input is boosted by 6 before shaping and scaled by 1/6 after.
    // For example, 0.1 becomes 0.6, tanh gives 0.537, and dividing by 6 gives 0.0895. A hard-clip
    // input of 0.5 becomes 3, clamps to 1 and ends at 1/6.
    const Case cases[] = {
        { false, 0.0f, 0.1f, 0.0895083f },                       // tanh(0.6) / 6
        { false, 0.0f, -0.1f, -0.0895083f },
        { true, 0.0f, 0.1f, 0.1f },                              // 0.6 stays inside ±1
        { true, 0.0f, 0.5f, 1.0f / 6.0f },                       // 3 clipped to 1
        { false, 20.0f, 0.1f, std::tanh (6.0f) / 6.0f },         // ×10 before the shape
    };
    for (const auto& c : cases)
    {
        SimpleDrive drive;
        drive.prepare (1, 48000.0);
        drive.hardShape = c.hard;
        std::vector<float> x (64, c.in);
        // Only the last of the 64 samples is checked, so the result does not depend on how the
        // first samples of a fresh unit come out.
        drive.process (x.data(), x.size(), 0, Constant (c.gainDb), Constant (100.0f), Constant (0.0f), Constant (0.0f));
        EXPECT_NEAR (x[63], c.expected, 2.0e-6f) << "hard " << c.hard << ", " << c.gainDb << " dB, in " << c.in;
    }
}

TEST (SimpleDrive, OnePassAtAHeldGainMatchesTheSeparatePassesBitForBit)
{
    namespace Vec = VornakDSP::Vec;
    // Inputs around the clip points, tiny and huge ones, zeros of both signs, NaN and infinities.
    std::vector<float> input;
    // The 601 ramp values run from -0.411 to 0.411. Boosted by 6, they reach about ±2.47, which
    // covers both sides of the ±1 clip point.
    for (int i = -300; i <= 300; ++i)
        input.push_back ((float) i * 0.00137f);
    for (float x : { 1.0f / 6.0f, -1.0f / 6.0f, 0.16666667f, 1.0e-30f, -3.0e5f, 0.0f, -0.0f, std::nanf (""), INFINITY,
                     -INFINITY })
        input.push_back (x);
    // The extreme, NaN and negative-infinity gains check that the fused path matches the separate
    // passes even where the factor overflows, vanishes or is not a number.
    const float gains[] { 0.0f, 20.0f, -6.5f, 119.0f, 400.0f, -1000.0f, std::nanf (""), -INFINITY };
    Gain held; // one unit through every gain: the factor it keeps must follow each new one
    for (bool hard : { false, true })
        for (float db : gains)
        {
            // The separate passes, as the drive runs them at a moving gain.
            std::vector<float> expected (input.size());
            // The reference path, in order: boost, gain from a per-sample dB buffer, clamp or
            // tanh, then cut. Each step writes its result back into expected.
            Vec::mulC (input.data(), SimpleDrive::boost, expected.data(), expected.size());
            Gain gain;
            const std::vector<float> dbs (input.size(), db);
            GainParameters g;
            g.gainBuffer = dbs.data();
            g.hasBuffer = true;
            gain.process (expected.data(), expected.size(), g);
            if (hard)
                Vec::clamp (expected.data(), -1.0f, 1.0f, expected.data(), expected.size());
            else
                Vec::tanh (expected.data(), expected.data(), expected.size());
            Vec::mulC (expected.data(), SimpleDrive::cut, expected.data(), expected.size());

            // heldFactor turns the held dB value into the factor the fused pass multiplies by.
            // Calling it twice with the same dB must give an identical factor.
            const float factor = held.heldFactor (db);
            EXPECT_EQ (held.heldFactor (db), factor) << "the kept factor";
            std::vector<float> fused (input.size());
            SimpleDrive::shapeAtHeldGain (input.data(), fused.data(), fused.size(), factor, hard);
            for (std::size_t i = 0; i < input.size(); ++i)
            {
                // memcmp compares the exact bits, so -0 and +0 count as different, which == would
                // not catch. Any two NaNs are accepted, because NaN payload bits may differ.
                const bool same = std::memcmp (&fused[i], &expected[i], sizeof (float)) == 0
                                  || (std::isnan (fused[i]) && std::isnan (expected[i]));
                ASSERT_TRUE (same) << "hard " << hard << ", " << db << " dB, in " << input[i] << ": " << fused[i]
                                   << " against " << expected[i];
            }
        }
}

TEST (SimpleDrive, OffOrDryPassesTheSignalUnchanged)
{
    SimpleDrive drive;
    drive.prepare (1, 48000.0);
    std::vector<float> x (256), original;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (static_cast<float> (i) * 0.1f);
    original = x;
    // A mix of 0 must return the input bit for bit, even at 36 dB of gain.
    drive.process (x.data(), x.size(), 0, Constant (36.0f), Constant (0.0f), Constant (12.0f), Constant (12.0f));
    EXPECT_EQ (x, original);
    drive.on = false;
    // With the unit switched off, a full mix must also leave the signal untouched.
    drive.process (x.data(), x.size(), 0, Constant (36.0f), Constant (100.0f), Constant (12.0f), Constant (12.0f));
    EXPECT_EQ (x, original);
}

TEST (BitCrusher, FullDepthAndRateIsAnIdentity)
{
    BitCrusher crusher;
    crusher.prepare (1, 44100.0);
    std::vector<float> x (300), original;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin (static_cast<float> (i) * 0.37f) * 1.3f + 1.0e-7f;
    original = x;
    crusher.process (x.data(), x.size(), 0, 16.0f, 1.0f);
    EXPECT_EQ (x, original);
}

TEST (BitCrusher, DepthOneTruncatesToWholeNumbers)
{
    BitCrusher crusher;
    crusher.prepare (1, 44100.0);
    // At depth 1 each value is truncated toward zero: -0.99 becomes -0, -1.5 becomes -1 and 2.7
    // becomes 2, with no clamp to ±1. The vector == treats -0 as equal to 0, so the sign of a zero
    // result is not checked.
    std::vector<float> x { 0.99f, -0.99f, 0.5f, -0.001f, 1.0f, -1.5f, 2.7f, 0.0f };
    crusher.process (x.data(), x.size(), 0, 1.0f, 1.0f);
    const std::vector<float> expected { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 2.0f, 0.0f };
    EXPECT_EQ (x, expected);
}

TEST (BitCrusher, RateSetsTheHoldAndHoldsCarryAcrossBlocks)
{
    struct Case
    {
        float rate;
        std::size_t every;
    };
    // Rate 0 holds each sample for 65 frames, rate 0.9 for 7 and rate 0.5 for 33.
    const Case cases[] = { { 0.0f, 65 }, { 0.9f, 7 }, { 0.5f, 33 } };
    for (const auto& c : cases)
    {
        BitCrusher crusher;
        crusher.prepare (2, 44100.0);
        std::vector<float> x (1000);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float> (i) / 1000.0f;
        // Blocks of 10 frames divide none of 7, 33 or 65, so every hold has to span block edges.
        // Channel 1 of a two-channel unit is used alone.
        for (std::size_t start = 0; start < x.size(); start += 10)   // short blocks: holds carry over
            crusher.process (x.data() + start, 10, 1, 16.0f, c.rate);
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            // Frame i repeats frame (i / every) * every. For example, at rate 0.9 frame 20 takes
            // frame 14, whose value 0.014 becomes trunc(458.752) / 32768, which is 458 / 32768.
            const auto taken = (i / c.every) * c.every;
            const float levels = 32768.0f;
            ASSERT_FLOAT_EQ (x[i], std::trunc (levels * static_cast<float> (taken) / 1000.0f) / levels)
                << "rate " << c.rate << " frame " << i;
        }
    }
}

TEST (SimpleCrusher, SwitchAndPercentRate)
{
    SimpleCrusher crusher;
    crusher.prepare (1, 44100.0);
    std::vector<float> x (8, 0.7f);
    // At depth 1 the input 0.7 is truncated to 0, so the last sample shows whether the crusher
    // acted.
    crusher.process (x.data(), x.size(), 0, Constant (1.0f), Constant (100.0f));
    EXPECT_EQ (x[7], 0.0f);
    crusher.on = false;
    std::vector<float> y (8, 0.7f);
    crusher.process (y.data(), y.size(), 0, Constant (1.0f), Constant (100.0f));
    EXPECT_EQ (y[7], 0.7f);
}

TEST (SimpleTremolo, GainSwingsAroundOneWithTheRatesPeriod)
{
    struct Case
    {
        float amount;
        float low;
        float high;
    };
    // The amount in percent sets the swing around 1: 100 gives 0 to 2, 50 gives 0.5 to 1.5, and 0
    // leaves a flat 1.
    const Case cases[] = { { 100.0f, 0.0f, 2.0f }, { 50.0f, 0.5f, 1.5f }, { 0.0f, 1.0f, 1.0f } };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SimpleTremolo tremolo;
        tremolo.prepare (2, rate);
        std::vector<float> left (48000, 1.0f), right (48000, 1.0f);   // one second of unit input
        for (std::size_t start = 0; start < left.size(); start += 480)
        {
            // A rate of 2 Hz at 48 kHz gives a period of 24000 samples. Each 480-frame block is
            // processed for channel 0 and then for channel 1.
            tremolo.process (left.data() + start, 480, 0, Constant (2.0f), Constant (c.amount));
            tremolo.process (right.data() + start, 480, 1, Constant (2.0f), Constant (c.amount));
        }
        // Identical outputs show that processing channel 1 on the same block does not advance the
        // phase a second time.
        EXPECT_EQ (left, right) << "channel 1 follows channel 0's phase";
        const auto [lo, hi] = std::minmax_element (left.begin(), left.end());
        EXPECT_NEAR (*lo, c.low, 1.0e-4f) << c.amount;
        EXPECT_NEAR (*hi, c.high, 1.0e-4f) << c.amount;
        if (c.amount > 0.0f)
        {
            // Peaks a period (0.5 s = 24000 samples) apart, the first a quarter period in.
            EXPECT_NEAR (left[6000], c.high, 1.0e-4f);
            EXPECT_NEAR (left[18000], c.low, 1.0e-4f);
            EXPECT_NEAR (left[30000], c.high, 1.0e-4f);
            // The gain starts at exactly 1 and reaches its high point a quarter period in, as a
            // sine would.
            EXPECT_NEAR (left[0], 1.0f, 1.0e-6f);
        }
    }
}

// The first echo of an impulse is the impulse after the loop filters, 500 ms + 65 samples on.
TEST (SimpleDelay, QuarterNoteAt120BpmEchoesAfter500MsPlus65Samples)
{
    const double rate = 44100.0;
    SimpleDelay delay;
    delay.prepare (2, rate);
    delay.pingPong = false;
    // 0.25 of a whole note at 120 BPM is one beat: 4 beats at 0.5 s each is 2 s, times 0.25 is 0.5
    // s, which is 22050 samples at 44.1 kHz.
    delay.syncFraction = 0.25f;
    delay.setTempo (120.0f);

    std::vector<float> left (60000, 0.0f), right (60000, 0.0f);
    left[0] = 1.0f;
    DelaySettings s;
    s.lowPass = 5000.0f;
    s.highPass = 100.0f;
    runDelay (delay, left, right, s);

    // The same impulse through a fresh high-pass and low-pass pair, as the loop filters it.
    std::vector<float> filtered (4096, 0.0f);
    filtered[0] = 1.0f;
    BiquadFilter hp (BiquadType::highPass), lp (BiquadType::lowPass);
    hp.prepare (1, rate);
    lp.prepare (1, rate);
    BiquadFilterParameters hpSettings, lpSettings;
    hpSettings.cutoff = s.highPass;
    hpSettings.resonance = -3.0f;
    lpSettings.cutoff = s.lowPass;
    lpSettings.resonance = -3.0f;
    // Only the first 64 samples are filtered, high-pass first and then low-pass, which is enough
    // for the window compared below.
    hp.process (filtered.data(), 64, 0, hpSettings);
    lp.process (filtered.data(), 64, 0, lpSettings);

    const std::size_t echo = 22050 + 65;
    EXPECT_EQ (firstNonZero (left), echo);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_NEAR (left[echo + i], filtered[i], 1.0e-6f) << i;
    // Ping-pong is off and only the left input had an impulse, so the right output must stay
    // completely silent.
    EXPECT_EQ (firstNonZero (right), right.size());
}

// Each channel runs its own pair of lines: line 1 echoes the input after T, line 2 repeats
// line 1's echo after 2T, and the stereo setting decides how much of each a channel hears.
TEST (SimpleDelay, PingPongSendsEachLineToItsOwnSideAtFullStereo)
{
    struct Case
    {
        float stereo;
        float atT;
        float at2T;
    };
    // The right channel gets the complement of the left. At stereo 1, left hears everything at T
    // and nothing at 2T. At 0, each side hears half of each echo. At -1, the roles swap.
    const Case cases[] = { { 1.0f, 1.0f, 0.0f }, { 0.0f, 0.5f, 0.5f }, { -1.0f, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        SimpleDelay delay;
        delay.prepare (2, 48000.0);
        delay.sync = false;
        std::vector<float> left (12000, 0.0f), right (12000, 0.0f);
        left[0] = right[0] = 1.0f;
        DelaySettings s;
        s.freeTime = 100.0f;   // 4800 samples, + 65
        s.feedback = 1.0f;
        s.stereo = c.stereo;
        // Feedback 1 keeps the second repeat at full level, so the 2T check compares like with
        // like.
        runDelay (delay, left, right, s);

        // A few samples around each echo: the loop filters spread it slightly.
        const auto echoAt = [] (const std::vector<float>& x, std::size_t at)
        {
            float sum = 0.0f;
            // This sums signed samples over six frames, so the energy spread by the filters is
            // counted in one value.
            for (std::size_t i = at; i < at + 6; ++i)
                sum += x[i];
            return sum;
        };
        EXPECT_NEAR (echoAt (left, 4865), c.atT, 0.06f) << c.stereo;
        // 9730 is 2 × 4865: each pass through the line adds the 65-sample offset again.
        EXPECT_NEAR (echoAt (left, 9730), c.at2T, 0.06f) << c.stereo;
        EXPECT_NEAR (echoAt (right, 4865), 1.0f - c.atT, 0.06f) << c.stereo;
        EXPECT_NEAR (echoAt (right, 9730), 1.0f - c.at2T, 0.06f) << c.stereo;
    }
}

// Echoes left in the lines must not come back: a switch off and on (even between two blocks,
// with no block processed while off) and a reset both start from empty lines.
TEST (SimpleDelay, SwitchingOffAndOnOrResettingStartsFromEmptyLines)
{
    // 0: reset (a preset load); 1: off and on between two blocks; 2: one block processed while off.
    for (int way : { 0, 1, 2 })
    {
        SimpleDelay delay;
        delay.prepare (2, 48000.0);
        delay.sync = false;
        DelaySettings s;
        s.freeTime = 100.0f;
        s.feedback = 0.9f;
        std::vector<float> left (2000, 0.0f), right (2000, 0.0f);
        left[0] = 1.0f;
        // 2000 frames is less than the 4865-frame echo time, so the impulse is still inside the
        // lines.
        runDelay (delay, left, right, s);   // the impulse is in the lines, not yet heard

        if (way == 0)
            delay.reset();
        // For way 0 the unit stays on after its reset. Ways 1 and 2 switch it off here.
        delay.setOn (way == 0);
        if (way == 2)
        {
            std::vector<float> l (64, 0.0f), r (64, 0.0f);
            runDelay (delay, l, r, s);
        }
        delay.setOn (true);

        std::vector<float> l (40000, 0.0f), r (40000, 0.0f);
        // 40000 frames covers about eight echo periods, so any echo that survived would show up.
        runDelay (delay, l, r, s);
        EXPECT_EQ (firstNonZero (l), l.size()) << "way " << way;
        EXPECT_EQ (firstNonZero (r), r.size()) << "way " << way;
    }
}

TEST (SimpleDelay, UnusableTempoKeepsTheLastOne)
{
    SimpleDelay delay;
    delay.prepare (1, 48000.0);
    EXPECT_EQ (delay.getTempo(), 120.0f);
    delay.setTempo (90.0f);
    // Zero, negative, NaN and infinite tempos must each be ignored, leaving the last good tempo in
    // place.
    for (float bad : { 0.0f, -120.0f, std::nanf (""), INFINITY })
    {
        delay.setTempo (bad);
        EXPECT_EQ (delay.getTempo(), 90.0f) << bad;
    }
}

// 100 % feedback with a loud, steady input: repeats stay, but the loop never runs away.
TEST (SimpleDelay, FullFeedbackStaysBounded)
{
    SimpleDelay delay;
    delay.prepare (2, 48000.0);
    delay.sync = false;
    DelaySettings s;
    s.feedback = 1.0f;
    s.freeTime = 10.0f;
    s.stereo = 0.3f;
    float peak = 0.0f;
    for (int block = 0; block < 2000; ++block)
    {
        std::vector<float> left (512), right (512);
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = (i % 200 < 100) ? 0.9f : -0.9f;
        runDelay (delay, left, right, s);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        }
    }
    EXPECT_LE (peak, SimpleDelay::loopCeiling * 1.5f);
}

TEST (SimpleDelay, LoopCeilingLeavesNormalLevelsAloneAndSaturatesTowardsTwo)
{
    std::vector<float> x { 0.0f, 0.5f, -1.0f, 1.5f, -3.0f, 100.0f, std::nanf ("") };
    SimpleDelay::limitLoop (x.data(), x.size());
    EXPECT_EQ (x[0], 0.0f);
    EXPECT_EQ (x[1], 0.5f);
    EXPECT_EQ (x[2], -1.0f);
    // Above 1 in magnitude, the result is 1 + tanh(|x| - 1) with the input's sign. So 1.5 becomes
    // about 1.462, 100 comes within 1e-6 of 2, and NaN becomes 0.
    EXPECT_NEAR (x[3], 1.0f + std::tanh (0.5f), 1.0e-6f);
    EXPECT_NEAR (x[4], -(1.0f + std::tanh (2.0f)), 1.0e-6f);
    EXPECT_NEAR (x[5], 2.0f, 1.0e-6f);
    EXPECT_EQ (x[6], 0.0f);

    // One loud or NaN sample anywhere in a longer block (inside a vector or in the tail) is
    // found and limited; the rest of the block stays as it was.
    for (const float loud : { 1.5f, -3.0f, std::nanf ("") })
        for (const std::size_t at : { 0u, 5u, 8u, 15u, 16u, 31u, 36u })
        {
            std::vector<float> block (37, 0.25f);
            block[at] = loud;
            SimpleDelay::limitLoop (block.data(), block.size());
            const float expected =
                std::isnan (loud) ? 0.0f : std::copysign (1.0f + std::tanh (std::abs (loud) - 1.0f), loud);
            EXPECT_NEAR (block[at], expected, 1.0e-6f) << loud << " at " << at;
            // Putting the loud sample back to 0.25 lets one comparison prove that no other sample
            // in the block changed.
            block[at] = 0.25f;
            EXPECT_EQ (block, std::vector<float> (37, 0.25f)) << loud << " at " << at;
        }
}

TEST (SimpleReverb, ResetAndSwitchingClearTheTail)
{
    // 0: reset (a preset load); 1: off and on between two blocks; 2: one block processed while off.
    for (int way : { 0, 1, 2 })
    {
        SimpleReverb reverb;
        reverb.prepare (2, 44100.0);
        // The same buffers are used for every block, so each process call sees identical
        // parameters.
        const Constant preDelay (10.0f), lowCut (20.0f), length (16.0f), mix (100.0f), colour (18000.0f);
        std::vector<float> l (512, 0.0f), r (512, 0.0f);
        l[0] = 1.0f;
        // Only the first block carries the impulse. The later blocks of zeros let the tail build
        // up inside the reverb.
        for (int block = 0; block < 20; ++block)
        {
            reverb.process (l.data(), r.data(), l.size(), preDelay, lowCut, length, mix, colour);
            std::fill (l.begin(), l.end(), 0.0f);
            std::fill (r.begin(), r.end(), 0.0f);
        }
        if (way == 0)
            reverb.reset();
        reverb.setOn (way == 0);
        if (way == 2)
            reverb.process (l.data(), r.data(), l.size(), preDelay, lowCut, length, mix, colour);
        reverb.setOn (true);
        for (int block = 0; block < 40; ++block)
        {
            reverb.process (l.data(), r.data(), l.size(), preDelay, lowCut, length, mix, colour);
            // With threshold 0, even the smallest leftover sample of the old tail fails the test.
            // The 40 blocks cover about 0.46 s.
            ASSERT_EQ (firstNonZero (l, 0.0f), l.size()) << "way " << way << " block " << block;
            ASSERT_EQ (firstNonZero (r, 0.0f), r.size()) << "way " << way << " block " << block;
        }
    }
}

TEST (SimpleReverb, MonoInstanceTouchesOnlyTheFirstChannel)
{
    SimpleReverb reverb;
    reverb.prepare (1, 44100.0);
    std::vector<float> l (4096, 0.0f);
    l[0] = 1.0f;
    // The unit is prepared for one channel and given a null right pointer, so only the left buffer
    // may be read or written.
    reverb.process (l.data(), nullptr, 4096, Constant (10.0f), Constant (200.0f), Constant (2.3f), Constant (50.0f),
                    Constant (3000.0f));
    EXPECT_EQ (l[0], 1.0f);   // centred mix at 50 %: the dry signal at full level
    // Some sample after the first must be nonzero, which shows the wet signal reached the single
    // channel.
    EXPECT_GT (std::abs (*std::max_element (l.begin() + 1, l.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); })),
               0.0f);
}

// The loop filters accept cutoffs up to 20 kHz at every supported rate; even where that lies
// above Nyquist the echoes must die away rather than ring up.
TEST (SimpleDelay, LoopFiltersStayStableFrom22050To192000Hz)
{
    struct Cutoffs
    {
        float highPass;
        float lowPass;
    };
    // 20 kHz lies above Nyquist at 22050 Hz (limit 11025 Hz) and at 32000 Hz (limit 16000 Hz).
    const Cutoffs cutoffs[] = { { 20.0f, 20000.0f }, { 20000.0f, 20000.0f }, { 20.0f, 20.0f }, { 10000.0f, 20000.0f } };
    for (double rate : { 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 })
        for (const auto& c : cutoffs)
        {
            SimpleDelay delay;
            delay.prepare (2, rate);
            delay.sync = false;
            DelaySettings s;
            s.feedback = 0.5f;
            s.freeTime = 10.0f;
            s.highPass = c.highPass;
            s.lowPass = c.lowPass;
            // Two seconds of output are produced. With 10 ms echoes at 0.5 feedback, the second
            // half should hold only far-decayed repeats, so a peak of 1e-4 or more there means the
            // loop rang up.
            const auto frames = static_cast<std::size_t> (rate * 2.0);
            std::vector<float> left (frames, 0.0f), right (frames, 0.0f);
            left[0] = right[0] = 1.0f;
            runDelay (delay, left, right, s);
            float tail = 0.0f;
            for (std::size_t i = 0; i < frames; ++i)
            {
                ASSERT_TRUE (std::isfinite (left[i])) << rate << " Hz, " << c.highPass << "/" << c.lowPass;
                if (i > frames / 2)
                    tail = std::max (tail, std::abs (left[i]));
            }
            EXPECT_LT (tail, 1.0e-4f) << rate << " Hz, high-pass " << c.highPass << ", low-pass " << c.lowPass;
        }
}
