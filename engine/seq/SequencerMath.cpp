#include "engine/seq/SequencerMath.h"

#include <cmath>
#include <limits>

namespace SequencerMath
{
int64_t saturateToInt64 (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<int64_t>::min();
    return (int64_t) value;
}

int32_t roundClamped (float value, int32_t lo, int32_t hi) noexcept
{
    if (std::isnan (value))
        return lo;
    const float rounded = std::round (value);
    if (rounded <= (float) lo)
        return lo;
    if (rounded >= (float) hi)
        return hi;
    return (int32_t) rounded;
}

int64_t wrap (int64_t value, int64_t divisor) noexcept
{
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

int64_t floorDivide (int64_t value, int64_t divisor) noexcept
{
    const int64_t q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

int32_t uniformIndex (VornakDSP::RandomGenerator& random, int32_t n) noexcept
{
    if (n <= 1)
        return 0;

    constexpr int64_t range15 = (int64_t) VornakDSP::RandomGenerator::maximum + 1;
    const bool wide = n > range15;
    const int64_t range = wide ? range15 * range15 : range15;
    const int64_t limit = range - range % n;

    // Each draw is rejected with probability below 1/2; the bound keeps the audio thread's
    // worst case fixed and leaves a bias far below anything audible or measurable.
    int64_t r = 0;
    for (int attempt = 0; attempt < 32; ++attempt)
    {
        r = random.next();
        if (wide)
            r = r * range15 + random.next();
        if (r < limit)
            break;
    }
    return (int32_t) (r % n);
}
} // namespace SequencerMath
