// The voice oscillator under hard sync: each restart of its phase fades in over a few frames
// (SyncStep.h) while the waveform before it fades out, and the record of those fades that a slot
// keeps from one block to the next.

#include "engine/sources/MultiWaveOscillator.h"

#include "engine/sources/SyncStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Vec = VornakDSP::Vec;

namespace
{
// Frames from a restart to the end of its fade, at most: a run of frames within a fade is no longer.
constexpr std::size_t longestFade = SyncStep::frames + 1;
} // namespace

bool MultiWaveOscillator::SyncFades::operator== (const SyncFades& other) const noexcept
{
    if (count != other.count || follows != other.follows
        || std::memcmp (&lastSourcePhase, &other.lastSourcePhase, sizeof (float)) != 0)
        return false;
    for (std::size_t j = 0; j < count; ++j)
        if (frame[j] != other.frame[j] || std::memcmp (&fraction[j], &other.fraction[j], sizeof (float)) != 0
            || std::memcmp (&area[j], &other.area[j], sizeof (float)) != 0
            || std::memcmp (&pace[j], &other.pace[j], sizeof (float)) != 0)
            return false;
    return true;
}

bool MultiWaveOscillator::syncFadesMatch (std::size_t a, std::size_t b) const noexcept
{
    if (a >= slotCount || b >= slotCount)
        return false;
    return state[a].synced == state[b].synced && (! state[a].synced || syncFades[a] == syncFades[b]);
}

void MultiWaveOscillator::fadeSyncRestarts (float* out, std::size_t n, std::size_t slot,
                                            const MultiWaveOscillatorInputs& inputs, const MultiWaveOscillator& source,
                                            SyncFades& fades) noexcept
{
    const float* sourcePhase = source.getPhaseBuffer (slot);
    const float* sourceFrequency = source.getBlockFrequency();
    const bool sourceHeld = source.isBlockFrequencyHeld();
    const auto wrapsInto = [&] (std::size_t i)
    { return i > 0 ? sourcePhase[i] < sourcePhase[i - 1] : fades.follows && sourcePhase[0] < fades.lastSourcePhase; };
    const auto fadedOut = [&] (std::size_t i)
    { return ! (fades.stepAge (fades.count - 1, i) < (float) SyncStep::frames); };
    for (std::size_t i = 0; i < n;)
    {
        if (wrapsInto (i))
        {
            // The source wrapped phase / increment frames before this frame.
            const float increment = (float) ((double) sourceFrequency[sourceHeld ? 0 : i] / source.sampleRate);
            const float past = sourcePhase[i] / increment;
            const auto newest = std::min (fades.count, SyncFades::most - 1);
            for (std::size_t j = newest; j > 0; --j)
            {
                fades.frame[j] = fades.frame[j - 1];
                fades.fraction[j] = fades.fraction[j - 1];
                fades.area[j] = fades.area[j - 1];
                fades.pace[j] = fades.pace[j - 1];
            }
            fades.frame[0] = (int32_t) i;
            fades.fraction[0] = past >= 0.0f && past < 1.0f ? past : 0.0f; // NaN too
            fades.area[0] = restartImpulse (i, slot, inputs);
            fades.pace[0] = restartPace (i, sourceFrequency[sourceHeld ? 0 : i]);
            fades.count = newest + 1;
        }
        while (fades.count > 0 && fadedOut (i))
            --fades.count;
        if (fades.count == 0)
        {
            ++i;
            continue;
        }
        // The frames up to the next restart or the oldest fade's end (within the step's length).
        std::size_t end = i + 1;
        while (end < n && end - i < longestFade && ! wrapsInto (end) && ! fadedOut (end))
            ++end;
        fadeFrames (out + i, i, end - i, slot, inputs, sourcePhase, fades);
        i = end;
    }
    for (std::size_t j = 0; j < fades.count; ++j)
        fades.frame[j] -= (int32_t) n;
    if (n > 0)
    {
        fades.lastSourcePhase = sourcePhase[n - 1];
        fades.follows = true;
        state[slot].synced = true;
    }
}

void MultiWaveOscillator::fadeFrames (float* out, std::size_t from, std::size_t n, std::size_t slot,
                                      const MultiWaveOscillatorInputs& inputs, const float* sourcePhase,
                                      const SyncFades& fades) noexcept
{
    // y = Σ_j (waveform at ratio × (source phase + j)) × (step (age_j) − step (age_{j−1})), with
    // step (age_−1) = 0 and the step past the oldest fade 1; j = 0 is the restarted phase, whose
    // waveform out holds.
    n = std::min (n, longestFade);
    alignas (64) std::array<float, longestFade> previous, step, phase, shaped;
    // A step that has ended by the run's first frame stays ended through it (its age only grows):
    // 1 at every frame, as `at` would give.
    const auto stepsOf = [&fades, from, n] (std::size_t j, float* into)
    {
        if (SyncStep::past (fades.stepAge (j, from)))
            std::fill (into, into + n, 1.0f);
        else
            for (std::size_t t = 0; t < n; ++t)
                into[t] = SyncStep::at (fades.stepAge (j, from + t));
    };
    stepsOf (0, previous.data());
    for (std::size_t t = 0; t < n; ++t)
        out[t] *= previous[t];
    // Each restart's impulse, as its step rises a frame: the step compressed to half its length
    // in the render, the step itself in a ring product's reads (SyncStep.h); in the plain reads
    // only.
    // An impulse lasts a few frames (the step at its pace), while its restart's fade may last many
    // more (slow steps near half the rate): an impulse that has ended adds area × (1 − 1), a zero,
    // and is not worked out. The zero it would have added is kept for its sign alone: +0 turns a −0
    // into +0 and −0 changes nothing, wherever it falls among the sums; one +0 added after them all
    // leaves every bit as the ended impulses' terms would.
    if (! subUnits[0].readsQuadrature())
    {
        const float pace = shapingRing ? 1.0f : 2.0f;
        bool positiveZero = false;
        for (std::size_t j = 0; j < fades.count; ++j)
        {
            const float area = fades.area[j];
            if (area == 0.0f)
                continue;
            // The age only grows through the run: past its end at the first frame, past it at all.
            if (SyncStep::past (fades.age (j, from) * pace - pace))
            {
                positiveZero = positiveZero || ! std::signbit (area);
                continue;
            }
            for (std::size_t t = 0; t < n; ++t)
            {
                const float age = fades.age (j, from + t) * pace;
                out[t] += area * (SyncStep::at (age) - SyncStep::at (age - pace));
            }
        }
        if (positiveZero)
            for (std::size_t t = 0; t < n; ++t)
                out[t] += 0.0f;
    }
    // Each fade's phase is ratio × (source phase + j), the ratio's product with the source phase
    // the same for every j: formed once.
    alignas (64) std::array<float, longestFade> k, scaled;
    const float* r = ratio.data() + from;
    for (std::size_t t = 0; t < n; ++t)
    {
        k[t] = std::fabs (r[t]) <= std::numeric_limits<float>::max() ? r[t] : 0.0f;
        scaled[t] = sourcePhase[from + t] * k[t];
    }
    for (std::size_t j = 1; j <= fades.count; ++j)
    {
        if (j < fades.count)
            stepsOf (j, step.data());
        else
            std::fill (step.begin(), step.begin() + (std::ptrdiff_t) n, 1.0f);
        for (std::size_t t = 0; t < n; ++t)
            phase[t] = scaled[t] + (float) j * k[t] + 1.0f;
        Vec::wrapPhase (phase.data(), phase.data(), n);
        shapeFrames (shaped.data(), phase.data(), from, n, slot, inputs);
        for (std::size_t t = 0; t < n; ++t)
        {
            out[t] += shaped[t] * (step[t] - previous[t]);
            previous[t] = step[t];
        }
    }
}

float MultiWaveOscillator::restartPace (std::size_t i, float sourceFrequency) const noexcept
{
    // Restarting where its own cycle ends, the oscillator spreads nothing: the full pace, the
    // fewest fades at once.
    if (SyncStep::onWholeCycles (ratio[i]))
        return 1.0f;
    const float pace = SyncStep::paceFor ((float) ((double) blockFrequency[blockFrequencyHeld ? 0 : i] / sampleRate));
    // Slow enough for the band, fast enough that every restart still fading keeps its place: a
    // restart let go before its fade ends would jump.
    const auto room = (float) (SyncFades::most - 2);
    const float fits = (float) SyncStep::frames * (float) (std::fabs ((double) sourceFrequency) / sampleRate) / room;
    return std::isfinite (fits) && fits > pace ? std::min (fits, 1.0f) : pace;
}

float MultiWaveOscillator::restartImpulse (std::size_t i, std::size_t slot,
                                           const MultiWaveOscillatorInputs& inputs) noexcept
{
    // At the restart the phase falls from ratio × 1 (where it would have run on) to 0; both
    // shifted by the slot's stereo offset as the shaped phases are.
    const float k = ratio[i];
    const float frequency = blockFrequency[blockFrequencyHeld ? 0 : i];
    const double increment = (double) frequency / sampleRate;
    if (! (increment > 1.0e-9) || ! std::isfinite (k) || ! (std::fabs (k) < 1.0e6f))
        return 0.0f;
    const float* offsets = slot != 0 ? inputs.stereoPhase : nullptr;
    const float offset = offsets != nullptr ? offsets[inputs.stereoPhaseHeld ? 0 : i] : 0.0f;
    const float to = std::isfinite (offset) ? offset : 0.0f;
    const float from = k - std::floor (k) + to;
    const float* waveform = inputs.waveform;
    const float position = waveform != nullptr ? waveform[inputs.waveformHeld ? 0 : i] : 0.0f;
    std::array<float, subUnitCount> weights {};
    weightsAt (position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f, weights);
    const float duty = inputs.duty != nullptr ? inputs.duty[i] : 0.5f;
    double area = 0.0;
    for (std::size_t u = 0; u < subUnitCount; ++u)
        if (weights[u] > 0.0f)
            area +=
                (double) weights[u] * subUnits[u].restartArea (from, to, frequency, duty, SyncStep::onWholeCycles (k));
    const auto frames = (float) (area / increment);
    return std::isfinite (frames) ? frames : 0.0f;
}
