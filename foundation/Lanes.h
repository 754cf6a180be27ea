#pragma once

#include <cstddef>

/*
    Several channels' frames side by side in vector lanes, and back: the layout the side-by-side
    units run their recursions in, one channel per lane. `work` holds frame after frame, `width`
    lanes to a frame (a multiple of 4); channel v's frame i lies at work[i × width + v]. Built once
    per processor family on the lanes kit (LanesKit.h), whose transposes a unit's own per-target
    loops can also take where the moves belong inside them.

    Only bits move: every float comes out as it went in, in every build.
*/
namespace VornakDSP::Vec
{
// Frames [from, from + m) of `used` channels' data into `work`; the lanes beyond `used` zero.
void gatherLanes (float* const* data, std::size_t used, std::size_t width, std::size_t from, std::size_t m,
                  float* work) noexcept;
// The other way: `work`'s frames back into frames [from, from + m) of the `used` channels' data.
void scatterLanes (const float* work, std::size_t used, std::size_t width, std::size_t from, std::size_t m,
                   float* const* data) noexcept;
} // namespace VornakDSP::Vec
