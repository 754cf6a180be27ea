#pragma once

#include <atomic>
#include <cstdint>

/*  The on/off switch of an effect that keeps a tail (delay, reverb). Any thread may set it; the
    audio thread polls it at the start of each call. Every switch-on is counted, so an off → on
    flip between two calls still reads as a change: switching off drops the tail, and switching
    back on never revives what was left in the lines.
*/
class EffectSwitch
{
public:
    void set (bool shouldBeOn) noexcept
    {
        if (shouldBeOn && ! on.exchange (true, std::memory_order_relaxed))
            onCount.fetch_add (1, std::memory_order_relaxed);
        else if (! shouldBeOn)
            on.store (false, std::memory_order_relaxed);
    }

    bool isOn() const noexcept { return on.load (std::memory_order_relaxed); }

    struct Poll
    {
        bool isOn;
        bool changed; // since the previous poll: the effect must start from empty lines
    };

    // Audio thread only.
    Poll poll() noexcept
    {
        const bool isOnNow = on.load (std::memory_order_relaxed);
        const auto count = onCount.load (std::memory_order_relaxed);
        const bool changed = isOnNow != previousOn || count != seenOnCount;
        previousOn = isOnNow;
        seenOnCount = count;
        return { isOnNow, changed };
    }

private:
    std::atomic<bool> on { true };
    std::atomic<uint32_t> onCount { 0 };
    bool previousOn = false;
    uint32_t seenOnCount = 0;
};
