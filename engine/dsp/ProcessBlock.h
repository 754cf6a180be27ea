#pragma once

#include <cstddef>

/*
    The base of every signal-processing unit of the engine.

    A unit knows its sample rate (Hz), its channel count and a sub-block length: the largest number
    of frames over which a unit that recomputes coefficients or runs a feedback path keeps its
    control values constant. Owners that want one coefficient update per call set it to 4096.

    Two template layers add the typed per-call process operation: `MonoProcessBlock<T>` for units
    with one stream of state, `MultiChannelProcessBlock<T>` for units that keep separate state per
    channel and are called once per channel. Every call works in place on at most 4096 frames.
*/
class ProcessBlock
{
public:
    virtual ~ProcessBlock() = default;

    virtual void prepare (int channels, double newSampleRate)
    {
        channelCount = channels;
        sampleRate = newSampleRate;
    }

    // Clears running state; units without any keep this empty body.
    virtual void reset() {}

    double getSampleRate() const noexcept { return sampleRate; }
    int getChannelCount() const noexcept { return channelCount; }

    std::size_t getSubBlockLength() const noexcept { return subBlockLength; }
    void setSubBlockLength (std::size_t frames) noexcept { subBlockLength = frames; }

protected:
    double sampleRate = 44100.0;
    int channelCount = 2;
    std::size_t subBlockLength = 64;
};

// The parameter record of units that read nothing per call.
struct ProcessBlockParameters
{};

template <typename Parameters>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* data, std::size_t frames, const Parameters& parameters) = 0;
};

template <typename Parameters>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    // The channel selects the unit's per-channel state.
    virtual void process (float* data, std::size_t frames, std::size_t channel, const Parameters& parameters) = 0;
};
