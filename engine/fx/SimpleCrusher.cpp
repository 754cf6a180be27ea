/*
 * Passes preparation and blocks on to a bit crusher, which runs only while the switch is on.
 */
#include "engine/fx/SimpleCrusher.h"

void SimpleCrusher::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    crusher.prepare (channels, rate);
}

void SimpleCrusher::process (float* data, std::size_t frames, std::size_t channel, const float* depthBits,
                             const float* ratePercent) noexcept
{
    // Each setting's first sample serves the whole block, with the rate scaled from percent to a
    // fraction.
    if (on.load (std::memory_order_relaxed))
        crusher.process (data, frames, channel, depthBits[0], ratePercent[0] * 0.01f);
}
