#include "engine/vector/VectorOps.h"

// These loops never read the floating-point exception flags, so GCC may turn the selects and
// clamps into vector blends; without this it keeps them as branches and runs one float at a
// time. Results are the same bit for bit.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("no-trapping-math")
#endif

// The block loops also get 16- and 8-wide builds chosen at load time (see VectorOpsTargets.h).
#include "engine/vector/VectorOpsTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace VornakDSP::Vec
{
PEXIS_WIDE_CLONES void fill (float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = value;
}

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

//==============================================================================
PEXIS_WIDE_CLONES void addC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] + c;
}

PEXIS_WIDE_CLONES void subC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] - c;
}

PEXIS_WIDE_CLONES void subCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c - src[i];
}

PEXIS_WIDE_CLONES void mulC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * c;
}

PEXIS_WIDE_CLONES void divC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] / c;
}

PEXIS_WIDE_CLONES void divCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c / src[i];
}

PEXIS_WIDE_CLONES void add (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] + b[i];
}

PEXIS_WIDE_CLONES void sub (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

PEXIS_WIDE_CLONES void mul (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

PEXIS_WIDE_CLONES void div (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] / b[i];
}

PEXIS_WIDE_CLONES void minEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] < b[i] ? a[i] : b[i];
}

PEXIS_WIDE_CLONES void maxEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] > b[i] ? a[i] : b[i];
}

PEXIS_WIDE_CLONES void abs (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::fabs (src[i]);
}

PEXIS_WIDE_CLONES void sqr (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * src[i];
}

void sqrt (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::sqrt (src[i]);
}

//==============================================================================
PEXIS_WIDE_CLONES void clampBelow (const float* src, float level, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? level : src[i];
}

PEXIS_WIDE_CLONES void clampAbove (const float* src, float level, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? level : src[i];
}

PEXIS_WIDE_CLONES void clamp (const float* src, float low, float high, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i] < low ? low : src[i];
        dst[i] = x > high ? high : x;
    }
}

PEXIS_WIDE_CLONES void replaceBelow (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? value : src[i];
}

PEXIS_WIDE_CLONES void replaceAbove (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? value : src[i];
}

PEXIS_WIDE_CLONES void ramp (float offset, float slope, float* dst, std::size_t n) noexcept
{
    const double o = offset, s = slope;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = (float) (o + s * (double) i);
}

//==============================================================================
namespace
{
// Index of the first entry that is not NaN, or n.
std::size_t firstNumber (const float* src, std::size_t n) noexcept
{
    std::size_t i = 0;
    while (i < n && std::isnan (src[i]))
        ++i;
    return i;
}
} // namespace

namespace
{
// The serial scan's extreme: the first number, replaced by every later number that beats it
// (greater: is above it, else below it), of the elements or (sizes) their absolute values; NaN
// never beats. An extreme of a set of numbers does not depend on the order it is taken in,
// except between +0 and −0, which never beat each other, so the serial scan keeps whichever
// came first; interleaved scans could keep another. So long blocks run sixteen interleaved
// scans and then compare their lanes, and a zero result from signed values is found again
// serially.
template <bool greater, bool sizes>
inline __attribute__ ((always_inline)) float extreme (const float* src, std::size_t n) noexcept
{
    const auto value = [] (float x) { return sizes ? std::fabs (x) : x; };
    const auto beats = [] (float a, float m) { return greater ? a > m : a < m; };
    if (n == 0)
        return 0.0f;
    const auto start = firstNumber (src, n);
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

    constexpr std::size_t lanes = 16;
    if (n - start < 4 * lanes)
        return serial();

    // GCC's vector extension: each build lowers it to its own widest registers.
    typedef float Lanes __attribute__ ((vector_size (lanes * sizeof (float))));
    typedef int32_t Bits __attribute__ ((vector_size (lanes * sizeof (float))));
    Lanes lane;
    for (std::size_t k = 0; k < lanes; ++k)
        lane[k] = value (src[start]);
    std::size_t i = start + 1;
    for (; i + lanes <= n; i += lanes)
    {
        Lanes a;
        std::memcpy (&a, src + i, sizeof a);
        if (sizes)
            a = (Lanes) ((Bits) a & 0x7fffffff); // the sign bit cleared, as fabs does
        if (greater)
            lane = a > lane ? a : lane;
        else
            lane = a < lane ? a : lane;
    }
    float m = lane[0];
    for (std::size_t k = 1; k < lanes; ++k)
        m = beats (lane[k], m) ? lane[k] : m;
    for (; i < n; ++i)
        if (beats (value (src[i]), m))
            m = value (src[i]);
    return (! sizes && m == 0.0f) ? serial() : m;
}
} // namespace

PEXIS_WIDE_CLONES float minimum (const float* src, std::size_t n) noexcept
{
    return extreme<false, false> (src, n);
}

PEXIS_WIDE_CLONES float maximum (const float* src, std::size_t n) noexcept
{
    return extreme<true, false> (src, n);
}

void minMax (const float* src, std::size_t n, float& minOut, float& maxOut) noexcept
{
    minOut = minimum (src, n);
    maxOut = maximum (src, n);
}

PEXIS_WIDE_CLONES float maxAbs (const float* src, std::size_t n) noexcept
{
    return extreme<true, true> (src, n); // sizes carry no sign: no second look at a zero
}

//==============================================================================
namespace
{
    // 2^k for a whole k in -126..127, built from its exponent bits.
    inline float powerOfTwo (int32_t k) noexcept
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
    inline float expKernel (float x) noexcept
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
}

PEXIS_WIDE_CLONES void exp (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = expKernel (src[i]);
}

void ln (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::log (src[i]);
}

namespace
{
    // Arguments up to this size reduce accurately with the three-part π/4 below; larger ones,
    // infinities and NaN go to the library.
    constexpr float sineReductionLimit = 8192.0f;

    // sin (quarterTurns 0) or cos (quarterTurns 2, in octants) of x, branch-free: x reduced by
    // whole quarter turns to |z| <= π/4, then the sine or cosine polynomial of z chosen by the
    // octant. Within 2 ulp of the library for |x| <= sineReductionLimit.
    inline float sineKernel (float x, int32_t octantOffset) noexcept
    {
        const float a0 = std::fabs (x);
        const float a = a0 <= sineReductionLimit ? a0 : 0.0f; // NaN and large: fixed up later
        int32_t j = (int32_t) (a * 1.27323954473516f);  // 4 / π
        j += j & 1;
        const auto y = (float) j;
        const float z = ((a - y * 0.78515625f) - y * 2.4187564849853515625e-4f) - y * 3.77489497744594108e-8f;
        const float zz = z * z;

        float c = 2.443315711809948e-5f;
        c = c * zz - 1.388731625493765e-3f;
        c = c * zz + 4.166664568298827e-2f;
        const float cosine = 1.0f - 0.5f * zz + zz * zz * c;

        float s = -1.9515295891e-4f;
        s = s * zz + 8.3321608736e-3f;
        s = s * zz - 1.6666654611e-1f;
        const float sine = z + z * zz * s;

        const int32_t k = (j + octantOffset) & 7;
        float r = (k & 2) != 0 ? cosine : sine;
        r = (k & 4) != 0 ? -r : r;
        return (octantOffset == 0 && x < 0.0f) ? -r : r;
    }

    // Always inlined, so that each build of sin and cos gets its own vector width. The argument
    // is argument (src[i]): the element itself, or a phase in turns times 2π.
    template <typename Argument, typename Library>
    inline __attribute__ ((always_inline)) void sineBlock (const float* src, float* dst, std::size_t n, int32_t octantOffset,
                                                           Argument argument, Library library) noexcept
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

    constexpr float twoPi = 6.2831855f;
    inline float itself (float x) noexcept { return x; }
    inline float turnsToRadians (float x) noexcept { return x * twoPi; }
    inline float librarySine (float x) noexcept { return std::sin (x); }
    inline float libraryCosine (float x) noexcept { return std::cos (x); }
}

PEXIS_WIDE_CLONES void sin (const float* src, float* dst, std::size_t n) noexcept
{
    sineBlock (src, dst, n, 0, itself, librarySine);
}

PEXIS_WIDE_CLONES void cos (const float* src, float* dst, std::size_t n) noexcept
{
    sineBlock (src, dst, n, 2, itself, libraryCosine);
}

PEXIS_WIDE_CLONES void sinTurns (const float* src, float* dst, std::size_t n) noexcept
{
    sineBlock (src, dst, n, 0, turnsToRadians, librarySine);
}

PEXIS_WIDE_CLONES void cosTurns (const float* src, float* dst, std::size_t n) noexcept
{
    sineBlock (src, dst, n, 2, turnsToRadians, libraryCosine);
}

void pow (const float* base, const float* exponent, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::pow (base[i], exponent[i]);
}

PEXIS_WIDE_CLONES void tanh (const float* src, float* dst, std::size_t n) noexcept
{
    // Below 0.625 an odd polynomial (the difference form would lose digits to cancellation),
    // above it 1 − 2 / (e^2|x| + 1) with the sign put back; both are computed and one chosen, so
    // the loop stays branch-free. Infinite e^2|x| gives exactly ±1.
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i];
        const float a = std::fabs (x);
        const float z = x * x;
        float p = -5.70498872745e-3f;
        p = p * z + 2.06390887954e-2f;
        p = p * z - 5.37397155531e-2f;
        p = p * z + 1.33314422036e-1f;
        p = p * z - 3.33332819422e-1f;
        const float small = x + x * z * p;
        const float large = std::copysign (1.0f - 2.0f / (expKernel (2.0f * a) + 1.0f), x);
        dst[i] = a < 0.625f ? small : large;
    }
}

PEXIS_WIDE_CLONES void wrapPhase (const float* src, float* dst, std::size_t n) noexcept
{
    // floor through a whole-number conversion, which vectorises where the library's floor does
    // not: exact below 2^23 (every larger float is whole already, and NaN stays NaN).
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i];
        const bool small = std::fabs (x) < 8388608.0f;
        const float c = small ? x : 0.0f;
        float f = (float) (int32_t) c;
        f = f > c ? f - 1.0f : f;
        f = c == 0.0f ? c : f;                 // floor (−0) is −0
        const float w = x - (small ? f : x);
        dst[i] = w < 1.0f ? w : 0.0f;
    }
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
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t bytes = ((n * sizeof (float) + bufferAlignment - 1) / bufferAlignment) * bufferAlignment;
    void* p = std::aligned_alloc (bufferAlignment, bytes == 0 ? bufferAlignment : bytes);
    if (p == nullptr)
        throw std::bad_alloc();
    std::memset (p, 0, bytes == 0 ? bufferAlignment : bytes);
    return static_cast<float*> (p);
}

void freeAligned (float* p) noexcept
{
    std::free (p);
}

AlignedBuffer::AlignedBuffer (std::size_t size)
    : buffer (allocateAligned (size)), capacity (size)
{
}

AlignedBuffer::~AlignedBuffer()
{
    freeAligned (buffer);
}
} // namespace VornakDSP::Vec
