#pragma once

#include <cstdint>

#include "engine/seq/RandomisedBlock.h"
#include "foundation/RandomGenerator.h"

/*
    The trigger source of the arpeggiator and the motion sequencer: one value per sample, 1.0
    where a step starts and 0.0 elsewhere.

    Two ways of running:
    - free-running: a trigger every (periodMs / 1000 × sample rate) samples, counted from the
      moment the owner set `counter` to 0. With swing, pairs of steps are lengthened and
      shortened by the swing fraction (long first, short second).
    - synced: locked to the host's position in quarter notes on a grid of `ticksPerBeat` ticks per
      beat. A step starts wherever the tick count crosses a multiple of ticksPerStep
      (= ticksPerBeat / stepsPerBeat); the grid is anchored at position 0 of the host timeline.
      Triggers only fire while the transport plays. With swing, every odd step waits until it is
      `swing × stepSamples` samples into its step.

    Each due trigger still has to pass `passesProbability`, which draws one value from the engine's
    15-bit generator.

    Robustness: every conversion from a double to an integer saturates (a tempo near zero or a huge
    host position would otherwise overflow), a grid finer than the tick resolution still has one
    tick per step, and an unusable tempo (0, negative, not finite) is replaced by the last usable
    one (120 BPM until the first).

    All fields are the owner's to set between calls (audio thread); `process` only reads them,
    except the running state (lastTick, counter, armed, secondHalf, ppqPosition).
*/
class Clock : public RandomisedBlock
{
public:
    // Writes `frames` trigger values to out. `offset` is the call's start inside the host block in
    // samples; the host position (ppqPosition) refers to the start of that block.
    void process (float* out, uint64_t frames, uint64_t offset);

    // One draw of the generator: true with `probability` percent.
    bool passesProbability();

    // True for a tempo that can divide and scale sample counts: finite and above 0 BPM.
    static bool isUsableTempo (double bpm) noexcept;

    bool synced = true;
    double swing = 0.0;         // fraction of a step, 0..1
    double probability = 100.0; // percent
    double stepsPerBeat = 4.0;  // grid steps per quarter note
    int32_t ticksPerBeat = 96;
    float periodMs = 250.0f;
    int32_t tickOffset = 0;

    double tempo = 120.0;     // BPM
    double ppqPosition = 0.0; // quarter notes
    bool playing = false;

    int64_t lastTick = -1;
    int64_t counter = 0; // samples since the last free-running trigger
    bool armed = false;
    bool secondHalf = false;

private:
    void processFree (float* out, uint64_t frames);
    void processSynced (float* out, uint64_t frames, uint64_t offset);
    double usableTempo() noexcept;

    double lastUsableTempo = 120.0;
};
