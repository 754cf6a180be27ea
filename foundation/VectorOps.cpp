#include "foundation/VectorOps.h"
#include "foundation/SineKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

// The block loops are built once per processor family and the widest the processor has is
// chosen at the first call (VectorTargets.h): this file is compiled once per target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "foundation/VectorOps.cpp"
#include <hwy/foreach_target.h>
#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace VornakDSP::Vec::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void fill (float value, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = value;
}

//==============================================================================
void addC (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] + c;
}

void subC (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] - c;
}

void subCRev (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c - src[i];
}

void mulC (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * c;
}

void divC (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] / c;
}

void divCRev (const float* src, float c, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c / src[i];
}

void add (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] + b[i];
}

void sub (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

void mul (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

void div (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] / b[i];
}

void minEvery (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] < b[i] ? a[i] : b[i];
}

void maxEvery (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] > b[i] ? a[i] : b[i];
}

void abs (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::fabs (src[i]);
}

void sqr (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * src[i];
}

//==============================================================================
void clampBelow (const float* src, float level, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? level : src[i];
}

void clampAbove (const float* src, float level, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? level : src[i];
}

void clamp (const float* src, float low, float high, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i] < low ? low : src[i];
        dst[i] = x > high ? high : x;
    }
}

void replaceBelow (const float* src, float level, float value, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? value : src[i];
}

void replaceAbove (const float* src, float level, float value, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? value : src[i];
}

void ramp (float offset, float slope, float* dst, std::size_t n)
{
    const double o = offset, s = slope;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = (float) (o + s * (double) i);
}

//==============================================================================
// The serial scan's extreme: the first number, replaced by every later number that beats it
// (greater: is above it, else below it), of the elements or (sizes) their absolute values; NaN
// never beats. An extreme of a set of numbers does not depend on the order it is taken in,
// except between +0 and −0, which never beat each other, so the serial scan keeps whichever
// came first; interleaved scans could keep another. So long blocks run one scan per vector
// lane and then compare the lanes, and a zero result from signed values is found again
// serially: every width gives the serial scan's result.
namespace
{
template <bool greater, bool sizes>
HWY_INLINE float extreme (const float* src, std::size_t n)
{
    const auto value = [] (float x) { return sizes ? std::fabs (x) : x; };
    const auto beats = [] (float a, float m) { return greater ? a > m : a < m; };
    if (n == 0)
        return 0.0f;
    std::size_t start = 0;
    while (start < n && std::isnan (src[start]))
        ++start;
    if (start == n)
        return src[0];

    const auto serial = [&]
    {
        float m = value (src[start]);
        for (std::size_t i = start + 1; i < n; ++i)
            if (beats (value (src[i]), m))
                m = value (src[i]);
        return m;
    };

    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    if (n - start < 64)
        return serial();

    auto lane = hn::Set (d, value (src[start]));
    std::size_t i = start + 1;
    for (; i + lanes <= n; i += lanes)
    {
        auto a = hn::LoadU (d, src + i);
        if constexpr (sizes)
            a = hn::Abs (a); // the sign bit cleared, as fabs does
        if constexpr (greater)
            lane = hn::IfThenElse (a > lane, a, lane);
        else
            lane = hn::IfThenElse (a < lane, a, lane);
    }
    alignas (64) float laneValues[64 / sizeof (float)];
    hn::Store (lane, d, laneValues);
    float m = laneValues[0];
    for (std::size_t k = 1; k < lanes; ++k)
        m = beats (laneValues[k], m) ? laneValues[k] : m;
    for (; i < n; ++i)
        if (beats (value (src[i]), m))
            m = value (src[i]);
    return (! sizes && m == 0.0f) ? serial() : m;
}
} // namespace

float minimum (const float* src, std::size_t n) { return extreme<false, false> (src, n); }

float maximum (const float* src, std::size_t n) { return extreme<true, false> (src, n); }

float maxAbs (const float* src, std::size_t n)
{
    return extreme<true, true> (src, n); // sizes carry no sign: no second look at a zero
}

//==============================================================================
namespace
{
// 2^k for a whole k in -126..127, built from its exponent bits.
HWY_INLINE float powerOfTwo (int32_t k)
{
    const auto bits = (uint32_t) (k + 127) << 23;
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

// e^x in a branch-free form the compiler vectorises: x = k ln 2 + r with |r| <= ln 2 / 2,
// e^r by its degree-7 minimax polynomial (under 2 ulp), then the power of two applied in two
// halves so results down in the denormal range (x to -103.9) and up to the largest float
// come out as the library's do. Beyond those ends the result is 0 or infinity; NaN passes.
HWY_INLINE float expKernel (float x)
{
    float c = x < -104.0f ? -104.0f : x;
    c = c > 89.0f ? 89.0f : c;
    c = c == c ? c : 0.0f;

    // Round to nearest without a library call: 1.5 × 2^23 pushes the fraction out.
    constexpr float shifter = 12582912.0f;
    const float k = (c * 1.44269504088896341f + shifter) - shifter;
    float r = c - k * 0.693359375f;      // ln 2 split so k × the high part is exact
    r = r - k * -2.12194440e-4f;

    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float y = p * r * r + r + 1.0f;

    const auto whole = (int32_t) k;
    const int32_t half = whole / 2;
    const float result = y * powerOfTwo (half) * powerOfTwo (whole - half);
    return x == x ? result : x;
}
} // namespace

void exp (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = expKernel (src[i]);
}

namespace
{
// The argument is argument (src[i]): the element itself, or a phase in turns times 2π.
template <typename Argument, typename Library>
HWY_INLINE void sineBlock (const float* src, float* dst, std::size_t n, int32_t octantOffset, Argument argument,
                           Library library)
{
    // Chunks, with a copy of the input, since dst may be src and the fix-up needs the input.
    // A chunk wholly within the reduction's range (the usual case) needs neither: each element
    // is read before its result is written.
    constexpr std::size_t chunk = 256;
    float in[chunk];
    for (std::size_t start = 0; start < n; start += chunk)
    {
        const std::size_t m = std::min (chunk, n - start);
        int32_t outside = 0; // no early exit, so that the check vectorises
        for (std::size_t i = start; i < start + m; ++i)
            outside |= (int32_t) ! (std::fabs (argument (src[i])) <= sineReductionLimit);
        if (outside == 0)
        {
            for (std::size_t i = start; i < start + m; ++i)
                dst[i] = sineKernel (argument (src[i]), octantOffset);
            continue;
        }
        for (std::size_t i = 0; i < m; ++i)
            in[i] = argument (src[start + i]);
        float* out = dst + start;
        for (std::size_t i = 0; i < m; ++i)
            out[i] = sineKernel (in[i], octantOffset);
        for (std::size_t i = 0; i < m; ++i)
            if (! (std::fabs (in[i]) <= sineReductionLimit))
                out[i] = library (in[i]);
    }
}

HWY_INLINE float itself (float x) { return x; }
HWY_INLINE float librarySine (float x) { return std::sin (x); }
HWY_INLINE float libraryCosine (float x) { return std::cos (x); }
} // namespace

void sin (const float* src, float* dst, std::size_t n) { sineBlock (src, dst, n, 0, itself, librarySine); }

void cos (const float* src, float* dst, std::size_t n) { sineBlock (src, dst, n, 2, itself, libraryCosine); }

void sinTurns (const float* src, float* dst, std::size_t n) { sineBlock (src, dst, n, 0, turnsToRadians, librarySine); }

void cosTurns (const float* src, float* dst, std::size_t n)
{
    sineBlock (src, dst, n, 2, turnsToRadians, libraryCosine);
}

// tanh as one rational function, x P (x²) / Q (x²), on |x| < 7.9 (a minimax form, within 3.3e-7
// of the true tanh, about 5 float steps at ±1): one division and no exponential, where the
// exponential form cost a third of a voice's drive. Beyond, ±1 (the true value is within 3e-7 of
// it); NaN passes. Written in the library's operations, a vector at a time, and the tail one by
// one with the same steps.
namespace
{
constexpr float tanhLimit = 7.90531110763549805f;
constexpr float tanhNumerator[] { -2.76076847742355e-16f, 2.00018790482477e-13f, -8.60467152213735e-11f,
                                  5.12229709037114e-08f,  1.48572235717979e-05f, 6.37261928875436e-04f,
                                  4.89352455891786e-03f };
constexpr float tanhDenominator[] { 1.19825839466702e-06f, 1.18534705686654e-04f, 2.26843463243900e-03f,
                                    4.89352518554385e-03f };

HWY_INLINE float tanhKernel (float x)
{
    const bool inRange = std::fabs (x) < tanhLimit; // false for infinities and NaN
    const float c = inRange ? x : 0.0f;
    const float z = c * c;
    float p = tanhNumerator[0];
    for (std::size_t k = 1; k < std::size (tanhNumerator); ++k)
        p = p * z + tanhNumerator[k];
    float q = tanhDenominator[0];
    for (std::size_t k = 1; k < std::size (tanhDenominator); ++k)
        q = q * z + tanhDenominator[k];
    const float r = (p * c) / q;
    return inRange ? r : (x == x ? std::copysign (1.0f, x) : x);
}
} // namespace

#if HWY_TARGET != HWY_SCALAR
// The rational form of c, every lane inside the limit.
template <class D>
HWY_INLINE hn::Vec<D> tanhRational (D d, hn::Vec<D> c)
{
    const auto z = hn::Mul (c, c);
    auto p = hn::Set (d, tanhNumerator[0]);
    for (std::size_t k = 1; k < std::size (tanhNumerator); ++k)
        p = hn::Add (hn::Mul (p, z), hn::Set (d, tanhNumerator[k]));
    auto q = hn::Set (d, tanhDenominator[0]);
    for (std::size_t k = 1; k < std::size (tanhDenominator); ++k)
        q = hn::Add (hn::Mul (q, z), hn::Set (d, tanhDenominator[k]));
    return hn::Div (hn::Mul (p, c), q);
}

template <class D>
HWY_INLINE hn::Vec<D> tanhVector (D d, hn::Vec<D> x)
{
    const auto limit = hn::Set (d, tanhLimit), one = hn::Set (d, 1.0f);
    const auto inRange = hn::Lt (hn::Abs (x), limit);
    // A voice's drive keeps nearly every vector inside (within ±7.9): its selects would cost a
    // sixth of the work for nothing.
    if (hn::AllTrue (d, inRange))
        return tanhRational (d, x);
    const auto r = tanhRational (d, hn::IfThenElseZero (inRange, x));
    const auto ends = hn::IfThenElse (hn::Eq (x, x), hn::CopySign (one, x), x);
    return hn::IfThenElse (inRange, r, ends);
}
#endif

#if HWY_TARGET != HWY_SCALAR
// Vectors `load` gives from i on into dst, two at a time where it can: one range test for both,
// where a voice's drive keeps nearly every pair inside.
template <class D, class Load>
HWY_INLINE void tanhVectors (D d, Load load, float* dst, std::size_t n, std::size_t& i)
{
    const std::size_t lanes = hn::Lanes (d);
    const auto limit = hn::Set (d, tanhLimit);
    for (; i + 2 * lanes <= n; i += 2 * lanes)
    {
        const auto x0 = load (i), x1 = load (i + lanes);
        if (hn::AllTrue (d, hn::And (hn::Lt (hn::Abs (x0), limit), hn::Lt (hn::Abs (x1), limit))))
        {
            hn::StoreU (tanhRational (d, x0), d, dst + i);
            hn::StoreU (tanhRational (d, x1), d, dst + i + lanes);
        }
        else
        {
            hn::StoreU (tanhVector (d, x0), d, dst + i);
            hn::StoreU (tanhVector (d, x1), d, dst + i + lanes);
        }
    }
    for (; i + lanes <= n; i += lanes)
        hn::StoreU (tanhVector (d, load (i)), d, dst + i);
}
#endif

void tanh (const float* src, float* dst, std::size_t n)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    tanhVectors (
        d, [&] (std::size_t at) HWY_ATTR { return hn::LoadU (d, src + at); }, dst, n, i);
#endif
    for (; i < n; ++i)
        dst[i] = tanhKernel (src[i]);
}

void tanhOfProduct (const float* a, const float* b, float* dst, std::size_t n)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    tanhVectors (
        d, [&] (std::size_t at) HWY_ATTR { return hn::Mul (hn::LoadU (d, a + at), hn::LoadU (d, b + at)); }, dst, n, i);
#endif
    for (; i < n; ++i)
        dst[i] = tanhKernel (a[i] * b[i]);
}

void tanhOfScaled (const float* src, float gain, float* dst, std::size_t n)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const auto g = hn::Set (d, gain);
    tanhVectors (
        d, [&] (std::size_t at) HWY_ATTR { return hn::Mul (hn::LoadU (d, src + at), g); }, dst, n, i);
#endif
    for (; i < n; ++i)
        dst[i] = tanhKernel (src[i] * gain);
}

// x − floor (x), and 0 where that rounds up to 1 or x is not finite (inf − inf and NaN fail the
// comparison). Beyond 2^23 every float is whole, so the wrap gives 0 there too.
HWY_INLINE float wrapOne (float x)
{
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

void wrapPhase (const float* src, float* dst, std::size_t n)
{
    // Written with the library's vector floor: a whole-number conversion here is turned into a
    // scalar rounding instruction and the loop does not vectorise.
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const auto one = hn::Set (d, 1.0f);
    const std::size_t lanes = hn::Lanes (d);
    for (; i + lanes <= n; i += lanes)
    {
        const auto x = hn::LoadU (d, src + i);
        const auto w = hn::Sub (x, hn::Floor (x));
        hn::StoreU (hn::IfThenElseZero (hn::Lt (w, one), w), d, dst + i);
    }
#endif
    for (; i < n; ++i)
        dst[i] = wrapOne (src[i]);
}

const char* activeBuild() { return hwy::TargetName (HWY_TARGET); }

// Zeroes n floats from a 64-byte aligned dst with stores that bypass the caches where the
// processor has them (plain stores elsewhere).
void zeroUncached (float* HWY_RESTRICT dst, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto zero = hn::Zero (d);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::Stream (zero, d, dst + i);
    for (; i < n; ++i)
        dst[i] = 0.0f;
    hwy::FlushStream();
}
} // namespace VornakDSP::Vec::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VornakDSP::Vec
{
HWY_EXPORT (fill);
HWY_EXPORT (zeroUncached);
HWY_EXPORT (addC);
HWY_EXPORT (subC);
HWY_EXPORT (subCRev);
HWY_EXPORT (mulC);
HWY_EXPORT (divC);
HWY_EXPORT (divCRev);
HWY_EXPORT (add);
HWY_EXPORT (sub);
HWY_EXPORT (mul);
HWY_EXPORT (div);
HWY_EXPORT (minEvery);
HWY_EXPORT (maxEvery);
HWY_EXPORT (abs);
HWY_EXPORT (sqr);
HWY_EXPORT (clampBelow);
HWY_EXPORT (clampAbove);
HWY_EXPORT (clamp);
HWY_EXPORT (replaceBelow);
HWY_EXPORT (replaceAbove);
HWY_EXPORT (ramp);
HWY_EXPORT (minimum);
HWY_EXPORT (maximum);
HWY_EXPORT (maxAbs);
HWY_EXPORT (exp);
HWY_EXPORT (sin);
HWY_EXPORT (cos);
HWY_EXPORT (sinTurns);
HWY_EXPORT (cosTurns);
HWY_EXPORT (tanh);
HWY_EXPORT (tanhOfProduct);
HWY_EXPORT (tanhOfScaled);
HWY_EXPORT (wrapPhase);
HWY_EXPORT (activeBuild);

const char* activeBuild() noexcept { return PEXIS_DYNAMIC_DISPATCH (activeBuild)(); }

void fill (float value, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (fill) (value, dst, n); }

void zero (float* dst, std::size_t n) noexcept
{
    if (n > 0)
        std::memset (dst, 0, n * sizeof (float));
}

void copy (const float* src, float* dst, std::size_t n) noexcept
{
    if (n > 0 && src != dst)
        std::memmove (dst, src, n * sizeof (float));
}

void move (const float* src, float* dst, std::size_t n) noexcept
{
    if (n > 0 && src != dst)
        std::memmove (dst, src, n * sizeof (float));
}

void addC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (addC) (src, c, dst, n);
}
void subC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (subC) (src, c, dst, n);
}
void subCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (subCRev) (src, c, dst, n);
}
void mulC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (mulC) (src, c, dst, n);
}
void divC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (divC) (src, c, dst, n);
}
void divCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (divCRev) (src, c, dst, n);
}

void add (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (add) (a, b, dst, n);
}
void sub (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (sub) (a, b, dst, n);
}
void mul (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (mul) (a, b, dst, n);
}
void div (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (div) (a, b, dst, n);
}
void minEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (minEvery) (a, b, dst, n);
}
void maxEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (maxEvery) (a, b, dst, n);
}

void abs (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (abs) (src, dst, n); }
void sqr (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (sqr) (src, dst, n); }

void sqrt (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::sqrt (src[i]);
}

//==============================================================================
void clampBelow (const float* src, float level, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (clampBelow) (src, level, dst, n);
}

void clampAbove (const float* src, float level, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (clampAbove) (src, level, dst, n);
}

void clamp (const float* src, float low, float high, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (clamp) (src, low, high, dst, n);
}

void replaceBelow (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (replaceBelow) (src, level, value, dst, n);
}

void replaceAbove (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (replaceAbove) (src, level, value, dst, n);
}

void ramp (float offset, float slope, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (ramp) (offset, slope, dst, n);
}

//==============================================================================
float minimum (const float* src, std::size_t n) noexcept { return PEXIS_DYNAMIC_DISPATCH (minimum) (src, n); }
float maximum (const float* src, std::size_t n) noexcept { return PEXIS_DYNAMIC_DISPATCH (maximum) (src, n); }

void minMax (const float* src, std::size_t n, float& minOut, float& maxOut) noexcept
{
    minOut = minimum (src, n);
    maxOut = maximum (src, n);
}

float maxAbs (const float* src, std::size_t n) noexcept { return PEXIS_DYNAMIC_DISPATCH (maxAbs) (src, n); }

//==============================================================================
void exp (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (exp) (src, dst, n); }

void ln (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::log (src[i]);
}

void sin (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (sin) (src, dst, n); }
void cos (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (cos) (src, dst, n); }
void sinTurns (const float* src, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (sinTurns) (src, dst, n);
}
void cosTurns (const float* src, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (cosTurns) (src, dst, n);
}

void pow (const float* base, const float* exponent, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::pow (base[i], exponent[i]);
}

void tanh (const float* src, float* dst, std::size_t n) noexcept { PEXIS_DYNAMIC_DISPATCH (tanh) (src, dst, n); }
void tanhOfProduct (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (tanhOfProduct) (a, b, dst, n);
}
void tanhOfScaled (const float* src, float gain, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (tanhOfScaled) (src, gain, dst, n);
}
void wrapPhase (const float* src, float* dst, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (wrapPhase) (src, dst, n);
}

void frac (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] - std::trunc (src[i]);
}

void trunc (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::trunc (src[i]);
}

void round (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::round (src[i]);
}

//==============================================================================
float* allocateAligned (std::size_t n)
{
    // Whole lines of the alignment, at least one, all of them zeroed below.
    const std::size_t bytes = ((n * sizeof (float) + bufferAlignment - 1) / bufferAlignment) * bufferAlignment;
    const std::size_t total = bytes == 0 ? bufferAlignment : bytes;
    void* p = ::operator new (total, std::align_val_t { bufferAlignment });
    // Only a buffer's first lines go through the caches: what a block of up to 512 frames reads.
    // An engine zeroes thousands of 4096-float buffers as it is built, and zeroed through the
    // caches their far ends, which only long host blocks reach, would push out the heads every
    // block works in (a chord's first block on voices that never sounded would find them gone).
    const std::size_t cached = std::min (total, cachedHeadBytes);
    std::memset (p, 0, cached);
    PEXIS_DYNAMIC_DISPATCH (zeroUncached) (static_cast<float*> (p) + cached / sizeof (float),
                                           (total - cached) / sizeof (float));
    return static_cast<float*> (p);
}

void freeAligned (float* p) noexcept { ::operator delete (p, std::align_val_t { bufferAlignment }); }

AlignedBuffer::AlignedBuffer (std::size_t size) : buffer (allocateAligned (size)), capacity (size) {}

AlignedBuffer::~AlignedBuffer() { freeAligned (buffer); }
} // namespace VornakDSP::Vec
#endif // HWY_ONCE
