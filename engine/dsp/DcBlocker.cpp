#include "engine/dsp/DcBlocker.h"

#include <array>
#include <cmath>
#include <cstring>

void DcBlocker::prepare (double sampleRate) noexcept
{
    // The bilinear transform of the fourth-order Butterworth high-pass, prewarped at the corner:
    // two sections s^2 / (s^2 + w s / q + w^2) with the poles' q of 0.541 and 1.307.
    constexpr double pi = 3.141592653589793;
    const double k = std::tan (pi * (double) cutoffHz / sampleRate);
    double gain = 1.0;
    std::array<Stage, 2> shaped {};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const double inverseQ = 2.0 * std::sin (pi * (double) (2 * i + 1) / 8.0); // 1 / q
        const double norm = 1.0 / (1.0 + inverseQ * k + k * k);
        gain *= norm;
        auto& st = shaped[i];
        st.a1 = 2.0 * (k * k - 1.0) * norm;
        st.a2 = (1.0 - inverseQ * k + k * k) * norm;
        st.c = 2.0 + st.a1;
        st.e = 1.0 - st.a2;
    }
    for (auto& s : sections)
    {
        s.h = gain;
        for (std::size_t i = 0; i < 2; ++i)
        {
            s.stages[i].a1 = shaped[i].a1;
            s.stages[i].a2 = shaped[i].a2;
            s.stages[i].c = shaped[i].c;
            s.stages[i].e = shaped[i].e;
        }
    }
}

void DcBlocker::reset() noexcept
{
    for (auto& s : sections)
        for (auto& stage : s.stages)
            stage.z1 = stage.z2 = 0.0;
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
    for (std::size_t i = 0; i < a.stages.size(); ++i)
        if (std::memcmp (&a.stages[i].z1, &b.stages[i].z1, sizeof (double)) != 0
            || std::memcmp (&a.stages[i].z2, &b.stages[i].z2, sizeof (double)) != 0)
            return false;
    return true;
}

void DcBlocker::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < maximumChannels && to < maximumChannels)
        sections[to] = sections[from];
}
