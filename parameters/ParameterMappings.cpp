#include "parameters/ParameterMappings.h"

#include <cmath>

namespace
{
// Single-precision constants: 1 / 8.175799 Hz (note 0), 12 / ln 2 and ln 2 / 12.
constexpr float inverseNoteZeroHz = 0.1223122f;
constexpr float noteZeroHz = 8.175799f;
constexpr float semitonesPerNeper = 17.31234f;
constexpr float nepersPerSemitone = 0.057762265f;
constexpr float oneThird = 1.0f / 3.0f;

// Lower bound first, then upper; the strict comparisons let NaN through.
inline void clampAll (float* values, unsigned int count, float low, float high) noexcept
{
    for (unsigned int i = 0; i < count; ++i)
        if (values[i] < low)
            values[i] = low;
    for (unsigned int i = 0; i < count; ++i)
        if (values[i] > high)
            values[i] = high;
}
} // namespace

float frequencyToNoteNumber (float hz) noexcept
{
    if (hz <= 0.0f)
        return -1500.0f;
    return semitonesPerNeper * std::log (hz * inverseNoteZeroHz);
}

void mapFrequencyFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float lowNote = frequencyToNoteNumber (minimum);
    const float noteSpan = frequencyToNoteNumber (maximum) - lowNote;
    clampAll (values, count, 0.0f, 1.0f);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = std::exp ((values[i] * noteSpan + lowNote) * nepersPerSemitone) * noteZeroHz;
}

void mapFrequencyToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float lowNote = frequencyToNoteNumber (minimum);
    const float noteSpan = frequencyToNoteNumber (maximum) - lowNote;
    clampAll (values, count, minimum, maximum);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = (std::log (values[i] * inverseNoteZeroHz) * semitonesPerNeper - lowNote) / noteSpan;
}

void mapCubicFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float span = maximum - minimum;
    clampAll (values, count, 0.0f, 1.0f);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = values[i] * values[i] * values[i] * span + minimum;
}

void mapCubicToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float span = maximum - minimum;
    clampAll (values, count, minimum, maximum);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = std::pow ((values[i] - minimum) / span, oneThird);
}

void mapQuadraticFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float span = maximum - minimum;
    clampAll (values, count, 0.0f, 1.0f);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = values[i] * values[i] * span + minimum;
}

void mapQuadraticToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    const float span = maximum - minimum;
    clampAll (values, count, minimum, maximum);
    for (unsigned int i = 0; i < count; ++i)
        values[i] = std::sqrt ((values[i] - minimum) / span);
}
