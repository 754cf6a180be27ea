#include "engine/MultiWaveOscillator.h"

// Nothing here reads the floating-point exception flags: GCC may turn the phase shift's selects
// into vector blends instead of per-sample branches. Same results.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("no-trapping-math")
#endif

#include "engine/VectorOpsTargets.h"
#include "engine/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Vec = VornakDSP::Vec;

namespace
{
inline float wrap (float x) noexcept
{
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f; // x just below an integer can round up to 1
}

// Cycles per sample, formed in double.
PEXIS_WIDE_CLONES void phaseIncrements (const float* frequency, double rate, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = (float) ((double) frequency[i] / rate);
}

// wrap (phase + offset + 1) for offsets that keep the sum finite and below 2^23 in size. The
// floor goes through a whole-number conversion, which vectorises where the library's floor does
// not, and is exact in that range. (Its one miss, floor (−0) = +0, cannot happen: a sum whose
// last term is + 1 cancels to +0.)
PEXIS_WIDE_CLONES void shiftPhases (const float* phase, const float* offset, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = phase[i] + offset[i] + 1.0f;
        const float t = (float) (int32_t) x;
        const float w = x - (t > x ? t - 1.0f : t);
        out[i] = w < 1.0f ? w : 0.0f;
    }
}

// out = a × k + 0: what adding the first weighted waveform to a silent output gives, bit for bit
// (the + 0 turns a −0 into +0, as the sum onto zeros did).
PEXIS_WIDE_CLONES void scaleOntoSilence (const float* a, float k, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * k + 0.0f;
}
} // namespace

MultiWaveOscillator::MultiWaveOscillator()
{
    const int types[subUnitCount] { WaveOscillator::sine, WaveOscillator::triangleTable, WaveOscillator::sawTable,
                                    WaveOscillator::pulse };
    for (std::size_t i = 0; i < subUnitCount; ++i)
        subUnits[i] = std::make_unique<WaveOscillator> (types[i]);
}

void MultiWaveOscillator::prepare (int slots, double newSampleRate)
{
    ProcessBlock::prepare (slots, newSampleRate);
    for (auto& unit : subUnits)
        unit->prepare (slots, newSampleRate);

    const auto count = (std::size_t) std::max (slots, 0);
    masterPhases.resize (count, 0.0f);
    startPhases.resize (count, 0.0f);
    renderedFrames.assign (count, 0);
    while (phaseBuffers.size() < count)
        phaseBuffers.push_back (std::make_unique<Vec::AlignedBuffer>());
    phaseBuffers.resize (count);
}

void MultiWaveOscillator::reset()
{
    std::fill (masterPhases.begin(), masterPhases.end(), 0.0f);
    std::fill (renderedFrames.begin(), renderedFrames.end(), 0);
    for (auto& unit : subUnits)
        unit->reset();
}

const float* MultiWaveOscillator::getPhaseBuffer (std::size_t slot) const noexcept
{
    return slot < phaseBuffers.size() ? phaseBuffers[slot]->data() : nullptr;
}

void MultiWaveOscillator::copySlot (std::size_t from, std::size_t to) noexcept
{
    if (from >= phaseBuffers.size() || to >= phaseBuffers.size() || from == to)
        return;
    masterPhases[to] = masterPhases[from];
    startPhases[to] = startPhases[from];
    renderedFrames[to] = renderedFrames[from];
    Vec::copy (phaseBuffers[from]->data(), phaseBuffers[to]->data(), renderedFrames[from]);
}

void MultiWaveOscillator::sumPhases (std::size_t slot, std::size_t n) noexcept
{
    float* phase = phaseBuffers[slot]->data();
    startPhases[slot] = masterPhases[slot];
    renderedFrames[slot] = n;
    // Increments first, in a loop the compiler vectorises; the running sum is serial, so it
    // takes the short path for the usual case of a phase that stays below 2 (exactly what
    // wrap gives there: x − 1 is exact for x in [1, 2)).
    float* increments = ratio.data();
    phaseIncrements (frequencyCopy.data(), sampleRate, increments, n);

    float p = masterPhases[slot];
    for (std::size_t i = 0; i < n; ++i)
    {
        const float increment = increments[i];
        if (std::isfinite (increment))
        {
            const float x = p + increment;
            p = (x >= 0.0f && x < 2.0f) ? (x >= 1.0f ? x - 1.0f : x) : wrap (x);
        }
        phase[i] = p;
    }
    masterPhases[slot] = p;
}

void MultiWaveOscillator::advance (std::size_t frames, std::size_t slot, const float* frequency) noexcept
{
    if (slot >= phaseBuffers.size() || frequency == nullptr)
        return;
    const auto n = std::min (frames, Vec::workBufferSize);
    Vec::copy (frequency, frequencyCopy.data(), n);
    sumPhases (slot, n);
}

bool MultiWaveOscillator::isLockstepTwin (std::size_t twin, std::size_t slot, std::size_t n) const noexcept
{
    if (twin >= phaseBuffers.size() || twin == slot || renderedFrames[twin] != n)
        return false;
    const float a = startPhases[twin], b = masterPhases[slot];
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

void MultiWaveOscillator::render (float* out, std::size_t frames, std::size_t slot,
                                  const MultiWaveOscillatorInputs& inputs, const MultiWaveOscillator* syncSource)
{
    if (slot >= phaseBuffers.size() || inputs.frequency == nullptr)
    {
        Vec::zero (out, frames);
        return;
    }
    const auto n = std::min (frames, Vec::workBufferSize);
    Vec::zero (out + n, frames - n);

    Vec::copy (inputs.frequency, frequencyCopy.data(), n);
    float* phase = phaseBuffers[slot]->data();

    const float* sourcePhase = syncSource != nullptr ? syncSource->getPhaseBuffer (slot) : nullptr;
    if (sourcePhase != nullptr)
    {
        renderedFrames[slot] = 0; // not a summed phase: no twin may copy it
        // The slave's phase is the master's scaled by the frequency ratio: it restarts with it.
        const float* sourceFrequency = syncSource->getFrequencyCopy();
        float* r = ratio.data();
        Vec::div (frequencyCopy.data(), sourceFrequency, r, n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const float x = sourcePhase[i] * (std::isfinite (r[i]) ? r[i] : 0.0f) + 1.0f;
            phase[i] = std::isfinite (x) ? wrap (x) : 0.0f;
        }
    }
    else if (isLockstepTwin (inputs.twinSlot, slot, n))
    {
        // Same start, same frequencies: the summed phases would come out bit for bit the same.
        Vec::copy (phaseBuffers[inputs.twinSlot]->data(), phase, n);
        startPhases[slot] = masterPhases[slot];
        renderedFrames[slot] = n;
        masterPhases[slot] = masterPhases[inputs.twinSlot];
    }
    else
    {
        sumPhases (slot, n);
    }

    float position = inputs.waveform != nullptr ? inputs.waveform[0] : 0.0f;
    position = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f; // NaN reads as 0

    const float* shaped = phase;
    if (slot != 0 && inputs.stereoPhase != nullptr)
    {
        float* s = shiftedPhase.data();
        // Phases lie in [0, 1): offsets within ±2^22 keep every sum in the vector loop's range.
        if (Vec::allWithin (inputs.stereoPhase, n, 4194304.0f))
            shiftPhases (phase, inputs.stereoPhase, s, n);
        else
            for (std::size_t i = 0; i < n; ++i)
            {
                const float x = phase[i] + inputs.stereoPhase[i] + 1.0f;
                s[i] = std::isfinite (x) ? wrap (x) : phase[i];
            }
        shaped = s;
    }

    bool silent = true;
    for (std::size_t i = 0; i < subUnitCount; ++i)
    {
        // A triangle of half-width 1/3 centred on 0, 1/3, 2/3 and 1: at most two units sound
        // and their weights add up to 1.
        const float f = position - (float) i * 0.33333334f;
        const float w = std::max (0.0f, std::min (1.0f - std::min (3.0f * f, 1.0f), std::min (3.0f * f + 1.0f, 1.0f)));
        if (w <= 0.0f)
            continue;
        subUnits[i]->render (shaped, subOutput.data(), n, frequencyCopy.data(), inputs.duty);
        if (silent)
            scaleOntoSilence (subOutput.data(), w, out, n);
        else
            multiplyScalarAdd (subOutput.data(), w, out, out, n);
        silent = false;
    }
    if (silent)
        Vec::zero (out, n);
}
