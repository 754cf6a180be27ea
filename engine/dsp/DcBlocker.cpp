#include "engine/dsp/DcBlocker.h"

#include <cmath>
#include <cstring>

void DcBlocker::prepare (double sampleRate) noexcept
{
    // The bilinear transform of s^2 / (s^2 + sqrt 2 w s + w^2), prewarped at the corner.
    const double k = std::tan (3.141592653589793 * (double) cutoffHz / sampleRate);
    const double q = std::sqrt (2.0);
    const double norm = 1.0 / (1.0 + q * k + k * k);
    for (auto& s : sections)
    {
        s.h = norm;
        s.a1 = 2.0 * (k * k - 1.0) * norm;
        s.a2 = (1.0 - q * k + k * k) * norm;
        s.c = 2.0 + s.a1;
        s.e = 1.0 - s.a2;
    }
}

void DcBlocker::reset() noexcept
{
    for (auto& s : sections)
        s.z1 = s.z2 = 0.0;
}

void DcBlocker::process (float* data, std::size_t frames, std::size_t ch) noexcept
{
    if (auto* s = channel (ch); s != nullptr && frames > 0)
    {
        s->run (data, frames);
        s->afterRun();
    }
}

bool DcBlocker::channelsMatch (std::size_t first, std::size_t second) const noexcept
{
    if (first >= maximumChannels || second >= maximumChannels)
        return false;
    const auto& a = sections[first];
    const auto& b = sections[second];
    return std::memcmp (&a.z1, &b.z1, sizeof (double)) == 0 && std::memcmp (&a.z2, &b.z2, sizeof (double)) == 0;
}

void DcBlocker::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < maximumChannels && to < maximumChannels)
        sections[to] = sections[from];
}
