#pragma once

#include <cstddef>
#include <cstdint>

/*
    The engine's vector layer: elementwise routines over blocks of 32-bit floats.

    Every routine takes its inputs first, then the output, then the count. The output may be the
    same buffer as any input (in-place use is the common case); partially overlapping buffers are
    not supported except by `move`.

    Comparisons are strict and written so that a NaN compares false: the clamps and
    threshold-replace routines therefore pass NaN through unchanged, and the reductions
    (`minimum`, `maximum`, `minMax`, `maxAbs`) skip NaN entries (a block made only of NaN yields
    NaN). Callers that need a finite result sanitise their inputs first.

    `ln` and `pow` are the C library's single-precision functions applied elementwise. `exp`,
    `sin` and `cos`, which every voice runs on every sample (pitch to Hz, dB to gain, sines), are
    branch-free polynomial forms the compiler vectorises, within 2 ulp of the library, with its
    infinities and NaN (sine and cosine of arguments beyond ±8192 are left to the library).
    `tanh` (the filter drive) is a rational form within 3.3e-7 of the true value, ±1 beyond ±7.9.
    The
    plain arithmetic loops are written so that the compiler vectorises them. The block routines
    are built once per processor family through Highway (AVX-512, AVX2, SSE4 on x86, NEON on
    Arm, and a plain build) and the widest the processor has is chosen at the first call
    (PEXIS_DYNAMIC_DISPATCH, VectorDispatch.h); each build does the same operations in the
    same order, with multiply and add rounded apart (no contraction), so no result depends on
    the processor it runs on. Engine units with block loops of their own build them the same
    way: their source file is compiled once per target (HWY_TARGET_INCLUDE), the loops inside
    HWY_NAMESPACE.

    `AlignedBuffer` owns a 64-byte aligned, zero-filled float array that is never reallocated;
    engine units use it for their 4096-float work buffers.
*/
namespace VornakDSP::Vec
{
// The largest block any engine unit processes, in frames; every work buffer holds this many floats.
constexpr std::size_t workBufferSize = 4096;

//==============================================================================
void fill (float value, float* dst, std::size_t n) noexcept;
void zero (float* dst, std::size_t n) noexcept;
void copy (const float* src, float* dst, std::size_t n) noexcept;
// Copy between buffers that may overlap in any way.
void move (const float* src, float* dst, std::size_t n) noexcept;

//==============================================================================
// Arithmetic with a constant.
void addC (const float* src, float c, float* dst, std::size_t n) noexcept;
void subC (const float* src, float c, float* dst, std::size_t n) noexcept;      // src - c
void subCRev (const float* src, float c, float* dst, std::size_t n) noexcept;   // c - src
void mulC (const float* src, float c, float* dst, std::size_t n) noexcept;
void divC (const float* src, float c, float* dst, std::size_t n) noexcept;      // src / c
void divCRev (const float* src, float c, float* dst, std::size_t n) noexcept;   // c / src

// Elementwise arithmetic.
void add (const float* a, const float* b, float* dst, std::size_t n) noexcept;
void sub (const float* a, const float* b, float* dst, std::size_t n) noexcept;  // a - b
void mul (const float* a, const float* b, float* dst, std::size_t n) noexcept;
void div (const float* a, const float* b, float* dst, std::size_t n) noexcept;  // a / b
// Elementwise minimum and maximum: where either element is NaN the result is the element of b.
void minEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept;
void maxEvery (const float* a, const float* b, float* dst, std::size_t n) noexcept;

void abs (const float* src, float* dst, std::size_t n) noexcept;
void sqr (const float* src, float* dst, std::size_t n) noexcept;
// Negative inputs give NaN, as std::sqrt does.
void sqrt (const float* src, float* dst, std::size_t n) noexcept;

//==============================================================================
// Clamps and threshold replacement. All comparisons are strict and NaN passes through.
void clampBelow (const float* src, float level, float* dst, std::size_t n) noexcept;  // src < level → level
void clampAbove (const float* src, float level, float* dst, std::size_t n) noexcept;  // src > level → level
void clamp (const float* src, float low, float high, float* dst, std::size_t n) noexcept;
void replaceBelow (const float* src, float level, float value, float* dst, std::size_t n) noexcept; // src < level → value
void replaceAbove (const float* src, float level, float value, float* dst, std::size_t n) noexcept; // src > level → value

// dst[i] = offset + slope * i, the product and sum formed in double precision.
void ramp (float offset, float slope, float* dst, std::size_t n) noexcept;

//==============================================================================
// Reductions; NaN entries are skipped. With n == 0 they return 0.
float minimum (const float* src, std::size_t n) noexcept;
float maximum (const float* src, std::size_t n) noexcept;
void minMax (const float* src, std::size_t n, float& minOut, float& maxOut) noexcept;
float maxAbs (const float* src, std::size_t n) noexcept;

//==============================================================================
// Transcendentals, elementwise, with <cmath> single-precision accuracy.
void exp (const float* src, float* dst, std::size_t n) noexcept;
void ln (const float* src, float* dst, std::size_t n) noexcept;
void sin (const float* src, float* dst, std::size_t n) noexcept;
void cos (const float* src, float* dst, std::size_t n) noexcept;
// sin and cos of a phase in turns, x × 6.2831855f, in one pass: the same bits as mulC then sin or cos.
void sinTurns (const float* src, float* dst, std::size_t n) noexcept;
void cosTurns (const float* src, float* dst, std::size_t n) noexcept;
void pow (const float* base, const float* exponent, float* dst, std::size_t n) noexcept;
void tanh (const float* src, float* dst, std::size_t n) noexcept;
// tanh (a × b), the product rounded to float first: the same bits as mul then tanh, in one pass.
void tanhOfProduct (const float* a, const float* b, float* dst, std::size_t n) noexcept;
// tanh (src × gain), the product rounded to float first: the same bits as mulC then tanh, in one pass.
void tanhOfScaled (const float* src, float gain, float* dst, std::size_t n) noexcept;

// Fractional part keeping the sign of the input: frac(-1.25) = -0.25; infinities give NaN.
void frac (const float* src, float* dst, std::size_t n) noexcept;
// x − floor(x), a phase in [0, 1) whatever the sign of x; 0 where that rounds up to 1, and 0 for
// NaN and infinities.
void wrapPhase (const float* src, float* dst, std::size_t n) noexcept;
// Towards zero.
void trunc (const float* src, float* dst, std::size_t n) noexcept;
// To the nearest integer, halves away from zero: 2.5 → 3, -2.5 → -3.
void round (const float* src, float* dst, std::size_t n) noexcept;

// The name of the build the block routines run on this processor (e.g. "AVX3", "AVX2", "SSE4").
const char* activeBuild() noexcept;

//==============================================================================
constexpr std::size_t bufferAlignment = 64;
// The part of a new buffer zeroed through the caches (the rest bypasses them).
constexpr std::size_t cachedHeadBytes = 512 * sizeof (float);

float* allocateAligned (std::size_t n);
void freeAligned (float* p) noexcept;

// A 64-byte aligned float array, zero-filled at construction, never reallocated.
class AlignedBuffer
{
public:
    explicit AlignedBuffer (std::size_t size = workBufferSize);
    ~AlignedBuffer();

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    float* data() noexcept { return buffer; }
    const float* data() const noexcept { return buffer; }
    std::size_t size() const noexcept { return capacity; }

    operator float*() noexcept { return buffer; }
    operator const float*() const noexcept { return buffer; }

    void clear() noexcept { zero (buffer, capacity); }

private:
    float* buffer = nullptr;
    std::size_t capacity = 0;
};
} // namespace VornakDSP::Vec
