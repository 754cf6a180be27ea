#pragma once

#include <cstddef>

/*
    The mix of one unison copy into the voice's unison sum, in one pass over the block: the ring
    product (formed by the voice from both oscillators read again for it), both oscillators scaled
    by the unison gain, osc 2 mixed with the ring
    product by "RingLevel", osc 1 with that by "OscMix", and the result added to the sum (or
    starting it, for the first copy). Both mixes hold one pair of gains through the block (their
    knobs rarely move); the voice takes its step-by-step path when one moves.

    Each sample sees the same operations in the same order as the step-by-step path (the dry/wet
    mixer's products and sum, a mixer that passes one input through unchanged), so the bits agree.
*/
struct CopyMixGains
{
    // How a dry/wet mix with held gains acts on its inputs.
    enum Form
    {
        both,     // dry × dryGain + wet × wetGain
        dryOnly,  // the dry input unchanged
        wetOnly   // the wet input unchanged
    };

    float unisonGain = 1.0f;
    bool ring = false; // the ring product is formed and mixed at all
    Form ringForm = dryOnly;
    float ringDry = 1.0f, ringWet = 0.0f;
    Form mixForm = both;
    float mixDry = 1.0f, mixWet = 1.0f;

    // The form the mixer takes for a pair of gains: one input at full level and the other silent
    // passes that one through.
    static Form formOf (float dryGain, float wetGain) noexcept
    {
        return (dryGain == 1.0f && wetGain == 0.0f) ? dryOnly : (dryGain == 0.0f && wetGain == 1.0f) ? wetOnly : both;
    }
};

// sum = (first ? 0 : sum) + the copy's mix of osc1, osc2 and the ring product (n frames; read
// only where gains.ring); `first` writes the sum without reading it.
void mixUnisonCopy (const float* osc1, const float* osc2, const float* ring, const CopyMixGains& gains, bool first,
                    float* sum, std::size_t n) noexcept;
