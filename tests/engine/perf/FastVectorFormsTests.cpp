/*
 * Checks VornakDSP::Vec routines bit for bit against plain scalar forms, both out of place and in
 * place. wrapPhase is compared with the floor form, and sin and cos are run on blocks where one
 * element leaves the fast range. sinTurns and cosTurns are compared with scaling by 2π followed by
 * sin or cos. Random inputs come from fixed seeds, so each run sees the same values.
 */
#include "engine/VectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace Vec = VornakDSP::Vec;

namespace
{
// The plain form the vector routine replaces.
float wrapReference (float x)
{
    // The w < 1 test maps results that round up to 1 to 0: for x = −1e−30, floor gives −1 and x +
    // 1 rounds to exactly 1.0f. NaN also fails the test, so NaN and both infinities (where inf −
    // inf is NaN) come out as 0.
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (FastVectorForms, WrapPhaseIsBitForBitTheFloorForm)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.99999994f, -1.0e-30f, -5.9604645e-8f,
                            1.9999999f, 2.0f, 8388607.5f, -8388607.5f, 8388608.0f, 1.0e20f, -1.0e20f,
                            inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    std::mt19937 random (99);
    std::uniform_real_distribution<float> wide (-3000.0f, 3000.0f), narrow (-2.0f, 3.0f);
    for (int i = 0; i < 4000; ++i)
        in.push_back (i % 2 == 0 ? wide (random) : narrow (random));

    std::vector<float> out (in.size());
    Vec::wrapPhase (in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_TRUE (sameBits (out[i], wrapReference (in[i]))) << in[i] << " -> " << out[i];

    // In place, the input is overwritten and must end bitwise equal to the out-of-place result.
    Vec::wrapPhase (in.data(), in.data(), in.size()); // in place
    EXPECT_EQ (std::memcmp (in.data(), out.data(), in.size() * sizeof (float)), 0);
}

// A block wholly within the polynomial's range skips the fix-up pass; one element beyond it in a
// block must not change any other element's result, and gets the library's value itself.
TEST (FastVectorForms, SineAndCosineGiveTheSameBitsWithOrWithoutAnElementBeyondTheirRange)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> inRange (-8000.0f, 8000.0f);
    std::vector<float> in (700);
    for (auto& x : in)
        x = inRange (random);

    for (const bool cosine : { false, true })
    {
        const auto run = [cosine] (std::vector<float> x, bool inPlace)
        {
            std::vector<float> out (x.size());
            float* dst = inPlace ? x.data() : out.data();
            (cosine ? Vec::cos : Vec::sin) (x.data(), dst, x.size());
            return inPlace ? x : out;
        };
        // The all-in-range block gives the reference that every mixed run is compared against.
        const auto plain = run (in, false);
        for (const float odd : { 1.0e5f, -8192.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
            for (const std::size_t at : { (std::size_t) 0, (std::size_t) 300, in.size() - 1 })
                for (const bool inPlace : { false, true })
                {
                    auto x = in;
                    x[at] = odd;
                    const auto mixed = run (x, inPlace);
                    const float library = cosine ? std::cos (odd) : std::sin (odd);
                    SCOPED_TRACE (std::string (cosine ? "cos" : "sin") + " of " + std::to_string (odd) + " at " + std::to_string (at));
                    // The odd element itself must equal std::sin or std::cos, and a NaN is
                    // accepted for a NaN whatever its bits.
                    EXPECT_TRUE (sameBits (mixed[at], library) || (std::isnan (mixed[at]) && std::isnan (library)));
                    for (std::size_t i = 0; i < in.size(); ++i)
                        if (i != at && ! sameBits (mixed[i], plain[i]))
                        {
                            // One failure per case is enough, so the loop stops at the first moved
                            // element.
                            ADD_FAILURE() << "element " << i << " moved";
                            break;
                        }
                }
    }
}

// The one-pass forms for phases in turns give what scaling by 2π and then sin or cos gives.
TEST (FastVectorForms, SineAndCosineOfTurnsMatchScalingThenTheRadianForms)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in { 0.0f, -0.0f, 0.25f, 0.5f, 0.99999994f, -0.75f, 1303.0f, 1304.0f, -1400.0f, 1.0e9f,
                            inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    std::mt19937 random (8);
    std::uniform_real_distribution<float> phase (0.0f, 1.0f), wide (-1300.0f, 1300.0f);
    while (in.size() < 1100)
        in.push_back (in.size() % 4 == 0 ? wide (random) : phase (random));
    // Starting at index 300 leaves out the thirteen hand-picked values, such as 1e9 and the
    // infinities.
    std::vector<float> inRange (in.begin() + 300, in.end()); // the fast path alone

    for (const auto* source : { &in, &inRange })
        for (const bool cosine : { false, true })
        {
            const auto& x = *source;
            std::vector<float> expected (x.size()), actual (x.size()), inPlace = x;
            // 6.2831855f is 2π rounded to float; the expected values are scaled first, then the
            // radian form is applied in place.
            Vec::mulC (x.data(), 6.2831855f, expected.data(), x.size());
            (cosine ? Vec::cos : Vec::sin) (expected.data(), expected.data(), x.size());
            (cosine ? Vec::cosTurns : Vec::sinTurns) (x.data(), actual.data(), x.size());
            (cosine ? Vec::cosTurns : Vec::sinTurns) (inPlace.data(), inPlace.data(), x.size());
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                // NaN passes only when the expected, out-of-place and in-place results are all
                // NaN.
                const bool bothNaN = std::isnan (expected[i]) && std::isnan (actual[i]) && std::isnan (inPlace[i]);
                ASSERT_TRUE (bothNaN || (sameBits (actual[i], expected[i]) && sameBits (inPlace[i], expected[i])))
                    << (cosine ? "cos" : "sin") << " of " << x[i] << " turns: " << actual[i] << " vs " << expected[i];
            }
        }
}
