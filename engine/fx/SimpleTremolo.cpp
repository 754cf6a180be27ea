#include "engine/fx/SimpleTremolo.h"

#include <algorithm>

using namespace VornakDSP;

SimpleTremolo::SimpleTremolo() = default;

void SimpleTremolo::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    dryWet.prepare (channels, rate);
    lfo.prepare (channels, rate);
    dryWet.setCentred (false);
    lfo.setSmoothing (false);
    lfo.setSquareAmount (false);
}

void SimpleTremolo::process (float* data, std::size_t frames, std::size_t channel, const float* rateHz,
                             const float* amountPercent)
{
    if (! on.load (std::memory_order_relaxed))
        return;
    frames = std::min (frames, Vec::workBufferSize);

    Vec::copy (data, wetBuffer, frames);
    LfoParameters free;   // a free-running "sin": only the rate
    free.rate = rateHz;
    lfo.process (lfoBuffer, frames, channel, free, nullptr);
    Vec::addC (lfoBuffer, 1.0f, lfoBuffer, frames);   // gain 0..2
    Vec::mul (wetBuffer, lfoBuffer, wetBuffer, frames);
    dryWet.process (data, wetBuffer, data, frames, amountPercent);
}
