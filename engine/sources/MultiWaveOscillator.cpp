// Nothing here reads the floating-point exception flags: GCC may turn the phase shift's selects
// into vector blends instead of per-sample branches. Same results. Set before any header, so that
// the library's small templates (std::min …) get the same setting and still inline.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("no-trapping-math")
#endif

#include "engine/sources/MultiWaveOscillator.h"

#include "engine/vector/VectorOpsTargets.h"
#include "engine/vector/VectorRoutines.h"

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

// wrap (phase + offset + 1), for phases in [0, 1). The floor goes through a whole-number
// conversion, which vectorises where the library's floor does not, and is exact while the sum is
// finite and below 2^23 in size: offsets within ±2^22 keep it there. Returns whether they all
// were; if not, the caller redoes the block in the plain form. (The conversion's one miss,
// floor (−0) = +0, cannot happen: a sum whose last term is + 1 cancels to +0.)
PEXIS_WIDE_CLONES bool shiftPhases (const float* phase, const float* offset, float* out, std::size_t n) noexcept
{
    int32_t outside = 0; // no early exit, so that the loop vectorises
    for (std::size_t i = 0; i < n; ++i)
    {
        outside |= (int32_t) ! (std::fabs (offset[i]) <= 4194304.0f);
        const float x = phase[i] + offset[i] + 1.0f;
        const float c = std::fabs (x) < 8388608.0f ? x : 0.0f; // keeps the conversion defined
        const float t = (float) (int32_t) c;
        const float w = x - (t > x ? t - 1.0f : t);
        out[i] = w < 1.0f ? w : 0.0f;
    }
    return outside == 0;
}

// Whether every element equals the first (never when it is NaN).
PEXIS_WIDE_CLONES bool holdsFirstValue (const float* x, std::size_t n) noexcept
{
    const float first = n > 0 ? x[0] : 0.0f;
    int32_t differs = 0; // no early exit, so that the check vectorises
    for (std::size_t i = 0; i < n; ++i)
        differs |= (int32_t) (x[i] != first);
    return differs == 0;
}

// One sample of the running phase sum, for a finite increment.
inline float step (float p, float increment) noexcept
{
    const float x = p + increment;
    return (x >= 0.0f && x < 2.0f) ? (x >= 1.0f ? x - 1.0f : x) : wrap (x);
}

// 2^k for a whole k in −126..127.
inline float powerOfTwo (int32_t k) noexcept
{
    const auto bits = (uint32_t) (k + 127) << 23;
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

// out[j] = p + (j + 1) × step, j = 0..m−1. Inline: most runs are short.
inline void fillRun (float p, float stepSize, float* out, std::size_t m) noexcept
{
    const auto count = (int32_t) m;
    for (int32_t j = 0; j < count; ++j)
        out[j] = p + (float) (j + 1) * stepSize;
}

/*
    The running sum for an increment d that holds through the block, as runs of exact products
    where the serial sum adds one sample after another; the same floats come out.

    Within a binade [2^e, 2^(e+1)) the floats are the multiples of u = 2^(e−23): p = a·u with
    2^23 ≤ a < 2^24, and p + d = (a + d/u)·u. While that sum stays below 2^(e+1) it rounds to the
    nearest multiple of u, (a + K)·u, K the whole number nearest d/u: the same K from every p of the
    binade, unless d/u lies exactly halfway between two (then the tie goes to the even multiple,
    which depends on a; such a binade is summed one sample at a time). So while a + j·K < 2^24 the
    serial sum gives p + j·K·u, and p + (float) j × (K·u) forms it exactly: the product needs fewer
    than 24 bits and the sum is a float of the binade. Every step that may leave the binade (up, or
    past 1 where the phase wraps) is taken one at a time as the serial sum takes it, and so are the
    low binades, which the phase crosses in a few samples each.

    Needs 2^−20 ≤ d < 0.5, so that every binade met has d/u ≥ 16, far from the denormal range.
*/
float sumSteadyPhases (float p, float d, float* phase, std::size_t n) noexcept
{
    // Runs start at the lowest binade in which the phase stays for 8 samples or more: the
    // smallest power of two at or above 16·d, within 2^−20 … 0.5.
    uint32_t dBits;
    const float sixteenD = 16.0f * d;
    std::memcpy (&dBits, &sixteenD, sizeof dBits);
    const auto dExponent = (int32_t) (dBits >> 23) - 127 + ((dBits & 0x7fffffu) != 0 ? 1 : 0);
    const float runsFrom = powerOfTwo (std::min (std::max (dExponent, -20), -1));

    std::size_t i = 0;
    while (i < n)
    {
        while (i < n && ! (p >= runsFrom && p < 1.0f))
        {
            p = step (p, d);
            phase[i++] = p;
        }
        if (i == n)
            break;

        uint32_t bits;
        std::memcpy (&bits, &p, sizeof bits);
        const auto e = (int32_t) (bits >> 23) - 127;
        const uint32_t a = (bits & 0x7fffffu) | 0x800000u;
        const float q = d * powerOfTwo (23 - e);          // d / u, exact
        const float k = (q + 8388608.0f) - 8388608.0f;     // nearest whole number, ties to even (q < 2^22)
        if (q < 4194304.0f && std::fabs (q - k) != 0.5f)
        {
            const auto run = std::min ((std::size_t) ((0xffffffu - a) / (uint32_t) k), n - i);
            const float stepSize = k * powerOfTwo (e - 23);
            fillRun (p, stepSize, phase + i, run);
            i += run;
            p = p + (float) run * stepSize; // the run's last phase, formed as fillRun forms it
            if (i < n)
            {
                p = step (p, d); // the step that may leave the binade
                phase[i++] = p;
            }
        }
        else
        {
            const float high = powerOfTwo (e + 1);
            while (i < n)
            {
                p = step (p, d);
                phase[i++] = p;
                if (! (p < high) || p < 0.5f * high)
                    break;
            }
        }
    }
    return p;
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
    if (count != slotCount || phaseStorage == nullptr)
    {
        // The slots kept keep their last block's phases, for a synced oscillator or a twin.
        auto storage = std::make_unique<Vec::AlignedBuffer> (std::max (count, (std::size_t) 1) * Vec::workBufferSize);
        if (phaseStorage != nullptr)
            Vec::copy (phaseStorage->data(), storage->data(), std::min (count, slotCount) * Vec::workBufferSize);
        phaseStorage = std::move (storage);
        phases = phaseStorage->data();
        slotCount = count;
    }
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
    return slot < slotCount ? phaseBuffer (slot) : nullptr;
}

void MultiWaveOscillator::copySlot (std::size_t from, std::size_t to) noexcept
{
    if (from >= slotCount || to >= slotCount || from == to)
        return;
    masterPhases[to] = masterPhases[from];
    startPhases[to] = startPhases[from];
    renderedFrames[to] = renderedFrames[from];
    Vec::copy (phaseBuffer (from), phaseBuffer (to), renderedFrames[from]);
}

void MultiWaveOscillator::sumPhases (std::size_t slot, std::size_t n) noexcept
{
    float* phase = phaseBuffer (slot);
    startPhases[slot] = masterPhases[slot];
    renderedFrames[slot] = n;
    // A held frequency (the usual block) takes the exact runs of sumSteadyPhases.
    float p = masterPhases[slot];
    if (n > 0 && holdsFirstValue (frequencyCopy.data(), n))
    {
        const auto d = (float) ((double) frequencyCopy[0] / sampleRate);
        if (d >= 0x1p-20f && d < 0.5f)
        {
            masterPhases[slot] = sumSteadyPhases (p, d, phase, n);
            return;
        }
    }

    // Increments first, in a loop the compiler vectorises; the running sum is serial, so it
    // takes the short path for the usual case of a phase that stays below 2 (exactly what
    // wrap gives there: x − 1 is exact for x in [1, 2)).
    float* increments = ratio.data();
    phaseIncrements (frequencyCopy.data(), sampleRate, increments, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float increment = increments[i];
        if (std::isfinite (increment))
            p = step (p, increment);
        phase[i] = p;
    }
    masterPhases[slot] = p;
}

void MultiWaveOscillator::advance (std::size_t frames, std::size_t slot, const float* frequency) noexcept
{
    if (slot >= slotCount || frequency == nullptr)
        return;
    const auto n = std::min (frames, Vec::workBufferSize);
    Vec::copy (frequency, frequencyCopy.data(), n);
    sumPhases (slot, n);
}

bool MultiWaveOscillator::isLockstepTwin (std::size_t twin, std::size_t slot, std::size_t n) const noexcept
{
    if (twin >= slotCount || twin == slot || renderedFrames[twin] != n)
        return false;
    const float a = startPhases[twin], b = masterPhases[slot];
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

void MultiWaveOscillator::render (float* out, std::size_t frames, std::size_t slot,
                                  const MultiWaveOscillatorInputs& inputs, const MultiWaveOscillator* syncSource)
{
    if (slot >= slotCount || inputs.frequency == nullptr)
    {
        Vec::zero (out, frames);
        return;
    }
    const auto n = std::min (frames, Vec::workBufferSize);
    Vec::zero (out + n, frames - n);

    Vec::copy (inputs.frequency, frequencyCopy.data(), n);
    float* phase = phaseBuffer (slot);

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
            const float k = r[i];
            phase[i] = sourcePhase[i] * (std::fabs (k) <= std::numeric_limits<float>::max() ? k : 0.0f) + 1.0f;
        }
        // x − floor (x), and 0 where that rounds up to 1 or x is not finite.
        Vec::wrapPhase (phase, phase, n);
    }
    else if (isLockstepTwin (inputs.twinSlot, slot, n))
    {
        // Same start, same frequencies: the summed phases would come out bit for bit the same.
        Vec::copy (phaseBuffer (inputs.twinSlot), phase, n);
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
        if (! shiftPhases (phase, inputs.stereoPhase, s, n))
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
