#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"

#include <cstdint>
#include <vector>

/*
    The effect chain's second-order section, one memory per channel: the engine's biquad memory
    (BiquadSectionState, double precision, direct form I) and coefficient rules
    (computeBiquadCoefficients), with the settings taken once per call and the coefficients
    recomputed only when a setting, the type or the sample rate changed, exactly as BiquadFilter
    does with constant settings. It gives the same output sample for sample.

    What it adds is `isSilent`: whether a channel's memory is exactly zero. A silent section fed
    a block of zeros outputs zeros and stays silent, so an effect whose lines and filters are all
    silent can skip a silent block without changing a sample of what follows.
*/
class EffectsFilter : public ProcessBlock
{
public:
    explicit EffectsFilter (std::int32_t filterType) : type (filterType) {}

    void prepare (int channels, double newSampleRate) override;
    void reset() override;

    // cutoff in Hz, resonance in dB (the shelf gain for shelves), gain in dB (peaking only).
    // Channels at or beyond the prepared count are left unchanged.
    void process (float* data, std::size_t frames, std::size_t channel, float cutoff, float resonance,
                  float gain = 0.0f) noexcept;

    // True when the channel's memory (last two inputs and outputs) is exactly zero; a channel
    // that was never prepared counts as silent, as it passes nothing on.
    bool isSilent (std::size_t channel) const noexcept;
    // True when the channel's memory lies within ±EffectsSilence::floorLevel.
    bool isBelowFloor (std::size_t channel) const noexcept;
    // Clears one channel's memory.
    void resetChannel (std::size_t channel) noexcept;

    // One filter's settings for one channel's buffer.
    struct Run
    {
        EffectsFilter* filter;
        std::size_t channel;
        float* data;
        float cutoff, resonance, gain;
        // Side by side only: where the input comes from when it is not data itself (a buffer
        // that does not overlap data), so that the owner need not copy it there first.
        const float* source = nullptr;
    };
    // Up to six runs on separate buffers (different filters, or different channels of one),
    // stepped together so their recursions overlap; each gives what its own process would
    // (on a copy of its source, when it has one).
    static constexpr std::size_t maximumSideBySide = 6;
    // Pairs in series (first[k] then second[k] on first[k].data, as processPairsInSeries runs
    // them) that may join a side-by-side run: another effect's filters sharing one loop.
    // (No member initialisers: a default argument below builds one; `{}` is no pairs.)
    struct SeriesPairs
    {
        const Run* first;
        const Run* second;
        std::size_t count;
    };
    // With pairs: the runs, then the pairs, each buffer getting what those calls give it. Six
    // runs beside two pairs step in one loop, eight first sections side by side and the two
    // second sections beside them; other counts run one call after the other.
    static void processSideBySide (const Run* runs, std::size_t count, std::size_t frames,
                                   const SeriesPairs& pairs = {}) noexcept;
    // first then second on one buffer (the runs' own data pointers are not used), stepped
    // together; gives what the two process calls in a row would.
    static void processInSeries (const Run& first, const Run& second, float* data, std::size_t frames) noexcept;
    // Up to two such pairs, first[k] then second[k] on first[k].data (the two channels of an
    // effect), the pairs stepped together; each buffer gets what processInSeries gives it.
    static void processPairsInSeries (const Run* first, const Run* second, std::size_t count,
                                      std::size_t frames) noexcept;

    const BiquadCoefficients& getCoefficients() const noexcept { return coefficients; }

private:
    void update (float cutoff, float resonance, float gain) noexcept;
    // Six runs beside two pairs, every one on a channel its filter has, in one loop; false
    // (nothing run) for any other set.
    static bool runBesidePairs (const Run* runs, std::size_t count, std::size_t frames,
                                const SeriesPairs& pairs) noexcept;

    std::vector<BiquadSectionState> states;
    std::int32_t type;
    float lastCutoff = 0.0f, lastResonance = 0.0f, lastGain = 0.0f;
    std::int32_t lastType = 0;
    bool dirty = false;
    BiquadCoefficients coefficients;
};
