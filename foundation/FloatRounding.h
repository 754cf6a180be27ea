#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Rounded to the nearest whole number, halves away from zero, exactly: the float std::round
// answers in the Linux build, bit for bit, for every input (a negative that rounds to zero keeps
// its sign, ±inf stays, a NaN comes back quiet with its sign and payload). The Windows build's C
// library rounds the largest float below one half up to 1 and returns a signalling NaN as it is;
// this answers alike in both builds. On a target without a rounding instruction std::round is a
// call into the maths library, and the voices round in every block: this takes a few
// instructions in line instead of a call and a page of another library. Assumes the default
// rounding mode (to nearest), which the engine never changes.
inline float roundHalfAway (float x) noexcept
{
    const float magnitude = std::fabs (x);
    if (magnitude < 8388608.0f)
    {
        // The largest float below one half: adding one half itself would carry 0.49999997 up to
        // 1. The sum lies below 2^23 + 1, so the conversion truncates it exactly; the sign goes
        // back on afterwards, also on a zero.
        return std::copysign ((float) (int32_t) (magnitude + 0.49999997f), x);
    }
    // From 2^23 on every float is whole and comes back as it is. A NaN comes back quiet, as the
    // library answers it: the quiet bit set in its bits, since arithmetic on a NaN may lose its
    // sign once the compiler folds the expression around the call (0 - x for -x + 0).
    if (! std::isnan (x))
        return x;
    uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    bits |= 0x00400000u;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
