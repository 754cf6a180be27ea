#pragma once

#include "engine/fx/ChannelBlock.h"
#include "engine/fx/DelayLine.h"
#include "engine/dsp/DryWet.h"
#include "engine/fx/EffectSwitch.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <atomic>

/*
    The echo effect: a feedback delay of up to 2100 ms, synced to the tempo or free, plain or
    ping-pong, with a high-pass and a low-pass filter inside the loop.

    Ping-pong runs two lines: line 1 hears the input plus the filtered echo of line 2, line 2
    hears the echo of line 1, and the stereo setting pans the two echoes across the channels.
    The feedback paths are walked in sub-blocks of 64 samples, the reader's fixed offset, so
    every echo is read before the block that feeds it is written. A block at one delay at least
    as long as the block runs as one step: no frame of it can then reach what it writes.

    Bounded feedback: at 100 % feedback the loop gain is 1 and whatever the filters let through
    would circulate for ever; fresh input keeps adding to it, and rounding in the filters at
    extreme sample rates can push the gain a hair above 1. The line input therefore passes a
    soft ceiling: untouched up to ±1 (normal levels keep their near-endless repeats), then
    saturating smoothly towards ±2, so the loop can never run away to infinity or NaN.

    Silence costs nothing: once a channel's lines and loop filters hold only zeros, a block of
    silent input would only circulate zeros and mix zeros into zeros, so the block is skipped and
    the channel's state stays exactly as the full run would leave it (empty lines look the same
    from every write position).
*/
class SimpleDelay : public ProcessBlock
{
public:
    static constexpr float maximumDelay = 2100.0f;   // ms
    static constexpr float loopKnee = 1.0f;           // line-input level where saturation begins
    static constexpr float loopCeiling = 2.0f;        // no line input ever exceeds this

    SimpleDelay();

    void prepare (int channels, double rate) override;
    // Clears both lines and the loop filters.
    void reset() override;

    // feedback 0..1, mixPercent, freeTimeMs and stereo (−1..1) per sample; lowPassHz and
    // highPassHz at the block's first sample.
    void process (float* data, std::size_t frames, std::size_t channel, const float* feedback, const float* mixPercent,
                  const float* freeTimeMs, const float* lowPassHz, const float* highPassHz, const float* stereo);
    // Channels 0 and 1 of one block (right may be null), each as process gives it.
    void processStereo (float* left, float* right, std::size_t frames, const float* feedback, const float* mixPercent,
                        const float* freeTimeMs, const float* lowPassHz, const float* highPassHz, const float* stereo);

    // processStereo, except that a block it runs as one step leaves its loop filters and the
    // lines' writes waiting: the output is final on return; the owner may run waitingFilters
    // (as EffectsFilter::processPairsInSeries would, beside filters of its own) and then calls
    // finishStereo. Returns true when the block waits.
    // Settings the owner knows to hold one value through the block without looking: the block
    // then skips its own look at them. (No member initialisers: `{}` below is none known.)
    struct HeldSettings
    {
        bool mix, freeTime, stereo;
    };
    bool beginStereo (float* left, float* right, std::size_t frames, const float* feedback, const float* mixPercent,
                      const float* freeTimeMs, const float* lowPassHz, const float* highPassHz, const float* stereo,
                      HeldSettings held = {});
    // The waiting block's loop filters: high-pass then low-pass on each running channel's line input.
    EffectsFilter::SeriesPairs waitingFilters() const noexcept;
    // Runs the waiting block's filters unless the owner ran them (filtersRan), then limits and
    // writes what they left into the lines.
    void finishStereo (bool filtersRan) noexcept;

    // Asks the cache for the line samples the coming block (frames, at the free time's first
    // value or the synced time) will read; changes nothing.
    void prefetch (std::size_t frames, const float* freeTimeMs) const noexcept;

    // Beats per minute; anything not finite and positive keeps the last usable tempo.
    void setTempo (float bpm) noexcept;
    float getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }

    // The soft ceiling of the loop, in place.
    static void limitLoop (float* data, std::size_t frames) noexcept;

    // True when the channel's lines (line 2 only if the last block ran ping-pong) and loop
    // filters hold only zeros: silent input then gives silent output.
    bool isSilent (std::size_t channel) const noexcept;

    void setOn (bool shouldBeOn) noexcept { onSwitch.set (shouldBeOn); }
    bool isOn() const noexcept { return onSwitch.isOn(); }
    std::atomic<bool> pingPong { true };
    std::atomic<bool> sync { true };
    std::atomic<float> syncFraction { 0.1875f };   // of a whole note ("3/16")

private:
    // The delay in ms for a block: the synced time, or the free one.
    float delayMs (float freeTimeMs) const noexcept;
    float syncedDelayMs() const noexcept;
    // Up to two channels' blocks; each runs as it would alone. mayWait: a block that runs as
    // one step leaves its filters and writes waiting (beginStereo); returns whether it does.
    bool processChannels (const ChannelBlock* blocks, std::size_t count, std::size_t frames, const float* feedback,
                          const float* mixPercent, const float* freeTimeMs, const float* lowPassHz,
                          const float* highPassHz, const float* stereo, bool mayWait, HeldSettings held = {});
    // The current step's filtered line inputs (and line 1's echoes fed back) limited and written.
    void writeStep() noexcept;
    bool isSilent (std::size_t channel, bool twoLines) const noexcept;
    bool isBelowFloor (std::size_t channel, bool twoLines) const noexcept;

    EffectSwitch onSwitch;
    // Set when the unit runs (or is prepared), cleared by a reset: a unit that has not run since
    // its last reset holds what that reset left, and a reset again (every preset load asks for
    // one, on a delay or reverb that is off as often as not) need touch none of its lines.
    bool ranSinceReset = true;
    bool previousPingPong = true;
    DelayLine line1 { maximumDelay }, line2 { maximumDelay };
    VornakDSP::DryWet dryWet;
    EffectsFilter lowPass { BiquadType::lowPass };
    EffectsFilter highPass { BiquadType::highPass };
    std::atomic<float> tempo { 120.0f };
    static constexpr std::size_t step = 64;   // the feedback paths' sub-block, at most the reader's offset
    // Whether the block may run as one step: see processChannels. timeHeld: the block's times
    // are one value, bit for bit.
    bool holdsOneLongDelay (std::size_t frames, std::size_t channel, bool timeHeld) const noexcept;

    // One channel's echoes for one step, and what goes back into the lines.
    struct StepWork
    {
        VornakDSP::Vec::AlignedBuffer delayed1, delayed2, lineInput;
    };
    StepWork stepWork[2];
    // The current step: its channels, length, whether it runs two lines, and its loop filters
    // (high-passes, then low-passes, on stepWork's line inputs).
    ChannelBlock stepBlocks[2];
    std::size_t stepChannels = 0, stepFrames = 0;
    bool stepTwoLines = false;
    EffectsFilter::Run stepFilters[2][2] {};
    VornakDSP::Vec::AlignedBuffer times, wet[2], stereoGain;
};
