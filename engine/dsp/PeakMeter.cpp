#include "engine/dsp/PeakMeter.h"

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
        // Each segment the run reaches takes its new magnitudes and their largest in one pass;
        // only the part the run does not cover is searched again.
        const std::size_t end = position + run;
        for (std::size_t s = position / segmentLength; s * segmentLength < end; ++s)
        {
            const std::size_t first = s * segmentLength, last = first + segmentLength;
            const std::size_t from = std::max (first, position), to = std::min (last, end);
            const float* x = data + i + (from - position);
            float m = 0.0f;
            for (std::size_t k = 0; k < to - from; ++k)
            {
                float a = std::fabs (x[k]);
                a = a == a ? a : 0.0f;
                ring[from + k] = a;
                m = a > m ? a : m;
            }
            for (std::size_t k = first; k < from; ++k)
                m = ring[k] > m ? ring[k] : m;
            for (std::size_t k = to; k < last; ++k)
                m = ring[k] > m ? ring[k] : m;
            peaks[s] = m;
        }
        position = end % windowLength;
        i += run;
    }
    writePositions[channel] = position;

    if (frames == 0)
        return;
    float peak = 0.0f;
    for (const float m : peaks)
        peak = m > peak ? m : peak;
    float reading = 20.0f * std::log10 (peak > 0.000001f ? peak : 0.000001f);
    if (offset)
        reading = (float) std::max ((double) (reading + 100.0f), 0.0);
    readings[channel] = reading;
}
