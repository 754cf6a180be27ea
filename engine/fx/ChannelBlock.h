#pragma once

#include <cstddef>

// One channel's block for the effects that take both channels of a block in one call: the
// channels' recursions (filters, lines) are independent, so stepping them together lets one
// channel's work fill the other's waits.
struct ChannelBlock
{
    float* data;
    std::size_t channel;
};

// The non-null ones of left (channel 0) and right (channel 1), in that order; returns how many.
inline std::size_t stereoBlocks (float* left, float* right, ChannelBlock (&blocks)[2]) noexcept
{
    std::size_t count = 0;
    if (left != nullptr)
        blocks[count++] = { left, 0 };
    if (right != nullptr)
        blocks[count++] = { right, 1 };
    return count;
}
