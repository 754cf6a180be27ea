#include "engine/dsp/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793;

float limitDecibels (float db) noexcept
{
    if (std::isnan (db))
        return 0.0f;
    return std::clamp (db, -BiquadLimits::maximumDecibels, BiquadLimits::maximumDecibels);
}
} // namespace

StateVariableFilter::StateVariableFilter (std::int32_t filterType)
    : type (filterType)
{
}

void StateVariableFilter::prepare (int channelsToUse, double newSampleRate)
{
    ProcessBlock::prepare (channelsToUse, newSampleRate);
    channels.assign ((std::size_t) std::max (channelsToUse, 0), Channel {});
}

void StateVariableFilter::reset()
{
    for (auto& c : channels)
    {
        c.lane.s1 = c.lane.s2 = 0.0;
        c.valid = false;
    }
}

StateVariableFilter::Channel* StateVariableFilter::channelState (std::size_t channel) noexcept
{
    return channel < channels.size() && channel < (std::size_t) std::max (channelCount, 0) ? &channels[channel]
                                                                                         : nullptr;
}

std::size_t StateVariableFilter::runLength (std::size_t t, std::size_t frames, std::uint64_t gridPosition) const noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    const auto toGrid = (std::size_t) (step - (gridPosition + t) % step);
    return std::min (toGrid, frames - t);
}

void StateVariableFilter::beginRun (Channel& c, std::size_t t, const BiquadFilterParameters& p,
                                    std::uint64_t gridPosition) noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    if (c.valid && (gridPosition + t) % step != 0)
        return; // between grid points: the last point's coefficients hold

    const float cutoff = p.hasCutoffBuffer && p.cutoffBuffer != nullptr ? p.cutoffBuffer[t] : p.cutoff;
    const float resonance = p.hasResonanceBuffer && p.resonanceBuffer != nullptr ? p.resonanceBuffer[t] : p.resonance;

    // Bitwise, so that a NaN control value does not force a recompute at every grid point.
    const bool resonanceChanged = ! c.valid || std::memcmp (&resonance, &c.lastResonance, sizeof (float)) != 0;
    if (! resonanceChanged && type == c.lastType && std::memcmp (&cutoff, &c.lastCutoff, sizeof (float)) == 0)
        return;

    if (resonanceChanged)
        c.k = 1.0 / (double) (float) std::pow (10.0, (double) limitDecibels (resonance) * 0.05);

    // The biquad's limits and prewarping, so that a held filter answers exactly as it would.
    const auto fs = (float) sampleRate;
    const float lowest = BiquadLimits::minimumFrequencyFraction * fs;
    const float highest = BiquadLimits::maximumFrequencyFraction * fs;
    float f = cutoff;
    if (! (f > lowest)) // NaN lands here
        f = lowest;
    f = std::min (f, highest);
    const double g = std::tan ((float) ((double) f * pi / (double) fs));
    const double k = c.k;

    // band = d s1 − d g s2 + d g x and low = d g s1 + (1 − d g²) s2 + d g² x, the states' update
    // 2 band − s1 and 2 low − s2; the output x, band and low mixed by type.
    const double d = 1.0 / (1.0 + g * (g + k));
    const double dg = d * g, dgg = dg * g;
    double m0 = 0.0, m1 = 0.0, m2 = 1.0;
    switch (type)
    {
        case BiquadType::highPass: m0 = 1.0; m1 = -k; m2 = -1.0; break;
        case BiquadType::bandPass: m0 = 0.0; m1 = k; m2 = 0.0; break;
        case BiquadType::notch: m0 = 1.0; m1 = -k; m2 = 0.0; break;
        default: break;
    }
    auto& lane = c.lane;
    lane.a11 = 2.0 * d - 1.0;
    lane.a12 = -2.0 * dg;
    lane.a21 = 2.0 * dg;
    lane.a22 = 1.0 - 2.0 * dgg;
    lane.b1 = 2.0 * dg;
    lane.b2 = 2.0 * dgg;
    lane.c1 = m1 * d + m2 * dg;
    lane.c2 = -m1 * dg + m2 * (1.0 - dgg);
    lane.c0 = m0 + m1 * dg + m2 * dgg;

    c.lastCutoff = cutoff;
    c.lastResonance = resonance;
    c.lastType = type;
    c.valid = true;
}

void StateVariableFilter::process (float* data, std::size_t frames, std::size_t channel,
                                   const BiquadFilterParameters& p, std::uint64_t gridPosition) noexcept
{
    Channel* c = channelState (channel);
    if (c == nullptr)
        return;
    for (std::size_t t = 0; t < frames;)
    {
        const auto n = runLength (t, frames, gridPosition);
        beginRun (*c, t, p, gridPosition);
        c->lane.run (data + t, n);
        c->lane.afterRun();
        t += n;
    }
}

void StateVariableFilter::Lane::run (float* data, std::size_t n) noexcept
{
    Lane l = *this;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = l.step (data[i]);
    s1 = l.s1;
    s2 = l.s2;
}

void StateVariableFilter::Lane::runSideBySide (Lane& a, float* dataA, Lane& b, float* dataB, std::size_t n) noexcept
{
    Lane la = a, lb = b;
    for (std::size_t i = 0; i < n; ++i)
    {
        dataA[i] = la.step (dataA[i]);
        dataB[i] = lb.step (dataB[i]);
    }
    a.s1 = la.s1;
    a.s2 = la.s2;
    b.s1 = lb.s1;
    b.s2 = lb.s2;
}

void StateVariableFilter::Lane::afterRun() noexcept
{
    if (! (std::isfinite (s1) && std::isfinite (s2)))
        s1 = s2 = 0.0;
}

bool StateVariableFilter::channelsMatch (std::size_t first, std::size_t second) const noexcept
{
    if (first >= channels.size() || second >= channels.size())
        return false;
    const auto& a = channels[first];
    const auto& b = channels[second];
    if (a.valid != b.valid)
        return false;
    // Bitwise, so that a memory holding NaN, or −0 against +0, never counts as the same.
    return std::memcmp (&a.lane, &b.lane, sizeof (Lane)) == 0 && std::memcmp (&a.lastCutoff, &b.lastCutoff, sizeof (float)) == 0
           && std::memcmp (&a.lastResonance, &b.lastResonance, sizeof (float)) == 0 && a.lastType == b.lastType;
}

void StateVariableFilter::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < channels.size() && to < channels.size())
        channels[to] = channels[from];
}

double StateVariableFilter::getMemory (std::size_t channel, int which) const noexcept
{
    if (channel >= channels.size())
        return 0.0;
    return which == 0 ? channels[channel].lane.s1 : channels[channel].lane.s2;
}
