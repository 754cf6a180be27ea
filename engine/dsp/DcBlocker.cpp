#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/BiquadFilter.h"

#include <cmath>
#include <cstring>

void DcBlocker::prepare (double sampleRate) noexcept
{
    // Q = 1 / sqrt 2: no peak at the corner, the flattest level above it. The memory stays: a
    // note held through a prepare (the host re-activating) goes on without the offset coming back.
    for (auto& lane : lanes)
        StateVariableFilter::setFixed (lane, BiquadType::highPass, cutoffHz, std::sqrt (2.0), sampleRate);
}

void DcBlocker::reset() noexcept
{
    for (auto& lane : lanes)
        lane.s1 = lane.s2 = lane.p1 = lane.p2 = lane.x1 = 0.0;
}

void DcBlocker::process (float* data, std::size_t frames, std::size_t ch) noexcept
{
    if (auto* lane = channel (ch); lane != nullptr && frames > 0)
    {
        lane->run (data, frames);
        lane->afterRun();
    }
}

bool DcBlocker::channelsMatch (std::size_t first, std::size_t second) const noexcept
{
    if (first >= maximumChannels || second >= maximumChannels)
        return false;
    // The memory alone: both channels share the coefficients, and what a run keeps beside the
    // memory for a retune (a fixed section never retunes) depends on where its runs ended.
    const auto& a = lanes[first];
    const auto& b = lanes[second];
    return std::memcmp (&a.s1, &b.s1, sizeof (double)) == 0 && std::memcmp (&a.s2, &b.s2, sizeof (double)) == 0;
}

void DcBlocker::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < maximumChannels && to < maximumChannels)
        lanes[to] = lanes[from];
}
