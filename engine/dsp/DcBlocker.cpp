#include "engine/dsp/DcBlocker.h"

#include <array>
#include <cmath>
#include <cstring>

void DcBlocker::prepare (double sampleRate) noexcept
{
    // The bilinear transform of the fourth-order Butterworth high-pass, prewarped at the corner:
    // two sections s^2 / (s^2 + w s / q + w^2) with the poles' q of 0.541 and 1.307. With
    // k = tan (pi fc / fs) and n = 1 / (1 + k / q + k^2), a section's denominator has
    // 1 + a1 + a2 = 4 k^2 n and 1 - a2 = 2 k n / q, formed without the cancellation of 1 + a1 + a2
    // itself; its gain n goes to the channel's input factor.
    constexpr double pi = 3.141592653589793;
    const double k = std::tan (pi * (double) cutoffHz / sampleRate);
    double gain = 1.0;
    std::array<Stage, 2> shaped {};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const double inverseQ = 2.0 * std::sin (pi * (double) (2 * i + 1) / 8.0);
        const double norm = 1.0 / (1.0 + inverseQ * k + k * k);
        gain *= norm;
        const double f = 2.0 * k * std::sqrt (norm);
        const double r = inverseQ * std::sqrt (norm) + f; // (1 - a2) / f + f
        shaped[i].weight = (float) (r / f);
        shaped[i].keep = (float) (1.0 - f * r);
        shaped[i].pull = (float) (f * f);
    }
    for (auto& s : sections)
    {
        s.h = (float) gain;
        for (std::size_t i = 0; i < 2; ++i)
        {
            s.stages[i].weight = shaped[i].weight;
            s.stages[i].keep = shaped[i].keep;
            s.stages[i].pull = shaped[i].pull;
        }
    }
}

void DcBlocker::reset() noexcept
{
    for (auto& s : sections)
        for (auto& stage : s.stages)
            stage.low = stage.rise = 0.0f;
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
        if (std::memcmp (&a.stages[i].low, &b.stages[i].low, sizeof (float)) != 0
            || std::memcmp (&a.stages[i].rise, &b.stages[i].rise, sizeof (float)) != 0)
            return false;
    return true;
}

void DcBlocker::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < maximumChannels && to < maximumChannels)
        sections[to] = sections[from];
}
