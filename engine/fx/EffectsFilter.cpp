// The effect filter's class: its settings and memories, one channel's run, and the calls that
// gather several filters' runs into the side-by-side kernels (EffectsFilterLanes.cpp).

#include "engine/fx/EffectsFilter.h"

#include "engine/fx/EffectsFilterLanes.h"
#include "engine/fx/EffectsSilence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Two sections in series on one buffer, stepped in one loop.
void runInSeries (BiquadLane& first, BiquadLane& second, float* data, std::size_t n) noexcept
{
    // Working on local copies lets both memories stay in registers through the loop; they go back
    // to the caller's lanes once, after the last sample.
    BiquadLane a = first, b = second;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = b.step (a.step (data[i]));
    first = a;
    second = b;
}
} // namespace

// Rate is compared and stored as a float, and every channel's memory is rebuilt at zero; a
// negative channel count gives no channels, so later process calls leave every buffer untouched.
void EffectsFilter::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    // Preparing again at the same rate keeps the coefficients; a move from 44100 to 48000 marks
    // them dirty, so the next update recomputes even with unchanged settings.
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

// Recomputes only when dirty, when the type changed, or when any setting's bits differ; +0 and −0
// differ bitwise, so a sign change alone also recomputes.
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

// An unknown channel or zero frames returns before update, so the coefficients keep the last
// call's settings and the buffer is left as it came.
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

// With pairs, the single shared loop is tried first; when it declines (it touches no state then),
// the runs and the pairs go through their own loops in that order.
void EffectsFilter::processSideBySide (const Run* runs, std::size_t count, std::size_t frames,
                                       const SeriesPairs& pairs) noexcept
{
    if (pairs.count > 0)
    {
        if (! runBesidePairs (runs, count, frames, pairs))
        {
            processSideBySide (runs, count, frames);
            processPairsInSeries (pairs.first, pairs.second, pairs.count, frames);
        }
        return;
    }
    // Only the first six runs are taken, to fit the fixed lane arrays below.
    count = std::min (count, maximumSideBySide);
    BiquadLane lanes[maximumSideBySide];
    const float* in[maximumSideBySide] {};
    float* out[maximumSideBySide] {};
    std::size_t used = 0;
    for (std::size_t r = 0; r < count; ++r)
    {
        auto& f = *runs[r].filter;
        // Zero frames also lands here, where memmove copies nothing.
        if (runs[r].channel >= f.states.size() || frames == 0)
        {
            // A section without that channel passes its input on unchanged.
            if (runs[r].source != nullptr)
                std::memmove (runs[r].data, runs[r].source, frames * sizeof (float));
            continue;
        }
        f.update (runs[r].cutoff, runs[r].resonance, runs[r].gain);
        // Lanes are packed: used counts only runs whose channel exists, so lanes[k] may belong to
        // a later run r.
        lanes[used] = BiquadLane (f.coefficients, f.states[runs[r].channel]);
        in[used] = runs[r].source != nullptr ? runs[r].source : runs[r].data;
        out[used++] = runs[r].data;
    }
    if (used == 0)
        return;
    // Even counts go two or four to a vector, odd counts one section at a time.
    EffectsFilterLanes::runCount (used, lanes, in, out, frames);
    used = 0;
    // The same channel test as above skips the same runs, keeping lanes[used] paired with the run
    // it was built from; frames cannot be zero here, as used would have stayed 0.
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

// Accepts exactly six runs, two pairs and non-zero frames, with every one of the ten sections on a
// channel its filter has; any other set returns false before any update or state change.
bool EffectsFilter::runBesidePairs (const Run* runs, std::size_t count, std::size_t frames,
                                    const SeriesPairs& pairs) noexcept
{
    constexpr std::size_t firsts = maximumSideBySide + 2;
    const auto hasChannel = [] (const Run& r) { return r.channel < r.filter->states.size(); };
    if (count != maximumSideBySide || pairs.count != 2 || frames == 0)
        return false;
    // Layout of all: 0–5 the runs, 6–7 the pairs' first sections, 8–9 their second sections, so
    // firsts is 8.
    const Run* all[firsts + 2];
    for (std::size_t r = 0; r < count; ++r)
        all[r] = runs + r;
    for (std::size_t k = 0; k < 2; ++k)
    {
        all[count + k] = pairs.first + k;
        all[firsts + k] = pairs.second + k;
    }
    for (const Run* r : all)
        if (! hasChannel (*r))
            return false;

    // Each lane built in its place: an array declared first would be zeroed, then written over.
    const auto laneOf = [&all] (std::size_t r)
    {
        auto& f = *all[r]->filter;
        f.update (all[r]->cutoff, all[r]->resonance, all[r]->gain);
        return BiquadLane (f.coefficients, f.states[all[r]->channel]);
    };
    static_assert (firsts + 2 == 10, "one lane for each of the ten sections");
    // Each laneOf also brings its filter's coefficients up to date before the lane copies them.
    BiquadLane lanes[firsts + 2] { laneOf (0), laneOf (1), laneOf (2), laneOf (3), laneOf (4),
                                   laneOf (5), laneOf (6), laneOf (7), laneOf (8), laneOf (9) };
    // Only the eight first sections get buffers; the second sections take their first section's
    // output.
    const float* in[firsts];
    float* out[firsts];
    for (std::size_t r = 0; r < firsts; ++r)
    {
        // A pair works on its first run's buffer, in place.
        in[r] = r < count && all[r]->source != nullptr ? all[r]->source : all[r]->data;
        out[r] = all[r]->data;
    }
    // lanes + firsts are the two second sections, matching the kernel's second argument.
    EffectsFilterLanes::runBesidePairs (lanes, lanes + firsts, in, out, frames);
    for (std::size_t r = 0; r < firsts + 2; ++r)
    {
        auto& state = all[r]->filter->states[all[r]->channel];
        lanes[r].store (state);
        state.afterRun();
    }
    return true;
}

// When either section lacks its channel, the other runs alone through process (which checks frames
// itself); with neither, data is unchanged.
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
    // Both updates come before the lanes are built, so each lane starts from this call's settings.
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

// The two-pair kernel needs exactly two pairs, non-zero frames and all four sections present;
// otherwise up to two pairs go through processInSeries one after the other, and a count of 0 does
// nothing.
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
    // Each pair works in place on its first run's buffer; the second runs' data pointers are not
    // read.
    float* data[2] { first[0].data, first[1].data };
    for (std::size_t k = 0; k < 2; ++k)
    {
        first[k].filter->update (first[k].cutoff, first[k].resonance, first[k].gain);
        second[k].filter->update (second[k].cutoff, second[k].resonance, second[k].gain);
        a[k] = BiquadLane (first[k].filter->coefficients, first[k].filter->states[first[k].channel]);
        b[k] = BiquadLane (second[k].filter->coefficients, second[k].filter->states[second[k].channel]);
    }
    EffectsFilterLanes::runPairsInSeries (a, b, data, frames);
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

// A channel that was never prepared counts as below the floor; a NaN in the memory fails every
// comparison, so that channel never does.
bool EffectsFilter::isBelowFloor (std::size_t channel) const noexcept
{
    if (channel >= states.size())
        return true;
    const auto& s = states[channel];
    const double floor = EffectsSilence::floorLevel;
    return std::fabs (s.x1) <= floor && std::fabs (s.x2) <= floor && std::fabs (s.y1) <= floor
           && std::fabs (s.y2) <= floor;
}

// Channels at or beyond the prepared count are ignored.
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
    // −0.0 compares equal to 0.0, so a memory holding negative zeros also counts as silent.
    return s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0;
}
