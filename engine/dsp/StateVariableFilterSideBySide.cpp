// The filter run for many voices at once, one per vector lane (processSideBySide): the call that
// gathers the voices' chains into lanes, runs them through the lanes' kernels
// (StateVariableLanes.cpp) and hands them back. Every lane comes out bit for bit as the plain path
// (StateVariableFilter.cpp) makes it.

#include "engine/dsp/StateVariableFilter.h"

#include "engine/dsp/StateVariableLanes.h"
#include "foundation/Lanes.h"
#include "foundation/VectorOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include <hwy/cache_control.h>

std::size_t StateVariableFilter::processSideBySide (const SideBySideJob* jobs, std::size_t count,
                                                    std::size_t frames) noexcept
{
    using namespace StateVariableLanes;
    if (count > maximumSideBySide)
    {
        const std::size_t first = processSideBySide (jobs, maximumSideBySide, frames);
        return first + processSideBySide (jobs + maximumSideBySide, count - maximumSideBySide, frames);
    }

    // Alone, the DC blocker after the chain runs in the last filter's pass (or by itself).
    const auto alone = [frames] (const SideBySideJob& job)
    {
        const std::size_t last = job.stages[1].filter != nullptr ? 1 : 0;
        for (std::size_t k = 0; k <= last; ++k)
        {
            const auto& stage = job.stages[k];
            if (stage.filter == nullptr)
                break;
            saturate (job.data, 0, frames, stage.before);
            stage.filter->process (job.data, frames, job.channel, *stage.parameters, job.gridPosition,
                                   k == last ? job.after : nullptr);
        }
        if (job.stages[0].filter == nullptr && job.after != nullptr && frames > 0)
        {
            job.after->run (job.data, frames);
            job.after->afterRun();
        }
    };
    if (count == 0 || (jobs[0].stages[0].filter == nullptr && jobs[0].after == nullptr))
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return 0;
    }

    // The chains shaped as the first one is share the lanes; the rest run alone.
    const SideBySideJob& model = jobs[0];
    const std::size_t stageCount = model.stages[0].filter == nullptr ? 0 : model.stages[1].filter != nullptr ? 2 : 1;
    const bool withAfter = model.after != nullptr;
    const std::size_t step = stageCount > 0 ? std::max<std::size_t> (model.stages[0].filter->subBlockLength, 1) : 1;
    // Frames past the last grid point; a grid of a power of two frames (the voices' 32) is
    // counted without a division.
    const std::size_t gridMask = (step & (step - 1)) == 0 ? step - 1 : 0;
    const auto gridOffset = [step, gridMask] (std::uint64_t position)
    { return (std::size_t) (gridMask != 0 || step == 1 ? position & gridMask : position % step); };
    // The lanes' jobs and, per stage, their channels' records and where their cutoff and
    // resonance are read. Those at the call's start are asked for at once: the voices wrote them
    // before their oscillators ran, and read one lane after the other, each waited for memory.
    // Each is read only in its lanes' first `used` places (the jobs' first `count`, for `fitted`),
    // all written here: nothing in them is cleared first.
    std::array<const SideBySideJob*, maximumSideBySide> lanes;
    std::array<std::array<Channel*, maximumSideBySide>, 2> states;
    std::array<std::array<Lane*, maximumSideBySide>, 2> records;
    std::array<std::array<Controls, maximumSideBySide>, 2> sources;
    std::array<float*, maximumSideBySide> data;
    static_assert (DcBlocker::maximumLanes >= maximumSideBySide, "every lane's blocker runs beside it");
    std::array<DcBlocker::Section*, maximumSideBySide> afterRecords;
    std::array<bool, maximumSideBySide> fitted;
    // Whether a job is shaped as the first; its channels go to lane `at` as they are found (each
    // channel looked up once), and stand only where it fits.
    const auto fits = [&] (const SideBySideJob& job, std::size_t at)
    {
        if ((job.stages[1].filter != nullptr) != (stageCount == 2)
            || (job.stages[0].filter != nullptr) != (stageCount > 0) || (job.after != nullptr) != withAfter)
            return false;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            const auto& stage = job.stages[k];
            if (stage.filter == nullptr)
                return false;
            states[k][at] = stage.filter->channelState (job.channel);
            if (states[k][at] == nullptr || std::max<std::size_t> (stage.filter->subBlockLength, 1) != step
                || (stage.before.gain == nullptr) != (model.stages[k].before.gain == nullptr))
                return false;
        }
        return true;
    };
    std::size_t used = 0;
    for (std::size_t j = 0; j < count; ++j)
    {
        fitted[j] = fits (jobs[j], used);
        if (! fitted[j])
            continue;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            records[k][used] = &states[k][used]->lane;
            sources[k][used] = controlsOf (*jobs[j].stages[k].parameters);
            hwy::Prefetch (sources[k][used].cutoff.values); // at (0)
            hwy::Prefetch (sources[k][used].resonance.values);
        }
        data[used] = jobs[j].data;
        afterRecords[used] = jobs[j].after;
        lanes[used++] = &jobs[j];
    }
    if (used < 2 || frames == 0)
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return 0;
    }
    if (used < count)
        for (std::size_t j = 0; j < count; ++j)
            if (! fitted[j])
                alone (jobs[j]);

    // Per stage, the lanes' coefficients and states, what new coefficients are formed from, and
    // the frames of a chunk, lanes side by side. The rows stand for the lanes' own records until
    // the call ends. Lanes beyond the jobs are zero throughout (no coefficients, no input, no
    // output) and never take coefficients; their rows are cleared each call.
    const std::size_t width = (used + 3) / 4 * 4;
    alignas (64) std::array<std::array<double, rowCount * stride>, 2> rows;
    // The vector set-up reads every lane's controls, also those of lanes that take none: a stage's
    // are zeroed when its first lane takes coefficients (in the usual block none does).
    alignas (64) std::array<std::array<double, controlCount * stride>, 2> controls;
    // Some lane of the stage took coefficients in the call, or it went in step and may have (its
    // controls zeroed first).
    std::array<bool, 2> stageTook {};
    for (std::size_t k = 0; k < stageCount && used < width; ++k)
    {
        for (std::size_t r = 0; r < rowCount; ++r)
            std::fill (rows[k].begin() + (std::ptrdiff_t) (r * stride + used),
                       rows[k].begin() + (std::ptrdiff_t) (r * stride + width), 0.0);
    }
    // Lane v of stage k at the start of a run, a grid point or the call's start (`atGridPoint` says
    // which): whether it takes coefficients there, and from what; they are formed for all lanes
    // at once (takeCoefficients). Within the call only a lane's cutoff and damping can move (its
    // type, rate and retune are its filter's): once written, the rest stand while the damping does.
    std::array<std::array<bool, maximumSideBySide>, 2> written {};
    const auto taking = [&controls, &stageTook] (std::size_t k)
    {
        if (! stageTook[k])
        {
            std::memset (controls[k].data(), 0, sizeof controls[k]);
            stageTook[k] = true;
        }
    };
    const auto writeStanding = [&lanes, &states, &controls, &written] (std::size_t k, std::size_t v)
    {
        const StateVariableFilter& filter = *lanes[v]->stages[k].filter;
        const Channel& c = *states[k][v];
        double* control = controls[k].data();
        written[k][v] = true;
        const Mix m = mixOf (filter.type, c.k);
        control[rate * stride + v] = (double) (float) filter.sampleRate;
        control[damping * stride + v] = c.k;
        control[mix0 * stride + v] = m.input;
        control[mix1 * stride + v] = m.band;
        control[mix2 * stride + v] = m.low;
        control[keepsOutputs * stride + v] = filter.retune == Retune::keepsIntegratorOutputs ? 1.0 : 0.0;
    };
    const auto begin = [&] (std::size_t k, std::size_t v, std::size_t t, bool atGridPoint)
    {
        StateVariableFilter& filter = *lanes[v]->stages[k].filter;
        Channel& c = *states[k][v];
        double* control = controls[k].data();
        float x = 0.0f;
        bool taken = false;
        if (atGridPoint || ! c.valid)
        {
            const Controls& source = sources[k][v];
            const float cutoffThere = t == 0 ? source.cutoff.atStart() : source.cutoff.at (t);
            const float resonanceThere = t == 0 ? source.resonance.atStart() : source.resonance.at (t);
            taken = ! filter.holds (c, cutoffThere, resonanceThere);
            if (taken)
                filter.takeControls (c, cutoffThere, resonanceThere, x);
        }
        if (taken)
            taking (k);
        control[takes * stride + v] = taken ? 1.0 : 0.0;
        if (! taken)
            return;
        control[cutoff * stride + v] = x;
        if (! written[k][v] || std::memcmp (&control[damping * stride + v], &c.k, sizeof (double)) != 0)
            writeStanding (k, v);
    };

    // A stage whose lanes share one grid and whose channels have taken controls of their type
    // (every voice of a chord) asks at a grid point only what can move there: the cutoff's and
    // the resonance's bits. Where only the cutoff moved (an envelope or LFO on it, the usual
    // moving filter), the lane takes coefficients as `holds` and `takeControls` would have it,
    // without their other questions; at every grid point of every voice, those had been most of
    // the lanes' set-up. A moved resonance takes the whole way (`begin`).
    std::array<bool, 2> inStep {};
    std::array<std::array<CutoffLimits, maximumSideBySide>, 2> limits; // each lane's, where in step
    const auto beginInStep = [&] (std::size_t k, std::size_t v, std::size_t t)
    {
        Channel& c = *states[k][v];
        double* control = controls[k].data();
        const float cutoffThere = sources[k][v].cutoff.at (t), resonanceThere = sources[k][v].resonance.at (t);
        if (std::memcmp (&resonanceThere, &c.lastResonance, sizeof (float)) != 0)
        {
            begin (k, v, t, true);
            return control[takes * stride + v] != 0.0;
        }
        if (std::memcmp (&cutoffThere, &c.lastCutoff, sizeof (float)) == 0)
        {
            control[takes * stride + v] = 0.0;
            return false;
        }
        c.lastCutoff = cutoffThere;
        control[takes * stride + v] = 1.0;
        control[cutoff * stride + v] = limits[k][v].limit (cutoffThere);
        return true;
    };

    // Where each lane's run ends: its next grid point, or the block's end. The controls there are
    // asked for as the run starts: read only when it ends, they had left the cache, and the wait
    // for them was half the set-up's time.
    std::array<std::array<std::size_t, maximumSideBySide>, 2> runEnd; // per stage; each lane's set as it begins
    const auto fetchControls = [&sources, frames] (std::size_t k, std::size_t v, std::size_t at)
    {
        if (at >= frames)
            return;
        hwy::Prefetch (&sources[k][v].cutoff.at (at));
        hwy::Prefetch (&sources[k][v].resonance.at (at));
    };
    for (std::size_t k = 0; k < stageCount; ++k)
        recordsToRows (records[k].data(), used, rows[k].data());
    // Stage by stage, then lane by lane: a stage's rows and controls are found once, not again for
    // each lane.
    std::array<std::size_t, maximumSideBySide> toGrid;
    bool sharedGrid = true; // every lane's grid points are the first's
    for (std::size_t v = 0; v < used; ++v)
    {
        toGrid[v] = step - gridOffset (lanes[v]->gridPosition);
        sharedGrid = sharedGrid && toGrid[v] == toGrid[0];
    }
    // A stage none of whose lanes takes coefficients anywhere in the call (see heldThrough below)
    // is known as such before its start is taken, which it then skips: a lane's start takes them
    // at a grid point where its controls moved, or where its channel has taken none.
    std::array<bool, 2> heldThrough {};
    const auto holdsThrough = [&] (std::size_t k, std::size_t v)
    {
        const StateVariableFilter& filter = *lanes[v]->stages[k].filter;
        const Channel& c = *states[k][v];
        const Controls& source = sources[k][v];
        const bool startHolds =
            toGrid[v] == step ? filter.holds (c, source.cutoff.atStart(), source.resonance.atStart()) : c.valid;
        return startHolds && filter.controlsHoldFrom (c, std::min (toGrid[v], frames), frames, step, source);
    };
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        bool held = true;
        for (std::size_t v = 0; v < used && held; ++v)
            held = holdsThrough (k, v);
        heldThrough[k] = held;
        if (held)
            continue;
        for (std::size_t v = 0; v < used; ++v)
        {
            begin (k, v, 0, toGrid[v] == step);
            runEnd[k][v] = std::min (toGrid[v], frames);
            fetchControls (k, v, runEnd[k][v]);
        }
    }
    // Controls that hold (the usual block) leave every lane's coefficients as they are.
    for (std::size_t k = 0; k < stageCount; ++k)
        if (stageTook[k])
            takeCoefficients (rows[k].data(), controls[k].data(), width);

    // The drive's gains laid out as the work is, frame by frame: a held lane's column is filled
    // once per call, a moving lane's for each chunk; the lanes beyond the jobs multiply their
    // zeros by 1. Every lane held at one gain (the usual drive of 0 dB: 1) needs no layout: the
    // work is scaled by it as a whole, each product rounded alike.
    constexpr std::size_t chunk = 64;
    alignas (64) std::array<std::array<float, chunk * stride>, 2> gains;
    std::array<bool, 2> anyMoving {}, oneGain {};
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        if (model.stages[k].before.gain == nullptr)
            continue;
        // The usual block asks each lane only whether it holds the first lane's gain, and stops
        // at the first that does not. The answer stays in a local until then: a flag stored in
        // the loop might alias what the loop reads, which was then read again for each lane.
        const Saturation& first = lanes[0]->stages[k].before;
        bool one = first.held;
        for (std::size_t v = 1; v < used && one; ++v)
        {
            const Saturation& before = lanes[v]->stages[k].before;
            one = before.held && std::memcmp (before.gain, first.gain, sizeof (float)) == 0;
        }
        oneGain[k] = one;
        if (one)
        {
            gains[k][0] = first.gain[0];
            continue;
        }
        std::array<float, stride> held;
        held.fill (1.0f);
        for (std::size_t v = 0; v < used; ++v)
        {
            const Saturation& before = lanes[v]->stages[k].before;
            anyMoving[k] = anyMoving[k] || ! before.held;
            if (before.held)
                held[v] = before.gain[0];
        }
        // A chunk is at most `chunk` frames long; the row is laid out in doubling copies.
        const std::size_t rowsUsed = std::min (chunk, frames);
        float* const laid = gains[k].data();
        std::memcpy (laid, held.data(), width * sizeof (float));
        for (std::size_t filled = 1; filled < rowsUsed; filled *= 2)
            std::memcpy (laid + filled * width, laid, std::min (filled, rowsUsed - filled) * width * sizeof (float));
    }

    // The frames of a chunk go through frame-major work buffers: `gather`, then every stage in
    // turn (`shape`, the saturation before stage k, then its runs), then `scatter`; the voices'
    // data is left as it was until then.
    alignas (64) std::array<std::array<float, chunk * stride>, 2> work;
    const auto gather = [&] (float* to, std::size_t from, std::size_t m)
    { VornakDSP::Vec::gatherLanes (data.data(), used, width, from, m, to); };
    const auto shape = [&] (std::size_t k, float* buffer, std::size_t from, std::size_t m)
    {
        if (oneGain[k])
        {
            if (gains[k][0] != 1.0f) // a gain of 1 leaves the work as it is
                VornakDSP::Vec::tanhOfScaled (buffer, gains[k][0], buffer, m * width);
            else
                VornakDSP::Vec::tanh (buffer, buffer, m * width);
        }
        else if (model.stages[k].before.gain != nullptr)
        {
            if (anyMoving[k])
                for (std::size_t v = 0; v < used; ++v)
                    if (const Saturation& before = lanes[v]->stages[k].before; ! before.held)
                        for (std::size_t i = 0; i < m; ++i)
                            gains[k][i * width + v] = before.gain[from + i];
            VornakDSP::Vec::tanhOfProduct (buffer, gains[k].data(), buffer, m * width);
        }
    };
    const auto scatter = [&] (const float* from, std::size_t t, std::size_t m)
    { VornakDSP::Vec::scatterLanes (from, used, width, t, m, data.data()); };

    // Stage k over a chunk's frames [t, t + m) in place, its runs stopping at every grid point of
    // any lane: a lane whose own run ends there clears a poisoned memory and takes its
    // coefficients. A stage's grid points read only its own controls and records, so stage by
    // stage gives what both stages at each point gave, with one gather and scatter per chunk.
    const auto runByRun = [&] (std::size_t k, float* buffer, std::size_t t, std::size_t m, float* afterRows)
    {
        auto& ends = runEnd[k];
        const std::size_t end = t + m;
        for (std::size_t u = t; u < end;)
        {
            const std::size_t next =
                std::min (inStep[k] ? ends[0] : *std::min_element (ends.begin(), ends.begin() + (std::ptrdiff_t) used),
                          end);
            float* run = buffer + (u - t) * width;
            runLanes (rows[k].data(), width, run, run, next - u, afterRows);
            u = next;
            bool anyTaken = false;
            if (inStep[k] && u == ends[0])
            {
                if (! statesFinite (rows[k].data(), width))
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        double* r = rows[k].data() + v;
                        Lane::clearIfPoisoned (r[s1 * stride], r[s2 * stride], r[p1 * stride], r[p2 * stride],
                                               r[x1 * stride]);
                    }
                const std::size_t nextEnd = std::min (u + step, frames);
                if (u < frames)
                {
                    // In step, every lane's run ends where the first's does: only that is kept.
                    ends[0] = nextEnd;
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        anyTaken = beginInStep (k, v, u) || anyTaken;
                        fetchControls (k, v, nextEnd);
                    }
                }
            }
            else if (! inStep[k])
                for (std::size_t v = 0; v < used; ++v)
                {
                    controls[k][takes * stride + v] = 0.0;
                    if (ends[v] != u)
                        continue;
                    double* r = rows[k].data() + v;
                    Lane::clearIfPoisoned (r[s1 * stride], r[s2 * stride], r[p1 * stride], r[p2 * stride],
                                           r[x1 * stride]);
                    if (u < frames)
                    {
                        begin (k, v, u, true);
                        anyTaken = anyTaken || controls[k][takes * stride + v] != 0.0;
                        ends[v] = std::min (u + step, frames);
                        fetchControls (k, v, ends[v]);
                    }
                }
            if (anyTaken)
                takeCoefficients (rows[k].data(), controls[k].data(), width);
        }
    };

    // Why a held stage goes through a chunk whole: when none of its lanes' controls move at any
    // of their grid points after the call's start (a held chord; or the stage whose cutoff no
    // envelope moves), none of them takes coefficients inside the call, and its runs need not
    // stop at grid points. A grid point's one other task, clearing a poisoned memory, is not
    // needed while every memory is finite at a chunk's end (a memory that is no longer finite
    // never comes back): a held stage writes the chunk into the other buffer, so that when it ends
    // with one that is not, it goes again from its states and input at the chunk's start, run by
    // run, and from then on. A stage whose lanes took coefficients at the call's start may hold
    // from then on (a chord's first block).
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        if (heldThrough[k])
            continue;
        bool held = true; // in a local, as the one gain's answer
        for (std::size_t v = 0; v < used && held; ++v)
            held =
                lanes[v]->stages[k].filter->controlsHoldFrom (*states[k][v], runEnd[k][v], frames, step, sources[k][v]);
        heldThrough[k] = held;
    }
    // A stage that goes run by run on one grid, its channels having taken controls of their type,
    // takes its grid points in step (`beginInStep`). Every lane's standing controls are written
    // for it here, where they are not yet (the controls zeroed first if none were), rather than
    // asked after at each grid point of each lane: there it then writes only a moved cutoff.
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        bool together = sharedGrid && ! heldThrough[k];
        for (std::size_t v = 0; v < used && together; ++v)
        {
            const StateVariableFilter& filter = *lanes[v]->stages[k].filter;
            const Channel& c = *states[k][v];
            together = c.valid && c.dampingTaken && filter.type == c.lastType;
            limits[k][v] = filter.cutoffLimits();
        }
        inStep[k] = together;
        if (! together)
            continue;
        taking (k);
        for (std::size_t v = 0; v < used; ++v)
            if (! written[k][v])
                writeStanding (k, v);
    }
    // The DC blockers after the chains: read once, written back as the call ends. They ride in
    // the last filter's pass, where their recursions fill the time the filter's leave (a pass of
    // their own cost as much again); chains without a filter run them alone.
    std::optional<DcBlocker::Lanes> blockers;
    if (withAfter)
        blockers.emplace (afterRecords.data(), used, width);
    float* const afterRows = blockers && stageCount > 0 ? blockers->rowsInUse() : nullptr;
    for (std::size_t t = 0; t < frames;)
    {
        const std::size_t m = std::min (chunk, frames - t);
        float* live = work[0].data();
        gather (live, t, m);
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            shape (k, live, t, m);
            float* const after = k + 1 == stageCount ? afterRows : nullptr;
            if (heldThrough[k])
            {
                float* const other = live == work[0].data() ? work[1].data() : work[0].data();
                alignas (64) std::array<double, 2 * stride> startStates;
                std::memcpy (startStates.data(), rows[k].data() + s1 * stride, sizeof startStates);
                DcBlocker::Lanes::Memories afterAtStart;
                if (after != nullptr)
                    blockers->keepMemories (afterAtStart);
                runLanes (rows[k].data(), width, live, other, m, after);
                if (statesFinite (rows[k].data(), width))
                {
                    live = other;
                    continue;
                }
                // From the chunk's start, each lane's run ends at its next grid point; any grid
                // point at the chunk's start had nothing to do (the memories were finite there).
                std::memcpy (rows[k].data() + s1 * stride, startStates.data(), sizeof startStates);
                if (after != nullptr)
                    blockers->restoreMemories (afterAtStart);
                heldThrough[k] = false;
                for (std::size_t v = 0; v < used; ++v)
                    runEnd[k][v] = std::min (t + step - gridOffset (lanes[v]->gridPosition + t), frames);
            }
            runByRun (k, live, t, m, after);
        }
        if (blockers && stageCount == 0)
            blockers->run (live, m);
        scatter (live, t, m);
        t += m;
    }

    for (std::size_t k = 0; k < stageCount; ++k)
        rowsToRecords (rows[k].data(), used, records[k].data(), stageTook[k]);
    return used;
}
