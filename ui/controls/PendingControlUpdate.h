#pragma once

#include <atomic>

/*
    A parameter value on its way from a listener (any thread, the audio thread under automation)
    to the next editor tick. The writer stores the value first and then raises the flag with
    release; the tick takes the flag with acquire, so it never sees the flag without the value
    that came with it. Changes between two ticks collapse into the last.
*/
struct PendingControlUpdate
{
    int parameterIndex = -1;
    std::atomic<float> value { 0.0f };
    std::atomic<bool> dirty { false };

    void post (float v) noexcept
    {
        value.store (v, std::memory_order_relaxed);
        dirty.store (true, std::memory_order_release);
    }

    /** True with the value when one was posted since the last take. */
    bool take (float& v) noexcept
    {
        if (! dirty.exchange (false, std::memory_order_acquire))
            return false;
        v = value.load (std::memory_order_relaxed);
        return true;
    }
};
