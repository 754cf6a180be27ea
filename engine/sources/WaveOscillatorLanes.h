#pragma once

// The wave oscillator's kernels (WaveOscillatorLanes.cpp), built once per processor family, and the
// duty clamp both they and the class's pulse apply. Only WaveOscillator*.cpp include it.

#include "engine/sources/WaveOscillator.h"

#include <cstddef>

namespace WaveOscillatorKernels
{
// The duty a pulse reads, 0.01..0.99 (NaN reads as 0.01).
inline float clampDuty (float x) { return x > 0.01f ? (x < 0.99f ? x : 0.99f) : 0.01f; }

// The kernels called from the class (not noexcept, as the kernels are not: each call then jumps
// straight on to the chosen build, with no frame of its own).
// sin (2π × phase) for n phases.
void sineOfPhases (const float* phase, float* out, std::size_t n);
// weight × (the row at each phase) + (onto ? out : 0), in one pass.
void weightedRow (const float* phase, const RowRead& row, float weight, bool onto, float* out, std::size_t n);
} // namespace WaveOscillatorKernels
