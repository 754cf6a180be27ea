#pragma once

#include "engine/BiquadFilter.h"
#include "engine/DelayLine.h"

/*
    A delay line whose feedback path passes a low-pass blend: x + amount × (lowpass(x) − x).
    The cutoff (Hz) and amount (0..1) buffers are filled by the owner before each read; the
    filter takes one coefficient set per call from their first samples.
*/
class DelayLineDamped : public DelayLine
{
public:
    explicit DelayLineDamped (float maximumDelayMs);

    void prepare (int channels, double rate) override;
    void reset() override;
    void damp (float* data, std::size_t frames, std::size_t channel) override;

    float* getCutoffBuffer() noexcept { return cutoff; }
    float* getAmountBuffer() noexcept { return amount; }

private:
    VornakDSP::Vec::AlignedBuffer resonance, dampScratch, cutoff, amount;
    BiquadFilter dampingFilter { 0 };
};
