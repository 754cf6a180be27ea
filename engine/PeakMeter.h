#pragma once

#include "engine/ProcessBlock.h"
#include "engine/VectorOps.h"

/*
    The output meter: for channels 0 and 1, the largest absolute sample among the newest 1024
    (across block boundaries), in dB. With the offset on, the reading is dB + 100 floored at 0,
    so silence (−120 dB) reads 0 and full scale reads 100. There are no ballistics: a peak holds
    for up to 1024 samples, then the reading falls at once.

    The history is kept in time order (oldest first), so it always holds exactly the newest 1024
    samples, whatever the block and chunk sizes; a newest-first layout that shifts whole chunks
    would drop the end of the oldest chunk and let a peak fall out of the window early.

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
    VornakDSP::Vec::AlignedBuffer histories[meteredChannels];
    float readings[meteredChannels] {};
    bool offset = false;
};
