#pragma once

#include "engine/fx/DelayGroup.h"
#include "engine/fx/DelayLineDamped.h"
#include "engine/fx/EarlyReflections.h"

#include <array>

/*
    The reverb core: a feedback delay network of four damped lines (58.6435, 69.4325, 74.5234
    and 86.1244 ms) mixed through a 4 × 4 Hadamard matrix of ±1 entries.

    The matrix has a gain of 2, and the feedback gain carries a factor 0.5, so a pass through
    the network is lossless apart from the decay factor 0.001^(Tl / T), Tl being the longest
    line's time: the longest loop falls 60 dB in T seconds, the shorter loops a little faster.
    Hold pins the gain at 0.5 and the network keeps its content (the damping filters can only
    take energy out, so even then nothing grows).

    Every line is read for a whole chunk before the chunk is written. A chunk longer than the
    shortest loop would read samples the same chunk has not written yet, so long blocks are
    split into chunks of at most 2048 frames and never longer than the shortest loop; a render
    in 4096-frame blocks therefore matches one in short blocks.
*/
namespace VornakDSP
{
class Reverb : public DelayGroup<DelayLineDamped>
{
public:
    static constexpr std::size_t maximumChunk = 2048;

    Reverb();

    void prepare (int channels, double rate) override;
    // Clears the four lines and the early reflections; the feedback gain ramps on from where it is.
    void reset() override;
    void setMinimumDelay (float samples) override;
    virtual void writeLine (int index, const float* data, std::size_t frames);

    // Replaces left (and right, unless prepared mono) with the reverb's output.
    // decaySeconds: time for the longest loop to fall 60 dB; cutoffHz / dampingPercent: the
    // feedback low-pass and how much of it is blended in (0 = undamped).
    void processStereo (float* left, float* right, std::size_t frames, const float* decaySeconds, const float* cutoffHz,
                        const float* dampingPercent);

    // What an owner does with a stereo core's output next, done in the network's own pass:
    // dry[c] becomes dry[c] × dryGain + (output × wetScale) × wetGain, each product rounded as
    // a scaling pass and a held dry/wet mix round it; left and right are then left as they are.
    struct OutputBlend
    {
        float* dry[2] {};
        float wetScale = 1.0f, dryGain = 0.0f, wetGain = 1.0f;
    };

    // processStereo in two halves, for a block that is one chunk (0 < frames ≤ getChunkLength(),
    // prepared lines). The first takes the chunk's feedback gain and reads and damps the lines,
    // whose content is all from earlier blocks; up to two sections of the owner's (`alongside`,
    // on buffers of their own) and pairs in series of another effect's step side by side with
    // the damping filters (EffectsFilter::processSideBySide). The second takes
    // left and right as input, runs the network and writes its output over them.
    bool runsAsOneChunk (std::size_t frames) const noexcept;
    // Asks the cache for the line samples the coming block's first chunk will read.
    void prefetch (std::size_t frames) const noexcept;
    void beginChunk (std::size_t frames, float decaySeconds, const float* cutoffHz, const float* dampingPercent,
                     const EffectsFilter::Run* alongside, std::size_t alongsideCount,
                     const EffectsFilter::SeriesPairs& pairs = {});
    void finishChunk (float* left, float* right, std::size_t frames, const OutputBlend* blend = nullptr);

    // True when the lines, their damping filters and (when on) the early reflections hold only
    // zeros: silent input then gives silent output and leaves them empty.
    bool isSilent() const noexcept;
    // The same memories within the floor level (EffectsSilence); `flush` then empties them.
    bool isBelowFloor() const noexcept;
    void flush() noexcept;
    // What processStereo does with a silent block while the core is silent: nothing but the
    // feedback gain's move to its target, so the next sound starts from the same gain.
    void skipSilentBlock (std::size_t frames, const float* decaySeconds) noexcept;

    void updateFeedbackGain (float decaySeconds, std::size_t frames);
    float getFeedbackGain() const noexcept { return feedbackGain; }
    std::size_t getChunkLength() const noexcept;

    bool earlyReflectionsOn = true;
    float outputScale = 0.259f;
    bool hold = false;

private:
    // Whether the test holds for every line in use (the early reflections' only when they run).
    bool everyLine (bool (DelayLine::*test) (std::size_t) const noexcept) const noexcept;

    float feedbackTarget (float decaySeconds) const noexcept;
    void processChunk (float* left, float* right, std::size_t frames, float decaySeconds, const float* cutoffHz,
                       const float* dampingPercent);
    // The lines read, damped and scaled by the feedback gain into d.
    void readAndDamp (std::size_t frames, const float* cutoffHz, const float* dampingPercent,
                      const EffectsFilter::Run* alongside, std::size_t alongsideCount,
                      const EffectsFilter::SeriesPairs& pairs);
    // The input (and early reflections) into the network, the mix and the lines' writes; the
    // output replaces left (and right).
    void mixAndWrite (float* left, float* right, std::size_t frames, const OutputBlend* blend);

    EarlyReflections earlyReflections;
    Vec::AlignedBuffer leftScratch, rightScratch, gainRamp;
    float feedbackGain = 0.0f;
    Vec::AlignedBuffer inputLeft, inputRight, amount;
    std::array<Vec::AlignedBuffer, 4> d, f;
    bool mono = false;
};
} // namespace VornakDSP
