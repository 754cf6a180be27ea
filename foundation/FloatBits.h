#pragma once

#include <cstdint>
#include <cstring>

// Equal bit for bit: −0 told apart from +0, a NaN matched by its own bits. A shortcut that keeps
// what a value left behind may take only a value that would leave exactly the same behind.
inline bool sameBits (float a, float b) noexcept
{
    uint32_t x = 0, y = 0;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}
