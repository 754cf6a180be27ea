/*
 * Applies the motion sequencer's parameters to its sequencer and step grid and takes values for
 * single steps. When arpReset is set, it also restarts the sequence whenever the arpeggiator
 * restarts.
 */
#include "engine/seq/MotionSequencerStage.h"

#include <cmath>

#include "engine/seq/SequencerMath.h"
#include "parameters/VornakAnalogParameterList.h"

using SequencerMath::roundClamped;

MotionSequencerStage::MotionSequencerStage()
{
    parameterMap = {
        { (uint64_t) ParameterIndex::MotionSeqState, 0 },        { (uint64_t) ParameterIndex::MotionSeqMode, 1 },
        { (uint64_t) ParameterIndex::MotionSeqTrigForSteps, 2 }, { (uint64_t) ParameterIndex::MotionSeqRandomness, 3 },
        { (uint64_t) ParameterIndex::MotionSeqLength, 4 },       { (uint64_t) ParameterIndex::MotionSeqArpReset, 5 },
        { (uint64_t) ParameterIndex::MotionSeqStepsPerBeat, 6 },
    };
}

double MotionSequencerStage::stepsPerBeatForChoice (float plainValue) noexcept
{
    // Choices 0..4 map to 2, 3, 4, 6 and 8 steps per beat; a choice of 2 gives 4.
    static constexpr double grids[] = { 2.0, 3.0, 4.0, 6.0, 8.0 };
    return grids[roundClamped (plainValue, 0, 4)];
}

void MotionSequencerStage::setStepValue (uint64_t step, float value)
{
    // A step at or past Sequencer::numSteps, or a non-finite value, is ignored, and the stored
    // value stays.
    if (step < (uint64_t) Sequencer::numSteps && std::isfinite (value))
        sequencer->values[(size_t) step] = value;
}

void MotionSequencerStage::applyParameter (uint64_t parameterIndex, float value)
{
    if (std::isnan (value))
        return;

    switch (settingFor (parameterIndex))
    {
        case 0: on = roundClamped (value, 0, 1) != 0; break;
        case 1: mode = roundClamped (value, 0, 1); break;
        case 2: sequencer->trigsPerStep = roundClamped (value, 1, Sequencer::numSteps); break;
        // Kept within 0..100 percent; NaN has already been excluded above.
        case 3: sequencer->randomness = std::fmin (std::fmax (value, 0.0f), 100.0f); break;
        case 4: sequencer->length = roundClamped (value, 1, Sequencer::numSteps); break;
        case 5: arpReset = roundClamped (value, 0, 1) != 0; break;
        case 6: setStepsPerBeat (stepsPerBeatForChoice (value)); break;
        default: break;
    }
}

void MotionSequencerStage::arpeggiatorRestarted()
{
    // Without arpReset, the sequence runs on through arpeggiator restarts.
    if (arpReset)
        sequencer->restart();
}
