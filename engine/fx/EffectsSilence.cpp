#include "engine/fx/EffectsSilence.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr std::uint32_t magnitudeBits = 0x7fffffffu;

std::uint32_t magnitudeOf (const float* x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, x, sizeof bits);
    return bits & magnitudeBits;
}

// OR of the magnitude bits of 16 samples: zero exactly when all 16 are ±0. A fixed count with
// no early exit, so the compiler turns it into a few vector instructions.
std::uint32_t orOf16 (const float* x) noexcept
{
    std::uint32_t any = 0;
    for (int i = 0; i < 16; ++i)
        any |= magnitudeOf (x + i);
    return any;
}
} // namespace

bool EffectsSilence::isSilent (const float* data, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        if (orOf16 (data + i) != 0)
            return false;
    for (; i < n; ++i)
        if (magnitudeOf (data + i) != 0)
            return false;
    return true;
}

std::size_t EffectsSilence::trailingBelowFloor (const float* data, std::size_t n) noexcept
{
    // Most blocks end in sound: the first look settles them.
    const auto below = [] (const float* x, std::size_t count)
    {
        int outside = 0;
        for (std::size_t i = 0; i < count; ++i)
            outside |= (int) ! (std::fabs (x[i]) <= floorLevel);
        return outside == 0;
    };
    std::size_t end = n;
    while (end >= 16 && below (data + end - 16, 16))
        end -= 16;
    while (end > 0 && below (data + end - 1, 1))
        --end;
    return n - end;
}

std::size_t EffectsSilence::trailingSilence (const float* data, std::size_t n) noexcept
{
    // Most blocks end in sound: the first look settles them.
    std::size_t end = n;
    while (end >= 16 && orOf16 (data + end - 16) == 0)
        end -= 16;
    while (end > 0 && magnitudeOf (data + end - 1) == 0)
        --end;
    return n - end;
}
