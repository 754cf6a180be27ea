#pragma once

#include <array>
#include <cstdint>

#include "engine/seq/RandomisedBlock.h"
#include "foundation/RandomGenerator.h"

/*
    The step logic of the motion sequencer: 16 step values (−1..1) output one at a time as a
    stepped signal. Every trigger draws a random offset (uniform within ± randomness / 100) and
    recomputes the output; the output holds between triggers, across engine calls.

    Which step a trigger plays:
    - "Trig" (beatMode false): every `trigsPerStep`-th trigger advances one step, wrapping at
      `length`; before the first advance the step is −1 and the output 0.
    - "Beat" (beatMode true): the step under the host position, floor(stepsPerBeat × position)
      wrapped onto 0 … length−1. The wrap is non-negative, so a pre-roll before position 0 plays
      the steps that lead up to it instead of publishing a negative step.

    The position of sample i of a call is the host block's position plus (offset + i + 1)
    samples' worth of beats, computed the same way as the clock's so both agree on the step at a
    grid boundary.
*/
class Sequencer : public RandomisedBlock
{
public:
    static constexpr int numSteps = 16;

    // triggers and out hold `frames` values; offset is the call's start in the host block.
    virtual void process (const float* triggers, float* out, uint64_t frames, uint64_t offset);

    // Back to the state before the first trigger.
    virtual void restart();

    int32_t restartStep = -1;
    bool beatMode = true;
    float randomness = 0.0f; // percent
    int32_t trigsPerStep = 1;
    std::array<float, numSteps> values {};
    double stepsPerBeat = 4.0;
    int32_t currentStep = -1;
    int32_t length = numSteps;
    double ppqPosition = 0.0; // quarter notes
    double tempo = 120.0;     // BPM
    int32_t trigCount = 0;
    float outputValue = 0.0f;
    float randomOffset = 0.0f;

private:
    double lastUsableTempo = 120.0;
};
