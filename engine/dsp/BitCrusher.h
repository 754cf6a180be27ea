#pragma once

#include "engine/dsp/ProcessBlock.h"

#include <vector>

/*
    Reduces resolution and sample rate: each new value is trunc(levels × x) / levels with
    levels = 2^(depth − 1), held for `hold` further samples, where hold falls from 64 at rate 0
    to 0 at rate 1. Holds carry over between blocks, one per channel.
*/
class BitCrusher : public ProcessBlock
{
public:
    void prepare (int channels, double rate) override;
    void reset() override;

    // depth in bits (1..16), rate 0..1; depth 16 at rate 1 passes the signal untouched.
    void process (float* data, std::size_t frames, std::size_t channel, float depth, float rate) noexcept;

private:
    std::vector<float> heldValue;
    std::vector<int> holdCounter;
};
