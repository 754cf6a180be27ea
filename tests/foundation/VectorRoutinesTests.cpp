#include <gtest/gtest.h>

#include "foundation/VectorRoutines.h"

#include <array>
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
    const Row rows[] { { 2.5f, 25.0f },    { 0.25f, 2.5f },
                       { 0.0f, 0.0f },     { 3.0f, 30.0f },
                       { -0.5f, 0.0f },    { -1.0e9f, 0.0f },
                       { 10.0f, 30.0f },   { qnan, 30.0f },
                       { 2.999f, 29.99f }, { std::numeric_limits<float>::infinity(), 30.0f } };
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
    for (const std::size_t size :
         { (std::size_t) 1, (std::size_t) 2, (std::size_t) 3, (std::size_t) 17, (std::size_t) 1025 })
    {
        const auto table = randomTable (size, random);
        const float last = (float) (size - 1);
        std::vector<float> positions { 0.0f,
                                       -0.0f,
                                       -1.0e-30f,
                                       -0.5f,
                                       last,
                                       std::nextafter (last, 0.0f),
                                       last + 0.5f,
                                       1.0e30f,
                                       -1.0e30f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       0.5f,
                                       1.0f };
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
        const Ramp ramps[] {
            { 3.2f, 0.0f, 0.0f },          { 1.5f, 0.37f, 0.0f },          { 0.0f, 1.0f, 0.0f },
            { 2.75f, 1.9f, 0.0f },         { 2.75f, 2.0f, 0.0f },          { 2.75f, 2.1f, 0.0f },
            { 9.0f, 1.3f, 20.0f },         { last - 40.0f, 1.7f, 0.0f },   { last - 12.0f, 0.9f, 0.0f },
            { last - 3.0f, 0.4f, 0.0f },   { -5.0f, 0.6f, 0.0f },          { 30.0f, -0.8f, 0.0f },
            { 0.001f, 1e-4f, 0.0f },       { last - 0.5f, 0.125f, 0.0f },  { 2.75f, 3.0f, 0.0f },
            { 2.75f, 3.95f, 0.0f },        { 2.75f, 4.0f, 0.0f },          { last - 70.0f, 3.5f, 0.0f },
            { 5.0f, 2.6f, 90.0f },         { 2.75f, 4.1f, 0.0f },          { 0.5f, 5.5f, 0.0f },
            { 2.75f, 7.9f, 0.0f },         { 2.75f, 8.0f, 0.0f },          { 2.75f, 8.1f, 0.0f },
            { last - 130.0f, 7.5f, 0.0f }, { last - 127.5f, 7.99f, 0.0f }, { 1.0f, 6.3f, 60.0f },
            { last - 2.0f, -6.0f, 0.0f },  { -20.0f, 4.5f, 0.0f }
        };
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

TEST (VectorRoutines, ScaleIntoSumAddsEveryTermAsSeparatePassesWould)
{
    // A voice set's amp stages (envelope, balance, level) added into its mix in one pass must give
    // what the voices' passes one after another gave: each term's two factors applied in turn,
    // never as their product, and the terms added in their order, at every length (vector bodies,
    // remainders, shorter than a vector, none).
    std::mt19937 random (5);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    constexpr std::size_t terms = 5, longest = 203;
    std::vector<std::vector<float>> data (terms, std::vector<float> (longest)), envelope = data;
    std::vector<float> sum (longest);
    for (std::size_t i = 0; i < longest; ++i)
    {
        for (std::size_t t = 0; t < terms; ++t)
        {
            data[t][i] = values (random) * (float) (t + 1);
            envelope[t][i] = values (random) * 0.5f + 0.5f;
        }
        sum[i] = values (random);
    }
    const std::array<float, terms> balance { 0.7f, 1.0f, 0.3333333f, 0.0f, 0.9f },
        level { 1.3f, 1.0f, 1.7f, 2.0f, 0.01f };
    const std::array<bool, terms> withEnvelope { true, false, true, true, false };
    for (const std::size_t n : { longest, (std::size_t) 64, (std::size_t) 5, (std::size_t) 0 })
    {
        auto d = data;
        auto s = sum;
        std::array<ScaledTerm, terms> list;
        for (std::size_t t = 0; t < terms; ++t)
            list[t] = { d[t].data(), withEnvelope[t] ? envelope[t].data() : nullptr,
                        withEnvelope[t] ? d[t].data() : nullptr, balance[t], level[t] };
        scaleIntoSum (list.data(), terms, s.data(), n);
        for (std::size_t i = 0; i < longest; ++i)
        {
            float expected = sum[i];
            for (std::size_t t = 0; t < terms && i < n; ++t)
            {
                float x = data[t][i];
                if (withEnvelope[t])
                    x = x * envelope[t][i];
                float y = x * balance[t];
                y = y * level[t];
                expected = expected + y;
                ASSERT_EQ (std::memcmp (&d[t][i], &x, sizeof x), 0)
                    << "term " << t << " element " << i << " kept before the factors";
            }
            ASSERT_EQ (std::memcmp (&s[i], &expected, sizeof expected), 0)
                << "length " << n << " element " << i << ": " << s[i] << " vs " << expected;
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
