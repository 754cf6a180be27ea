#include "foundation/RandomGenerator.h"

#include <chrono>

namespace VornakDSP
{
namespace
{
// Knuth's MMIX multiplier and increment: full period 2^64.
constexpr std::uint64_t multiplier = 6364136223846793005ULL;
constexpr std::uint64_t increment = 1442695040888963407ULL;

// Spreads nearby seeds (consecutive times, small integers) over the whole state space.
std::uint64_t mixSeed (std::uint64_t x) noexcept
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
} // namespace

void RandomGenerator::seed (std::uint64_t seedValue) noexcept { state = mixSeed (seedValue); }

void RandomGenerator::seedFromTime() noexcept
{
    const auto ticks = (std::uint64_t) std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed (ticks ^ ((std::uint64_t) reinterpret_cast<std::uintptr_t> (this) << 16));
}

int RandomGenerator::next() noexcept
{
    state = state * multiplier + increment;
    return (int) (state >> 49); // top 15 bits
}
} // namespace VornakDSP
