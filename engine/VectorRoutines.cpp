/*
 * Block routines: a clamped linear table lookup, two multiply-add forms, and a mapping that pushes
 * samples to ±value around a level. The last three carry PEXIS_WIDE_CLONES, so they may also be
 * built in a wider variant that is chosen at load time.
 */
#include "engine/VectorRoutines.h"

#include "engine/VectorOpsTargets.h"

#include <cmath>

// Positions are measured in table entries. For x = 2.25, k = 2 and d = 0.25, so the output is
// 0.75·table[2] + 0.25·table[3]. A NaN position fails both tests and gets table[n − 1].
void interpolateTable (const float* positions, const float* table, std::size_t n, float* out, std::size_t count) noexcept
{
    // An empty table produces silence.
    if (n == 0)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = 0.0f;
        return;
    }

    const float last = (float) (n - 1);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = positions[i];
        if (x < 0.0f)
            out[i] = table[0];
        else if (x < last)
        {
            const auto k = (std::size_t) x; // x ≥ 0: truncation is floor
            const double d = (double) x - (double) k;
            out[i] = (float) ((double) table[k] * (1.0 - d) + d * (double) table[k + 1]);
        }
        else
            out[i] = table[n - 1];
    }
}

PEXIS_WIDE_CLONES void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

PEXIS_WIDE_CLONES void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * k + c[i];
}

// Below level maps to −value and above upper maps to value. Inputs from level up to upper pass
// unchanged. With level 0 and value 1: −0.2 gives −1, 0.3 gives 1, and 0 stays 0.
PEXIS_WIDE_CLONES void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count) noexcept
{
    const float upper = level + 1.1754944e-38f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = source[i] < level ? -value : source[i];
        out[i] = x > upper ? value : x;
    }
}
