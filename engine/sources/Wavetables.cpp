#include "engine/sources/Wavetables.h"

#include <algorithm>
#include <cmath>

namespace
{
using WavetableShape::guard;
using WavetableShape::shortestRow;
using WavetableShape::topRow;

// The saw's row lengths: images of harmonic k fall about k / L² below the fundamental.
std::size_t sawRowLength (std::size_t k)
{
    const auto steps = (std::size_t) std::ceil (480.0 * std::sqrt ((double) k) / (double) shortestRow);
    return shortestRow * std::max<std::size_t> (steps, 1);
}
} // namespace

template <typename Weight, typename Length>
Wavetable Wavetable::build (Weight weight, Length lengthOf)
{
    Wavetable table;
    std::size_t total = shortestRow + guard; // the silent row
    for (std::size_t k = 1; k <= topRow; ++k)
        if (k == 1 || k % 2 == 0)
            total += lengthOf (k) + guard;
    table.samples.assign (total, 0.0f);
    table.lengths[0] = (uint32_t) shortestRow;

    std::vector<double> sine, sum;
    std::size_t length = 0, next = shortestRow + guard, slot = 1;
    const auto addHarmonic = [&] (std::size_t h) {
        const double w = weight (h);
        if (w == 0.0)
            return;
        // sin(2π h n / L), exactly periodic: the index h n taken modulo L as it runs (h < L).
        for (std::size_t n = 0, at = 0; n < length; ++n, at = at + h < length ? at + h : at + h - length)
            sum[n] += w * sine[at];
    };
    for (std::size_t k = 1; k <= topRow; ++k)
    {
        if (lengthOf (k) != length)
        {
            // A longer row: the harmonics so far summed again at its length.
            length = lengthOf (k);
            sine.resize (length);
            for (std::size_t n = 0; n < length; ++n)
                sine[n] = std::sin (2.0 * 3.141592653589793 * (double) n / (double) length);
            sum.assign (length, 0.0);
            for (std::size_t h = 1; h < k; ++h)
                addHarmonic (h);
        }
        addHarmonic (k);
        if (k != 1 && k % 2 != 0)
            continue;

        // Scaled as its 1024-sample cycle always was, so that every harmonic keeps its level:
        // by the peak of the samples that cycle holds (every L / 1024-th of a longer row).
        double peak = 0.0;
        for (std::size_t n = 0; n < length; n += length / shortestRow)
            peak = std::max (peak, std::fabs (sum[n]));
        float* row = table.samples.data() + next;
        for (std::size_t n = 0; n < length; ++n)
            row[n] = peak > 0.0 ? (float) (sum[n] / peak) : 0.0f;
        for (std::size_t n = 0; n < guard; ++n)
            row[length + n] = row[n];
        table.offsets[slot] = (uint32_t) next;
        table.lengths[slot++] = (uint32_t) length;
        next += length + guard;
    }
    return table;
}

const Wavetable& SawWavetable::table()
{
    static const Wavetable saw = Wavetable::build ([] (std::size_t h) { return 1.0 / (double) h; }, sawRowLength);
    return saw;
}

const Wavetable& TriangleWavetable::table()
{
    static const Wavetable triangle = Wavetable::build (
        [] (std::size_t h) {
            if (h % 2 == 0)
                return 0.0;
            const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
            return sign / ((double) h * (double) h);
        },
        [] (std::size_t) { return shortestRow; });
    return triangle;
}
