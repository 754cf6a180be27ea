// Nothing here reads the floating-point exception flags: GCC may turn the row choice and the
// duty clamp into vector selects instead of per-sample branches. Same results. Set before any
// header, so that inlined library templates agree.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("no-trapping-math")
#endif

#include "engine/sources/WaveOscillator.h"

#include "engine/vector/SineKernel.h"
#include "engine/vector/VectorRoutines.h"
#include "engine/sources/Wavetables.h"

#include <algorithm>
#include <cmath>

#ifndef PEXIS_WAVE_OSCILLATOR_ROWS
#define PEXIS_WAVE_OSCILLATOR_ROWS
namespace
{
constexpr float topRow = (float) (WavetableShape::rows - 1);

// The row a frequency may use below the band limit (Hz). Kept in float and clamped before any
// conversion to an integer, so a frequency ≤ 0, infinite or NaN never reaches one.
float rowFor (float frequency, float bandLimit) noexcept
{
    float harmonics = bandLimit / frequency;
    if (! (harmonics > 0.0f)) // NaN, negative and B / inf land here: silence
        return 0.0f;
    harmonics = std::min (harmonics, topRow + 2.0f); // 0 Hz gives +inf: the top row
    const int even = (int) harmonics & ~1;            // safe: 0 < harmonics ≤ 736
    return std::min ((float) even, topRow);
}
} // namespace
#endif

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/WaveOscillator.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "engine/vector/SineLanes.h"

HWY_BEFORE_NAMESPACE();
namespace WaveOscillatorKernels::HWY_NAMESPACE
{
// Table positions: the start of the row the frequency allows, + 1, + the phase along the row.
void tablePositions (const float* phase, const float* frequency, float bandLimit, float* position, std::size_t n)
{
    constexpr auto rowLength = (float) WavetableShape::rowLength;
    for (std::size_t i = 0; i < n; ++i)
        position[i] = rowLength * rowFor (frequency[i], bandLimit) + 1.0f + rowLength * phase[i];
}

// sin (2π × phase), reduced in turns (SineKernel.h), a vector at a time (SineLanes.h).
void sineOfPhases (const float* phase, float* out, std::size_t n)
{
    namespace Vec = VornakDSP::Vec;
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::ScalableTag<float> d;
    for (; i + hn::Lanes (d) <= n; i += hn::Lanes (d))
        hn::StoreU (Vec::HWY_NAMESPACE::sineOfTurnsLanes (d, hn::LoadU (d, phase + i)), d, out + i);
#endif
    for (; i < n; ++i)
        out[i] = Vec::sineOfTurns (phase[i]);
}
} // namespace WaveOscillatorKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace WaveOscillatorKernels
{
HWY_EXPORT (tablePositions);
HWY_EXPORT (sineOfPhases);
} // namespace WaveOscillatorKernels

namespace Vec = VornakDSP::Vec;

namespace
{
constexpr float tableBandLimit = 22050.0f; // Hz: the tables' rows were cut for this
} // namespace

void WaveOscillator::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    const auto half = (float) (newSampleRate * 0.5);
    bandLimit = half > 0.0f ? std::min (tableBandLimit, half) : tableBandLimit; // 44.1 kHz and up: 22050
}

WaveOscillator::WaveOscillator (int waveformType)
    : type (waveformType)
{
    // Built here, on the message thread, so the first audio block never computes them.
    SawWavetable::data();
    TriangleWavetable::data();
}

void WaveOscillator::renderWavetable (const float* phase, float* out, std::size_t n, const float* frequency,
                                      const float* table, bool frequencyHeld)
{
    n = std::min (n, Vec::workBufferSize);
    constexpr auto rowLength = (float) WavetableShape::rowLength;
    if (frequencyHeld && n > 0)
    {
        // One row: its positions are formed in the pass that reads them.
        const float rowStart = rowLength * rowFor (frequency[0], bandLimit) + 1.0f;
        interpolateTableAt (phase, rowLength, rowStart, table, WavetableShape::size, out, n);
        return;
    }
    float* position = evenPosition.data();
    HWY_DYNAMIC_DISPATCH (WaveOscillatorKernels::tablePositions) (phase, frequency, bandLimit, position, n);
    interpolateTable (position, table, WavetableShape::size, out, n);
}

void WaveOscillator::render (const float* phase, float* out, std::size_t n, const float* frequency, const float* duty,
                             bool frequencyHeld)
{
    n = std::min (n, Vec::workBufferSize);
    switch (type)
    {
        case sine:
            HWY_DYNAMIC_DISPATCH (WaveOscillatorKernels::sineOfPhases) (phase, out, n);
            break;
        case cosine:
            Vec::cosTurns (phase, out, n);
            break;
        case triangleTable:
            renderWavetable (phase, out, n, frequency, TriangleWavetable::data(), frequencyHeld);
            break;
        case sawTable:
            renderWavetable (phase, out, n, frequency, SawWavetable::data(), frequencyHeld);
            break;
        case pulse:
        {
            const float* saw = SawWavetable::data();
            float* d = dutyBuffer.data();
            float* p2 = secondPhase.data();
            if (duty != nullptr)
            {
                for (std::size_t i = 0; i < n; ++i)
                {
                    const float x = duty[i];
                    d[i] = x > 0.01f ? (x < 0.99f ? x : 0.99f) : 0.01f; // NaN reads as 0.01
                }
                Vec::add (phase, d, p2, n);
            }
            else
                Vec::addC (phase, 0.5f, p2, n);
            Vec::wrapPhase (p2, p2, n); // x − floor (x), and 0 where that rounds up to 1

            renderWavetable (phase, out, n, frequency, saw, frequencyHeld);
            renderWavetable (p2, secondRead.data(), n, frequency, saw, frequencyHeld);
            Vec::sub (secondRead.data(), out, out, n);
            // With the falling saw: +1 over the last duty fraction of the cycle, −1 elsewhere.
            if (duty != nullptr)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] += 2.0f * d[i] - 1.0f;
            break;
        }
        default:
            Vec::zero (out, n);
            break;
    }
}
#endif // HWY_ONCE
