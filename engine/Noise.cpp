#include "engine/Noise.h"

namespace VornakDSP
{
void Noise::generate (float* out, std::size_t n) noexcept
{
    std::uint32_t s = state;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto low31 = (std::int64_t) (s & 0x7fffffffu);
        out[i] = (float) (low31 - (std::int64_t (1) << 30)) * 9.313225746154785e-10f; // × 2^−30
        s = s * multiplier + increment; // modulo 2^32 by unsigned wrap-around
    }
    state = s;
}

void Noise::skip (std::size_t n) noexcept
{
    // Step k of the generator is the map s → a·s + c; n steps compose to one such map, built by
    // squaring: (a, c) after itself is (a², a·c + c). All modulo 2^32, like the steps themselves.
    std::uint32_t a = multiplier, c = increment;
    std::uint32_t totalA = 1, totalC = 0;
    for (; n != 0; n >>= 1)
    {
        if ((n & 1) != 0)
        {
            totalA *= a;
            totalC = totalC * a + c;
        }
        c = c * a + c;
        a *= a;
    }
    state = state * totalA + totalC;
}
} // namespace VornakDSP
