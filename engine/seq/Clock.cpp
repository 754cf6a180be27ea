#include "engine/seq/Clock.h"

#include <algorithm>
#include <cmath>

#include "engine/seq/SequencerMath.h"

using namespace SequencerMath;

bool Clock::isUsableTempo (double bpm) noexcept { return std::isfinite (bpm) && bpm > 0.0; }

double Clock::usableTempo() noexcept
{
    if (isUsableTempo (tempo))
        lastUsableTempo = tempo;
    return lastUsableTempo;
}

bool Clock::passesProbability()
{
    const int r = random->next();
    return (double) (r % 1001) <= std::round (probability * 10.0);
}

void Clock::process (float* out, uint64_t frames, uint64_t offset)
{
    std::fill (out, out + frames, 0.0f);

    if (synced)
        processSynced (out, frames, offset);
    else
        processFree (out, frames);
}

void Clock::processFree (float* out, uint64_t frames)
{
    // Both halves of a swung pair, in samples; a new period takes effect at once.
    const double periodSamples = (double) (periodMs / 1000.0f) * sampleRate;
    const int64_t firstHalf = saturateToInt64 ((1.0 + swing) * periodSamples);
    const int64_t secondHalfLength = saturateToInt64 ((1.0 - swing) * periodSamples);

    // Sample by sample the counter would fire at 0, count up and restart at the half's length. It
    // leaps instead from one restart (or the call's end) to the next: the samples in between only
    // count. A counter below 0 steps one sample at a time until it reaches 0.
    for (uint64_t i = 0; i < frames;)
    {
        if (counter == 0)
            out[i] = passesProbability() ? 1.0f : 0.0f;

        const int64_t length = secondHalf ? secondHalfLength : firstHalf;
        const uint64_t toRestart = counter >= 0 && length > counter ? (uint64_t) (length - counter) : 1;
        const uint64_t leap = std::min (toRestart, frames - i);
        counter += (int64_t) leap;
        i += leap;

        if (counter >= length)
        {
            counter = 0;
            secondHalf = ! secondHalf;
        }
    }
}

void Clock::processSynced (float* out, uint64_t frames, uint64_t offset)
{
    const double bpm = usableTempo();
    const double grid = (std::isfinite (stepsPerBeat) && stepsPerBeat > 0.0) ? stepsPerBeat : 4.0;
    const int64_t ticks = std::max<int64_t> (1, ticksPerBeat);

    // A grid finer than one tick per step would give 0 ticks per step; one tick is the finest.
    const int64_t ticksPerStep = std::max<int64_t> (1, saturateToInt64 (std::round ((double) ticks / grid)));

    if (! std::isfinite (ppqPosition))
        ppqPosition = 0.0;
    const double startPosition = ppqPosition;

    const int64_t samplesPerBeat = saturateToInt64 (60.0 * sampleRate / bpm);
    const int64_t stepSamples = saturateToInt64 (std::floor ((double) samplesPerBeat / grid));
    const int64_t swingSamples = saturateToInt64 (std::floor (swing * (double) stepSamples));
    const int64_t startSample = saturateToInt64 ((double) samplesPerBeat * startPosition);

    for (uint64_t i = 0; i < frames; ++i)
    {
        // The position at the end of sample i of the call, counted from the host block's start.
        const double position = positionAfter (startPosition, (double) (offset + i + 1), bpm, sampleRate);
        const int64_t tick = saturateToInt64 (std::floor ((double) ticks * position + gridTolerance));

        if (tick != lastTick)
        {
            if (wrap (tick, ticksPerStep) == wrap (tickOffset, ticksPerStep))
                armed = true;
            lastTick = tick;
        }

        bool fire = false;
        if (armed)
        {
            const int64_t stepIndex = floorDivide (tick, ticksPerStep);
            bool due = wrap (stepIndex, 2) != 1 || swing <= 0.0 || stepSamples <= 0;
            if (! due)
            {
                // Odd steps of a swung pair start late: within the step, from swingSamples on.
                // Summed as remainders: a saturated start position must not overflow.
                const int64_t p =
                    wrap (wrap (startSample, stepSamples) + wrap ((int64_t) (offset + i), stepSamples), stepSamples);
                due = p >= swingSamples && (double) p < 0.95 * (double) stepSamples;
            }
            if (due)
            {
                armed = false;
                fire = true;
            }
        }

        out[i] = 0.0f;
        if (playing && fire)
            out[i] = passesProbability() ? 1.0f : 0.0f;
    }

    ppqPosition = positionAfter (startPosition, (double) (offset + frames), bpm, sampleRate);
}
