#include "engine/sources/Noise.h"

#ifndef PEXIS_NOISE_STEPS
#define PEXIS_NOISE_STEPS
namespace VornakDSP::NoiseSteps
{
// One step of the generator is the map s → a·s + c (mod 2^32).
struct Step
{
    std::uint32_t a = 1, c = 0;
};

// `steps` steps composed into one map.
constexpr Step stepsOf (Step one, std::size_t steps)
{
    Step total;
    for (std::size_t k = 0; k < steps; ++k)
        total = { total.a * one.a, total.c * one.a + one.c };
    return total;
}

constexpr std::size_t lanes = 16;

// The low 31 bits, centred, × 2^−30. The centred value fits 32 bits, so its conversion rounds
// exactly as a 64-bit one would.
inline float sampleOf (std::uint32_t s) noexcept
{
    return (float) ((std::int32_t) (s & 0x7fffffffu) - (std::int32_t (1) << 30)) * 9.313225746154785e-10f;
}
} // namespace VornakDSP::NoiseSteps
#endif

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/Noise.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace NoiseKernels::HWY_NAMESPACE
{
using namespace VornakDSP::NoiseSteps;

// Sixteen interleaved sequences, each leaping sixteen steps at a time: the very same states in
// the very same order as the one-step loop, in a form the compiler vectorises. Returns the state
// after the block.
std::uint32_t generateLeaping (std::uint32_t s, float* out, std::size_t n, Step one, Step leap)
{
    std::uint32_t state[lanes];
    for (std::size_t k = 0; k < lanes; ++k)
    {
        state[k] = s;
        s = s * one.a + one.c;
    }
    std::size_t start = 0;
    for (; start + lanes <= n; start += lanes)
        for (std::size_t k = 0; k < lanes; ++k)
        {
            out[start + k] = sampleOf (state[k]);
            state[k] = state[k] * leap.a + leap.c;
        }
    const std::size_t rest = n - start; // < 16: those states are already there
    for (std::size_t k = 0; k < rest; ++k)
        out[start + k] = sampleOf (state[k]);
    return state[rest];
}
} // namespace NoiseKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace NoiseKernels
{
HWY_EXPORT (generateLeaping);
} // namespace NoiseKernels

namespace VornakDSP
{
using namespace NoiseSteps;

void Noise::generate (float* out, std::size_t n) noexcept
{
    constexpr Step one { multiplier, increment };
    if (n >= 2 * lanes)
    {
        constexpr Step leap = stepsOf (one, lanes);
        state = PEXIS_DYNAMIC_DISPATCH (NoiseKernels::generateLeaping) (state, out, n, one, leap);
        return;
    }
    std::uint32_t s = state;
    for (std::size_t i = 0; i < n; ++i)
    {
        out[i] = sampleOf (s);
        s = s * multiplier + increment; // modulo 2^32 by unsigned wrap-around
    }
    state = s;
}

void Noise::skip (std::size_t n) noexcept
{
    if (n != skipSteps)
    {
        // Step k of the generator is the map s → a·s + c; n steps compose to one such map, built
        // by squaring: (a, c) after itself is (a², a·c + c). All modulo 2^32, like the steps
        // themselves.
        std::uint32_t a = multiplier, c = increment;
        std::uint32_t totalA = 1, totalC = 0;
        for (std::size_t k = n; k != 0; k >>= 1)
        {
            if ((k & 1) != 0)
            {
                totalA *= a;
                totalC = totalC * a + c;
            }
            c = c * a + c;
            a *= a;
        }
        skipSteps = n;
        skipA = totalA;
        skipC = totalC;
    }
    state = state * skipA + skipC;
}
} // namespace VornakDSP
#endif // HWY_ONCE
