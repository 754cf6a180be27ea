#include "engine/sources/ADSR.h"

#include <algorithm>
#include <cmath>

namespace VornakDSP
{
namespace
{
constexpr float minimumTime = 0.01f; // ms

inline float unitOrZero (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; // NaN reads as 0
}

inline float atLeastMinimumTime (float t) noexcept
{
    return t > minimumTime ? t : minimumTime; // NaN reads as the minimum
}
} // namespace

void ADSR::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    level = 0.0f;
}

void ADSR::reset()
{
    level = 0.0f;
    state = release;
    previousGate = false;
}

void ADSR::timeToRate (const ParameterSignal& time, float* rates, std::size_t n) const noexcept
{
    if (time.isBuffered())
    {
        const auto fs = (float) sampleRate;
        for (std::size_t i = 0; i < n; ++i)
            rates[i] = 1000.0f / (atLeastMinimumTime (time.buffer[i]) * fs);
        return;
    }
    const float rate = time.constant == 0.0f
                           ? 1.0f
                           : (float) (1000.0 / ((double) atLeastMinimumTime (time.constant) * sampleRate));
    Vec::fill (rate, rates, n);
}

bool ADSR::holdsSteadyLevel (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                             const ADSRParameters& p) noexcept
{
    decayRatesReady = false;
    if (state != decay || ! previousGate || n == 0)
        return false;

    // The level against the block's first target: most blocks of an envelope still on its way
    // are told apart here, before any pass over the buffers.
    const float velocity = velocityFactor[0];
    const float sustain = p.sustain.at (0);
    const double target = unitOrZero (sustain) * (double) unitOrZero (velocity);
    if (level != target && (target < silenceLevel && level < silenceLevel))
        return false; // the walk snaps such a level onto its target: let it

    // The output is the level rounded to float. The walk approaches the target without passing
    // it, and rounding is monotonic, so once the level rounds to the target's float every
    // output of the block is that float, exactly as if the block had been walked; the walk puts
    // the level on the target at that point, and so does this.
    const bool roundsToTarget = (float) level == (float) target;

    // Otherwise the largest step of the block decides: if the level plus the largest step rounds
    // back to the level, every smaller step does too.
    bool stuck = level == target || roundsToTarget;
    if (! stuck)
    {
        timeToRate (p.decay, decayRates.data(), n);
        decayRatesReady = true;
        float rate = decayRates[0];
        for (std::size_t i = 1; i < n; ++i)
            rate = decayRates[i] > rate ? decayRates[i] : rate;
        if (level > target)
            stuck = std::max (std::min (level + -(level - target) * rate, 1.0), target) == level;
        else
            stuck = std::max (std::min (level + (target - level) * rate, target), 0.0) == level;
    }
    if (! stuck)
        return false;
    if (roundsToTarget)
        level = target;

    // Counted rather than searched, so the loops vectorise.
    int changes = 0;
    for (std::size_t i = 0; i < n; ++i)
        changes += (gate[i] != 1.0f) + (velocityFactor[i] != velocity);
    if (trigger != nullptr && retrigger)
        for (std::size_t i = 0; i < n; ++i)
            changes += trigger[i] != 0.0f;
    if (p.sustain.isBuffered())
        for (std::size_t i = 0; i < n; ++i)
            changes += p.sustain.buffer[i] != sustain;
    return changes == 0;
}

bool ADSR::restsThroughout (std::size_t n, const float* gate, const float* trigger) const noexcept
{
    if (! ((state == release || state == killed) && level == 0.0))
        return false;
    int raised = 0; // counted rather than searched, so the loops vectorise
    for (std::size_t i = 0; i < n; ++i)
        raised += gate[i] != 0.0f;
    if (trigger != nullptr && retrigger)
        for (std::size_t i = 0; i < n; ++i)
            raised += trigger[i] != 0.0f;
    return raised == 0;
}

void ADSR::process (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                    const float* trigger, const ADSRParameters& p)
{
    const auto n = std::min (frames, Vec::workBufferSize);

    // At rest with the gate down throughout (an idle voice): the walk would write zeros and
    // change nothing.
    if (restsThroughout (n, gate, trigger))
    {
        restFrame = 0;
        Vec::zero (out, frames);
        previousGate = false;
        return;
    }

    // A held note that has settled on its sustain level: the per-frame walk below would write the
    // same level to every frame and change nothing, so write it at once.
    if (holdsSteadyLevel (n, gate, velocityFactor, trigger, p))
    {
        restFrame = n; // a held note
        Vec::fill ((float) level, out, n);
        Vec::sqr (out, out, n);
        if (frames > n)
            Vec::fill (out[n - 1], out + n, frames - n);
        return;
    }

    if (! decayRatesReady)
        timeToRate (p.decay, decayRates.data(), n);

    timeToRate (p.release, releaseRates.data(), n);

    restFrame = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double before = level;
        const float g = gate[i];
        const double v = unitOrZero (velocityFactor[i]);
        double step = 0.0, lower = 0.0, upper = 1.0;

        if (g == 0.0f && previousGate && state != killed)
        {
            releaseStartLevel = level;
            state = release;
        }
        else if ((g == 1.0f && ! previousGate) || (trigger != nullptr && trigger[i] != 0.0f && retrigger))
        {
            // The attack time is taken at the frame the attack starts and holds for the whole
            // attack, wherever the engine's calls begin.
            state = attack;
            ParameterSignal time;
            time.constant = p.attack.at (i);
            timeToRate (time, &attackRate, 1);
        }

        if (state == attack)
        {
            // An attack that starts at or above its peak (a soft note pressed again while a loud
            // one still releases) has nothing to rise to: it decays from there to its own sustain.
            if (level >= v)
                state = decay;
            else
            {
                step = v * attackRate;
                upper = v;
            }
        }

        if (state == decay)
        {
            const double target = unitOrZero (p.sustain.at (i)) * v;
            if (level > target)
            {
                step = -(level - target) * decayRates[i];
                lower = target;
            }
            else if (level < target)
            {
                step = (target - level) * decayRates[i];
                upper = target;
            }
            if ((target < silenceLevel && level < silenceLevel) || (float) level == (float) target)
            {
                // Reached: below −120 dB, or as close as the output can show. The level goes onto
                // the target, so that the sustain holds one exact value whatever the blocks.
                level = target;
                step = 0.0;
            }
        }
        else if (state == release)
        {
            if (level < silenceLevel)
                level = 0.0;
            if (level != 0.0)
                step = -releaseStartLevel * releaseRates[i];
        }
        else if (state == killed)
            step = -std::max (v, killStartLevel) / 128.0;

        if (state == release && level == 0.0)
            out[i] = 0.0f;
        else
        {
            out[i] = (float) level;
            level = std::max (std::min (level + step, upper), lower);
            if ((state == release || state == killed) && level < silenceLevel)
                level = 0.0;
        }

        previousGate = g != 0.0f;
        if (before != 0.0 || level != 0.0 || g != 0.0f) // this frame still sounds, or moves
            restFrame = i + 1;
    }

    Vec::sqr (out, out, n);
    if (frames > n)
        Vec::fill (out[n - 1], out + n, frames - n);
}
} // namespace VornakDSP
