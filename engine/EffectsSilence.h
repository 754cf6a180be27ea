#pragma once

#include <cstddef>

/*
    Exact silence tests for the effect chain's shortcuts. A sample counts as silent only when it
    is +0 or −0: NaN, infinities and the smallest denormal all count as sound, so a shortcut
    taken on this test never drops anything a full run would have passed on.
*/
struct EffectsSilence
{
    // True when every one of the n samples is ±0 (also for n == 0).
    static bool isSilent (const float* data, std::size_t n) noexcept;
    // How many samples at the end of the block are ±0 (n when the whole block is).
    static std::size_t trailingSilence (const float* data, std::size_t n) noexcept;
};
