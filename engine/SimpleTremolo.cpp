/*
 * Amplitude tremolo: a sine LFO shifted to 0..2 multiplies a copy of the signal, and the copy is
 * blended with the dry input by the amount percentage. The LFO advances its phase only for channel
 * 0 and keeps that block's ramp, which later channels reuse. Channel 0 must therefore be processed
 * first in each block for all channels to share one phase.
 */
#include "engine/SimpleTremolo.h"

#include <algorithm>
#include <cmath>

using namespace VornakDSP;

void SimpleTremolo::SineOscillator::process (float* out, std::size_t frames, std::size_t channel, float rateHz,
                                             double sampleRate) noexcept
{
    if (frames == 0)
        return;
    if (channel == 0)
    {
        // The rate is clamped to 0.01..80 Hz.
        const float rate = rateHz >= 0.01f ? std::min (rateHz, 80.0f) : 0.01f;   // NaN ends at 0.01 Hz
        const float period = (1.0f / rate) * 1000.0f;                     // ms
        // The ms round trip comes back to cycles per sample. Example: 5 Hz gives 200 ms, then 5 /
        // 48000 ≈ 0.000104 at 48 kHz.
        const float increment = static_cast<float> ((1.0 / (period * 0.001)) / sampleRate);
        Vec::ramp (phase, increment, savedRamp, frames);
        Vec::frac (savedRamp, savedRamp, frames);
        const float next = savedRamp[frames - 1] + increment;
        // The phase for the next block is the sample after the last, wrapped into [0, 1).
        phase = next - std::trunc (next);
    }
    Vec::copy (savedRamp, out, frames);
    // sin(2πp), written as a cosine a quarter turn late.
    Vec::mulC (out, 6.2831855f, out, frames);
    Vec::subC (out, 1.5707964f, out, frames);
    Vec::cos (out, out, frames);
}

SimpleTremolo::SimpleTremolo() = default;

void SimpleTremolo::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    dryWet.prepare (channels, rate);
    dryWet.setCentred (false);
    lfo.reset();
}

void SimpleTremolo::process (float* data, std::size_t frames, std::size_t channel, const float* rateHz,
                             const float* amountPercent)
{
    if (! on.load (std::memory_order_relaxed))
        return;
    frames = std::min (frames, Vec::workBufferSize);

    Vec::copy (data, wetBuffer, frames);
    lfo.process (lfoBuffer, frames, channel, rateHz[0], sampleRate);
    // The sine's −1..1 becomes a gain of 0..2.
    Vec::addC (lfoBuffer, 1.0f, lfoBuffer, frames);   // gain 0..2
    Vec::mul (wetBuffer, lfoBuffer, wetBuffer, frames);
    dryWet.process (data, wetBuffer, data, frames, amountPercent);
}
