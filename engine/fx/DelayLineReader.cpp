#include "engine/fx/DelayLineReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef PEXIS_DELAY_LINE_INTERPOLATION
#define PEXIS_DELAY_LINE_INTERPOLATION
namespace
{
// The four-point Lagrange interpolation between y1 and y2 at fraction t; y0 is the newest tap.
inline float interpolate (float y0, float y1, float y2, float y3, float t) noexcept
{
    const float a = y2 - y1;
    const float b = 2.0f * y0 - 3.0f * y1 + y3 + t * (y3 - y0 - 3.0f * (y2 - y1));
    return y1 + t * (a - b * (1.0f - t) / 6.0f);
}
} // namespace
#endif

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/DelayLineReader.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"
#include <hwy/cache_control.h>

HWY_BEFORE_NAMESPACE();
namespace DelayLineKernels::HWY_NAMESPACE
{
// n outputs at one fraction from contiguous taps: output k reads newest[k] back to newest[k − 3].
// Wider builds run the same operations in the same order, so every build gives the same samples.
void interpolateRun (const float* newest, float t, float* out, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k)
        out[k] = interpolate (newest[k], newest[k - 1], newest[k - 2], newest[k - 3], t);
}
} // namespace DelayLineKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DelayLineKernels
{
HWY_EXPORT (interpolateRun);
} // namespace DelayLineKernels

bool DelayLineReader::holdsOneTime (const float* x, std::size_t n) noexcept
{
    if (n == 0)
        return true;
    std::uint32_t first;
    std::memcpy (&first, x, sizeof first);
    std::uint32_t differs = 0;
    for (std::size_t i = 1; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, x + i, sizeof bits);
        differs |= bits ^ first;
    }
    return differs == 0;
}

namespace
{
// The delays, in samples, a read of `frames` frames may use. The oldest tap of frame 0 sits
// trunc(D) + 67 samples back; keeping that inside the ring means no tap ever lands on a sample
// the ring has already overwritten, whatever the block length (a plain limit of length − frames
// is not enough for blocks under 67 frames).
struct DelayLimits
{
    float lowest, highest;

    float operator() (float samples) const noexcept
    {
        if (! (samples >= lowest))   // also catches NaN
            samples = lowest;
        return std::min (samples, highest);
    }
};

// The interpolation with the newest tap at buffer[p0]. Each tap wraps on its own, so none of
// them depends on the guard copies being fresh.
float readWrapped (const float* buffer, int32_t length, int32_t p0, float t) noexcept
{
    const auto p1 = p0 > 4 ? p0 - 1 : p0 - 1 + length;
    const auto p2 = p1 > 4 ? p1 - 1 : p1 - 1 + length;
    const auto p3 = p2 > 4 ? p2 - 1 : p2 - 1 + length;
    return interpolate (buffer[p0], buffer[p1], buffer[p2], buffer[p3], t);
}

DelayLimits delayLimits (const DelayLineRing& ring, std::size_t frames, float minimumDelay) noexcept
{
    const auto guard = std::max<int64_t> (static_cast<int64_t> (frames), 67);
    const float highest = static_cast<float> (std::max<int64_t> (static_cast<int64_t> (ring.length) - guard, 0));
    return { std::min (minimumDelay, highest), highest };
}
} // namespace

bool DelayLineReader::readsBeforeWrites (float seconds, const DelayLineRing& ring, std::size_t frames) const noexcept
{
    // Frame i's newest tap lies 64 + trunc(D) − i samples before the block's first: D at least
    // the block less 64 frames keeps every tap before it. D within both limits (the shortest
    // delay, and the ring length less 67 frames or less the block) is the delay either forms.
    const float d = seconds * sampleRate;
    const auto reach = static_cast<float> (std::max<std::size_t> (frames, 64) - 64);
    const auto shortest = std::max (reach, minimumDelay);
    const auto longest = static_cast<float> (static_cast<int64_t> (ring.length)
                                             - static_cast<int64_t> (std::max<std::size_t> (frames, 67)));
    return d >= shortest && d <= longest;
}

void DelayLineReader::prefetch (float seconds, const DelayLineRing& ring, std::size_t frames) const noexcept
{
    if (frames == 0 || ring.isSilent())
        return;   // a silent ring is not read
    // The delay the read forms for its first frame.
    const float d = delayLimits (ring, frames, minimumDelay) (seconds * sampleRate);

    // From frame 0's oldest tap on, one request per 16 samples (a cache line or so): the taps up
    // to the ring's end, then those that wrap to its start (a ring shorter than the block's taps
    // is asked for once over).
    const int32_t last = ring.length + 3;
    int32_t p = ring.writePosition - 67 - static_cast<int32_t> (d);
    if (p < 4)
        p += ring.length;
    const float* buffer = ring.buffer.data();
    const std::size_t taps = frames + 3;
    const auto beforeEnd = static_cast<std::size_t> (last - p) + 1;
    const auto length = static_cast<std::size_t> (ring.length);
    // Four requests a turn up to the ring's end, as the loop's own count and test would cost more
    // than the requests; the taps past the wrap, in the few blocks that have any, one at a time.
    const float* const from = buffer + p;
    const auto beforeWrap = std::min (taps, beforeEnd);
    std::size_t k = 0;
    for (; k + 48 < beforeWrap; k += 64)
    {
        hwy::Prefetch (from + k);
        hwy::Prefetch (from + k + 16);
        hwy::Prefetch (from + k + 32);
        hwy::Prefetch (from + k + 48);
    }
    for (; k < beforeWrap; k += 16)
        hwy::Prefetch (from + k);
    for (; k < std::min (taps, beforeEnd + length); k += 16)
        hwy::Prefetch (buffer + (static_cast<std::size_t> (p) + k - length));
}

void DelayLineReader::readHeld (float seconds, float* out, const DelayLineRing& ring, std::size_t frames) const noexcept
{
    if (frames == 0)
        return;
    const float* buffer = ring.buffer.data();
    // One delay for the block (the usual case: fixed lines, settled or synced times): the
    // newest tap walks forward one sample per frame, so between wraps the four taps of a
    // whole run of frames lie side by side in the ring and the run interpolates as a vector.
    const float d = delayLimits (ring, frames, minimumDelay) (seconds * sampleRate);
    const float whole = std::trunc (d);
    const float t = d - whole;
    const int32_t last = ring.length + 3;   // highest buffer index of the ring proper
    // The newest tap lies less than one length back from the write position (whole is at
    // most length − 67): one comparison wraps it, where positionOf's division would cost
    // more than the rest of a short block's setup.
    int32_t p0 = ring.writePosition - 64 - static_cast<int32_t> (whole);
    if (p0 < 4)
        p0 += ring.length;
    const auto interpolateRun = PEXIS_DYNAMIC_DISPATCH (DelayLineKernels::interpolateRun);
    std::size_t i = 0;
    while (i < frames)
    {
        if (p0 < 7)   // a tap before buffer[4] wraps to the ring's end
        {
            out[i++] = readWrapped (buffer, ring.length, p0, t);
            p0 = p0 == last ? 4 : p0 + 1;
            continue;
        }
        const auto run = std::min (frames - i, static_cast<std::size_t> (last - p0 + 1));
        interpolateRun (buffer + p0, t, out + i, run);
        i += run;
        p0 += static_cast<int32_t> (run);
        if (p0 > last)
            p0 -= ring.length;
    }
}

void DelayLineReader::read (const float* timesSeconds, float* out, const DelayLineRing& ring,
                            std::size_t frames) const noexcept
{
    if (frames == 0)
        return;
    const float* buffer = ring.buffer.data();
    const auto length = static_cast<int64_t> (ring.length);
    const auto limits = delayLimits (ring, frames, minimumDelay);
    const auto delayOf = [&] (float seconds) { return limits (seconds * sampleRate); };

    if (holdsOneTime (timesSeconds, frames))
    {
        readHeld (timesSeconds[0], out, ring, frames);
        return;
    }

    const auto start = static_cast<int64_t> (ring.writePosition) - 4;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const float d = delayOf (timesSeconds[i]);
        const float whole = std::trunc (d);
        const float t = d - whole;

        // The newest tap's place in the ring (what positionOf gives), wrapped by comparisons:
        // it lies less than one length before the ring's start and at most a block past its end.
        auto p = start + static_cast<int64_t> (i) - 64 - static_cast<int64_t> (whole);
        if (p < 0)
            p += length;
        while (p >= length)
            p -= length;
        out[i] = readWrapped (buffer, ring.length, static_cast<int32_t> (p) + 4, t);
    }
}
#endif // HWY_ONCE
