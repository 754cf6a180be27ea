#pragma once

#include <hwy/base.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

/*
    The per-element sine and cosine of the vector layer (radians), and the oscillators' sine of a
    phase in turns, for block loops that form a sine as one step among others. Plain float code:
    inlined into a loop built for a processor family, the compiler vectorises it there (the
    oscillators' loops use SineLanes.h, the same steps in the vector library's operations).
    Include it after the file's "no-trapping-math" setting, as VectorOps.cpp does, so that every
    includer builds the same selects.
*/
namespace VornakDSP::Vec
{
// Arguments up to this size reduce accurately with the three-part π/4 below; larger ones,
// infinities and NaN go to the library.
constexpr float sineReductionLimit = 8192.0f;

// sin (quarterTurns 0) or cos (quarterTurns 2, in octants) of a, 0 <= a <= sineReductionLimit,
// branch-free: a reduced by whole quarter turns to |z| <= π/4, then the sine or cosine polynomial
// of z chosen by the octant. Within 2 ulp of the library.
HWY_INLINE float sineOfMagnitude (float a, int32_t octantOffset)
{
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
    const float r = (k & 2) != 0 ? cosine : sine;
    return (k & 4) != 0 ? -r : r;
}

// The same for any x: its size reduced, its sign put back for the sine. Arguments beyond
// sineReductionLimit, infinities and NaN come out as some number here; callers fix them up.
HWY_INLINE float sineKernel (float x, int32_t octantOffset)
{
    const float a0 = std::fabs (x);
    const float a = a0 <= sineReductionLimit ? a0 : 0.0f; // NaN and large: fixed up later
    const float r = sineOfMagnitude (a, octantOffset);
    return (octantOffset == 0 && x < 0.0f) ? -r : r;
}

// The odd polynomial of sineOfTurns in r², highest term first: sin (2π r) ≈ r × P (r²) on
// |r| ≤ 1/4, a minimax fit whose own error is some 1.2e-8.
constexpr float sineOfTurnsTerms[] { 39.873227971203654f, -76.59820743663164f, 81.60326571015321f, -41.341691864129565f,
                                     6.2831853018904384f };

// sin (2π t) for t in turns, the oscillators' sine: whole turns come off exactly (t − the nearest
// whole number, then a fold onto a quarter turn either side of 0, both exact), so no radians are
// rounded on the way, and the polynomial above follows: within a few float steps of the exact
// sine. Branch-free. Beyond ±2^22 turns every float is a whole or half turn: 0 there; infinities
// and NaN give NaN. SineLanes.h forms the same bits a vector at a time.
HWY_INLINE float sineOfTurns (float t)
{
    // Out of range the steps below give some number or NaN, replaced at the end: no choice ahead
    // of them, which would lengthen the chain of dependent steps a vector loop waits on.
    const bool inRange = std::fabs (t) < 4194304.0f; // false for infinities and NaN
    constexpr float shifter = 12582912.0f;          // 1.5 × 2^23: the sum rounds to a whole number
    const float r0 = t - ((t + shifter) - shifter); // in [−1/2, 1/2]
    // sin (2π (±1/2 − r)) = sin (2π r): sizes above 1/4 fold back, exactly.
    const float a = std::fabs (r0);
    const float r = std::copysign (std::min (a, 0.5f - a), r0);
    const float z = r * r;
    float p = sineOfTurnsTerms[0];
    for (std::size_t k = 1; k < std::size (sineOfTurnsTerms); ++k)
        p = p * z + sineOfTurnsTerms[k];
    return inRange ? r * p : t * 0.0f;
}

// A phase in turns as the sine's argument: the product sinTurns forms.
HWY_INLINE float turnsToRadians (float x) { return x * 6.2831855f; }
} // namespace VornakDSP::Vec
