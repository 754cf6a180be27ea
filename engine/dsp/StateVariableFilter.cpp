// The filter one channel at a time: its set-up, the controls it reads at each grid point and the
// coefficients it forms from them, the plain recursion, and the drive before it. The same
// recursion for many voices at once, one per vector lane, is in StateVariableFilterSideBySide.cpp;
// the coefficients both form are in StateVariableLanes.h.

#include "engine/dsp/StateVariableFilter.h"

#include "engine/dsp/StateVariableLanes.h"
#include "foundation/PitchAndLevel.h"
#include "foundation/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
float limitDecibels (float db) noexcept
{
    if (std::isnan (db))
        return 0.0f;
    return std::clamp (db, -BiquadLimits::maximumDecibels, BiquadLimits::maximumDecibels);
}
} // namespace

StateVariableFilter::StateVariableFilter (std::int32_t filterType) : type (filterType) {}

void StateVariableFilter::prepare (int channelsToUse, double newSampleRate)
{
    ProcessBlock::prepare (channelsToUse, newSampleRate);
    preparedChannels = std::min ((std::size_t) std::max (channelsToUse, 0), maximumChannels);
    channels.fill (Channel {});
}

void StateVariableFilter::reset()
{
    for (std::size_t ch = 0; ch < preparedChannels; ++ch)
    {
        auto& c = channels[ch];
        c.lane.s1 = c.lane.s2 = c.lane.p1 = c.lane.p2 = c.lane.x1 = 0.0;
        c.valid = false;
    }
}

std::size_t StateVariableFilter::runLength (std::size_t t, std::size_t frames, std::uint64_t gridPosition) const noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    const auto toGrid = (std::size_t) (step - (gridPosition + t) % step);
    return std::min (toGrid, frames - t);
}

float StateVariableFilter::tangent (float angle) noexcept { return (float) StateVariableLanes::tangentOf (angle); }

bool StateVariableFilter::onGrid (std::size_t t, std::uint64_t gridPosition) const noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    return (gridPosition + t) % step == 0;
}

bool StateVariableFilter::controlsChanged (Channel& c, std::size_t t, const Controls& controls, float& limited) noexcept
{
    const float cutoff = controls.cutoff.at (t);
    const float resonance = controls.resonance.at (t);
    if (holds (c, cutoff, resonance))
        return false;
    takeControls (c, cutoff, resonance, limited);
    return true;
}

void StateVariableFilter::takeDamping (Channel& c, float resonance) noexcept
{
    if (sharedDamping != nullptr && sharedDamping->taken
        && std::memcmp (&resonance, &sharedDamping->resonance, sizeof (float)) == 0)
        c.k = sharedDamping->k;
    else
    {
        c.k = 1.0 / (double) (float) Level::gainOfDecibels ((double) limitDecibels (resonance));
        if (sharedDamping != nullptr)
            *sharedDamping = { resonance, c.k, true };
    }
    c.dampingTaken = true;
}

void StateVariableFilter::beginRun (Channel& c, std::size_t t, const BiquadFilterParameters& p,
                                    std::uint64_t gridPosition) noexcept
{
    if (c.valid && ! onGrid (t, gridPosition))
        return; // between grid points: the last point's coefficients hold
    using namespace StateVariableLanes;
    float f = 0.0f;
    if (! controlsChanged (c, t, controlsOf (p), f))
        return;
    const auto g = (double) tangent (angleOf (f, (double) (float) sampleRate));
    if (retune == Retune::keepsIntegratorOutputs)
        keepIntegratorOutputs (c.lane, g, c.k);
    setCoefficients (c.lane, g, c.k, mixOf (type, c.k));
}

void StateVariableFilter::process (float* data, std::size_t frames, std::size_t channel, const BiquadFilterParameters& p,
                                   std::uint64_t gridPosition, DcBlocker::Section* after) noexcept
{
    Channel* c = channelState (channel);
    if (c == nullptr)
        return;
    for (std::size_t t = 0; t < frames;)
    {
        const auto n = runLength (t, frames, gridPosition);
        beginRun (*c, t, p, gridPosition);
        Lane::runThen (c->lane, after, data + t, n);
        c->lane.afterRun();
        if (after != nullptr)
            after->afterRun();
        t += n;
    }
}

void StateVariableFilter::Lane::run (float* data, std::size_t n) noexcept
{
    if (n == 0)
        return;
    Lane l = *this;
    for (std::size_t i = 0; i + 1 < n; ++i)
        data[i] = l.step (data[i]);
    p1 = l.s1;
    p2 = l.s2;
    x1 = data[n - 1];
    data[n - 1] = l.step (data[n - 1]);
    s1 = l.s1;
    s2 = l.s2;
}

namespace
{
using Lane = StateVariableFilter::Lane;

// Up to three recursions in one pass, each in a local copy (the compiler keeps a member's
// states in memory): a beside b, and the DC blocker c on b's output, its two stages a frame
// apart (DcBlocker::Skewed: b's output of frame i goes in as the blocker gives frame i − 1).
// Their chains do not meet, so each hides the others' latency. The filters' last frame goes
// through `run`, which keeps what a retune reads.
template <bool withA, bool withC>
void runTogether (Lane* a, float* dataA, Lane& b, DcBlocker::Section* c, float* dataB, std::size_t n) noexcept
{
    if (n == 0)
        return;
    Lane la = withA ? *a : Lane {}, lb = b;
    DcBlocker::Section lc = withC ? *c : DcBlocker::Section {};
    DcBlocker::Skewed skewed (lc);
    std::size_t i = 0;
    if constexpr (withC)
        if (n > 1)
        {
            if constexpr (withA)
                dataA[0] = la.step (dataA[0]);
            skewed.begin (lb.step (dataB[0]));
            i = 1;
        }
    for (; i + 1 < n; ++i)
    {
        if constexpr (withA)
            dataA[i] = la.step (dataA[i]);
        const float y = lb.step (dataB[i]);
        if constexpr (withC)
            dataB[i - 1] = skewed.next (y);
        else
            dataB[i] = y;
    }
    if constexpr (withA)
    {
        a->s1 = la.s1;
        a->s2 = la.s2;
        a->run (dataA + n - 1, 1);
    }
    b.s1 = lb.s1;
    b.s2 = lb.s2;
    b.run (dataB + n - 1, 1);
    if constexpr (withC)
    {
        if (n > 1)
            dataB[n - 2] = skewed.next (dataB[n - 1]);
        else
            skewed.begin (dataB[0]);
        dataB[n - 1] = skewed.end();
        *c = lc;
    }
}
} // namespace

void StateVariableFilter::Lane::runSideBySide (Lane& a, float* dataA, Lane& b, float* dataB, std::size_t n,
                                               DcBlocker::Section* after) noexcept
{
    if (after != nullptr)
        runTogether<true, true> (&a, dataA, b, after, dataB, n);
    else
        runTogether<true, false> (&a, dataA, b, nullptr, dataB, n);
}

void StateVariableFilter::Lane::runThen (Lane& b, DcBlocker::Section* after, float* data, std::size_t n) noexcept
{
    if (after != nullptr)
        runTogether<false, true> (nullptr, nullptr, b, after, data, n);
    else
        b.run (data, n);
}

void StateVariableFilter::Lane::afterRun() noexcept { clearIfPoisoned (s1, s2, p1, p2, x1); }

bool StateVariableFilter::channelsMatch (std::size_t first, std::size_t second) const noexcept
{
    if (first >= preparedChannels || second >= preparedChannels)
        return false;
    const auto& a = channels[first];
    const auto& b = channels[second];
    if (a.valid != b.valid)
        return false;
    // Bitwise, so that a memory holding NaN, or −0 against +0, never counts as the same.
    return std::memcmp (&a.lane, &b.lane, sizeof (Lane)) == 0
           && std::memcmp (&a.lastCutoff, &b.lastCutoff, sizeof (float)) == 0
           && std::memcmp (&a.lastResonance, &b.lastResonance, sizeof (float)) == 0 && a.lastType == b.lastType;
}

void StateVariableFilter::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < preparedChannels && to < preparedChannels)
        channels[to] = channels[from];
}

double StateVariableFilter::getMemory (std::size_t channel, int which) const noexcept
{
    if (channel >= preparedChannels)
        return 0.0;
    return which == 0 ? channels[channel].lane.s1 : channels[channel].lane.s2;
}

void StateVariableFilter::saturate (float* data, std::size_t offset, std::size_t frames,
                                    const Saturation& saturation) noexcept
{
    namespace Vec = VornakDSP::Vec;
    if (saturation.gain == nullptr)
        return;
    if (! saturation.held)
    {
        Vec::tanhOfProduct (data, saturation.gain + offset, data, frames);
        return;
    }
    if (saturation.gain[0] != 1.0f) // a held gain of 1 leaves the data as it is
        Vec::tanhOfScaled (data, saturation.gain[0], data, frames);
    else
        Vec::tanh (data, data, frames);
}
