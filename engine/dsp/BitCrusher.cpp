/*
 * Cuts resolution and sample rate per channel. prepare sizes a held value and a hold counter for
 * each channel; process quantises a sample, repeats it for the hold count, and stores both values
 * back so a hold can span block boundaries.
 */
#include "engine/dsp/BitCrusher.h"

#include <algorithm>
#include <cmath>

void BitCrusher::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    const auto count = static_cast<std::size_t> (std::max (channels, 0));
    heldValue.resize (count, 0.0f);
    holdCounter.resize (count, 0);
}

void BitCrusher::reset()
{
    std::fill (heldValue.begin(), heldValue.end(), 0.0f);
    std::fill (holdCounter.begin(), holdCounter.end(), 0);
}

void BitCrusher::process (float* data, std::size_t frames, std::size_t channel, float depth, float rate) noexcept
{
    // With exactly these defaults the block is left untouched and the hold state does not advance.
    if (depth == 16.0f && rate == 1.0f)
        return;
    if (channel >= heldValue.size())
        return;

    // Unusable settings fall back to the gentlest ones rather than producing NaN levels.
    if (! std::isfinite (depth))
        depth = 16.0f;
    if (! std::isfinite (rate))
        rate = 1.0f;

    // Depth 8 gives 2^7 = 128 levels. Depth is clamped, so 1 gives 1 level and 20 gives 2^15.
    const auto levels =
        static_cast<float> (std::pow (2.0, static_cast<double> (std::clamp (depth - 1.0f, 0.0f, 15.0f))));
    const float r = std::clamp (rate, 0.0f, 1.0f);
    // Rate 0.5 gives a hold of 32 extra samples, rate 0 gives 64, and rate 1 gives 0, a new value
    // every sample.
    const int hold = static_cast<int> (std::clamp (std::trunc (64.0f - r * 64.0f), 0.0f, 64.0f));

    float held = heldValue[channel];
    int counter = holdCounter[channel];
    for (std::size_t i = 0; i < frames; ++i)
    {
        if (counter > 0)
        {
            --counter;
        }
        else
        {
            // Truncation goes toward zero: with 4 levels, 0.3 becomes 0.25 and −0.3 becomes −0.25.
            held = std::trunc (levels * data[i]) / levels;
            counter = hold;
        }
        data[i] = held;
    }
    heldValue[channel] = held;
    holdCounter[channel] = counter;
}
