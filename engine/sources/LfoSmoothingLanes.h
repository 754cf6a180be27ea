#pragma once

#include "engine/dsp/BiquadFilter.h"

#include <cstddef>

/*
    The LFOs' 100 Hz smoothing sections of many LFOs (a voice set's own LFOs) stepped side by
    side, one LFO a vector lane: each section's recursion waits on its own last output, so one
    after another they leave the processor idle for most of every sample, while a vector of
    them costs about what one does.
    Lane k runs BiquadLane::step's operations in its order (no fused multiply-adds), so data[k]
    comes out as `BiquadSectionState::run` would leave it, bit for bit; the lanes' memory is
    written back into lanes[k]. Widths follow the processor (VectorOps.h).
*/
namespace LfoSmoothingLanes
{
// At most this many sections in one call.
inline constexpr std::size_t maximumSections = 16;

// Steps sections 0..count−1, section k in place over data[k][0..n−1]; the buffers must not overlap.
void run (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n) noexcept;
} // namespace LfoSmoothingLanes
