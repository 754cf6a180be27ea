#include "engine/sources/Wavetables.h"

#include <cmath>
#include <vector>

namespace
{
using WavetableShape::rowLength;
using WavetableShape::rows;

// Builds a table whose row k adds harmonic k (when weight(k) is non-zero) to row k − 1.
template <typename Weight>
std::vector<float> buildTable (Weight weight)
{
    std::vector<double> sine (rowLength);
    for (std::size_t n = 0; n < rowLength; ++n)
        sine[n] = std::sin (2.0 * 3.141592653589793 * (double) n / (double) rowLength);

    std::vector<float> table (rows * rowLength, 0.0f);
    std::vector<double> sum (rowLength, 0.0);
    for (std::size_t k = 1; k < rows; ++k)
    {
        const double w = weight (k);
        if (w != 0.0)
            for (std::size_t n = 0; n < rowLength; ++n)
                sum[n] += w * sine[(k * n) % rowLength]; // sin(2π k n / 1024) exactly periodic

        double peak = 0.0;
        for (double s : sum)
            peak = std::max (peak, std::fabs (s));

        float* row = table.data() + k * rowLength;
        for (std::size_t n = 0; n < rowLength; ++n)
            row[n] = peak > 0.0 ? (float) (sum[n] / peak) : 0.0f;
    }
    return table;
}
} // namespace

const float* SawWavetable::data()
{
    static const std::vector<float> table = buildTable ([] (std::size_t h) { return 1.0 / (double) h; });
    return table.data();
}

const float* TriangleWavetable::data()
{
    static const std::vector<float> table = buildTable ([] (std::size_t h)
    {
        if (h % 2 == 0)
            return 0.0;
        const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
        return sign / ((double) h * (double) h);
    });
    return table.data();
}
