#include "foundation/VectorOps.h"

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
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

TEST (FastVectorForms, WrapPhaseIsBitForBitTheFloorForm)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in { 0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.5f,
                            -0.5f,
                            0.99999994f,
                            -1.0e-30f,
                            -5.9604645e-8f,
                            1.9999999f,
                            2.0f,
                            8388607.5f,
                            -8388607.5f,
                            8388608.0f,
                            1.0e20f,
                            -1.0e20f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN() };
    std::mt19937 random (99);
    std::uniform_real_distribution<float> wide (-3000.0f, 3000.0f), narrow (-2.0f, 3.0f);
    for (int i = 0; i < 4000; ++i)
        in.push_back (i % 2 == 0 ? wide (random) : narrow (random));

    std::vector<float> out (in.size());
    Vec::wrapPhase (in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_TRUE (sameBits (out[i], wrapReference (in[i]))) << in[i] << " -> " << out[i];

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
        const auto plain = run (in, false);
        for (const float odd :
             { 1.0e5f, -8192.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
            for (const std::size_t at : { (std::size_t) 0, (std::size_t) 300, in.size() - 1 })
                for (const bool inPlace : { false, true })
                {
                    auto x = in;
                    x[at] = odd;
                    const auto mixed = run (x, inPlace);
                    const float library = cosine ? std::cos (odd) : std::sin (odd);
                    SCOPED_TRACE (std::string (cosine ? "cos" : "sin") + " of " + std::to_string (odd) + " at "
                                  + std::to_string (at));
                    EXPECT_TRUE (sameBits (mixed[at], library) || (std::isnan (mixed[at]) && std::isnan (library)));
                    for (std::size_t i = 0; i < in.size(); ++i)
                        if (i != at && ! sameBits (mixed[i], plain[i]))
                        {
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
    std::vector<float> in { 0.0f,
                            -0.0f,
                            0.25f,
                            0.5f,
                            0.99999994f,
                            -0.75f,
                            1303.0f,
                            1304.0f,
                            -1400.0f,
                            1.0e9f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN() };
    std::mt19937 random (8);
    std::uniform_real_distribution<float> phase (0.0f, 1.0f), wide (-1300.0f, 1300.0f);
    while (in.size() < 1100)
        in.push_back (in.size() % 4 == 0 ? wide (random) : phase (random));
    std::vector<float> inRange (in.begin() + 300, in.end()); // the fast path alone

    for (const auto* source : { &in, &inRange })
        for (const bool cosine : { false, true })
        {
            const auto& x = *source;
            std::vector<float> expected (x.size()), actual (x.size()), inPlace = x;
            Vec::mulC (x.data(), 6.2831855f, expected.data(), x.size());
            (cosine ? Vec::cos : Vec::sin) (expected.data(), expected.data(), x.size());
            (cosine ? Vec::cosTurns : Vec::sinTurns) (x.data(), actual.data(), x.size());
            (cosine ? Vec::cosTurns : Vec::sinTurns) (inPlace.data(), inPlace.data(), x.size());
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                const bool bothNaN = std::isnan (expected[i]) && std::isnan (actual[i]) && std::isnan (inPlace[i]);
                ASSERT_TRUE (bothNaN || (sameBits (actual[i], expected[i]) && sameBits (inPlace[i], expected[i])))
                    << (cosine ? "cos" : "sin") << " of " << x[i] << " turns: " << actual[i] << " vs " << expected[i];
            }
        }
}

// Long blocks find their extremes with interleaved scans; the result must be the serial scan's:
// NaN skipped, and between +0 and −0 whichever came first.
TEST (FastVectorForms, ExtremesAreTheSerialScansWithNaNAndSignedZeros)
{
    const auto serial = [] (const std::vector<float>& x, bool greater, bool sizes)
    {
        std::size_t start = 0;
        while (start < x.size() && std::isnan (x[start]))
            ++start;
        if (x.empty())
            return 0.0f;
        if (start == x.size())
            return x[0];
        const auto value = [sizes] (float v) { return sizes ? std::fabs (v) : v; };
        float m = value (x[start]);
        for (std::size_t i = start + 1; i < x.size(); ++i)
            if (greater ? value (x[i]) > m : value (x[i]) < m)
                m = value (x[i]);
        return m;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::mt19937 random (41);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::uniform_int_distribution<int> kind (0, 9);
    for (int trial = 0; trial < 600; ++trial)
    {
        const auto length = (std::size_t) (trial % 150) + (trial % 7 == 0 ? 900 : 0);
        std::vector<float> x (length);
        for (auto& v : x)
        {
            const int k = kind (random);
            v = k == 0                     ? nan
                : k == 1                   ? 0.0f
                : k == 2                   ? -0.0f
                : k == 3 && trial % 5 == 0 ? (trial % 2 ? inf : -inf)
                                           : uniform (random);
            if (trial % 3 == 0 && k > 2)
                v = k % 2 ? 0.0f : -0.0f; // mostly zeros: the sign of a zero extreme matters
        }
        if (trial % 3 == 0 && length > 0)
            x[0] = trial % 2 ? 0.5f : -0.5f; // beaten by the first zero, whichever its sign
        if (trial % 11 == 0)
            for (std::size_t i = 0; i < std::min<std::size_t> (length, 20); ++i)
                x[i] = nan; // a run of NaN first

        float lo = 0.0f, hi = 0.0f;
        Vec::minMax (x.data(), x.size(), lo, hi);
        const float results[] { Vec::minimum (x.data(), x.size()), Vec::maximum (x.data(), x.size()),
                                Vec::maxAbs (x.data(), x.size()), lo, hi };
        const float expected[] { serial (x, false, false), serial (x, true, false), serial (x, true, true),
                                 serial (x, false, false), serial (x, true, false) };
        for (int r = 0; r < 5; ++r)
            ASSERT_TRUE (sameBits (results[r], expected[r]) || (std::isnan (results[r]) && std::isnan (expected[r])))
                << "trial " << trial << ", result " << r << ": " << results[r] << " vs " << expected[r];
    }
}

// The filters' drive shapes every voice through tanh, in a rational form. It must stay within a
// few float steps of the true tanh (4e-7 is -128 dBFS, so any wiggle of its own lies that far
// down), be odd bit for bit, stay within ±1, reach ±1 at the infinities and keep NaN; the block's
// tail, run one by one, must agree with the vector lanes.
TEST (FastVectorForms, TanhStaysCloseOddAndBounded)
{
    std::vector<float> x;
    for (int i = 0; i <= 40001; ++i) // 0 … 12 and a little beyond, densely; an odd count
        x.push_back ((float) i * 3.0e-4f);
    x.insert (x.end(),
              { 7.9053106f, 7.9053116f, 9.0f, 1.0e30f, 1.0e-30f, 1.0e-40f, std::numeric_limits<float>::infinity() });
    const std::size_t n = x.size();
    std::vector<float> negative (n), out (n), outNegative (n), tail (7);
    for (std::size_t i = 0; i < n; ++i)
        negative[i] = -x[i];
    Vec::tanh (x.data(), out.data(), n);
    Vec::tanh (negative.data(), outNegative.data(), n);
    for (std::size_t i = 0; i < n; ++i)
    {
        EXPECT_TRUE (sameBits (outNegative[i], -out[i])) << x[i];
        EXPECT_LE (std::fabs ((double) out[i] - std::tanh ((double) x[i])), 4.0e-7) << x[i];
        EXPECT_LE (out[i], 1.0f) << x[i];
    }
    EXPECT_EQ (out[n - 1], 1.0f);
    EXPECT_EQ (outNegative[n - 1], -1.0f);

    // Seven elements: shorter than any vector, so all of them take the one-by-one steps.
    for (const std::size_t start : { (std::size_t) 0, (std::size_t) 1234, n - 7 })
    {
        Vec::tanh (x.data() + start, tail.data(), tail.size());
        for (std::size_t i = 0; i < tail.size(); ++i)
            EXPECT_TRUE (sameBits (tail[i], out[start + i])) << x[start + i];
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec::tanh (&nan, tail.data(), 1);
    EXPECT_TRUE (std::isnan (tail[0]));
}

// The voices' drive multiplies by its gain and shapes in one pass; it must give the bits of the
// multiply and the tanh as two passes (the product rounded to float first), in the vector lanes
// and in the one-by-one tail, whatever the gains (1, tiny, huge, negative) and the inputs.
TEST (FastVectorForms, TanhOfAProductIsTheTwoPassesInOne)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> x { 0.0f, -0.0f, 1.0f, 3.0f, -7.9f, 1.0e-40f, 1.0e30f, inf, -inf, nan };
    std::vector<float> gain { 1.0f, 1.0f, 1.0e-30f, 2.6351f, 1.0f, 1.0e30f, -1.0f, 0.5f, 0.0f, 1.0f };
    for (int i = 0; i < 1001; ++i) // an odd count, so that every build has a tail
    {
        x.push_back (0.013f * (float) (i - 500));
        gain.push_back (i % 3 == 0 ? 1.0f : 0.25f + 0.037f * (float) (i % 211));
    }
    const std::size_t n = x.size();
    std::vector<float> twoPasses (n), onePass (n), tail (7);
    Vec::mul (x.data(), gain.data(), twoPasses.data(), n);
    Vec::tanh (twoPasses.data(), twoPasses.data(), n);
    Vec::tanhOfProduct (x.data(), gain.data(), onePass.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_TRUE (sameBits (onePass[i], twoPasses[i]) || (std::isnan (onePass[i]) && std::isnan (twoPasses[i])))
            << x[i] << " × " << gain[i];
    for (const std::size_t start : { (std::size_t) 0, (std::size_t) 503, n - 7 })
    {
        Vec::tanhOfProduct (x.data() + start, gain.data() + start, tail.data(), tail.size());
        for (std::size_t i = 0; i < tail.size(); ++i)
            EXPECT_TRUE (sameBits (tail[i], onePass[start + i])
                         || (std::isnan (tail[i]) && std::isnan (onePass[start + i])))
                << x[start + i];
    }
}

// The same for one held gain over the whole run (the lanes' drive at a held gain).
TEST (FastVectorForms, TanhOfAScaledRunIsTheTwoPassesInOne)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> x { 0.0f, -0.0f, 1.0f, 3.0f, -7.9f, 1.0e-40f, 1.0e30f, inf, -inf, nan };
    for (int i = 0; i < 1001; ++i) // an odd count, so that every build has a tail
        x.push_back (0.013f * (float) (i - 500));
    const std::size_t n = x.size();
    std::vector<float> twoPasses (n), onePass (n), tail (7);
    for (const float gain : { 1.0e-30f, 0.5f, 2.6351f, -1.0f, 1.0e30f, 0.0f })
    {
        Vec::mulC (x.data(), gain, twoPasses.data(), n);
        Vec::tanh (twoPasses.data(), twoPasses.data(), n);
        Vec::tanhOfScaled (x.data(), gain, onePass.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (onePass[i], twoPasses[i]) || (std::isnan (onePass[i]) && std::isnan (twoPasses[i])))
                << x[i] << " × " << gain;
        for (const std::size_t start : { (std::size_t) 0, (std::size_t) 503, n - 7 })
        {
            Vec::tanhOfScaled (x.data() + start, gain, tail.data(), tail.size());
            for (std::size_t i = 0; i < tail.size(); ++i)
                EXPECT_TRUE (sameBits (tail[i], onePass[start + i])
                             || (std::isnan (tail[i]) && std::isnan (onePass[start + i])))
                    << x[start + i] << " × " << gain;
        }
    }
}
