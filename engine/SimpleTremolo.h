#pragma once

#include "engine/DryWet.h"
#include "engine/ProcessBlock.h"
#include "engine/VectorOps.h"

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

    std::atomic<bool> on { true };

private:
    // A sine oscillator standing in for the shared LFO unit until it is available: block-wise
    // phase ramp on channel 0, reused by channel 1.
    class SineOscillator
    {
    public:
        void reset() noexcept { phase = 0.0f; }
        void process (float* out, std::size_t frames, std::size_t channel, float rateHz, double sampleRate) noexcept;

    private:
        float phase = 0.0f;   // cycles, 0..1
        VornakDSP::Vec::AlignedBuffer savedRamp;
    };

    VornakDSP::DryWet dryWet;
    SineOscillator lfo;
    VornakDSP::Vec::AlignedBuffer lfoBuffer, wetBuffer;
};
