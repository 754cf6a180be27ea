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
        s = s * 435898247u + 382842987u; // modulo 2^32 by unsigned wrap-around
    }
    state = s;
}
} // namespace VornakDSP
