#pragma once

#include "engine/fx/DelayLineReader.h"
#include "engine/fx/DelayLineRing.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <memory>
#include <vector>

/*
    A multichannel delay line: one ring and one reader per channel, written a block at a time
    and read at per-sample fractional delays (see DelayLineReader for the fixed 65-sample offset).

    The owners mostly drive the pieces directly (read, then writeBlock); `process` bundles the
    usual feedback-delay step for callers that want one call per block. Subclasses colour the
    feedback path through `damp`.
*/
struct DelayLineParameters
{
    float time = 0.0f;                      // ms
    const float* timeBuffer = nullptr;      // ms per sample
    bool hasTimeBuffer = false;
    float feedback = 0.0f;
    const float* feedbackBuffer = nullptr;
    bool hasFeedbackBuffer = false;
    bool write = true;          // append the result to the ring and output the delayed signal
    bool feedDelayed = false;   // without feedback, consider the delayed signal instead of the input
};

class DelayLine : public MultiChannelProcessBlock<DelayLineParameters>
{
public:
    explicit DelayLine (float maximumDelayMs);
    ~DelayLine() override;

    void prepare (int channels, double rate) override;
    void reset() override;
    void process (float* data, std::size_t frames, std::size_t channel, const DelayLineParameters& parameters) override;

    // Feedback colouring applied to the delayed signal before it is fed back; nothing here.
    virtual void damp (float* data, std::size_t frames, std::size_t channel);

    // Delayed signal of a channel at per-sample times in seconds; read before writing the block.
    void read (std::size_t channel, const float* timesSeconds, float* out, std::size_t frames) const noexcept;
    // The same with every time at `seconds` (DelayLineReader::readHeld).
    void readHeld (std::size_t channel, float seconds, float* out, std::size_t frames) const noexcept;
    void writeBlock (const float* data, std::size_t frames, std::size_t channel) noexcept;
    // Whether a block may be read whole before it is written (DelayLineReader::readsBeforeWrites).
    bool readsBeforeWrites (std::size_t channel, float seconds, std::size_t frames) const noexcept;
    // Brings a coming read's samples towards the cache (DelayLineReader::prefetch).
    void prefetch (std::size_t channel, float seconds, std::size_t frames) const noexcept;
    // Channel 0 only: data becomes its own delayed version (times in ms) and is appended.
    void processTap (float* data, std::size_t frames, const float* timesMs);

    void setMinimumDelay (float samples) noexcept;
    // True when the channel's whole memory is zero (or the channel does not exist): reads give
    // zero, and a line that is not written while silent loses nothing.
    virtual bool isSilent (std::size_t channel) const noexcept;
    // The channel's ring (and colouring memory) lies within the floor level; `flush` then
    // makes it exactly silent.
    virtual bool isBelowFloor (std::size_t channel) const noexcept;
    virtual void flush (std::size_t channel) noexcept;
    bool isPrepared() const noexcept { return ! rings.empty(); }
    const DelayLineRing* getRing (std::size_t channel) const noexcept;

    float maximumDelay;   // ms

protected:
    std::vector<std::unique_ptr<DelayLineRing>> rings;
    std::vector<std::unique_ptr<DelayLineReader>> readers;
    VornakDSP::Vec::AlignedBuffer delayed, scratch;
};
