#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

namespace VornakDSP
{
/*
    Mixes a dry and a wet signal by a per-sample amount in percent.

    Linear form: dry × (1 − w) + wet × w with w = amount / 100 clamped to 0..1.
    Centred form: the wet signal fades in over 0..50 % and the dry signal fades out over
    50..100 %, both at full level at 50 %; with the power curve each gain is raised to 1.5,
    which bends the fades towards equal loudness.

    Owners choose the form right after construction or in their prepare, never while processing.
    The output may be the dry or the wet buffer. A NaN amount counts as 0 % (dry only). An input
    faded out for the whole block is not read at all, so whatever it holds cannot leak through.
*/
class DryWet : public ProcessBlock
{
public:
    DryWet();

    void setCentred (bool shouldBeCentred) noexcept { centred = shouldBeCentred; }
    void setPower (bool shouldUsePower) noexcept { power = shouldUsePower; }
    bool isCentred() const noexcept { return centred; }
    bool usesPower() const noexcept { return power; }

    void process (const float* dry, const float* wet, float* out, std::size_t frames, const float* amount);

    // The dry and wet gains `process` mixes with while the amount holds at `amount` through a
    // block: formGains' steps on one value, without its block buffers (each voice asks for a held
    // mix every block, and the first write into a cold buffer cost more than the gains).
    void heldGains (float amount, float& dryGain, float& wetGain) const noexcept;
    // True when the amount holds through the n frames, with the gains `process` then mixes with:
    // an owner that mixes several buffers by one amount asks once.
    bool holds (const float* amount, std::size_t n, float& dryGain, float& wetGain) const noexcept;
    // True for gains at which `process` passes one input through unchanged (the other faded out).
    static bool passesOneThrough (float dryGain, float wetGain) noexcept
    {
        return (dryGain == 1.0f && wetGain == 0.0f) || (dryGain == 0.0f && wetGain == 1.0f);
    }
    // What `process` gives at an amount held at those gains (one input passed through where the
    // other is faded out); out may be dry or wet.
    static void mixHeld (const float* dry, const float* wet, float* out, std::size_t n, float dryGain,
                         float wetGain) noexcept;

private:
    // Dry and wet gains for n (≤ 4096) amounts.
    void formGains (const float* amount, float* dryGain, float* wetGain, std::size_t n) noexcept;

    Vec::AlignedBuffer amountBuffer, dryGains, wetGains, exponents;
    bool centred = true;
    bool power = true;
};
} // namespace VornakDSP
