/*
 * Tremolo works by multiplying each channel's block by a gain wave (the LFO's output plus 1) and
 * mixing the result with the dry block by the amount. process fills lfoBuffer for one channel,
 * then applyWave uses it. processStereo fills it once from channel 0 and reuses it for the right
 * channel, so lfoBuffer must still hold that wave when the right channel is shaped.
 */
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

    LfoParameters free;   // a free-running "sin": only the rate
    free.rate = rateHz;
    lfo.process (lfoBuffer, frames, channel, free, nullptr);
    Vec::addC (lfoBuffer, 1.0f, lfoBuffer, frames);   // gain 0..2
    applyWave (data, frames, amountPercent);
}

void SimpleTremolo::processStereo (float* left, float* right, std::size_t frames, const float* rateHz,
                                   const float* amountPercent)
{
    // With one pointer missing, the present channel runs through process alone, so a lone right
    // channel computes its own wave at channel 1.
    if (left == nullptr || right == nullptr)
    {
        if (left != nullptr)
            process (left, frames, 0, rateHz, amountPercent);
        if (right != nullptr)
            process (right, frames, 1, rateHz, amountPercent);
        return;
    }
    if (! on.load (std::memory_order_relaxed))
        return;
    // Channel 1's wave is channel 0's (the LFO hands it channel 0's phases): one wave for both.
    process (left, frames, 0, rateHz, amountPercent);
    // The right channel reuses lfoBuffer as process left it. Capping frames here as process did
    // keeps both channels over the same span.
    applyWave (right, std::min (frames, Vec::workBufferSize), amountPercent);
}

void SimpleTremolo::applyWave (float* data, std::size_t frames, const float* amountPercent)
{
    // The dry block stays in data while wetBuffer takes the copy times the wave: a sample of 0.5
    // at a wave value of 1.5 gives 0.75. dryWet then blends the two back into data.
    Vec::copy (data, wetBuffer, frames);
    Vec::mul (wetBuffer, lfoBuffer, wetBuffer, frames);
    dryWet.process (data, wetBuffer, data, frames, amountPercent);
}
