#pragma once

#include "engine/kernel/ParameterSignal.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/vector/VectorOps.h"

namespace VornakDSP
{
struct ADSRParameters
{
    ParameterSignal attack;  // ms
    ParameterSignal decay;   // ms, the time constant of the exponential approach
    ParameterSignal sustain; // fraction 0..1 of the velocity factor
    ParameterSignal release; // ms
};

/*
    The voice envelope: a linear attack to the velocity factor, an exponential decay towards
    sustain × velocity (each sample covers rate × the remaining distance), a linear release from
    the level at the gate fall to 0, and a kill that fades from the velocity factor to 0 in 128
    samples. The output is the square of the level.

    Gate buffer: exactly 1.0 while the note is held, 0 otherwise; a rise starts the attack from
    the current level. With retrigger on, a non-zero trigger sample restarts the attack as well.
    An attack that finds the level at or above its peak (the velocity factor) goes straight to the
    decay, which brings the level down to this note's sustain.

    While decaying towards 0 or releasing, a level below 1e-6 (−120 dB before squaring) is taken
    as 0: an exponential approach never reaches 0 in floating point, and a release starting from
    a denormal level would step by 0 for ever, so the voice would never fall idle.

    A decay whose level rounds to its target's float has arrived: the level is put on the target
    (the output, the level's float, does not change), so the sustain holds one exact value and a
    release starts from it, however the blocks fell. A held note that has arrived writes that
    value for the whole block without walking it: the walk would write the very same floats.

    Times are limited below by 0.01 ms, sustain and velocity to 0..1 (NaN reads as 0).
*/
class ADSR : public ProcessBlock
{
public:
    enum State
    {
        attack = 0,
        decay = 1, // decay and sustain
        release = 2,
        killed = 4
    };

    static constexpr float silenceLevel = 1.0e-6f;

    void prepare (int channels, double newSampleRate) override;
    void reset() override;

    void process (float* out, std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                  const ADSRParameters& parameters);

    void setRetrigger (bool shouldRetrigger) noexcept { retrigger = shouldRetrigger; }
    // Fades out over 128 samples (from the velocity factor, or from the current level when that
    // is higher, so a zero velocity cannot leave a killed voice sounding); a new gate rise or a
    // retrigger restarts.
    void kill() noexcept
    {
        state = killed;
        killStartLevel = level;
    }

    State getState() const noexcept { return (State) state; }
    float getLevel() const noexcept { return (float) level; }
    // Released or killed and at 0: the voice may be freed.
    bool isIdle() const noexcept { return (state == release || state == killed) && level == 0.0; }
    // After a block: the first frame from which the envelope rested (gate down, level 0) to the
    // block's end; the block's length when it still moves or holds at its last frame.
    std::size_t getRestFrame() const noexcept { return restFrame; }

private:
    // Per-sample increment for a time in ms.
    void timeToRate (const ParameterSignal& time, float* rates, std::size_t n) const noexcept;
    // True when the envelope rests (released or killed, at 0) and nothing in the block starts it.
    bool restsThroughout (std::size_t n, const float* gate, const float* trigger) const noexcept;
    // True when every frame of the block would output the held decay/sustain level as it
    // stands. Fills the block's decay rates when it needs them (and says so in decayRatesReady).
    bool holdsSteadyLevel (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                           const ADSRParameters& p) noexcept;

    bool retrigger = false;
    int state = release;
    float attackRate = 1.0f; // per sample, taken where the running attack started
    Vec::AlignedBuffer decayRates, releaseRates;
    bool decayRatesReady = false; // decayRates already hold this block's rates
    // Kept in double so that a linear release of 22,050 steps lands on 0 on its last step
    // rather than a few samples early or late from accumulated rounding.
    double level = 0.0;
    bool previousGate = false;
    double releaseStartLevel = 1.0;
    double killStartLevel = 0.0;
    std::size_t restFrame = 0;
};
} // namespace VornakDSP
