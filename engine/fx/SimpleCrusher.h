#pragma once

#include "engine/dsp/BitCrusher.h"
#include "engine/dsp/ProcessBlock.h"

#include <atomic>

// The bit-crusher effect: its switch and the per-block depth and rate settings.
class SimpleCrusher : public ProcessBlock
{
public:
    void prepare (int channels, double rate) override;

    // depthBits: bits; ratePercent: 0..100; both read at the block's first sample.
    void process (float* data, std::size_t frames, std::size_t channel, const float* depthBits,
                  const float* ratePercent) noexcept;

    std::atomic<bool> on { true };

private:
    BitCrusher crusher;
};
