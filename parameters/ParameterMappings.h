#pragma once

#include "parameters/ParameterTypes.h"

// The three normalisation pairs of the parameter entries. Each pair maps whole buffers in place
// (the engine modulates and publishes in the normalised domain block by block), clamping first:
// values below the lower bound become the lower bound, then values above the upper become the
// upper. NaN passes through the clamp untouched.
//
// Frequency pair: linear in note number, so geometric in Hz between minimum and maximum; both
// ends must be above 0 Hz. Cubic pair: plain = minimum + x^3 (maximum - minimum), which spends
// most of the knob on short times and low rates. Quadratic pair: the same with x^2.
// A pair is only given ranges with maximum > minimum.

void mapFrequencyFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;
void mapFrequencyToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;
void mapCubicFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;
void mapCubicToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;
void mapQuadraticFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;
void mapQuadraticToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept;

// One value through a mapping function.
inline float mapOne (MappingFunction mapping, float minimum, float maximum, float value) noexcept
{
    mapping (minimum, maximum, &value, 1);
    return value;
}
