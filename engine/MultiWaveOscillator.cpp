#include "engine/MultiWaveOscillator.h"

#include "engine/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vec = VornakDSP::Vec;

namespace
{
inline float wrap (float x) noexcept
{
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f; // x just below an integer can round up to 1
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
    Vec::zero (out, frames);
    if (slot >= phaseBuffers.size() || inputs.frequency == nullptr)
        return;
    const auto n = std::min (frames, Vec::workBufferSize);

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
        startPhases[slot] = masterPhases[slot];
        renderedFrames[slot] = n;
        // Increments first, in a loop the compiler vectorises; the running sum is serial, so it
        // takes the short path for the usual case of a phase that stays below 2 (exactly what
        // wrap gives there: x − 1 is exact for x in [1, 2)).
        float* increments = ratio.data();
        const double rate = sampleRate;
        for (std::size_t i = 0; i < n; ++i)
            increments[i] = (float) ((double) frequencyCopy[i] / rate);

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

    float position = inputs.waveform != nullptr ? inputs.waveform[0] : 0.0f;
    position = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f; // NaN reads as 0

    const float* shaped = phase;
    if (slot != 0 && inputs.stereoPhase != nullptr)
    {
        float* s = shiftedPhase.data();
        for (std::size_t i = 0; i < n; ++i)
        {
            const float x = phase[i] + inputs.stereoPhase[i] + 1.0f;
            s[i] = std::isfinite (x) ? wrap (x) : phase[i];
        }
        shaped = s;
    }

    for (std::size_t i = 0; i < subUnitCount; ++i)
    {
        // A triangle of half-width 1/3 centred on 0, 1/3, 2/3 and 1: at most two units sound
        // and their weights add up to 1.
        const float f = position - (float) i * 0.33333334f;
        const float w = std::max (0.0f, std::min (1.0f - std::min (3.0f * f, 1.0f), std::min (3.0f * f + 1.0f, 1.0f)));
        if (w <= 0.0f)
            continue;
        subUnits[i]->render (shaped, subOutput.data(), n, frequencyCopy.data(), inputs.duty);
        multiplyScalarAdd (subOutput.data(), w, out, out, n);
    }
}
