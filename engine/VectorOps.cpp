/*
 * Element-wise kernels over float arrays: fills, copies, scalar and pairwise arithmetic, clamps
 * and replacements, a linear ramp, reductions that skip NaN, and per-element math functions, plus
 * zeroed aligned storage for AlignedBuffer. Each loop reads index i and writes dst[i] at the same
 * index, so dst may be the very array a source points to. The reductions return 0 for an empty
 * array, and src[0] when every entry is NaN. An AlignedBuffer takes its zeroed block from
 * allocateAligned when constructed and hands it to freeAligned when destroyed.
 */
#include "engine/VectorOps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace VornakDSP::Vec
{
void fill (float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = value;
}

// All-zero bytes are +0.0f in IEEE floats; the n > 0 test skips memset when there is nothing to
// clear.
void zero (float* dst, std::size_t n) noexcept
{
    if (n > 0)
        std::memset (dst, 0, n * sizeof (float));
}

// memmove allows the two ranges to overlap in either direction; when src equals dst there is
// nothing to move, so the call is skipped.
void copy (const float* src, float* dst, std::size_t n) noexcept
{
    if (n > 0 && src != dst)
        std::memmove (dst, src, n * sizeof (float));
}

// The body matches copy, so overlapping ranges are accepted here as well.
void move (const float* src, float* dst, std::size_t n) noexcept
{
    if (n > 0 && src != dst)
        std::memmove (dst, src, n * sizeof (float));
}

//==============================================================================
void addC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] + c;
}

void subC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] - c;
}

// Reversed operand order, c minus each element: with c = 1, an input of 0.25 gives 0.75.
void subCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c - src[i];
}

void mulC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * c;
}

void divC (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] / c;
}

// Reversed operand order, c divided by each element: with c = 1, an input of 4 gives 0.25.
void divCRev (const float* src, float c, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = c / src[i];
}

void add (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] + b[i];
}

void sub (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

void mul (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

void div (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] / b[i];
}

// A comparison with NaN is false, so b[i] is taken whenever either side is NaN: a = NaN, b = 2
// gives 2, while a = 2, b = NaN gives NaN.
void minEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] < b[i] ? a[i] : b[i];
}

void maxEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] > b[i] ? a[i] : b[i];
}

void abs (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::fabs (src[i]);
}

void sqr (const float* src, float* dst, std::size_t n) noexcept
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
void clampBelow (const float* src, float level, float* dst, std::size_t n) noexcept
{
    // Raises values under level up to level; a NaN input fails the comparison and passes through
    // unchanged.
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? level : src[i];
}

void clampAbove (const float* src, float level, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? level : src[i];
}

void clamp (const float* src, float low, float high, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
    {
        // The lower bound is applied first, so if low exceeds high every output is high: low 1,
        // high 0 and an input of 0.5 give 0.
        const float x = src[i] < low ? low : src[i];
        dst[i] = x > high ? high : x;
    }
}

// Only values strictly under level are replaced: with level 0 and value 0, -0.3 becomes 0 while
// 0.2 is kept.
void replaceBelow (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? value : src[i];
}

void replaceAbove (const float* src, float level, float value, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? value : src[i];
}

void ramp (float offset, float slope, float* dst, std::size_t n) noexcept
{
    const double o = offset, s = slope;
    // Each sample is computed from its index in double precision, so rounding does not build up
    // along the block: offset 0.5 and slope 0.25 give 0.5, 0.75, 1.0.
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

// Starts from the first non-NaN entry; a later NaN never replaces m because every comparison with
// it is false. For [NaN, 3, NaN, 1] the scan starts at 3 and returns 1.
float minimum (const float* src, std::size_t n) noexcept
{
    if (n == 0)
        return 0.0f;
    const auto start = firstNumber (src, n);
    // Every entry is NaN, so the result is NaN.
    if (start == n)
        return src[0];
    float m = src[start];
    for (std::size_t i = start + 1; i < n; ++i)
        if (src[i] < m)
            m = src[i];
    return m;
}

// Mirrors minimum: [NaN, 3, NaN, 1] gives 3.
float maximum (const float* src, std::size_t n) noexcept
{
    if (n == 0)
        return 0.0f;
    const auto start = firstNumber (src, n);
    if (start == n)
        return src[0];
    float m = src[start];
    for (std::size_t i = start + 1; i < n; ++i)
        if (src[i] > m)
            m = src[i];
    return m;
}

// Makes two separate passes over the array, one for each bound.
void minMax (const float* src, std::size_t n, float& minOut, float& maxOut) noexcept
{
    minOut = minimum (src, n);
    maxOut = maximum (src, n);
}

// Follows the same NaN and empty-input rules as maximum, on magnitudes: [-4, 2] gives 4.
float maxAbs (const float* src, std::size_t n) noexcept
{
    if (n == 0)
        return 0.0f;
    const auto start = firstNumber (src, n);
    if (start == n)
        return src[0];
    float m = std::fabs (src[start]);
    for (std::size_t i = start + 1; i < n; ++i)
    {
        const float a = std::fabs (src[i]);
        if (a > m)
            m = a;
    }
    return m;
}

//==============================================================================
void exp (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::exp (src[i]);
}

void ln (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::log (src[i]);
}

void sin (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::sin (src[i]);
}

void cos (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::cos (src[i]);
}

void pow (const float* base, const float* exponent, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::pow (base[i], exponent[i]);
}

void tanh (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::tanh (src[i]);
}

// trunc rounds toward zero, so the fraction keeps the input's sign: -1.25 gives -0.25.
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

// std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3.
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
    // A zero-byte request is raised to one alignment unit, so the call still returns a real block
    // that freeAligned can release.
    void* p = std::aligned_alloc (bufferAlignment, bytes == 0 ? bufferAlignment : bytes);
    if (p == nullptr)
        throw std::bad_alloc();
    // The whole rounded block is zeroed, so a new buffer reads as silence, including any padding
    // beyond the n floats.
    std::memset (p, 0, bytes == 0 ? bufferAlignment : bytes);
    return static_cast<float*> (p);
}

// Memory from aligned_alloc is released with std::free.
void freeAligned (float* p) noexcept
{
    std::free (p);
}

// capacity records the requested float count, not the rounded byte size.
AlignedBuffer::AlignedBuffer (std::size_t size)
    : buffer (allocateAligned (size)), capacity (size)
{
}

AlignedBuffer::~AlignedBuffer()
{
    freeAligned (buffer);
}
} // namespace VornakDSP::Vec
