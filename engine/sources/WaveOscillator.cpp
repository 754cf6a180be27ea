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
// down to even, never fewer than the fundamental alone while that lies within the band's
// fundamentalUpTo (past it: the silent row 0). Kept in float and clamped before any conversion
// to an integer, so a frequency ≤ 0, infinite or NaN never reaches one: those read the silent
// row 0.
std::size_t rowFor (float frequency, WaveOscillator::Band band) noexcept
{
    float harmonics = band.limit / frequency;
    if (! (harmonics > 0.0f)) // NaN, negative and B / inf land here
        return 0;
    constexpr auto top = (float) WavetableShape::topRow;
    harmonics = std::min (harmonics, top + 2.0f); // 0 Hz gives +inf: the top row
    if (harmonics < 1.0f)
        return frequency <= band.fundamentalUpTo ? 1 : 0;
    const int even = (int) harmonics & ~1; // safe: 1 ≤ harmonics ≤ 736
    return (std::size_t) std::clamp (even, 1, (int) WavetableShape::topRow);
}

// The square from the saw's row k at the level of the square from the top row (Wavetables.h);
// the same gain serves every duty.
float pulseGainOf (std::size_t k) noexcept { return SawWavetable::table().pulseGain (k); }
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

    std::size_t k;

    static RowAt of (const Wavetable& table, float frequency, WaveOscillator::Band band) noexcept
    {
        const auto k = rowFor (frequency, band);
        const auto length = (float) table.rowLength (k); // a multiple of 64: the quotient is exact
        return { table.row (k), length, length / (float) WavetableShape::drawnCycle, k };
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
    fullBand.fundamentalUpTo = half > 0.0f ? half : tableBandLimit;
    syncBand.limit = std::min (fullBand.limit, (float) newSampleRate * SyncStep::signalBand);
    syncBand.fundamentalUpTo = std::min (fullBand.fundamentalUpTo, (float) newSampleRate * SyncStep::fundamentalUpTo);
    syncOnWholeCyclesBand = { syncBand.limit, fullBand.fundamentalUpTo };
    band = fullBand;
    quadrature = false;
    heldRow.known = false;
}

WaveOscillator::WaveOscillator (int waveformType) : type (waveformType)
{
    // All built here, on the message thread, so the first audio block never computes them.
    const auto& triangle = TriangleWavetable::table();
    const auto& saw = SawWavetable::table();
    TriangleWavetable::quadratureTable();
    SawWavetable::quadratureTable();
    rows = type == triangleTable ? &triangle : &saw;
}

void WaveOscillator::renderWavetable (const float* phase, float* out, std::size_t n, const float* frequency,
                                      const Wavetable& table, bool frequencyHeld, const Band* bands)
{
    using WaveOscillatorKernels::RowAt;
    n = std::min (n, Vec::workBufferSize);
    const auto frequencyAt = [&] (std::size_t i) { return frequency[frequencyHeld ? 0 : i]; };
    const auto bandAt = [&] (std::size_t i) -> const Band& { return bands != nullptr ? bands[i] : band; };
    // Runs of one row each (the whole block while the frequency and band hold), each read in one pass.
    for (std::size_t t = 0; t < n;)
    {
        const auto row = RowAt::of (table, frequencyAt (t), bandAt (t));
        std::size_t end = frequencyHeld && bands == nullptr ? n : t + 1;
        while (end < n && RowAt::of (table, frequencyAt (end), bandAt (end)).samples == row.samples)
            ++end;
        const WaveOscillatorKernels::RowRead read { row.samples, row.size(), row.length, row.start,
                                                    row.length * (float) (frequencyAt (t) / sampleRate) };
        WaveOscillatorKernels::weightedRow (phase + t, read, 1.0f, false, out + t, end - t);
        t = end;
    }
}

void WaveOscillator::render (const float* phase, float* out, std::size_t n, const float* frequency, const float* duty,
                             bool frequencyHeld, const Band* bands)
{
    const auto bandAt = [&] (std::size_t i) -> const Band& { return bands != nullptr ? bands[i] : band; };
    n = std::min (n, Vec::workBufferSize);
    const auto& saw = quadrature ? SawWavetable::quadratureTable() : SawWavetable::table();
    switch (type)
    {
        case sine:
        case cosine:
            // The cosine's quadrature is the sine turned over.
            if ((type == sine) != quadrature)
                WaveOscillatorKernels::sineOfPhases (phase, out, n);
            else
                Vec::cosTurns (phase, out, n);
            if (type == cosine && quadrature)
                Vec::mulC (out, -1.0f, out, n);
            // Past the band's fundamentalUpTo the sine's one harmonic is silent too.
            for (std::size_t i = 0; i < n; ++i)
                out[i] = frequency[frequencyHeld ? 0 : i] <= bandAt (i).fundamentalUpTo ? out[i] : 0.0f;
            break;
        case triangleTable:
            renderWavetable (phase, out, n, frequency,
                             quadrature ? TriangleWavetable::quadratureTable() : TriangleWavetable::table(),
                             frequencyHeld, bands);
            break;
        case sawTable: renderWavetable (phase, out, n, frequency, saw, frequencyHeld, bands); break;
        case pulse:
        {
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

            renderWavetable (phase, out, n, frequency, saw, frequencyHeld, bands);
            renderWavetable (p2, secondRead.data(), n, frequency, saw, frequencyHeld, bands);
            Vec::sub (secondRead.data(), out, out, n);
            // With the falling saw: +1 over the last duty fraction of the cycle, −1 elsewhere (an
            // offset that has no quadrature).
            if (duty != nullptr && ! quadrature)
                for (std::size_t i = 0; i < n; ++i)
                    out[i] += 2.0f * d[i] - 1.0f;
            if (frequencyHeld && bands == nullptr)
                Vec::mulC (out, pulseGainOf (rowFor (frequency[0], band)), out, n);
            else
                for (std::size_t i = 0; i < n; ++i)
                    out[i] *= pulseGainOf (rowFor (frequency[frequencyHeld ? 0 : i], bandAt (i)));
            break;
        }
        default: Vec::zero (out, n); break;
    }
}

void WaveOscillator::readIn (Reads reads, bool inQuadrature) noexcept
{
    quadrature = inQuadrature;
    switch (reads)
    {
        case Reads::sync: band = syncBand; break;
        case Reads::syncOnWholeCycles: band = syncOnWholeCyclesBand; break;
        case Reads::ring: // the caller's bands, frame by frame; this one, a fundamental's reach, unread
            band = fullBand;
            break;
        case Reads::full:
        default: band = fullBand; break;
    }
}

void WaveOscillator::holdRowFor (float frequency) noexcept
{
    // Where the row lies and its step, each with a division, are kept from the last call at the
    // very same frequency: asked here only where heldRowRead found another (a new note).
    const auto at = WaveOscillatorKernels::RowAt::of (*rows, frequency, band);
    heldRow = { frequency,
                band.limit,
                band.fundamentalUpTo,
                type == pulse ? pulseGainOf (at.k) : 1.0f,
                at.samples,
                at.length,
                at.size(),
                at.start,
                at.length * (float) (frequency / sampleRate),
                true };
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
    if (quadrature)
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

namespace
{
constexpr double twoPi = 6.283185307179586;

// The running sums (antiderivatives, of mean 0 over the cycle) of the tables' waveforms at
// their weights, phase x in [0, 1): the saw Σ sin (2π h x) / h = (π / 2)(1 − 2x), the triangle
// Σ_odd ± sin (2π h x) / h² = (π² / 8) × the unit triangle.
double sawSum (double x) { return -0.5 * 3.141592653589793 * (x * x - x + 1.0 / 6.0); }

double triangleSum (double x)
{
    const double rise = x < 0.25 ? 2.0 * x * x : (x < 0.75 ? 2.0 * x - 2.0 * x * x - 0.25 : 2.0 * (1.0 - x) * (1.0 - x));
    return 1.2337005501361697 * (rise - 0.125);
}

double wrapped (double x) { return x - std::floor (x); }

// The running sum of what lies past row k of the table at phase x: the whole waveform's less
// that of the row's harmonics. Past 64 harmonics the rest is left out (its restarts' low part
// lies 40 dB under the waveform's).
double sumPastRow (bool triangle, std::size_t k, double x)
{
    if (k > 64)
        return 0.0;
    double sum = triangle ? triangleSum (x) : sawSum (x);
    for (std::size_t h = 1; h <= k; ++h)
    {
        if (triangle && h % 2 == 0)
            continue;
        const double w = triangle ? (((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0) / ((double) h * (double) h) : 1.0 / (double) h;
        sum += w * std::cos (twoPi * (double) h * x) / (twoPi * (double) h);
    }
    return sum;
}
} // namespace

float WaveOscillator::restartArea (float from, float to, float frequency, float duty, bool onWholeCycles) const noexcept
{
    // The table's read of phase 0 lies 1/1024 of a cycle into its row.
    constexpr double lead = 1.0 / (double) WavetableShape::drawnCycle;
    const auto k = rowFor (frequency, onWholeCycles ? syncOnWholeCyclesBand : syncBand);
    switch (type)
    {
        case sine:
        case cosine:
        {
            if (k != 0)
                return 0.0f;
            const double shift = type == cosine ? 0.25 : 0.0;
            return (float) ((std::cos (twoPi * ((double) to + shift)) - std::cos (twoPi * ((double) from + shift)))
                            / twoPi);
        }
        case triangleTable:
        case sawTable:
        {
            const bool triangle = type == triangleTable;
            const auto& table = triangle ? TriangleWavetable::table() : SawWavetable::table();
            const double level = table.level (std::max<std::size_t> (k, 1));
            return (float) (level
                            * (sumPastRow (triangle, k, wrapped (from + lead))
                               - sumPastRow (triangle, k, wrapped (to + lead))));
        }
        case pulse:
        {
            const double d = WaveOscillatorKernels::clampDuty (duty);
            const auto row = std::max<std::size_t> (k, 1);
            const double level = SawWavetable::table().level (row) * pulseGainOf (row);
            const auto sum = [k, d] (double x)
            { return sumPastRow (false, k, wrapped (x + d + lead)) - sumPastRow (false, k, wrapped (x + lead)); };
            return (float) (level * (sum (from) - sum (to)));
        }
        default: return 0.0f;
    }
}
