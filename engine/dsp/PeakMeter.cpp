#include "engine/dsp/PeakMeter.h"

#include "foundation/PitchAndLevel.h"

#include <algorithm>
#include <cmath>

namespace Vec = VornakDSP::Vec;

void PeakMeter::process (float* data, std::size_t frames, std::size_t channel, const ProcessBlockParameters&)
{
    if (channel >= meteredChannels)
        return;

    // Only the newest window of the call can show in the reading.
    const std::size_t skipped = frames > windowLength ? frames - windowLength : 0;
    auto& ring = magnitudes[channel];
    auto& peaks = segmentPeaks[channel];
    std::size_t position = writePositions[channel];
    for (std::size_t i = skipped; i < frames;)
    {
        const std::size_t run = std::min (frames - i, windowLength - position);
        for (std::size_t k = 0; k < run; ++k)
        {
            const float a = std::fabs (data[i + k]);
            ring[position + k] = a == a ? a : 0.0f;
        }
        // Rewrite the peaks of the segments this run reached. The magnitudes are never negative
        // or NaN, so the vector maximum is the largest exactly (a search one sample after another
        // waits on each comparison in turn).
        for (std::size_t s = position / segmentLength; s * segmentLength < position + run; ++s)
            peaks[s] = Vec::maximum (ring.data() + s * segmentLength, segmentLength);
        position = (position + run) % windowLength;
        i += run;
    }
    writePositions[channel] = position;

    if (frames == 0)
        return;
    float peak = 0.0f;
    for (const float m : peaks)
        peak = m > peak ? m : peak;
    float reading = Level::decibelsOfGain (peak > 0.000001f ? peak : 0.000001f);
    if (offset)
        reading = (float) std::max ((double) (reading + 100.0f), 0.0);
    readings[channel] = reading;
}
