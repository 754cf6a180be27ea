/*
 * Checks the gain stage, the dry/wet mixer and the peak meter against tabulated values and plain
 * definitions. Most tests run each block twice, once with a parameter held and once with it
 * moving, and demand identical bits, so the held fast path and the per-sample path cannot drift
 * apart. Others feed NaN, extreme levels, aliased buffers and block lengths from 0 to 5000 frames
 * to pin down edge behaviour.
 */
#include <gtest/gtest.h>

#include "engine/dsp/DryWet.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/PeakMeter.h"
#include "DspTestHelpers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Shared by the rows below that check how NaN parameters and samples are handled.
const float qnan = std::numeric_limits<float>::quiet_NaN();
}

TEST (Gain, ConstantAndPerSampleDecibels)
{
    struct Row
    {
        float db;
        float factor;
    };
    // Each factor is 10^(dB / 20): -6 dB gives 0.501187, +12 dB gives 3.981072; the 2e-6 tolerance
    // is applied on a 0.5 input.
    const Row rows[] {
        { 0.0f, 1.0f }, { -6.0f, 0.501187f }, { 6.0f, 1.995262f }, { -60.0f, 0.001f }, { 12.0f, 3.981072f }
    };
    Gain gain;
    gain.prepare (1, 44100.0);
    for (const auto& r : rows)
    {
        std::vector<float> data (100, 0.5f);
        GainParameters p;
        p.gainDb = r.db;
        gain.process (data.data(), data.size(), p);
        EXPECT_NEAR (data[99], 0.5f * r.factor, 2.0e-6f) << r.db;

        // The same through a per-sample buffer.
        std::vector<float> buffered (100, 0.5f), dbs (100, r.db);
        // With hasBuffer set, the level comes per frame from dbs, so this path must land on the
        // same factor as the constant one.
        p.gainBuffer = dbs.data();
        p.hasBuffer = true;
        gain.process (buffered.data(), buffered.size(), p);
        EXPECT_NEAR (buffered[99], 0.5f * r.factor, 2.0e-6f) << r.db;
    }

    // Per sample, each gain applies to its own sample; blocks longer than a work buffer are done whole.
    std::vector<float> data (5000, 1.0f), dbs (5000);
    // Alternating 0 and -20 dB: even frames stay at 1, odd ones drop to 0.1. Checking frames 10
    // and 11 and 4998 and 4999 covers both ends of a 5000-frame block.
    for (std::size_t i = 0; i < dbs.size(); ++i)
        dbs[i] = i % 2 == 0 ? 0.0f : -20.0f;
    GainParameters p;
    p.gainBuffer = dbs.data();
    p.hasBuffer = true;
    gain.process (data.data(), data.size(), p);
    EXPECT_NEAR (data[4998], 1.0f, 1.0e-6f);
    EXPECT_NEAR (data[4999], 0.1f, 1.0e-6f);
    EXPECT_NEAR (data[10], 1.0f, 1.0e-6f);
    EXPECT_NEAR (data[11], 0.1f, 1.0e-6f);
}

TEST (Gain, NanMutesAndExtremeGainsStayFinite)
{
    Gain gain;
    // NaN, plus or minus a million dB and infinity must each leave finite output, on both the
    // constant and the buffered path, even though this gain is never prepared.
    for (float db : { qnan, 1.0e6f, -1.0e6f, std::numeric_limits<float>::infinity() })
    {
        std::vector<float> data (16, 1.0f), dbs (16, db);
        GainParameters p;
        p.gainDb = db;
        gain.process (data.data(), data.size(), p);
        EXPECT_TRUE (DspTest::allFinite (data.data(), data.size())) << db;
        p.hasBuffer = true;
        p.gainBuffer = dbs.data();
        gain.process (data.data(), data.size(), p);
        EXPECT_TRUE (DspTest::allFinite (data.data(), data.size())) << db;
    }
    // The input is 1, so output under 1e-15 shows a NaN level was taken as near silence instead of
    // being passed through.
    std::vector<float> data (4, 1.0f);
    GainParameters p;
    p.gainDb = qnan;
    gain.process (data.data(), data.size(), p);
    EXPECT_LT (data[0], 1.0e-15f); // −400 dB
}

TEST (Gain, ALevelAtRestScalesBitForBitAsAMovingOne)
{
    Gain gain;
    gain.prepare (1, 44100.0);
    for (const float db : { -400.0f, -37.5f, 0.0f, 6.02f, 24.0f, 500.0f })
    {
        std::vector<float> a (70), b (70);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = b[i] = std::sin (0.3f * (float) i);
        auto c = a;
        std::vector<float> held (70, db), moving (70, db);
        // Only the last frame moves, so the first 69 frames must match the held run bit for bit.
        moving.back() = db - 1.0f;
        GainParameters p;
        p.hasBuffer = true;
        p.gainBuffer = held.data();
        gain.process (a.data(), a.size(), p);
        p.gainBuffer = moving.data();
        gain.process (b.data(), b.size(), p);
        EXPECT_EQ (std::memcmp (a.data(), b.data(), 69 * sizeof (float)), 0) << db;
        // A caller that knows the level rests gets the same, without the search for a move.
        p.gainBuffer = held.data();
        // knownHeld with the same held buffer must reproduce all 70 frames of the held run.
        p.knownHeld = true;
        gain.process (c.data(), c.size(), p);
        EXPECT_EQ (std::memcmp (a.data(), c.data(), c.size() * sizeof (float)), 0) << db;
    }
}

TEST (DryWet, GainsByModeAndAmount)
{
    struct Row
    {
        bool centred, power;
        float amount;
        float dryGain, wetGain;
    };
    // Power curve at 25 %: the wet half-amount 0.5 raised to 1.5 gives 0.35355339.
    const float p25 = 0.35355339f; // 0.5^1.5
    // Uncentred is a crossfade: 25 gives dry 0.75 and wet 0.25. Centred keeps dry at 1 while wet
    // rises to 50 %, then lowers dry, so 25 gives wet 0.5 and 75 gives dry 0.5. Amounts below 0 or
    // above 100 read as 0 or 100, and NaN as dry alone.
    const Row rows[] {
        { false, false, 0, 1, 0 },         { false, false, 100, 0, 1 },  { false, false, 25, 0.75f, 0.25f },
        { false, true, 25, 0.75f, 0.25f }, // the power curve needs the centred form
        { false, false, -20, 1, 0 },       { false, false, 130, 0, 1 },  { false, false, qnan, 1, 0 },
        { true, false, 0, 1, 0 },          { true, false, 50, 1, 1 },    { true, false, 100, 0, 1 },
        { true, false, 25, 1, 0.5f },      { true, false, 75, 0.5f, 1 }, { true, true, 25, 1, p25 },
        { true, true, 75, p25, 1 },        { true, true, 50, 1, 1 },     { true, true, -20, 1, 0 },
        { true, true, 130, 0, 1 },         { true, true, qnan, 1, 0 },
    };
    for (const auto& r : rows)
    {
        VornakDSP::DryWet mix;
        mix.setCentred (r.centred);
        mix.setPower (r.power);
        mix.prepare (1, 44100.0);
        std::vector<float> ones (64, 1.0f), zeros (64, 0.0f), amount (64, r.amount), out (64);
        // Ones on dry with zeros on wet read the dry gain at frame 63; the swapped call reads the
        // wet gain.
        mix.process (ones.data(), zeros.data(), out.data(), 64, amount.data());
        EXPECT_NEAR (out[63], r.dryGain, 1.0e-6f) << r.centred << r.power << " " << r.amount;
        mix.process (zeros.data(), ones.data(), out.data(), 64, amount.data());
        EXPECT_NEAR (out[63], r.wetGain, 1.0e-6f) << r.centred << r.power << " " << r.amount;
    }
}

TEST (DryWet, OutputMayAliasTheDryBufferAndLongBlocksAreMixedWhole)
{
    VornakDSP::DryWet mix;
    mix.setCentred (false);
    std::vector<float> dry (5000, 1.0f), wet (5000, 3.0f), amount (5000, 50.0f);
    // Output is the dry buffer itself; at 50 % uncentred each frame is (1 + 3) / 2 = 2, checked at
    // both ends of a 5000-frame block.
    mix.process (dry.data(), wet.data(), dry.data(), dry.size(), amount.data());
    EXPECT_FLOAT_EQ (dry[0], 2.0f);
    EXPECT_FLOAT_EQ (dry[4999], 2.0f);
}

TEST (DryWet, AHeldAmountMixesBitForBitAsAMovingOne)
{
    // A held amount takes a one-pass path; a block whose amount moves only on its last frame
    // takes the per-sample one. Every frame before that must come out the same, aliased or not.
    std::vector<float> dry (64), wet (64);
    for (std::size_t i = 0; i < dry.size(); ++i)
    {
        dry[i] = std::sin (0.37f * (float) i);
        wet[i] = 0.8f * std::cos (0.11f * (float) i + 1.0f);
    }
    for (const bool centred : { false, true })
        for (const bool power : { false, true })
            for (const float amount :
                 { 0.0f, 0.001f, 10.0f, 25.0f, 49.999f, 50.0f, 62.5f, 99.999f, 100.0f, -20.0f, 130.0f })
            {
                VornakDSP::DryWet mix;
                mix.setCentred (centred);
                mix.setPower (power);
                mix.prepare (1, 44100.0);
                // b starts as a copy of wet and is also the output, so the moving run mixes in
                // place over its wet input while a is written to separately.
                std::vector<float> held (64, amount), moving (64, amount), a (64), b = wet;
                moving.back() = amount + 1.0f;
                mix.process (dry.data(), wet.data(), a.data(), 64, held.data());
                mix.process (dry.data(), b.data(), b.data(), 64, moving.data());
                EXPECT_EQ (std::memcmp (a.data(), b.data(), 63 * sizeof (float)), 0)
                    << centred << power << " " << amount;
            }
}

TEST (DryWet, AnAmountThatMovesAnywhereInTheBlockIsFollowedFromThere)
{
    // The look for a moving amount goes a vector at a time: a step at any frame, in blocks of
    // every length around the vector widths, must leave the one-pass path for the per-sample one.
    for (const std::size_t frames : { 2u, 7u, 16u, 17u, 33u, 61u, 64u, 100u })
        for (std::size_t step = 1; step < frames; step += 3)
        {
            std::vector<float> dry (frames), wet (frames);
            for (std::size_t i = 0; i < frames; ++i)
            {
                dry[i] = std::sin (0.37f * (float) i);
                wet[i] = 0.8f * std::cos (0.11f * (float) i + 1.0f);
            }
            VornakDSP::DryWet mix;
            mix.setCentred (false);
            mix.prepare (1, 44100.0);
            std::vector<float> amount (frames, 25.0f), out (frames), before (frames), after (frames);
            // Frames before step hold 25 and the rest 75, so each output frame must equal the run
            // held at its own amount.
            std::fill (amount.begin() + (std::ptrdiff_t) step, amount.end(), 75.0f);
            mix.process (dry.data(), wet.data(), out.data(), frames, amount.data());
            const std::vector<float> low (frames, 25.0f), high (frames, 75.0f);
            mix.process (dry.data(), wet.data(), before.data(), frames, low.data());
            mix.process (dry.data(), wet.data(), after.data(), frames, high.data());
            // step starts at 1 and rises by 3, so changes land at many offsets within and across
            // vector widths.
            for (std::size_t i = 0; i < frames; ++i)
                ASSERT_EQ (out[i], i < step ? before[i] : after[i])
                    << frames << " frames, step at " << step << ", frame " << i;
        }
}

TEST (DryWet, AnInputFadedOutForTheBlockIsNotRead)
{
    VornakDSP::DryWet mix; // centred: 0 % is the dry input alone, 100 % the wet one
    mix.prepare (1, 44100.0);
    std::vector<float> dry (48, 0.25f), broken (48, qnan), out (48);
    std::vector<float> none (48, 0.0f), full (48, 100.0f);
    // The NaN input is faded out completely here, so if it were read the NaN would reach out;
    // EXPECT_EQ on the vectors needs every frame to be exactly 0.25.
    mix.process (dry.data(), broken.data(), out.data(), 48, none.data());
    EXPECT_EQ (out, dry);
    mix.process (broken.data(), dry.data(), out.data(), 48, full.data());
    EXPECT_EQ (out, dry);
}

TEST (PeakMeter, ReadingsInOffsetDecibels)
{
    struct Row
    {
        float sample;
        bool offset;
        float reading;
    };
    // With the offset a reading is 20 log10 |x| + 100: 1 gives 100, 2 gives 106.0206, -0.5 gives
    // 93.9794 and 0.001 gives 40. A silent block reads 0 with the offset and -120 without.
    const Row rows[] { { 0.0f, true, 0.0f },      { 1.0f, true, 100.0f },   { 2.0f, true, 106.0206f },
                       { -0.5f, true, 93.9794f }, { 0.0f, false, -120.0f }, { 1.0f, false, 0.0f },
                       { 0.001f, true, 40.0f } };
    for (const auto& r : rows)
    {
        PeakMeter meter;
        meter.setOffset (r.offset);
        std::vector<float> block (512, 0.0f);
        block[100] = r.sample;
        meter.process (block.data(), block.size(), 0, {});
        EXPECT_NEAR (meter.getReading (0), r.reading, 1.0e-3f) << r.sample << " " << r.offset;
    }
}

TEST (PeakMeter, ReadsThePeakOfExactlyTheNewestWindowForAnyBlockSizes)
{
    // Against the plain definition: the largest magnitude among the newest 1024 samples, NaN
    // ignored, over blocks from 0 to 3000 frames.
    PeakMeter meter;
    std::vector<float> history (PeakMeter::windowLength, 0.0f);
    std::uint32_t seed = 99;
    // Fixed-seed linear congruential generator, so every run sees the same blocks, including empty
    // ones from next() % 3001.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round)
    {
        std::vector<float> block (next() % 3001);
        for (auto& x : block)
        {
            const auto r = next();
            // About one sample in 97 is NaN; the rest are spread over -0.1 to 0.15, or up to 3.9
            // when r % 13 == 0, so loud peaks enter and leave the window.
            x = (r % 97 == 0) ? qnan : (float) (r >> 8) / 16777216.0f * ((r % 13 == 0) ? 4.0f : 0.25f) - 0.1f;
            // history keeps exactly the newest windowLength samples, the plain reference the meter
            // is held to.
            history.erase (history.begin());
            history.push_back (x);
        }
        meter.process (block.data(), block.size(), 0, {});
        float peak = 0.0f;
        for (const float x : history)
            if (std::fabs (x) > peak)
                peak = std::fabs (x);
        // The reference floors the peak at 1e-6, which is -120 dB, the reading an all-zero or
        // all-NaN window gives.
        ASSERT_FLOAT_EQ (meter.getReading (0), 20.0f * std::log10 (std::max (peak, 0.000001f))) << "round " << round;
    }
}

TEST (PeakMeter, WindowSpansBlocksAndHoldsForItsLength)
{
    PeakMeter meter;
    meter.setOffset (true);

    // 3000 frames are measured as 1024 + 1024 + 952: the reading reflects the last 1024 only.
    std::vector<float> block (3000, 0.0f);
    // The newest 1024 of 3000 frames start at 1976, so a peak at 1975 is just outside the window
    // and a peak at 1976 just inside.
    block[1975] = 1.0f;
    meter.process (block.data(), block.size(), 0, {});
    EXPECT_EQ (meter.getReading (0), 0.0f);
    block[1976] = 1.0f;
    meter.process (block.data(), block.size(), 0, {});
    EXPECT_NEAR (meter.getReading (0), 100.0f, 1.0e-4f);

    // A peak on the last sample of a block holds through the next 1023 samples, then falls at once.
    PeakMeter hold;
    hold.setOffset (true);
    std::vector<float> first (512, 0.0f), zeros (511, 0.0f), one (1, 0.0f);
    first[511] = 0.5f;
    hold.process (first.data(), first.size(), 0, {});
    hold.process (zeros.data(), zeros.size(), 0, {});
    hold.process (zeros.data(), zeros.size(), 0, {});
    // The peak sits on frame 511 of the first block; 511 + 511 + 1 = 1023 frames follow it, so the
    // 1024-frame window still holds it here and loses it on the next sample.
    hold.process (one.data(), one.size(), 0, {}); // 1023 samples after the peak
    EXPECT_NEAR (hold.getReading (0), 93.9794f, 1.0e-3f);
    hold.process (one.data(), one.size(), 0, {});
    EXPECT_EQ (hold.getReading (0), 0.0f);

    // Channels are separate; channels beyond 1 and NaN samples are ignored; a reset keeps readings.
    std::vector<float> loud (64, 1.0f), nanBlock (64, qnan);
    meter.process (loud.data(), loud.size(), 1, {});
    // The NaN block after the loud one must not drop channel 1's reading below 100, and the call
    // on channel 5 must leave channel 0's earlier reading alone.
    meter.process (nanBlock.data(), nanBlock.size(), 1, {});
    meter.process (loud.data(), loud.size(), 5, {});
    EXPECT_NEAR (meter.getReading (1), 100.0f, 1.0e-4f);
    EXPECT_NEAR (meter.getReading (0), 100.0f, 1.0e-4f);
    meter.reset();
    EXPECT_NEAR (meter.getReading (1), 100.0f, 1.0e-4f);
    EXPECT_NEAR (meter.getReading (7), 100.0f, 1.0e-4f);
}
