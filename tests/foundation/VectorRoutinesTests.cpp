#include <gtest/gtest.h>

#include "foundation/VectorRoutines.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// `size` values in [−1, 1].
std::vector<float> randomTable (std::size_t size, std::mt19937& random)
{
    std::vector<float> table (size);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    for (auto& t : table)
        t = value (random);
    return table;
}

// The first position whose read within one block differs (bit for bit) from its read on its own,
// or positions.size() when none does.
std::size_t firstBlockReadDifference (const std::vector<float>& positions, const std::vector<float>& table)
{
    std::vector<float> block (positions.size());
    interpolateTable (positions.data(), table.data(), table.size(), block.data(), block.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        float single = 0.0f;
        interpolateTable (&positions[i], table.data(), table.size(), &single, 1);
        if (std::memcmp (&single, &block[i], sizeof single) != 0)
            return i;
    }
    return positions.size();
}
} // namespace

TEST (VectorRoutines, InterpolateTableAtEdgesAndBetweenEntries)
{
    const std::vector<float> table { 0.0f, 10.0f, 20.0f, 30.0f };
    const float qnan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float position, expected;
    };
    const Row rows[] { { 2.5f, 25.0f }, { 0.25f, 2.5f }, { 0.0f, 0.0f }, { 3.0f, 30.0f }, { -0.5f, 0.0f },
                       { -1.0e9f, 0.0f }, { 10.0f, 30.0f }, { qnan, 30.0f }, { 2.999f, 29.99f },
                       { std::numeric_limits<float>::infinity(), 30.0f } };
    for (const auto& r : rows)
    {
        float out = -1.0f;
        interpolateTable (&r.position, table.data(), table.size(), &out, 1);
        EXPECT_NEAR (out, r.expected, 1.0e-4f) << r.position;
    }

    float position = 1.0f, out = -1.0f;
    interpolateTable (&position, table.data(), 0, &out, 1);
    EXPECT_EQ (out, 0.0f);
}

// Blocks run sixteen reads at a time where the processor gathers; every element must be the
// one-at-a-time read's, bit for bit, at the edges, beyond them and for NaN.
TEST (VectorRoutines, InterpolateTableBlocksMatchSingleReadsBitForBit)
{
    std::mt19937 random (31);
    for (const std::size_t size : { (std::size_t) 1, (std::size_t) 2, (std::size_t) 3, (std::size_t) 17, (std::size_t) 1025 })
    {
        const auto table = randomTable (size, random);
        const float last = (float) (size - 1);
        std::vector<float> positions { 0.0f, -0.0f, -1.0e-30f, -0.5f, last, std::nextafter (last, 0.0f),
                                       last + 0.5f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                       0.5f, 1.0f };
        std::uniform_real_distribution<float> inside (0.0f, last), around (-2.0f, last + 2.0f);
        while (positions.size() < 301) // not a multiple of sixteen
            positions.push_back (positions.size() % 3 == 0 ? around (random) : inside (random));

        const auto at = firstBlockReadDifference (positions, table);
        ASSERT_EQ (at, positions.size()) << "table of " << size << ", position " << positions[at];
    }
}

// Positions close together (a low or middle note's phases) are read from a window of two, four or
// eight vectors of entries loaded whole instead of gathered. Whatever the spacing (just inside and just beyond what
// the window holds), direction, a wrap part-way, a start near either end of the table or outside
// it, every element must be the one-at-a-time read's, bit for bit.
TEST (VectorRoutines, InterpolateTableCloseReadsMatchSingleReadsBitForBit)
{
    struct Ramp
    {
        float start, step;
        float wrapAt; // positions from here on start again at `start` (a phase wrapping); 0: none
    };
    std::mt19937 random (5);
    for (const std::size_t size : { (std::size_t) 20, (std::size_t) 40, (std::size_t) 140, (std::size_t) 1025 })
    {
        const auto table = randomTable (size, random);
        const float last = (float) (size - 1);
        const Ramp ramps[] { { 3.2f, 0.0f, 0.0f },        { 1.5f, 0.37f, 0.0f },      { 0.0f, 1.0f, 0.0f },
                             { 2.75f, 1.9f, 0.0f },       { 2.75f, 2.0f, 0.0f },      { 2.75f, 2.1f, 0.0f },
                             { 9.0f, 1.3f, 20.0f },       { last - 40.0f, 1.7f, 0.0f }, { last - 12.0f, 0.9f, 0.0f },
                             { last - 3.0f, 0.4f, 0.0f }, { -5.0f, 0.6f, 0.0f },      { 30.0f, -0.8f, 0.0f },
                             { 0.001f, 1e-4f, 0.0f },     { last - 0.5f, 0.125f, 0.0f }, { 2.75f, 3.0f, 0.0f },
                             { 2.75f, 3.95f, 0.0f },      { 2.75f, 4.0f, 0.0f },      { last - 70.0f, 3.5f, 0.0f },
                             { 5.0f, 2.6f, 90.0f },       { 2.75f, 4.1f, 0.0f },      { 0.5f, 5.5f, 0.0f },
                             { 2.75f, 7.9f, 0.0f },       { 2.75f, 8.0f, 0.0f },      { 2.75f, 8.1f, 0.0f },
                             { last - 130.0f, 7.5f, 0.0f }, { last - 127.5f, 7.99f, 0.0f }, { 1.0f, 6.3f, 60.0f },
                             { last - 2.0f, -6.0f, 0.0f }, { -20.0f, 4.5f, 0.0f } };
        for (const auto& r : ramps)
        {
            std::vector<float> positions (301); // not a multiple of any vector's lanes
            float x = r.start;
            for (auto& p : positions)
            {
                p = x;
                x += r.step;
                if (r.wrapAt > 0.0f && x >= r.wrapAt)
                    x = r.start;
            }
            const auto at = firstBlockReadDifference (positions, table);
            ASSERT_EQ (at, positions.size()) << "table of " << size << ", ramp from " << r.start << " by " << r.step
                                             << ", position " << positions[at];
        }
    }
}

TEST (VectorRoutines, MultiplyAddWorksForEveryAliasing)
{
    const std::vector<float> a { 1, 2, 3, 4, 5 }, b { 2, 2, 2, 2, 2 }, c { 10, 20, 30, 40, 50 };
    const std::vector<float> expected { 12, 24, 36, 48, 60 };

    std::vector<float> out (5);
    multiplyAdd (a.data(), b.data(), c.data(), out.data(), 5);
    EXPECT_EQ (out, expected);
    auto cc = c;
    multiplyAdd (a.data(), b.data(), cc.data(), cc.data(), 5);
    EXPECT_EQ (cc, expected);
    auto aa = a;
    multiplyAdd (aa.data(), b.data(), c.data(), aa.data(), 5);
    EXPECT_EQ (aa, expected);

    multiplyScalarAdd (a.data(), 2.0f, c.data(), out.data(), 5);
    EXPECT_EQ (out, expected);
    cc = c;
    multiplyScalarAdd (a.data(), 2.0f, cc.data(), cc.data(), 5);
    EXPECT_EQ (cc, expected);
}

TEST (VectorRoutines, ScaleIntoSumRoundsEachProductAsSeparatePassesWould)
{
    // A voice's envelope, balance and level in one pass must give what the passes one after
    // another gave: the two factors applied in turn, never as their product.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    const std::size_t n = 203; // vector bodies and a remainder
    std::vector<float> data (n), envelope (n), sum (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        data[i] = values (random);
        envelope[i] = values (random) * 0.5f + 0.5f;
        sum[i] = values (random);
    }
    const float balance = 0.7f, level = 1.3f;
    for (const bool withEnvelope : { true, false })
    {
        auto d = data, s = sum;
        if (withEnvelope)
            scaleIntoSum (d.data(), envelope.data(), balance, level, s.data(), n);
        else
            scaleIntoSum ((const float*) d.data(), balance, level, s.data(), n);
        for (std::size_t i = 0; i < n; ++i)
        {
            float x = data[i];
            if (withEnvelope)
                x = x * envelope[i];
            float y = x * balance;
            y = y * level;
            const float expected = sum[i] + y;
            ASSERT_EQ (std::memcmp (&d[i], &x, sizeof x), 0) << "element " << i << " kept before the factors";
            ASSERT_EQ (std::memcmp (&s[i], &expected, sizeof x), 0) << "element " << i << ": " << s[i] << " vs " << expected;
        }
    }
}

TEST (VectorRoutines, BinariseAroundLevelMakesASquareFromAPhase)
{
    const std::vector<float> phase { 0.0f, 0.25f, 0.4999999f, 0.5f, 0.5000001f, 0.75f, 0.999f };
    std::vector<float> out (phase.size());
    binariseAroundLevel (phase.data(), 0.5f, 1.0f, out.data(), out.size());
    // Exactly at the level the input keeps its own value.
    EXPECT_EQ (out, (std::vector<float> { -1.0f, -1.0f, -1.0f, 0.5f, 1.0f, 1.0f, 1.0f }));

    const float qnan = std::numeric_limits<float>::quiet_NaN();
    binariseAroundLevel (&qnan, 0.5f, 1.0f, out.data(), 1);
    EXPECT_TRUE (std::isnan (out[0]));
}
