#pragma once

#include "engine/fx/DelayLine.h"
#include "engine/fx/EffectsFilter.h"

/*
    A delay line whose feedback path passes a low-pass blend: x + amount × (lowpass(x) − x).
    The cutoff (Hz) and amount (0..1) buffers are filled by the owner before each read; the
    filter takes one coefficient set per call from their first samples (the resonance is fixed).
*/
class DelayLineDamped : public DelayLine
{
public:
    explicit DelayLineDamped (float maximumDelayMs);

    void prepare (int channels, double rate) override;
    void reset() override;
    void damp (float* data, std::size_t frames, std::size_t channel) override;
    // Up to four lines' damping low-passes at once (line k's data[k], channel 0, into its
    // lowPassed() buffer), all at one cutoff (Hz), the four filters' recursions stepped side by
    // side, for an owner that blends (x + (s − x) × amount) × gain in a pass of its own. Up to two
    // runs of the owner's own filters (`alongside`, on buffers of their own) and pairs in series
    // of another effect's step with them, as processSideBySide runs them.
    static void filterSideBySide (DelayLineDamped* const* lines, const float* const* data, std::size_t count,
                                  std::size_t frames, float cutoffHz, const EffectsFilter::Run* alongside = nullptr,
                                  std::size_t alongsideCount = 0, const EffectsFilter::SeriesPairs& pairs = {}) noexcept;
    const float* lowPassed() const noexcept { return dampScratch; }

    // The ring and the damping filter's memory both empty.
    bool isSilent (std::size_t channel) const noexcept override;
    bool isBelowFloor (std::size_t channel) const noexcept override;
    void flush (std::size_t channel) noexcept override;

    float* getCutoffBuffer() noexcept { return cutoff; }
    float* getAmountBuffer() noexcept { return amount; }

private:
    static constexpr float resonance = -3.0f;   // dB, Q ≈ 0.708: no resonant peak
    VornakDSP::Vec::AlignedBuffer dampScratch, cutoff, amount;
    EffectsFilter dampingFilter { BiquadType::lowPass };
};
