/*
 * Runs one biquad per channel, with one coefficient set shared by all channels. The coefficients
 * are recomputed only when cutoff, resonance, gain, type or the sample rate has changed since they
 * were last computed. prepare sizes the per-channel states and marks a rate change so that the
 * next process call recomputes; reset clears only the history.
 */
#include "engine/EffectsFilter.h"

#include <algorithm>
#include <cstring>

void EffectsFilter::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    if ((float) newSampleRate != coefficients.sampleRate)
        dirty = true;
    coefficients.sampleRate = (float) newSampleRate;
    // A negative channel count gives no states, so every later call treats the channel as out of
    // range.
    states.assign ((std::size_t) std::max (channels, 0), BiquadSectionState {});
}

void EffectsFilter::reset()
{
    for (auto& s : states)
        s.reset();
}

void EffectsFilter::process (float* data, std::size_t frames, std::size_t channel, float cutoff, float resonance,
                             float gain) noexcept
{
    // Out-of-range channels and empty blocks leave data untouched.
    if (channel >= states.size() || frames == 0)
        return;
    // Bitwise comparison so that a NaN setting does not force a recompute every call.
    const bool changed = std::memcmp (&cutoff, &lastCutoff, sizeof (float)) != 0
                         || std::memcmp (&resonance, &lastResonance, sizeof (float)) != 0
                         || std::memcmp (&gain, &lastGain, sizeof (float)) != 0;
    if (dirty || changed || type != lastType)
    {
        computeBiquadCoefficients (coefficients, cutoff, resonance, gain, type);
        lastCutoff = cutoff;
        lastResonance = resonance;
        lastGain = gain;
        lastType = type;
        dirty = false;
    }
    auto& state = states[channel];
    state.run (coefficients, data, frames);
    state.afterRun();
}

bool EffectsFilter::isSilent (std::size_t channel) const noexcept
{
    if (channel >= states.size())
        return true;
    const auto& s = states[channel];
    // Silent only when all four history values are exactly zero; an unknown channel reports
    // silent.
    return s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0;
}
