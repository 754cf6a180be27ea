#include "engine/DelayLineReader.h"

#include <algorithm>
#include <cmath>

void DelayLineReader::read (const float* timesSeconds, float* out, const DelayLineRing& ring, std::size_t frames) const noexcept
{
    const float* buffer = ring.buffer.data();
    const auto length = static_cast<int64_t> (ring.length);

    // The oldest tap of frame 0 sits trunc(D) + 67 samples back; keeping that inside the ring
    // means no tap ever lands on a sample the ring has already overwritten, whatever the block
    // length (a plain limit of length − frames is not enough for blocks under 67 frames).
    const auto guard = std::max<int64_t> (static_cast<int64_t> (frames), 67);
    const float maximumDelay = static_cast<float> (std::max<int64_t> (length - guard, 0));
    const float lowest = std::min (minimumDelay, maximumDelay);

    for (std::size_t i = 0; i < frames; ++i)
    {
        float d = timesSeconds[i] * sampleRate;
        if (! (d >= lowest))   // also catches NaN
            d = lowest;
        d = std::min (d, maximumDelay);

        const float whole = std::trunc (d);
        const float t = d - whole;
        const int64_t newest = static_cast<int64_t> (i) - 64 - static_cast<int64_t> (whole);

        // Each tap wraps on its own, so none of them depends on the guard copies being fresh.
        const auto p0 = ring.positionOf (newest);
        const auto p1 = p0 > 4 ? p0 - 1 : p0 - 1 + ring.length;
        const auto p2 = p1 > 4 ? p1 - 1 : p1 - 1 + ring.length;
        const auto p3 = p2 > 4 ? p2 - 1 : p2 - 1 + ring.length;
        const float y0 = buffer[p0];
        const float y1 = buffer[p1];
        const float y2 = buffer[p2];
        const float y3 = buffer[p3];

        const float a = y2 - y1;
        const float b = 2.0f * y0 - 3.0f * y1 + y3 + t * (y3 - y0 - 3.0f * (y2 - y1));
        out[i] = y1 + t * (a - b * (1.0f - t) / 6.0f);
    }
}
