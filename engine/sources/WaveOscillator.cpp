// The wave oscillator's class: its bands, the row a frequency reads, and the waveforms it renders
// through the kernels of WaveOscillatorLanes.cpp (the held rows' passes among them).

#include "engine/sources/WaveOscillator.h"

#include "engine/sources/SyncStep.h"
#include "engine/sources/WaveOscillatorLanes.h"
#include "engine/sources/Wavetables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The row a frequency may use below the band limit (Hz): the most harmonics under it, rounded
// down to even. In the full band never fewer than the fundamental alone (a note past half the
// band limit still sounds; past the limit itself it folds as the sine does); in a ring band a
// fundamental past the limit reads silence. Kept in float and clamped before any conversion to
// an integer, so a frequency ≤ 0, infinite or NaN never reaches one: those read the silent row 0.
std::size_t rowFor (float frequency, WaveOscillator::Band band) noexcept
{
    float harmonics = band.limit / frequency;
    if (! (harmonics > 0.0f)) // NaN, negative and B / inf land here
        return 0;
    constexpr auto top = (float) WavetableShape::topRow;
    harmonics = std::min (harmonics, top + 2.0f); // 0 Hz gives +inf: the top row
    if (! band.keepsFundamental && harmonics < 1.0f)
        return 0;
    const int even = (int) harmonics & ~1; // safe: 0 < harmonics ≤ 736
    return (std::size_t) std::clamp (even, 1, (int) WavetableShape::topRow);
}
} // namespace

namespace WaveOscillatorKernels
{
// Where a frequency's row is read: its entries and its guard, at start + length × phase. The
// read of phase 0 lies 1/1024 of a cycle into the row (one sample of the 1024-sample cycle the
// rows were first drawn as), as it always has, so every row keeps the waveform's timing.
struct RowAt
{
    const float* samples;
    float length, start;

    static RowAt of (const Wavetable& table, float frequency, WaveOscillator::Band band) noexcept
    {
        const auto k = rowFor (frequency, band);
        const auto length = (float) table.rowLength (k); // a multiple of 64: the quotient is exact
        return { table.row (k), length, length / (float) WavetableShape::drawnCycle };
    }
    std::size_t size() const noexcept { return (std::size_t) length + WavetableShape::guard; }
};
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
    fullBand.limit = half > 0.0f ? std::min (tableBandLimit, half) : tableBandLimit; // 44.1 kHz and up: 22050
    ringBand.limit = std::min (fullBand.limit, half * 0.5f);
    syncBand.limit = std::min (fullBand.limit, (float) newSampleRate * SyncStep::signalBand);
    syncedRingBand.limit = std::min (fullBand.limit, (float) newSampleRate * SyncStep::ringBand);
    band = fullBand;
    heldRow.known = false;
}

WaveOscillator::WaveOscillator (int waveformType)
    : type (waveformType)
{
    // Both built here, on the message thread, so the first audio block never computes them.
    const auto& triangle = TriangleWavetable::table();
    const auto& saw = SawWavetable::table();
    rows = type == triangleTable ? &triangle : &saw;
}

void WaveOscillator::renderWavetable (const float* phase, float* out, std::size_t n, const float* frequency,
                                      const Wavetable& table, bool frequencyHeld)
{
    using WaveOscillatorKernels::RowAt;
    n = std::min (n, Vec::workBufferSize);
    // Runs of one row each (the whole block while the frequency holds), each read in one pass.
    for (std::size_t t = 0; t < n;)
    {
        const auto row = RowAt::of (table, frequency[t], band);
        std::size_t end = frequencyHeld ? n : t + 1;
        while (end < n && RowAt::of (table, frequency[end], band).samples == row.samples)
            ++end;
        const WaveOscillatorKernels::RowRead read { row.samples, row.size(), row.length, row.start,
                                                    row.length * (float) (frequency[t] / sampleRate) };
        WaveOscillatorKernels::weightedRow (phase + t, read, 1.0f, false, out + t, end - t);
        t = end;
    }
}

void WaveOscillator::render (const float* phase, float* out, std::size_t n, const float* frequency, const float* duty,
                             bool frequencyHeld)
{
    n = std::min (n, Vec::workBufferSize);
    switch (type)
    {
        case sine:
        case cosine:
            if (type == sine)
                WaveOscillatorKernels::sineOfPhases (phase, out, n);
            else
                Vec::cosTurns (phase, out, n);
            // A ring band holds nothing past its limit, the sine's one harmonic neither.
            if (! band.keepsFundamental)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = frequency[frequencyHeld ? 0 : i] <= band.limit ? out[i] : 0.0f;
            break;
        case triangleTable:
            renderWavetable (phase, out, n, frequency, TriangleWavetable::table(), frequencyHeld);
            break;
        case sawTable:
            renderWavetable (phase, out, n, frequency, SawWavetable::table(), frequencyHeld);
            break;
        case pulse:
        {
            const auto& saw = SawWavetable::table();
            float* d = dutyBuffer.data();
            float* p2 = secondPhase.data();
            if (duty != nullptr)
            {
                for (std::size_t i = 0; i < n; ++i)
                    d[i] = WaveOscillatorKernels::clampDuty (duty[i]);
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

void WaveOscillator::readIn (Reads reads) noexcept
{
    switch (reads)
    {
        case Reads::ring:
            band = ringBand;
            break;
        case Reads::sync:
            band = syncBand;
            break;
        case Reads::syncedRing:
            band = syncedRingBand;
            break;
        case Reads::full:
        default:
            band = fullBand;
            break;
    }
}

void WaveOscillator::holdRowFor (float frequency) noexcept
{
    // Where the row lies and its step, each with a division, are kept from the last call at the
    // very same frequency: asked here only where heldRowRead found another (a new note).
    const auto at = WaveOscillatorKernels::RowAt::of (*rows, frequency, band);
    heldRow = { frequency, band.limit, band.keepsFundamental, at.samples, at.length, at.size(), at.start,
                at.length * (float) (frequency / sampleRate), true };
}

bool WaveOscillator::renderHeldWeighted (const float* phase, float* out, std::size_t n, float frequency,
                                         const float* duty, float weight, bool onto)
{
    HeldRead read;
    if (! heldRead (phase, out, frequency, duty, weight, 0.0f, onto, read))
        return false;
    const HeldRead* const one = &read;
    readHeld (&one, 1, n);
    return true;
}

bool WaveOscillator::renderHeldSawAndPulse (const float* phase, float* out, std::size_t n, float frequency,
                                            const float* duty, float sawWeight, float pulseWeight, bool onto)
{
    if (type != pulse)
        return false;
    HeldRead read;
    heldRead (phase, out, frequency, duty, sawWeight, pulseWeight, onto, read);
    // Both passes whatever the weights say (heldRead takes a pulse weight of 0 for the pulse alone).
    read.form = WaveOscillatorKernels::Form::rowAndPulse;
    read.weight = { sawWeight, pulseWeight };
    const HeldRead* const one = &read;
    readHeld (&one, 1, n);
    return true;
}
