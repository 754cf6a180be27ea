#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <array>

/*
    The output meter: for channels 0 and 1, the largest absolute sample among the newest 1024
    (across block boundaries), in dB. With the offset on, the reading is dB + 100 floored at 0,
    so silence (−120 dB) reads 0 and full scale reads 100. There are no ballistics: a peak holds
    for up to 1024 samples, then the reading falls at once.

    The history is a ring of the newest 1024 magnitudes, whatever the block sizes, in 16 segments
    of 64 that each know their largest value: a block rewrites only the segments it reaches, and
    the window's peak is the largest of 16. (Shifting the history and searching all of it every
    block cost more than the rest of an idle engine at 64-frame blocks.)

    NaN samples are ignored by the peak search. Channels other than 0 and 1 are ignored.
*/
class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    static constexpr std::size_t windowLength = 1024;
    static constexpr std::size_t meteredChannels = 2;

    void process (float* data, std::size_t frames, std::size_t channel, const ProcessBlockParameters&) override;

    // The reading of channel 0 or 1 after the last call (larger indices read channel 1).
    float getReading (std::size_t channel) const noexcept { return readings[channel < meteredChannels ? channel : 1]; }

    void setOffset (bool shouldOffset) noexcept { offset = shouldOffset; }

private:
    static constexpr std::size_t segmentLength = 64;
    static constexpr std::size_t segmentCount = windowLength / segmentLength;

    // |sample|, with NaN stored as 0, newest at writePositions[c] − 1.
    std::array<std::array<float, windowLength>, meteredChannels> magnitudes {};
    std::array<std::array<float, segmentCount>, meteredChannels> segmentPeaks {};
    std::size_t writePositions[meteredChannels] {};
    float readings[meteredChannels] {};
    bool offset = false;
};
