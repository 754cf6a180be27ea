#pragma once

#include <cstddef>

/*
    Exact silence tests for the effect chain's shortcuts. A sample counts as silent only when it
    is +0 or −0: NaN, infinities and the smallest denormal all count as sound, so a shortcut
    taken on this test never drops anything a full run would have passed on.
*/
struct EffectsSilence
{
    // −200 dBFS. A tail decaying in exact arithmetic reaches true zero only after some 760 dB
    // (a reverb falling at 26 dB/s: half a minute of work on nothing). Below this level a
    // sample is 120 dB under the rounding step of a full-scale float, so owners cut a tail
    // that has fallen below it everywhere to exact zero, where their silence shortcut holds.
    static constexpr float floorLevel = 1.0e-10f;

    // How many samples at the end of the block lie within ±floorLevel (NaN does not).
    static std::size_t trailingBelowFloor (const float* data, std::size_t n) noexcept;

    // True when every one of the n samples is ±0 (also for n == 0).
    static bool isSilent (const float* data, std::size_t n) noexcept;
    // How many samples at the end of the block are ±0 (n when the whole block is).
    static std::size_t trailingSilence (const float* data, std::size_t n) noexcept;
};
