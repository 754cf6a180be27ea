#include "foundation/LinearSmoother.h"

#include "foundation/FloatBits.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
    // 64-byte alignment keeps every block on cache-line and vector boundaries.
constexpr std::align_val_t blockAlignment { 64 };

float* allocateAlignedBlock (uint64_t frames)
{
    auto* p = static_cast<float*> (::operator new (frames * sizeof (float), blockAlignment));
    std::fill_n (p, frames, 0.0f);
    return p;
}
}

void LinearSmoother::AlignedFree::operator() (float* p) const noexcept { ::operator delete (p, blockAlignment); }

LinearSmoother::LinearSmoother (float initialValue)
    : target (initialValue), postedEnd (initialValue), endValue (initialValue), buffer (allocateAlignedBlock (kCapacity))
{}

void LinearSmoother::setTarget (float value, uint64_t frames, bool roundToInteger)
{
    target.store (value, std::memory_order_relaxed);
    postedEnd.store (roundToInteger ? std::round (value) : value, std::memory_order_relaxed);
    postedFrames.store (frames, std::memory_order_relaxed);
    targetVersion.fetch_add (1, std::memory_order_release);
    if (postings != nullptr)
        postings->fetch_add (1, std::memory_order_release);
}

void LinearSmoother::beginRamp (float end, uint64_t frames)
{
    if (frames > 0)
    {
        step = (getCurrentValue() - end) / (float) frames;
        remaining = frames;
        endValue = end;
    }
    else
    {
        // A snap to the very value a resting buffer holds (a preset load posts every value again)
        // leaves the buffer as it is; any other snap has it written afresh.
        if (! (rests() && sameBits (end, endValue)))
            flat = false;
        endValue = end;
        step = 0.0f;
        remaining = 0;
    }
}

bool LinearSmoother::startPendingRamp (uint64_t frames)
{
    const auto version = targetVersion.load (std::memory_order_acquire);
    if (version == seenVersion)
        return false;

    seenVersion = version;
    beginRamp (postedEnd.load (std::memory_order_relaxed),
               std::max (frames, postedFrames.load (std::memory_order_relaxed)));
    return true;
}

bool LinearSmoother::settledAt (float value) const noexcept
{
    return ! hasPendingTarget() && remaining == 0 && sameBits (endValue, value)
           && sameBits (target.load (std::memory_order_relaxed), value)
           && sameBits (postedEnd.load (std::memory_order_relaxed), value);
}

bool LinearSmoother::snapToTarget()
{
    seenVersion = targetVersion.load (std::memory_order_acquire);
    beginRamp (postedEnd.load (std::memory_order_relaxed), 0);
    return ! rests();
}

const float* LinearSmoother::fillBlock (uint64_t n, bool& changed)
{
    n = std::min (n, kCapacity);
    float* out = buffer.get();

    if (remaining > 0)
    {
        // Each frame's value from the frames it still has to go, not from the call's first frame:
        // the same frame of a ramp gets the same float however the calls divide it.
        const float start = getCurrentValue();
        const float lo = std::min (start, endValue);
        const float hi = std::max (start, endValue);
        for (uint64_t i = 0; i < n; ++i)
        {
            const float toGo = (float) (remaining > i ? remaining - i : 0);
            out[i] = std::clamp (endValue + toGo * step, lo, hi);
        }

        remaining = n < remaining ? remaining - n : 0;
        if (remaining == 0)
            step = 0.0f;
        flat = false;
        changed = true;
    }
    else if (! (flat && flatLength == n))
    {
        std::fill_n (out, n, endValue);
        flat = true;
        flatLength = n;
        changed = true;
    }
    else
    {
        changed = false;
    }

    return out;
}
