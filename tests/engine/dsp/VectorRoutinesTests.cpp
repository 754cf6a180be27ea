/*
 * Checks three vector routines against small fixed inputs: table interpolation with clamping at
 * both ends, multiply-add with every pointer aliasing, and binarising a phase around a level.
 */
#include <gtest/gtest.h>

#include "engine/VectorRoutines.h"

#include <cmath>
#include <limits>
#include <vector>

TEST (VectorRoutines, InterpolateTableAtEdgesAndBetweenEntries)
{
    const std::vector<float> table { 0.0f, 10.0f, 20.0f, 30.0f };
    const float qnan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float position, expected;
    };
    // Position 2.5 sits halfway between entries 2 and 3, giving 20 + 0.5 * 10 = 25; positions
    // below zero clamp to the first entry, while positions past index 3, infinity and NaN all give
    // the last entry.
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
    // A table size of zero is expected to write 0 rather than read the table.
    interpolateTable (&position, table.data(), 0, &out, 1);
    EXPECT_EQ (out, 0.0f);
}

TEST (VectorRoutines, MultiplyAddWorksForEveryAliasing)
{
    const std::vector<float> a { 1, 2, 3, 4, 5 }, b { 2, 2, 2, 2, 2 }, c { 10, 20, 30, 40, 50 };
    // Each expected value is a * b + c, e.g. 1 * 2 + 10 = 12.
    const std::vector<float> expected { 12, 24, 36, 48, 60 };

    std::vector<float> out (5);
    multiplyAdd (a.data(), b.data(), c.data(), out.data(), 5);
    EXPECT_EQ (out, expected);
    auto cc = c;
    // The output shares storage with the added input c.
    multiplyAdd (a.data(), b.data(), cc.data(), cc.data(), 5);
    EXPECT_EQ (cc, expected);
    auto aa = a;
    // The output shares storage with the multiplied input a.
    multiplyAdd (aa.data(), b.data(), c.data(), aa.data(), 5);
    EXPECT_EQ (aa, expected);

    multiplyScalarAdd (a.data(), 2.0f, c.data(), out.data(), 5);
    EXPECT_EQ (out, expected);
    cc = c;
    multiplyScalarAdd (a.data(), 2.0f, cc.data(), cc.data(), 5);
    EXPECT_EQ (cc, expected);
}

TEST (VectorRoutines, BinariseAroundLevelMakesASquareFromAPhase)
{
    const std::vector<float> phase { 0.0f, 0.25f, 0.4999999f, 0.5f, 0.5000001f, 0.75f, 0.999f };
    std::vector<float> out (phase.size());
    // Inputs below 0.5 become -1 and inputs above become +1.
    binariseAroundLevel (phase.data(), 0.5f, 1.0f, out.data(), out.size());
    // Exactly at the level the input keeps its own value.
    EXPECT_EQ (out, (std::vector<float> { -1.0f, -1.0f, -1.0f, 0.5f, 1.0f, 1.0f, 1.0f }));

    const float qnan = std::numeric_limits<float>::quiet_NaN();
    // A NaN input must come out as NaN rather than either side.
    binariseAroundLevel (&qnan, 0.5f, 1.0f, out.data(), 1);
    EXPECT_TRUE (std::isnan (out[0]));
}
