#pragma once

// The envelope's readings of its inputs and its output's form, shared by its files (ADSR.cpp,
// ADSRRun.cpp, ADSRWalk.cpp) and included by nothing else.

#include <cstddef>

namespace VornakDSP::ADSRLevels
{
constexpr float minimumTime = 0.01f; // ms

inline float unitOrZero (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; // NaN reads as 0
}

inline float atLeastMinimumTime (float t) noexcept
{
    return t > minimumTime ? t : minimumTime; // NaN reads as the minimum
}

constexpr std::size_t linearStep = 8;

// What a frame outputs: its level's float, squared. Every segment writes it at once, so no
// pass squares the block afterwards.
inline float heard (double level) noexcept
{
    const auto f = (float) level;
    return f * f;
}
} // namespace VornakDSP::ADSRLevels
