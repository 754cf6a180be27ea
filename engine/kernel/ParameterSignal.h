#pragma once

#include <cstddef>

// An engine unit's input that is either one constant or a per-sample buffer of the block.
struct ParameterSignal
{
    float constant = 0.0f;
    const float* buffer = nullptr;
    bool useBuffer = false;
    // The buffer is known to hold buffer[0] through the block (a knob at rest): readers that
    // would scan it for changes need not.
    bool held = false;

    bool isBuffered() const noexcept { return useBuffer && buffer != nullptr; }
    bool moves() const noexcept { return isBuffered() && ! held; }
    float at (std::size_t i) const noexcept { return isBuffered() ? buffer[i] : constant; }
};
