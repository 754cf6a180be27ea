/*
 * Checks the Vec block routines against scalar references. A fixed input set of special values,
 * followed by seeded random values, drives table-driven unary checks through closeTo, which
 * accepts matching NaNs and same-signed infinities before applying a tolerance. Further tests pin
 * rounding; arithmetic with a constant and element by element, including writing in place; pow;
 * the strict clamps and thresholds, with NaN passed through; reductions over NaN, empty and
 * all-NaN blocks; fill, zero, ramp and overlapping move; and the alignment and zeroing of
 * AlignedBuffer. The tests share no state, and each call to testInputs rebuilds the same sequence.
 */
#include <gtest/gtest.h>

#include "foundation/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Vec = VornakDSP::Vec;

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
const float qnan = std::numeric_limits<float>::quiet_NaN();

// Special values first, then random values over a wide range; 61 entries so that the vector
// loops also run their scalar tails.
std::vector<float> testInputs()
{
    // These are 22 fixed cases, covering both infinities, NaN, both signed zeros, a denormal,
    // halves that test rounding, and the float just below one half. The mt19937 seed then appends
    // 39 values in the same order on every run.
    std::vector<float> v { -inf,        -1.0e30f, -88.0f, -3.7f, -2.5f, -1.5f, -1.25f, -0.5f, -0.0f,   0.0f, 1.0e-40f,
                           0.49999997f, 0.5f,     1.0f,   1.5f,  2.5f,  3.7f,  20.0f,  88.0f, 1.0e30f, inf,  qnan };
    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> dist (-50.0f, 50.0f);
    // Taking the vector up to 61 entries makes the length odd, so any vector width above one
    // leaves leftover elements.
    while (v.size() < 61)
        v.push_back (dist (rng));
    return v;
}

// Equal when both are NaN, both the same infinity, or within absTol + relTol × |expected|.
::testing::AssertionResult closeTo (float actual, double expected, double relTol, double absTol)
{
    // Both being NaN counts as a match, because no tolerance comparison can hold for NaN.
    if (std::isnan (expected) && std::isnan (actual))
        return ::testing::AssertionSuccess();
    // An infinite expectation matches only the infinity of the same sign once cast to float. A
    // finite result near the float maximum fails here.
    if (std::isinf (expected) && actual == (float) expected)
        return ::testing::AssertionSuccess();
    // Any remaining NaN or infinity on only one side is a mismatch. This also makes a routine that
    // overflows where the double reference stays finite fail.
    if (std::isnan (actual) || std::isnan (expected) || std::isinf (actual) || std::isinf (expected))
        return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
    // With both tolerances at zero this is exact equality. Because it compares a difference, -0.0
    // and +0.0 still count as equal.
    if (std::fabs ((double) actual - expected) <= absTol + relTol * std::fabs (expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

struct UnaryCase
{
    std::string name;
    std::function<void (const float*, float*, std::size_t)> op;
    // The reference runs on the float input widened to double, so any rounding it does is the
    // routine's to reproduce or to cover by tolerance.
    std::function<double (double)> reference; // evaluated in double on the float input
    double relTol;
    double absTol;
};
} // namespace

// Each case runs its routine over all 61 inputs at once. It then checks every element against its
// reference, naming the routine and input on failure.
TEST (VectorOps, UnaryRoutinesMatchCmathIncludingNanInfAndNegatives)
{
    // The transcendental tolerances allow the single-precision library's few-ulp error against a
    // double reference; exact operations must match exactly.
    const std::vector<UnaryCase> cases {
        { "abs", Vec::abs, [] (double x) { return std::fabs (x); }, 0.0, 0.0 },
        { "sqr", Vec::sqr, [] (double x) { return (double) ((float) x * (float) x); }, 0.0, 0.0 },
        { "sqrt", Vec::sqrt, [] (double x) { return std::sqrt (x); }, 1.0e-7, 0.0 },
        { "exp", Vec::exp, [] (double x) { return std::exp (x); }, 1.0e-6, 1.0e-45 },
        { "ln", Vec::ln, [] (double x) { return std::log (x); }, 1.0e-6, 1.0e-7 },
        { "sin", Vec::sin, [] (double x) { return std::sin (x); }, 1.0e-6, 1.0e-7 },
        { "cos", Vec::cos, [] (double x) { return std::cos (x); }, 1.0e-6, 1.0e-7 },
        { "tanh", Vec::tanh, [] (double x) { return std::tanh (x); }, 1.0e-6, 1.0e-7 },
        { "trunc", Vec::trunc, [] (double x) { return std::trunc (x); }, 0.0, 0.0 },
        { "round", Vec::round, [] (double x) { return std::round (x); }, 0.0, 0.0 },
        { "frac", Vec::frac, [] (double x) { return x - std::trunc (x); }, 0.0, 0.0 },
    };

    const auto in = testInputs();
    std::vector<float> out (in.size());
    for (const auto& c : cases)
    {
        c.op (in.data(), out.data(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_TRUE (closeTo (out[i], c.reference ((double) in[i]), c.relTol, c.absTol))
                << c.name << "(" << in[i] << ")";
    }
}

// Rounding is pinned on halves and on the float just below one half.
TEST (VectorOps, RoundingFamilyKeepsSignsAndRoundsHalvesAwayFromZero)
{
    const std::vector<float> in { -2.5f, -1.5f, -1.25f, -0.5f, 0.5f, 1.5f, 2.5f, 0.49999997f, -0.49999997f };
    // 0.49999997 must round to 0. Adding 0.5 to it in float already gives 1.0, so rounding by that
    // sum then truncating would fail here.
    const std::vector<float> rounded { -3.0f, -2.0f, -1.0f, -1.0f, 1.0f, 2.0f, 3.0f, 0.0f, -0.0f };
    const std::vector<float> truncated { -2.0f, -1.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f, 0.0f, -0.0f };
    // frac takes the sign of its input, as x minus trunc(x) does: -2.5 gives -0.5, not 0.5.
    const std::vector<float> fractions { -0.5f, -0.5f, -0.25f, -0.5f, 0.5f, 0.5f, 0.5f, 0.49999997f, -0.49999997f };

    std::vector<float> out (in.size());
    Vec::round (in.data(), out.data(), in.size());
    EXPECT_EQ (out, rounded);
    Vec::trunc (in.data(), out.data(), in.size());
    EXPECT_EQ (out, truncated);
    Vec::frac (in.data(), out.data(), in.size());
    EXPECT_EQ (out, fractions);
}

TEST (VectorOps, ArithmeticWithConstantsAndElementwise)
{
    const auto a = testInputs();
    // Reversing one copy pairs each special value in a with a random value from the other end of
    // b.
    auto b = testInputs();
    std::reverse (b.begin(), b.end());
    const std::size_t n = a.size();
    std::vector<float> out (n);

    // The expected value is computed by the same float operation and compared with no tolerance,
    // so each routine must round every element as one scalar float operation does.
    auto check = [&] (const char* name, auto expected)
    {
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_TRUE (closeTo (out[i], (double) expected (a[i], b[i]), 0.0, 0.0)) << name << " at " << i;
    };

    Vec::addC (a.data(), 1.5f, out.data(), n);
    check ("addC", [] (float x, float) { return x + 1.5f; });
    Vec::subC (a.data(), 1.5f, out.data(), n);
    check ("subC", [] (float x, float) { return x - 1.5f; });
    Vec::subCRev (a.data(), 1.5f, out.data(), n);
    check ("subCRev", [] (float x, float) { return 1.5f - x; });
    Vec::mulC (a.data(), -3.0f, out.data(), n);
    check ("mulC", [] (float x, float) { return x * -3.0f; });
    Vec::divC (a.data(), 4.0f, out.data(), n);
    check ("divC", [] (float x, float) { return x / 4.0f; });
    Vec::divCRev (a.data(), 2.0f, out.data(), n);
    check ("divCRev", [] (float x, float) { return 2.0f / x; });
    Vec::add (a.data(), b.data(), out.data(), n);
    check ("add", [] (float x, float y) { return x + y; });
    Vec::sub (a.data(), b.data(), out.data(), n);
    check ("sub", [] (float x, float y) { return x - y; });
    Vec::mul (a.data(), b.data(), out.data(), n);
    check ("mul", [] (float x, float y) { return x * y; });
    Vec::div (a.data(), b.data(), out.data(), n);
    check ("div", [] (float x, float y) { return x / y; });
    // pow is held to the exact float std::pow result over the whole wide input set, NaNs and
    // infinities included.
    Vec::pow (a.data(), b.data(), out.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE (closeTo (out[i], (double) std::pow (a[i], b[i]), 0.0, 0.0)) << "pow at " << i;

    // In place: the output may be an input.
    auto inPlace = a;
    // The output is the input itself, both for a constant operand and, on the next call, for the
    // first of two arrays.
    Vec::mulC (inPlace.data(), 2.0f, inPlace.data(), n);
    Vec::add (inPlace.data(), a.data(), inPlace.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE (closeTo (inPlace[i], (double) (a[i] * 2.0f + a[i]), 0.0, 0.0)) << i;
}

TEST (VectorOps, PowerWithAnExponentVectorMatchesCmathOnTypicalValues)
{
    const std::vector<float> base { 0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 10.0f, -2.0f, -2.0f, 0.0f };
    const std::vector<float> exponent { 1.5f, 1.5f, 1.5f, 1.5f, 0.5f, -2.0f, 3.0f, 0.5f, -1.0f };
    std::vector<float> out (base.size());
    Vec::pow (base.data(), exponent.data(), out.data(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_TRUE (closeTo (out[i], std::pow ((double) base[i], (double) exponent[i]), 1.0e-6, 0.0)) << i;
    // 0.25 to the power 1.5 is 0.125, which is exact in float, so only a rounding step of error is
    // allowed.
    EXPECT_NEAR (out[1], 0.125f, 1.0e-7f);
    EXPECT_TRUE (std::isnan (out[7])); // negative base, fractional exponent
    // Zero to the power -1 must give positive infinity.
    EXPECT_EQ (out[8], inf);
}

TEST (VectorOps, ClampsAndThresholdsAreStrictAndPassNan)
{
    const std::vector<float> in { -inf, -2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, inf, qnan };
    std::vector<float> out (in.size());

    Vec::clampBelow (in.data(), -1.0f, out.data(), in.size());
    // NaN is split off and checked on its own, because comparing the vectors would fail on NaN !=
    // NaN.
    EXPECT_EQ (std::vector<float> (out.begin(), out.end() - 1),
               (std::vector<float> { -1.0f, -1.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, inf }));
    EXPECT_TRUE (std::isnan (out.back()));

    Vec::clampAbove (in.data(), 1.0f, out.data(), in.size());
    EXPECT_EQ (std::vector<float> (out.begin(), out.end() - 1),
               (std::vector<float> { -inf, -2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f }));
    EXPECT_TRUE (std::isnan (out.back()));

    // Both infinities are pulled inside the range: -inf becomes 0 and +inf becomes 1.
    Vec::clamp (in.data(), 0.0f, 1.0f, out.data(), in.size());
    EXPECT_EQ (std::vector<float> (out.begin(), out.end() - 1),
               (std::vector<float> { 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f }));
    EXPECT_TRUE (std::isnan (out.back()));

    // Elements exactly at the level keep their own value: the comparisons are strict.
    Vec::replaceBelow (in.data(), 0.5f, -7.0f, out.data(), in.size());
    // With a level of 0.5, the element 0.5 stays and 0.0 is replaced. Only values strictly below
    // the level change.
    EXPECT_EQ (std::vector<float> (out.begin(), out.end() - 1),
               (std::vector<float> { -7.0f, -7.0f, -7.0f, -7.0f, 0.5f, 1.0f, 2.0f, inf }));
    EXPECT_TRUE (std::isnan (out.back()));

    Vec::replaceAbove (in.data(), 0.5f, 7.0f, out.data(), in.size());
    EXPECT_EQ (std::vector<float> (out.begin(), out.end() - 1),
               (std::vector<float> { -inf, -2.0f, -1.0f, 0.0f, 0.5f, 7.0f, 7.0f, 7.0f }));
    EXPECT_TRUE (std::isnan (out.back()));

    const std::vector<float> other (in.size(), 0.25f);
    Vec::minEvery (in.data(), other.data(), out.data(), in.size());
    // Where the first input is NaN, both minEvery and maxEvery yield the other operand, 0.25.
    EXPECT_EQ (out, (std::vector<float> { -inf, -2.0f, -1.0f, 0.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f }));
    Vec::maxEvery (in.data(), other.data(), out.data(), in.size());
    EXPECT_EQ (out, (std::vector<float> { 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 1.0f, 2.0f, inf, 0.25f }));
}

TEST (VectorOps, ReductionsSkipNanAndHandleEmptyAndAllNanBlocks)
{
    const std::vector<float> v { qnan, -3.0f, 2.0f, qnan, -0.5f, 2.5f, qnan };
    EXPECT_EQ (Vec::minimum (v.data(), v.size()), -3.0f);
    EXPECT_EQ (Vec::maximum (v.data(), v.size()), 2.5f);
    // maxAbs takes the magnitude, here 3 from -3.0, while skipping the three NaNs.
    EXPECT_EQ (Vec::maxAbs (v.data(), v.size()), 3.0f);
    float lo = 0, hi = 0;
    Vec::minMax (v.data(), v.size(), lo, hi);
    EXPECT_EQ (lo, -3.0f);
    EXPECT_EQ (hi, 2.5f);

    const std::vector<float> withInf { 1.0f, -inf, 0.0f };
    EXPECT_EQ (Vec::maxAbs (withInf.data(), withInf.size()), inf);
    EXPECT_EQ (Vec::minimum (withInf.data(), withInf.size()), -inf);

    // A length of zero gives 0 from maxAbs and minimum, never reading the data.
    EXPECT_EQ (Vec::maxAbs (v.data(), 0), 0.0f);
    EXPECT_EQ (Vec::minimum (v.data(), 0), 0.0f);
    const std::vector<float> allNan (5, qnan);
    // Only when every element is NaN does the result itself become NaN.
    EXPECT_TRUE (std::isnan (Vec::maxAbs (allNan.data(), allNan.size())));
    EXPECT_TRUE (std::isnan (Vec::maximum (allNan.data(), allNan.size())));
}

TEST (VectorOps, FillZeroRampAndOverlappingMove)
{
    std::vector<float> v (4096);
    Vec::fill (0.75f, v.data(), v.size());
    EXPECT_EQ (Vec::minimum (v.data(), v.size()), 0.75f);
    EXPECT_EQ (Vec::maximum (v.data(), v.size()), 0.75f);
    Vec::zero (v.data(), v.size());
    EXPECT_EQ (Vec::maxAbs (v.data(), v.size()), 0.0f);

    // Large index × small slope must not drift as a float accumulation would.
    Vec::ramp (1.0f, 0.1f, v.data(), v.size());
    // Each element is checked against start plus step times index, rounded once from double. At
    // index 4095 that is 1 + 0.1f × 4095 ≈ 410.5. Summing 0.1f 4095 times in float would land
    // elsewhere.
    for (std::size_t i : { std::size_t (0), std::size_t (1), std::size_t (1000), std::size_t (4095) })
        EXPECT_EQ (v[i], (float) (1.0 + (double) 0.1f * (double) i)) << i;

    std::vector<float> m { 1, 2, 3, 4, 5, 6 };
    // Overlapping copy forward: moving 4 values from index 0 to index 2 must give {1,2,1,2,3,4}.
    // Copying one element at a time in ascending order would overwrite the source and give
    // {1,2,1,2,1,2}.
    Vec::move (m.data(), m.data() + 2, 4);
    EXPECT_EQ (m, (std::vector<float> { 1, 2, 1, 2, 3, 4 }));
}

TEST (VectorOps, AlignedBuffersAre64ByteAlignedAndZeroed)
{
    // The sizes cover tiny lengths, the default work size and one past a power of two.
    for (std::size_t size : { std::size_t (1), std::size_t (3), Vec::workBufferSize, std::size_t (4097) })
    {
        Vec::AlignedBuffer b (size);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (b.data()) % 64, 0u) << size;
        EXPECT_EQ (b.size(), size);
        EXPECT_EQ (Vec::maxAbs (b.data(), b.size()), 0.0f);
        b.data()[size - 1] = 1.0f; // the whole range is writable (checked under the sanitizers)
        b.clear();
        EXPECT_EQ (b.data()[size - 1], 0.0f);
    }
    Vec::AlignedBuffer work;
    // A buffer built with no argument holds 4096 floats.
    EXPECT_EQ (work.size(), 4096u);

    // Memory given back dirty and handed out again (the allocator reuses it) is zeroed in full,
    // past the part zeroed through the caches too, whatever the size's remainder.
    for (std::size_t size :
         { std::size_t (5), std::size_t (513), std::size_t (1000), Vec::workBufferSize, 3 * Vec::workBufferSize + 700 })
    {
        // Each size is filled with -3 and released twice before a fresh buffer of that size is
        // checked.
        for (int round = 0; round < 2; ++round)
        {
            Vec::AlignedBuffer dirty (size);
            Vec::fill (-3.0f, dirty.data(), size);
        }
        Vec::AlignedBuffer b (size);
        // ASSERT stops at the first non-zero frame, so a failure reports one frame per size rather
        // than thousands.
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ (b.data()[i], 0.0f) << "size " << size << ", frame " << i;
    }
}
