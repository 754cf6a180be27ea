#pragma once

#include "engine/fx/DelayLine.h"
#include "engine/dsp/DryWet.h"
#include "engine/fx/EffectSwitch.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/fx/Reverb.h"
#include "foundation/VectorOps.h"

#include <atomic>

/*
    The reverb effect on the stereo pair: low cut, pre-delay, the four-line reverb core (early
    reflections off, output scale 0.58) with a fixed 70 % damping, then a centred dry/wet mix of
    the core's output at 0.7.

    Once the low cut, the pre-delay and the core hold only zeros, a silent stereo block would
    only mix zeros into zeros: it is skipped, apart from the core's feedback gain, which follows
    the length setting as in a full run.
*/
class SimpleReverb : public ProcessBlock
{
public:
    static constexpr float maximumPreDelay = 400.0f;   // ms

    SimpleReverb();

    void prepare (int channels, double rate) override;
    // Clears the low cut, the core's lines and the pre-delay.
    void reset() override;

    // preDelayMs, lengthSeconds, mixPercent and colourHz per sample (the length and colour are
    // taken at the block's first sample by the core), lowCutHz at the first sample. right is
    // ignored when prepared with one channel, and may be null: left is then processed alone.
    // Another effect's filters (pairs in series on buffers of their own) may share the loop of
    // the reverb's: returns true when it ran them, false when they are still to run.
    // Settings the owner knows to hold one value through the block without looking: the block
    // then skips its own look at them. (No member initialisers: `{}` below is none known.)
    struct HeldSettings
    {
        bool mix, preDelay;
    };
    bool process (float* left, float* right, std::size_t frames, const float* preDelayMs, const float* lowCutHz,
                  const float* lengthSeconds, const float* mixPercent, const float* colourHz,
                  const EffectsFilter::SeriesPairs& alongside = {}, HeldSettings held = {});

    // Asks the cache for the samples the coming block's pre-delay and core will read (the
    // pre-delay at its first value); changes nothing.
    void prefetch (std::size_t frames, const float* preDelayMs) const noexcept;

    VornakDSP::Reverb& getCore() noexcept { return core; }

    // True when every memory (low cut, pre-delay, core) holds only zeros.
    bool isSilent() const noexcept;
    // Every memory within the floor level (EffectsSilence): a tail that has died away.
    bool isBelowFloor() const noexcept;

    void setOn (bool shouldBeOn) noexcept { onSwitch.set (shouldBeOn); }
    bool isOn() const noexcept { return onSwitch.isOn(); }

private:
    static constexpr float wetLevel = 0.7f;   // the core's output before the mix

    EffectSwitch onSwitch;
    // Set when the unit runs (or is prepared), cleared by a reset: a unit that has not run since
    // its last reset holds what that reset left, and a reset again (every preset load asks for
    // one, on a delay or reverb that is off as often as not) need touch none of its lines.
    bool ranSinceReset = true;
    VornakDSP::Reverb core;
    VornakDSP::DryWet dryWet;
    DelayLine preDelay { maximumPreDelay };
    EffectsFilter lowCut { BiquadType::highPass };
    VornakDSP::Vec::AlignedBuffer damping, channel0, channel1, wet0, wet1, preDelaySeconds;
};
