#pragma once

#include "engine/dsp/BiquadFilter.h"

#include <cstddef>

/*
    The two stages of an LFO's block that go along time in vectors, several frames a vector.
    Each computes, frame by frame, the operations of the scalar step it replaces in that step's
    order (no fused multiply-adds), so the values are those bit for bit. Widths follow the
    processor (VectorOps.h).
*/
namespace LfoAlongTime
{
// A phase that steps steadily from x: ramp[j] = (float) ((x + j × high) + j × rest) for j in
// [0, count), count at most 4096.
void steadyRamp (double x, double high, double rest, float* ramp, std::size_t count) noexcept;

// Whether all n values have the bits of the first (a rate held through a call).
bool holdsOneValue (const float* x, std::size_t n) noexcept;

// The sine shape's cosine arguments: out[i] = ramp[i] × 2π − π/2, in floats.
inline constexpr float twoPi = 6.2831855f;
inline constexpr float halfPi = 1.5707964f;
void sineArguments (const float* ramp, float* out, std::size_t n) noexcept;

// At most this many sections in one call of `smooth`.
inline constexpr std::size_t maximumSections = 2;

/*
    Steps sections 0..count−1 (each as `BiquadLane::step` would), section k in place over
    data[k][0..n−1], and leaves each one's memory in lanes[k]; the buffers must not overlap.
    Of each frame's sum, the part from the inputs waits on no earlier output: it is formed for
    many frames at once, and the recursion then only subtracts the two feedback products. The
    ceiling is asked of the outputs afterwards, a stretch of frames at a time: only a stretch in
    which some output passed it (a runaway) is stepped again, frame by frame under the ceiling.
*/
void smooth (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n) noexcept;
} // namespace LfoAlongTime
