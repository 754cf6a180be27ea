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
// instead of each waiting out its own latency. The plain builds' form, and odd counts'; vector
// builds put even counts two to a vector (runPairsSideBySide).
// Section s reads in[s] and writes out[s] (the same buffer, or one that does not overlap it).
template <int N>
void runSideBySide (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    BiquadLane l[N];
    for (int s = 0; s < N; ++s)
        l[s] = lanes[s];
    for (std::size_t i = 0; i < n; ++i)
        for (int s = 0; s < N; ++s)
            out[s][i] = l[s].step (in[s][i]);
    for (int s = 0; s < N; ++s)
        lanes[s] = l[s];
}

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
namespace hn = hwy::HWY_NAMESPACE;
using PairTag = hn::FixedTag<double, 2>;
using PairVec = hn::Vec<PairTag>;
using FloatPairTag = hn::Rebind<float, PairTag>;

PairVec pairOf (double first, double second)
{
    alignas (16) const double v[2] { first, second };
    return hn::Load (PairTag(), v);
}

// Two sections side by side, one per lane: BiquadLane::step's operations, in its order, in each.
struct SectionPair
{
    PairVec b0, b1, b2, a1, a2, x1, x2, y1, y2;

    SectionPair (const BiquadLane& l, const BiquadLane& r)
        : b0 (pairOf (l.b0, r.b0)), b1 (pairOf (l.b1, r.b1)), b2 (pairOf (l.b2, r.b2)), a1 (pairOf (l.a1, r.a1)),
          a2 (pairOf (l.a2, r.a2)), x1 (pairOf (l.x1, r.x1)), x2 (pairOf (l.x2, r.x2)), y1 (pairOf (l.y1, r.y1)),
          y2 (pairOf (l.y2, r.y2))
    {
    }

    void store (BiquadLane& l, BiquadLane& r) const
    {
        l.x1 = hn::GetLane (x1), r.x1 = hn::ExtractLane (x1, 1);
        l.x2 = hn::GetLane (x2), r.x2 = hn::ExtractLane (x2, 1);
        l.y1 = hn::GetLane (y1), r.y1 = hn::ExtractLane (y1, 1);
        l.y2 = hn::GetLane (y2), r.y2 = hn::ExtractLane (y2, 1);
    }

    // The outputs rounded to float, as step returns them, back in double for what follows.
    PairVec step (PairVec x)
    {
        const PairTag d;
        auto y = hn::Sub (hn::Sub (hn::Add (hn::Add (hn::Mul (b0, x), hn::Mul (b1, x1)), hn::Mul (b2, x2)), hn::Mul (a1, y1)),
                          hn::Mul (a2, y2));
        // The ceiling almost never bites: asking first keeps its selects off the recursion's path.
        const auto ceiling = hn::Set (d, BiquadLimits::runawayLevel);
        const auto floor = hn::Neg (ceiling);
        if (! hn::AllFalse (d, hn::Or (hn::Gt (y, ceiling), hn::Lt (y, floor))))
            y = hn::IfThenElse (hn::Gt (y, ceiling), ceiling, hn::IfThenElse (hn::Lt (y, floor), floor, y));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return hn::PromoteTo (d, hn::DemoteTo (FloatPairTag(), y));
    }
};

PairVec loadPair (const float* first, const float* second, std::size_t i)
{
    return pairOf (first[i], second[i]);
}

void storePair (PairVec v, float* first, float* second, std::size_t i)
{
    first[i] = (float) hn::GetLane (v);
    second[i] = (float) hn::ExtractLane (v, 1);
}
#endif

// Two pairs of sections in series, first[k] then second[k] on data[k]. Each section's recursion
// waits on its own last output; one pair alone leaves the processor idle for most of every sample,
// and two pairs side by side in vector lanes cost about what one costs alone.
void runPairsInSeries (BiquadLane* first, BiquadLane* second, float* const* data, std::size_t n)
{
    float* x0 = data[0];
    float* x1 = data[1];
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    SectionPair a (first[0], first[1]), b (second[0], second[1]);
    for (std::size_t i = 0; i < n; ++i)
        storePair (b.step (a.step (loadPair (x0, x1, i))), x0, x1, i);
    a.store (first[0], first[1]);
    b.store (second[0], second[1]);
#else
    for (std::size_t i = 0; i < n; ++i)
    {
        x0[i] = second[0].step (first[0].step (x0[i]));
        x1[i] = second[1].step (first[1].step (x1[i]));
    }
#endif
}

// Two, four or six independent sections, two to a vector: the scalar steps' operations, lane by lane.
template <int N>
void runPairsSideBySide (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    static_assert (N == 2 || N == 4 || N == 6, "sections go two to a vector");
    SectionPair first (lanes[0], lanes[1]);
    if constexpr (N == 2)
    {
        for (std::size_t i = 0; i < n; ++i)
            storePair (first.step (loadPair (in[0], in[1], i)), out[0], out[1], i);
    }
    else if constexpr (N == 4)
    {
        SectionPair second (lanes[2], lanes[3]);
        for (std::size_t i = 0; i < n; ++i)
        {
            storePair (first.step (loadPair (in[0], in[1], i)), out[0], out[1], i);
            storePair (second.step (loadPair (in[2], in[3], i)), out[2], out[3], i);
        }
        second.store (lanes[2], lanes[3]);
    }
    else
    {
        SectionPair second (lanes[2], lanes[3]), third (lanes[4], lanes[5]);
        for (std::size_t i = 0; i < n; ++i)
        {
            storePair (first.step (loadPair (in[0], in[1], i)), out[0], out[1], i);
            storePair (second.step (loadPair (in[2], in[3], i)), out[2], out[3], i);
            storePair (third.step (loadPair (in[4], in[5], i)), out[4], out[5], i);
        }
        second.store (lanes[2], lanes[3]);
        third.store (lanes[4], lanes[5]);
    }
    first.store (lanes[0], lanes[1]);
#else
    runSideBySide<N> (lanes, in, out, n);
#endif
}

void runOne (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runSideBySide<1> (lanes, in, out, n);
}
void runTwo (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runPairsSideBySide<2> (lanes, in, out, n);
}
void runThree (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runSideBySide<3> (lanes, in, out, n);
}
void runFour (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runPairsSideBySide<4> (lanes, in, out, n);
}
void runFive (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runSideBySide<5> (lanes, in, out, n);
}
void runSix (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    runPairsSideBySide<6> (lanes, in, out, n);
}
} // namespace EffectsFilterKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace EffectsFilterKernels
{
HWY_EXPORT (runOne);
HWY_EXPORT (runTwo);
HWY_EXPORT (runThree);
HWY_EXPORT (runFour);
HWY_EXPORT (runFive);
HWY_EXPORT (runSix);
HWY_EXPORT (runPairsInSeries);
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
    count = std::min (count, maximumSideBySide);
    BiquadLane lanes[maximumSideBySide];
    const float* in[maximumSideBySide] {};
    float* out[maximumSideBySide] {};
    std::size_t used = 0;
    for (std::size_t r = 0; r < count; ++r)
    {
        auto& f = *runs[r].filter;
        if (runs[r].channel >= f.states.size() || frames == 0)
        {
            // A section without that channel passes its input on unchanged.
            if (runs[r].source != nullptr)
                std::memmove (runs[r].data, runs[r].source, frames * sizeof (float));
            continue;
        }
        f.update (runs[r].cutoff, runs[r].resonance, runs[r].gain);
        lanes[used] = BiquadLane (f.coefficients, f.states[runs[r].channel]);
        in[used] = runs[r].source != nullptr ? runs[r].source : runs[r].data;
        out[used++] = runs[r].data;
    }
    switch (used)
    {
        case 1: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runOne) (lanes, in, out, frames); break;
        case 2: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runTwo) (lanes, in, out, frames); break;
        case 3: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runThree) (lanes, in, out, frames); break;
        case 4: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runFour) (lanes, in, out, frames); break;
        case 5: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runFive) (lanes, in, out, frames); break;
        case 6: HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runSix) (lanes, in, out, frames); break;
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

void EffectsFilter::processPairsInSeries (const Run* first, const Run* second, std::size_t count,
                                          std::size_t frames) noexcept
{
    const auto runs = [] (const Run& r) { return r.channel < r.filter->states.size(); };
    if (count != 2 || frames == 0 || ! (runs (first[0]) && runs (second[0]) && runs (first[1]) && runs (second[1])))
    {
        for (std::size_t k = 0; k < std::min<std::size_t> (count, 2); ++k)
            processInSeries (first[k], second[k], first[k].data, frames);
        return;
    }
    BiquadLane a[2], b[2];
    float* data[2] { first[0].data, first[1].data };
    for (std::size_t k = 0; k < 2; ++k)
    {
        first[k].filter->update (first[k].cutoff, first[k].resonance, first[k].gain);
        second[k].filter->update (second[k].cutoff, second[k].resonance, second[k].gain);
        a[k] = BiquadLane (first[k].filter->coefficients, first[k].filter->states[first[k].channel]);
        b[k] = BiquadLane (second[k].filter->coefficients, second[k].filter->states[second[k].channel]);
    }
    HWY_DYNAMIC_DISPATCH (EffectsFilterKernels::runPairsInSeries) (a, b, data, frames);
    for (std::size_t k = 0; k < 2; ++k)
    {
        auto& firstState = first[k].filter->states[first[k].channel];
        auto& secondState = second[k].filter->states[second[k].channel];
        a[k].store (firstState);
        b[k].store (secondState);
        firstState.afterRun();
        secondState.afterRun();
    }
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
