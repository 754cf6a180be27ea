#include "engine/fx/EffectsFilter.h"

#include "engine/fx/EffectsSilence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/EffectsFilter.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace EffectsFilterKernels::HWY_NAMESPACE
{
// N independent sections, each on its own buffer, stepped in one loop: their recursions overlap
// instead of each waiting out its own latency, and wider builds may pair the lanes in vectors.
template <int N>
void runSideBySide (BiquadLane* lanes, float* const* data, std::size_t n)
{
    BiquadLane l[N];
    for (int s = 0; s < N; ++s)
        l[s] = lanes[s];
    for (std::size_t i = 0; i < n; ++i)
        for (int s = 0; s < N; ++s)
            data[s][i] = l[s].step (data[s][i]);
    for (int s = 0; s < N; ++s)
        lanes[s] = l[s];
}

void runOne (BiquadLane* lanes, float* const* data, std::size_t n) { runSideBySide<1> (lanes, data, n); }
void runTwo (BiquadLane* lanes, float* const* data, std::size_t n) { runSideBySide<2> (lanes, data, n); }
void runThree (BiquadLane* lanes, float* const* data, std::size_t n) { runSideBySide<3> (lanes, data, n); }
void runFour (BiquadLane* lanes, float* const* data, std::size_t n) { runSideBySide<4> (lanes, data, n); }
} // namespace EffectsFilterKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace EffectsFilterKernels
{
HWY_EXPORT (runOne);
HWY_EXPORT (runTwo);
HWY_EXPORT (runThree);
HWY_EXPORT (runFour);
} // namespace EffectsFilterKernels

namespace
{
// Two sections in series on one buffer, stepped in one loop.
void runInSeries (BiquadLane& first, BiquadLane& second, float* data, std::size_t n) noexcept
{
    BiquadLane a = first, b = second;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = b.step (a.step (data[i]));
    first = a;
    second = b;
}
} // namespace

void EffectsFilter::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    if ((float) newSampleRate != coefficients.sampleRate)
        dirty = true;
    coefficients.sampleRate = (float) newSampleRate;
    states.assign ((std::size_t) std::max (channels, 0), BiquadSectionState {});
}

void EffectsFilter::reset()
{
    for (auto& s : states)
        s.reset();
}

void EffectsFilter::update (float cutoff, float resonance, float gain) noexcept
{
    // Bitwise comparison so that a NaN setting does not force a recompute every call.
    const bool changed = std::memcmp (&cutoff, &lastCutoff, sizeof (float)) != 0
                         || std::memcmp (&resonance, &lastResonance, sizeof (float)) != 0
                         || std::memcmp (&gain, &lastGain, sizeof (float)) != 0;
    if (dirty || changed || type != lastType)
    {
        computeBiquadCoefficients (coefficients, cutoff, resonance, gain, type);
        lastCutoff = cutoff;
        lastResonance = resonance;
        lastGain = gain;
        lastType = type;
        dirty = false;
    }
}

void EffectsFilter::process (float* data, std::size_t frames, std::size_t channel, float cutoff, float resonance,
                             float gain) noexcept
{
    if (channel >= states.size() || frames == 0)
        return;
    update (cutoff, resonance, gain);
    auto& state = states[channel];
    state.run (coefficients, data, frames);
    state.afterRun();
}

void EffectsFilter::processSideBySide (const Run* runs, std::size_t count, std::size_t frames) noexcept
{
    count = std::min<std::size_t> (count, 4);
    BiquadLane lanes[4];
    float* data[4] {};
    std::size_t used = 0;
    for (std::size_t r = 0; r < count; ++r)
    {
        auto& f = *runs[r].filter;
        if (runs[r].channel >= f.states.size() || frames == 0)
            continue;
        f.update (runs[r].cutoff, runs[r].resonance, runs[r].gain);
        lanes[used] = BiquadLane (f.coefficients, f.states[runs[r].channel]);
        data[used++] = runs[r].data;
    }
    switch (used)
    {
        case 1: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runOne) (lanes, data, frames); break;
        case 2: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runTwo) (lanes, data, frames); break;
        case 3: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runThree) (lanes, data, frames); break;
        case 4: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runFour) (lanes, data, frames); break;
        default: return;
    }
    used = 0;
    for (std::size_t r = 0; r < count; ++r)
    {
        auto& f = *runs[r].filter;
        if (runs[r].channel >= f.states.size())
            continue;
        auto& state = f.states[runs[r].channel];
        lanes[used++].store (state);
        state.afterRun();
    }
}

void EffectsFilter::processInSeries (const Run& firstRun, const Run& secondRun, float* data, std::size_t frames) noexcept
{
    auto& f = *firstRun.filter;
    auto& g = *secondRun.filter;
    const bool firstRuns = firstRun.channel < f.states.size();
    const bool secondRuns = secondRun.channel < g.states.size();
    if (! (firstRuns && secondRuns))
    {
        // A section without that channel passes the signal unchanged; the other runs alone.
        if (firstRuns)
            f.process (data, frames, firstRun.channel, firstRun.cutoff, firstRun.resonance, firstRun.gain);
        if (secondRuns)
            g.process (data, frames, secondRun.channel, secondRun.cutoff, secondRun.resonance, secondRun.gain);
        return;
    }
    if (frames == 0)
        return;
    f.update (firstRun.cutoff, firstRun.resonance, firstRun.gain);
    g.update (secondRun.cutoff, secondRun.resonance, secondRun.gain);
    BiquadLane a (f.coefficients, f.states[firstRun.channel]);
    BiquadLane b (g.coefficients, g.states[secondRun.channel]);
    runInSeries (a, b, data, frames);
    a.store (f.states[firstRun.channel]);
    b.store (g.states[secondRun.channel]);
    f.states[firstRun.channel].afterRun();
    g.states[secondRun.channel].afterRun();
}

bool EffectsFilter::isBelowFloor (std::size_t channel) const noexcept
{
    if (channel >= states.size())
        return true;
    const auto& s = states[channel];
    const double floor = EffectsSilence::floorLevel;
    return std::fabs (s.x1) <= floor && std::fabs (s.x2) <= floor && std::fabs (s.y1) <= floor && std::fabs (s.y2) <= floor;
}

void EffectsFilter::resetChannel (std::size_t channel) noexcept
{
    if (channel < states.size())
        states[channel].reset();
}

bool EffectsFilter::isSilent (std::size_t channel) const noexcept
{
    if (channel >= states.size())
        return true;
    const auto& s = states[channel];
    return s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0;
}
#endif // HWY_ONCE
