#include <gtest/gtest.h>

#include "engine/fx/DelayLineReader.h"
#include "engine/fx/DelayLineRing.h"
#include "engine/fx/EffectsSilence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
// Streams a signal through one ring in blocks, reading each block before writing it, the way
// every owner of a ring does, and returns what the reader produced.
std::vector<float> streamThrough (DelayLineRing& ring, const DelayLineReader& reader, const std::vector<float>& input,
                                  float delaySeconds, std::size_t block)
{
    std::vector<float> output (input.size());
    std::vector<float> times (block, delaySeconds);
    for (std::size_t start = 0; start < input.size(); start += block)
    {
        const auto n = std::min (block, input.size() - start);
        reader.read (times.data(), output.data() + start, ring, n);
        ring.write (input.data() + start, n);
    }
    return output;
}

std::size_t indexOfPeak (const std::vector<float>& x)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}
} // namespace

TEST (DelayLineRing, LengthIsMaximumDelayRoundedToFourPlusHeadroom)
{
    struct Case
    {
        float rate;
        float ms;
        int32_t length;
    };
    const Case cases[] = {
        { 44100.0f, 2100.0f, 92676 },   // 92610 → 92612, + 64
        { 44100.0f, 400.0f, 17704 },    // 17640, + 64
        { 48000.0f, 1000.0f, 48064 }, { 44100.0f, 0.0f, 68 },         // at least one sample
        { 96000.0f, 0.01f, 68 },
    };
    for (const auto& c : cases)
    {
        DelayLineRing ring (c.rate, c.ms);
        EXPECT_EQ (ring.length, c.length) << c.rate << " Hz, " << c.ms << " ms";
        EXPECT_EQ (ring.allocatedSize, c.length + 4);
        EXPECT_EQ (ring.buffer.size(), static_cast<std::size_t> (c.length + 4));
        EXPECT_EQ (ring.writePosition, 4);
    }
}

TEST (DelayLineRing, BlockEndingAtRingEndContinuesAtTheStart)
{
    DelayLineRing ring (48000.0f, 1.0f);   // 48 samples → L = 112
    ASSERT_EQ (ring.length, 112);
    std::vector<float> block (112, 1.0f);
    ring.write (block.data(), 100);
    ring.write (block.data(), 12);
    EXPECT_EQ (ring.writePosition, ring.length + 4);

    const float marker = 7.0f;
    ring.write (&marker, 1);
    EXPECT_EQ (ring.writePosition, 5);
    EXPECT_EQ (ring.buffer[4], marker);
    // Guards mirror the ring's last four samples after a wrap.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ring.buffer[static_cast<std::size_t> (i)], ring.buffer[static_cast<std::size_t> (ring.length + i)]);
}

TEST (DelayLineReader, ImpulseReturnsAfterRequestPlus65Samples)
{
    struct Case
    {
        float seconds;
        std::size_t expected;
    };
    const Case cases[] = {
        { 0.010f, 545 },   // 480 samples at 48 kHz, + 65
        { 0.0f, 129 },     // raised to the 64-sample minimum, + 65
        { -1.0f, 129 },
        { std::nanf (""), 129 },
    };
    for (const auto& c : cases)
    {
        for (std::size_t block : { 1u, 64u })
        {
            DelayLineRing ring (48000.0f, 100.0f);
            DelayLineReader reader (48000.0f);
            std::vector<float> input (2000, 0.0f);
            input[0] = 1.0f;
            const auto out = streamThrough (ring, reader, input, c.seconds, block);
            EXPECT_EQ (indexOfPeak (out), c.expected) << c.seconds << " s, block " << block;
            EXPECT_NEAR (out[c.expected], 1.0f, 1.0e-6f);
        }
    }
}

// The oldest reachable sample must come out right however short the blocks: reading at the
// clamp with 1-sample blocks once pointed before the buffer's start.
TEST (DelayLineReader, DelayAtTheLimitReadsTheRightSampleForAnyBlockLength)
{
    for (std::size_t block : { 1u, 3u, 16u, 64u, 67u, 200u })
    {
        DelayLineRing ring (10000.0f, 30.0f);   // 300 samples → L = 364
        DelayLineReader reader (10000.0f);
        std::vector<float> ramp (3000);
        for (std::size_t k = 0; k < ramp.size(); ++k)
            ramp[k] = static_cast<float> (k + 1);

        const auto out = streamThrough (ring, reader, ramp, 10.0f, block);
        const auto limit = static_cast<std::size_t> (ring.length - std::max<int32_t> (static_cast<int32_t> (block), 67));
        const auto total = limit + 65;
        for (std::size_t k = total; k < ramp.size(); ++k)
            ASSERT_EQ (out[k], ramp[k - total]) << "block " << block << " frame " << k;
    }
}

// Fractional delays interpolate between the two middle taps; a cubic passes through unchanged.
TEST (DelayLineReader, FractionalDelayIsExactForACubic)
{
    const auto cubic = [] (double k) { return static_cast<float> (1.0e-9 * k * k * k - 2.0e-6 * k * k + 1.0e-3 * k); };
    for (float fraction : { 0.0f, 0.25f, 0.5f, 0.75f })
    {
        DelayLineRing ring (1000.0f, 1000.0f);
        DelayLineReader reader (1000.0f);
        std::vector<float> input (1500);
        for (std::size_t k = 0; k < input.size(); ++k)
            input[k] = cubic (static_cast<double> (k));
        const float request = 100.0f + fraction;   // samples at 1 kHz
        const auto out = streamThrough (ring, reader, input, request * 0.001f, 32);
        for (std::size_t k = 400; k < input.size(); k += 37)
            EXPECT_NEAR (out[k], cubic (static_cast<double> (k) - 65.0 - request), 2.0e-5) << fraction << " at " << k;
    }
}

// A block at one delay is read as contiguous runs between the ring's wraps; every frame must
// match the per-sample path, which a block whose last request differs takes.
TEST (DelayLineReader, OneDelayPerBlockReadsExactlyAsPerSampleRequests)
{
    DelayLineRing ring (48000.0f, 12.0f);
    DelayLineReader reader (48000.0f);
    uint32_t state = 12345;
    const auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
    };
    const float delays[] = { 0.0f, 64.0f, 129.25f, 300.5f, 517.875f, 575.99f, 1.0e6f, std::nanf ("") };   // samples
    std::vector<float> input, constant, held, perSample, times;
    for (const std::size_t block :
         { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 64 }, std::size_t { 67 }, std::size_t { 500 } })
        for (int step = 0; step < 40; ++step)
        {
            const float delay = delays[static_cast<std::size_t> (step) % std::size (delays)];
            times.assign (block, delay / 48000.0f);
            constant.assign (block, 0.0f);
            perSample.assign (block, 0.0f);
            reader.read (times.data(), constant.data(), ring, block);
            // An owner that knows its time holds reads the same without the requests.
            held.assign (block, 0.0f);
            reader.readHeld (times[0], held.data(), ring, block);
            ASSERT_EQ (std::memcmp (held.data(), constant.data(), block * sizeof (float)), 0)
                << "block " << block << ", delay " << delay;
            if (block > 1)
            {
                times.back() = 200.0f / 48000.0f;
                reader.read (times.data(), perSample.data(), ring, block);
                for (std::size_t i = 0; i + 1 < block; ++i)
                    ASSERT_EQ (constant[i], perSample[i]) << "block " << block << ", delay " << delay << ", frame " << i;
            }
            input.resize (block);
            for (auto& x : input)
                x = noise();
            ring.write (input.data(), block);
        }
}

// Every output is the Lagrange formula over its four taps, rounded step by step in single
// precision: at any fraction, for signals from far below to far above full scale, with one delay
// for the block and with a delay moving every frame.
TEST (DelayLineReader, InterpolationRoundsAsTheFormulaStepByStep)
{
    const auto formula = [] (float y0, float y1, float y2, float y3, float t)
    {
        const float a = y2 - y1;
        const float b = 2.0f * y0 - 3.0f * y1 + y3 + t * (y3 - y0 - 3.0f * (y2 - y1));
        return y1 + t * (a - b * (1.0f - t) / 6.0f);
    };
    uint32_t state = 777;
    const auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    std::vector<float> input (6000);
    for (auto& x : input)
    {
        const auto bits = next();
        x = std::ldexp (static_cast<float> (bits >> 8) / 16777216.0f - 0.5f, static_cast<int> (bits % 160) - 80);
    }

    constexpr std::size_t block = 64;
    for (const bool moving : { false, true })
    {
        DelayLineRing ring (1000.0f, 1000.0f);
        DelayLineReader reader (1000.0f);
        std::vector<float> times (block), out (block);
        for (std::size_t start = 0; start + block <= input.size(); start += block)
        {
            for (std::size_t i = 0; i < block; ++i)
            {
                const float samples = 300.0f + static_cast<float> (next() >> 8) / 16777216.0f
                                      + (moving ? static_cast<float> (i % 7) : 0.0f);
                times[i] = moving || i == 0 ? samples * 0.001f : times[0];
            }
            reader.read (times.data(), out.data(), ring, block);
            ring.write (input.data() + start, block);
            if (start < 500)
                continue;
            for (std::size_t i = 0; i < block; ++i)
            {
                const float d = times[i] * 1000.0f;
                const auto whole = static_cast<std::size_t> (std::trunc (d));
                const float t = d - std::trunc (d);
                const std::size_t newest = start + i - 64 - whole;   // the tap 64 + whole samples back
                const float expected =
                    formula (input[newest], input[newest - 1], input[newest - 2], input[newest - 3], t);
                ASSERT_EQ (out[i], expected) << (moving ? "moving" : "held") << ", frame " << start + i;
            }
        }
    }
}

TEST (DelayLineRing, ClearLeavesOnlyZerosHoweverSoonItComesAgain)
{
    // A clear swaps in a ring zeroed in the background; a clear that follows before that work
    // is done, or right after a clear, or much later must all leave nothing but zeros.
    DelayLineRing ring (48000.0f, 500.0f);
    std::vector<float> noise (512);
    std::uint32_t seed = 12345;
    const auto writeNoise = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (auto& x : noise)
            {
                seed = seed * 1664525u + 1013904223u;
                x = (float) (seed >> 8) / 16777216.0f - 0.5f;
            }
            ring.write (noise.data(), noise.size());
        }
    };
    const auto allZero = [&]
    { return std::all_of (ring.buffer.begin(), ring.buffer.end(), [] (float x) { return x == 0.0f; }); };

    for (const int blocksBetween : { 200, 1, 0, 3, 60, 200 })
    {
        writeNoise (blocksBetween);
        ring.clear();
        ASSERT_TRUE (allZero()) << blocksBetween;
        EXPECT_TRUE (ring.isSilent());
    }
}

TEST (DelayLineRing, SilenceAndFloorFollowTheNewestSamplesWhateverTheBlockEndsIn)
{
    // The ring keeps two counts of its newest samples instead of searching itself; a plain
    // record of everything written says what they must report after every block. Blocks end
    // in each kind of sample the counts tell apart, so a count left standing (or cut) by a
    // block's last sample alone shows.
    constexpr float level = EffectsSilence::floorLevel;
    DelayLineRing ring (48000.0f, 3.0f);
    const auto length = static_cast<std::size_t> (ring.length);
    std::vector<float> written;
    bool sawSilence = false, sawFloor = false;

    const float endings[] = { 0.5f,         std::nanf (""), -0.0f,
                              0.0f,         level,          -level,
                              2.0f * level, 1.0e-45f,       std::numeric_limits<float>::infinity() };
    std::uint32_t seed = 99;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 1200; ++round)
    {
        const std::size_t n = 1 + next() % 80;
        std::vector<float> block (n);
        // Phases of eight blocks: zeros, values under the floor, or zeros with a sound now and
        // then; a quarter of the blocks end in one of the endings.
        const auto kind = (round / 8) % 3;
        for (auto& x : block)
            x = kind == 0 ? 0.0f : kind == 1 ? level * 0.5f : next() % 16 == 0 ? 0.25f : 0.0f;
        if (next() % 4 == 0)
            block.back() = endings[next() % std::size (endings)];
        ring.write (block.data(), n);
        written.insert (written.end(), block.begin(), block.end());

        sawSilence = sawSilence || (ring.isSilent() && round > 8);
        sawFloor = sawFloor || (ring.isBelowFloor() && ! ring.isSilent());
        // Until the ring has seen a whole length it still holds its initial zeros.
        const auto from = written.size() > length ? written.size() - length : 0;
        const bool silent =
            std::all_of (written.begin() + (std::ptrdiff_t) from, written.end(), [] (float x) { return x == 0.0f; });
        const bool belowFloor = std::all_of (written.begin() + (std::ptrdiff_t) from, written.end(),
                                             [] (float x) { return std::fabs (x) <= level; });
        ASSERT_EQ (ring.isSilent(), silent) << "round " << round;
        ASSERT_EQ (ring.isBelowFloor(), belowFloor) << "round " << round;
    }
    // The walk reached both states after sound, not only at the start.
    EXPECT_TRUE (sawSilence);
    EXPECT_TRUE (sawFloor);
}
