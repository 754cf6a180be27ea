#pragma once

#include "engine/dsp/DryWet.h"
#include "engine/sources/Lfo.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <atomic>

/*
    Tremolo: the signal times (1 + lfo), the lfo a free-running sine at the rate in Hz, mixed
    with the dry signal linearly by the amount, so the gain swings over 1 ± amount. Channel 1
    follows channel 0's phase, so both channels pulse together.
*/
class SimpleTremolo : public ProcessBlock
{
public:
    SimpleTremolo();

    void prepare (int channels, double rate) override;

    // rateHz at the block's first sample (0.01..80 Hz), amountPercent per sample. Run channel
    // 0 before channel 1 on each block.
    void process (float* data, std::size_t frames, std::size_t channel, const float* rateHz, const float* amountPercent);
    // Channels 0 and 1 of one block (either may be null), each as process gives it; both
    // channels pulse with the same wave, which is worked out once.
    void processStereo (float* left, float* right, std::size_t frames, const float* rateHz, const float* amountPercent);

    std::atomic<bool> on { true };

private:
    // The block through the gain wave in lfoBuffer, mixed with the dry block by the amount.
    void applyWave (float* data, std::size_t frames, const float* amountPercent);

    VornakDSP::DryWet dryWet;
    Lfo lfo;
    VornakDSP::Vec::AlignedBuffer lfoBuffer, wetBuffer;
};
