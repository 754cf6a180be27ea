#include "engine/sources/Wavetables.h"

#include <algorithm>
#include <cmath>

namespace
{
using WavetableShape::drawnCycle;
using WavetableShape::guard;
using WavetableShape::rowStep;
using WavetableShape::topRow;

constexpr double pi = 3.141592653589793;

// The entries that put the image of a row's top harmonic `top`, at `topLevel` of the
// fundamental (1/k for the saw, 1/k² for the triangle), `imageDb` below the fundamental:
// (top / (L − top))⁴ × topLevel ≤ 10^(−imageDb / 20).
std::size_t rowLengthFor (std::size_t top, double topLevel, double imageDb)
{
    const double length = (double) top * (1.0 + std::pow (10.0, imageDb / 80.0) * std::pow (topLevel, 0.25));
    return rowStep * (std::size_t) std::ceil (length / (double) rowStep);
}

template <int imageDb>
std::size_t sawRowLength (std::size_t k)
{
    return rowLengthFor (k, 1.0 / (double) k, imageDb);
}

template <int imageDb>
std::size_t triangleRowLength (std::size_t k)
{
    const std::size_t top = k % 2 == 0 ? k - 1 : k; // its harmonics are odd
    return rowLengthFor (top, 1.0 / ((double) top * (double) top), imageDb);
}

// The cubic B-spline passes harmonic h of a cycle of `length` knots on at sinc⁴ (h / length).
double splineGain (std::size_t h, std::size_t length)
{
    const double x = pi * (double) h / (double) length;
    const double sinc = std::sin (x) / x;
    return sinc * sinc * sinc * sinc;
}
} // namespace

template <typename Weight, typename Length>
Wavetable Wavetable::build (Weight weight, Length lengthOf, bool quadrature)
{
    Wavetable table;
    std::size_t total = rowStep + guard; // the silent row
    for (std::size_t k = 1; k <= topRow; ++k)
        if (k == 1 || k % 2 == 0)
            total += lengthOf (k) + guard;
    table.samples.assign (total, 0.0f);
    table.lengths[0] = (uint32_t) rowStep;

    // sin(2π h n / L), exactly periodic: the index h n taken modulo L as it runs (h < L).
    const auto addSine = [] (std::vector<double>& sum, const std::vector<double>& sine, std::size_t h, double w)
    {
        const std::size_t length = sum.size();
        for (std::size_t n = 0, at = 0; n < length; ++n, at = at + h < length ? at + h : at + h - length)
            sum[n] += w * sine[at];
    };
    const auto sineOf = [] (std::size_t length, bool cosine = false)
    {
        std::vector<double> sine (length);
        for (std::size_t n = 0; n < length; ++n)
            sine[n] = cosine ? std::cos (2.0 * pi * (double) n / (double) length)
                             : std::sin (2.0 * pi * (double) n / (double) length);
        return sine;
    };

    // Every row sounds at the level (mean square) of row 256 scaled so that its cycle at its
    // 1024 drawn samples peaks at 1.0 (as every row once was: a row kept at its own peak put the
    // saw's top notes 3 dB over the rest and stepped its level wherever the rows switched). Row
    // 256 is the longest whose harmonics those samples hold without folding. The rows' energies
    // in sums of squares.
    constexpr std::size_t levelRow = 256;
    const auto drawnSine = sineOf (drawnCycle);
    std::vector<double> drawn (drawnCycle, 0.0);
    double levelRowEnergy = 0.0;
    for (std::size_t h = 1; h <= levelRow; ++h)
    {
        const double w = weight (h);
        if (w != 0.0)
            addSine (drawn, drawnSine, h, w);
        levelRowEnergy += w * w;
    }
    double levelRowPeak = 0.0;
    for (const double x : drawn)
        levelRowPeak = std::max (levelRowPeak, std::fabs (x));
    std::vector<double> sine, coefficients;
    double energy = 0.0, oddEnergy = 0.0;
    std::array<double, slots> oddShares {};
    std::size_t length = 0, next = rowStep + guard, slot = 1;
    const auto addHarmonic = [&] (std::size_t h)
    {
        const double w = weight (h);
        if (w != 0.0)
            addSine (coefficients, sine, h, w / splineGain (h, length));
    };
    for (std::size_t k = 1; k <= topRow; ++k)
    {
        if (lengthOf (k) != length)
        {
            // A longer row: the harmonics so far summed again at its length.
            length = lengthOf (k);
            sine = sineOf (length, quadrature);
            coefficients.assign (length, 0.0);
            for (std::size_t h = 1; h < k; ++h)
                addHarmonic (h);
        }
        addHarmonic (k);
        energy += weight (k) * weight (k);
        if (k % 2 == 1)
            oddEnergy += weight (k) * weight (k);
        if (k != 1 && k % 2 != 0)
            continue;

        const double level =
            energy > 0.0 && levelRowPeak > 0.0 ? std::sqrt (levelRowEnergy / energy) / levelRowPeak : 0.0;
        table.levels[slot] = (float) level;
        oddShares[slot] = energy > 0.0 ? oddEnergy / energy : 0.0;
        // A sixth of each coefficient, that of the knot one before the entry.
        const double scale = level / 6.0;
        float* row = table.samples.data() + next;
        for (std::size_t j = 0; j < length; ++j)
            row[j] = (float) (coefficients[j == 0 ? length - 1 : j - 1] * scale);
        for (std::size_t j = 0; j < guard; ++j)
            row[length + j] = row[j % length];
        table.offsets[slot] = (uint32_t) next;
        table.lengths[slot++] = (uint32_t) length;
        next += length + guard;
    }
    for (std::size_t k = 0; k < slots; ++k)
        table.pulseGains[k] = oddShares[k] > 0.0 ? (float) std::sqrt (oddShares[slots - 1] / oddShares[k]) : 1.0f;
    return table;
}

namespace
{
double sawWeight (std::size_t h) { return 1.0 / (double) h; }

double triangleWeight (std::size_t h)
{
    if (h % 2 == 0)
        return 0.0;
    const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
    return sign / ((double) h * (double) h);
}
} // namespace

const Wavetable& SawWavetable::table()
{
    static const Wavetable saw = Wavetable::build (sawWeight, sawRowLength<WavetableShape::imageDb>);
    return saw;
}

const Wavetable& SawWavetable::quadratureTable()
{
    static const Wavetable saw = Wavetable::build (sawWeight, sawRowLength<WavetableShape::quadratureImageDb>, true);
    return saw;
}

const Wavetable& TriangleWavetable::table()
{
    static const Wavetable triangle = Wavetable::build (triangleWeight, triangleRowLength<WavetableShape::imageDb>);
    return triangle;
}

const Wavetable& TriangleWavetable::quadratureTable()
{
    static const Wavetable triangle =
        Wavetable::build (triangleWeight, triangleRowLength<WavetableShape::quadratureImageDb>, true);
    return triangle;
}
