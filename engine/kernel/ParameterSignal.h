#pragma once

#include <cstddef>

// An engine unit's input that is either one constant or a per-sample buffer of the block.
struct ParameterSignal
{
    float constant = 0.0f;
    const float* buffer = nullptr;
    bool useBuffer = false;

    bool isBuffered() const noexcept { return useBuffer && buffer != nullptr; }
    float at (std::size_t i) const noexcept { return isBuffered() ? buffer[i] : constant; }
};
