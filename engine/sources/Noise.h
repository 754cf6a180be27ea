#pragma once

#include "engine/dsp/ProcessBlock.h"

#include <cstdint>

namespace VornakDSP
{
/*
    The voice's white noise: a 32-bit linear congruential generator whose low 31 bits, centred,
    give samples in [−1, 1). Every voice starts from the same seed, so voices differ only by how
    many samples each has drawn. Prepare and reset leave the sequence where it is.
*/
class Noise : public ProcessBlock
{
public:
    static constexpr std::uint32_t initialState = 404933;

    void generate (float* out, std::size_t n) noexcept;
    // Moves the sequence on by n samples without forming them, for a block in which the noise is
    // not heard: what follows is exactly what would have followed generate.
    void skip (std::size_t n) noexcept;

    std::uint32_t getState() const noexcept { return state; }

private:
    static constexpr std::uint32_t multiplier = 435898247u, increment = 382842987u;
    std::uint32_t state = initialState;
    // The map of the last skip's n steps (s → a·s + c): a voice skips the same block length
    // block after block, so it is built once per length rather than every call.
    std::size_t skipSteps = 0;
    std::uint32_t skipA = 1, skipC = 0;
};
} // namespace VornakDSP
