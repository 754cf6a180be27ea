#pragma once

// The effect filter's side-by-side kernels (EffectsFilterLanes.cpp), built once per processor
// family; only EffectsFilter.cpp calls them.

#include "engine/dsp/BiquadFilter.h"

#include <cstddef>

// Not noexcept, as the kernels are not: each call then jumps straight on to the chosen build, as
// the dispatch did where the class called it itself, with no frame of its own.
namespace EffectsFilterLanes
{
// One to six independent sections, by count: section s reads in[s] and writes out[s] (the same
// buffer, or one that does not overlap it).
void runCount (std::size_t count, BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n);
// Two pairs of sections in series, first[k] then second[k] on data[k].
void runPairsInSeries (BiquadLane* first, BiquadLane* second, float* const* data, std::size_t n);
// Six independent sections (lanes[0..5], in[s] to out[s]) and two pairs in series (lanes[6 + k]
// then second[k], in[6 + k] to out[6 + k]) in one loop.
void runBesidePairs (BiquadLane* lanes, BiquadLane* second, const float* const* in, float* const* out, std::size_t n);
} // namespace EffectsFilterLanes
