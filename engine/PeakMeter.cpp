/*
 * Splits each block into chunks no longer than the window, slides each chunk into the channel's
 * time-ordered history, and takes a reading after every chunk. The last chunk's reading is the one
 * that stays.
 */
#include "engine/PeakMeter.h"

#include <algorithm>
#include <cmath>

namespace Vec = VornakDSP::Vec;

void PeakMeter::process (float* data, std::size_t frames, std::size_t channel, const ProcessBlockParameters&)
{
    if (channel >= meteredChannels)
        return;

    float* history = histories[channel].data();
    for (std::size_t start = 0; start < frames; start += windowLength)
    {
        const auto n = std::min (windowLength, frames - start);

        // Drop the n oldest samples and append the chunk at the end.
        Vec::move (history + n, history, windowLength - n);
        Vec::copy (data + start, history + windowLength - n, n);

        const float peak = Vec::maxAbs (history, windowLength);
        // The 1e-6 floor gives −120 dB for silence and keeps log10 away from zero.
        float reading = 20.0f * std::log10 (peak > 0.000001f ? peak : 0.000001f);
        if (offset)
            reading = (float) std::max ((double) (reading + 100.0f), 0.0);
        readings[channel] = reading;
    }
}
