/*
 * Runs the step logic for one call: each trigger sample draws a random offset, chooses the step
 * from the trigger count or the host position, and sets the output that holds until the next
 * trigger, even into later calls.
 */
#include "engine/seq/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/seq/Clock.h"
#include "engine/seq/SequencerMath.h"

using namespace SequencerMath;

void Sequencer::restart()
{
    currentStep = restartStep;
    outputValue = 0.0f;
    randomOffset = 0.0f;
    trigCount = 0;
}

void Sequencer::process (const float* triggers, float* out, uint64_t frames, uint64_t offset)
{
    std::fill (out, out + frames, 0.0f);

    if (Clock::isUsableTempo (tempo))
        lastUsableTempo = tempo;
    const double bpm = lastUsableTempo;
    if (! std::isfinite (ppqPosition))
        ppqPosition = 0.0;
    const double startPosition = ppqPosition;

    // Clamping the length to 1..16 keeps the modulo and the wrap off zero and every step inside
    // values.
    const int32_t steps = std::clamp ((int) length, 1, numSteps);
    const double grid = (std::isfinite (stepsPerBeat) && stepsPerBeat > 0.0) ? stepsPerBeat : 4.0;
    const float spread = std::isfinite (randomness) ? randomness / 100.0f : 0.0f;

    for (uint64_t i = 0; i < frames; ++i)
    {
        if (triggers[i] > 0.0f)
        {
            const float r = (float) random->next();
            // r = 0 gives −spread and r = maximum gives +spread; with randomness 50 the offset
            // lies in −0.5..0.5.
            randomOffset = (r / (float) VornakDSP::RandomGenerator::maximum - 0.5f) * 2.0f * spread;

            if (beatMode)
            {
                const double position = positionAfter (startPosition, (double) (offset + i + 1), bpm, sampleRate);
                // At 2 steps per beat, a position of 0.49999999999999994 gives
                // floor(0.99999999999999989 + 1e-6) = 1, the step the boundary starts.
                const int64_t step = saturateToInt64 (std::floor (grid * position + gridTolerance));
                currentStep = (int32_t) wrap (step, steps);
            }
            else if (++trigCount >= trigsPerStep)
            {
                trigCount = 0;
                currentStep = (currentStep + 1) % steps;
            }

            // Step −1, before the first advance, outputs 0.
            outputValue = currentStep < 0 ? 0.0f : values[(size_t) currentStep] + randomOffset;
        }
        out[i] = outputValue;
    }

    ppqPosition = positionAfter (startPosition, (double) (offset + frames), bpm, sampleRate);
}
