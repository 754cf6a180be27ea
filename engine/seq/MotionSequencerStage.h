#pragma once

#include <cstdint>

#include "engine/seq/Sequencer.h"
#include "engine/seq/SequencerStage.h"

/*
    The motion sequencer as the engine sees it: 16 step values, "Trig" or "Beat" mode, a grid of
    2, 3, 4, 6 or 8 steps per beat, a random offset per step, a length, and a restart that follows
    the arpeggiator's when `arpReset` is set.

    Settings arrive through `applyParameter` with the parameter's plain value; the map from
    parameter index to setting is filled at construction:
      0 MotionSeqState, 1 MotionSeqMode, 2 MotionSeqTrigForSteps, 3 MotionSeqRandomness,
      4 MotionSeqLength, 5 MotionSeqArpReset, 6 MotionSeqStepsPerBeat (its plain value 0..4 picks
      2, 3, 4, 6 or 8 steps per beat and switches at once).
    Values that are not numbers change nothing; the others are rounded and kept inside the
    parameters' ranges, so no setting can make a step index leave the 16 values.
*/
class MotionSequencerStage : public SequencerStage<Sequencer>
{
public:
    MotionSequencerStage();

    // A step of 16 or more, or a value that is not finite, is ignored.
    void setStepValue (uint64_t step, float value) override;

    void applyParameter (uint64_t parameterIndex, float value);

    // Called when the arpeggiator restarts: restarts the sequencer when arpReset is set.
    void arpeggiatorRestarted();

    // The value of the "MotionSeqCurrentStep" display slot: the playing step, −1 before the first.
    float displayStep() const noexcept { return (float) sequencer->currentStep; }

    // Steps per beat for the plain values 0..4 of MotionSeqStepsPerBeat.
    static double stepsPerBeatForChoice (float plainValue) noexcept;

    bool arpReset = false;
};
