// The envelope over a block: a voice at rest or a note settled on its sustain writes its level
// at once, a held note's decay known not to arrive in the block takes its steps alone
// (walksUnarrivedDecay), anything else is cut into runs of one gate value, each walked by
// walkRun (both in ADSRWalk.cpp). A note's first block from rest, and the block after it, may be
// taken from another envelope's (ADSRStart.cpp).

#include "engine/sources/ADSR.h"

#include "engine/sources/ADSRLevels.h"

#include <algorithm>

namespace VornakDSP
{
using namespace ADSRLevels;

bool ADSR::holdsSteadyLevel (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                             const ADSRParameters& p) noexcept
{
    if (state != decay || ! previousGate || n == 0)
        return false;

    // The output is the level rounded to float. Once the level rounds to the target's float the
    // walk puts it on the target and holds it there, writing that float to every frame: so does
    // this. A level still on its way is walked.
    const float velocity = velocityFactor[0];
    const float sustain = p.sustain.at (0);
    const double target = unitOrZero (sustain) * (double) unitOrZero (velocity);
    if (level != target && (target < silenceLevel && level < silenceLevel))
        return false; // the walk snaps such a level onto its target: let it
    if (level != target && (float) level != (float) target)
        return false;

    // Counted rather than searched, so the loops vectorise.
    int changes = 0;
    if (p.gateHeld && p.velocityHeld)
        changes = firstGate (gate, p) != 1.0f;
    else
        for (std::size_t i = 0; i < n; ++i)
            changes += (gate[i] != 1.0f) + (! p.velocityHeld && velocityFactor[i] != velocity);
    if (trigger != nullptr && retrigger)
        for (std::size_t i = 0; i < n; ++i)
            changes += trigger[i] != 0.0f;
    if (p.sustain.moves())
        for (std::size_t i = 0; i < n; ++i)
            changes += p.sustain.buffer[i] != sustain;
    if (changes != 0)
        return false;
    level = target;
    return true;
}

bool ADSR::restsThroughout (std::size_t n, const float* gate, const float* trigger,
                            const ADSRParameters& p) const noexcept
{
    if (! ((state == release || state == killed) && level == 0.0))
        return false;
    int raised = 0; // counted rather than searched, so the loops vectorise
    if (p.gateHeld)
        raised = n > 0 && firstGate (gate, p) != 0.0f;
    else
        for (std::size_t i = 0; i < n; ++i)
            raised += gate[i] != 0.0f;
    if (trigger != nullptr && retrigger)
        for (std::size_t i = 0; i < n; ++i)
            raised += trigger[i] != 0.0f;
    return raised == 0;
}

void ADSR::process (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                    const float* trigger, const ADSRParameters& p)
{
    // Only an envelope at rest with its gate down may start a note's first block from rest, and
    // only one holding a kept start's state may take the block after it: any other goes on to
    // the walk.
    if (sharedClear != nullptr && ! previousGate && level == 0.0)
        startFromRest (out, frames, gate, velocityFactor, trigger, p);
    else if (holdsKeptStart)
        nextAfterStart (out, frames, gate, velocityFactor, trigger, p);
    else
        walkBlock (out, frames, gate, velocityFactor, trigger, p);
}

void ADSR::walkBlock (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                      const float* trigger, const ADSRParameters& p) noexcept
{
    holdsKeptStart = false;
    const auto n = std::min (frames, Vec::workBufferSize);

    // A held note's decay on its way, known not to arrive in this block (a held chord's
    // envelopes, block after block): its steps alone. Any other block leaves the next one to ask
    // all its inputs again.
    heldDecayRuns = false;
    if (walksUnarrivedDecay (out, n, gate, velocityFactor, trigger, p))
    {
        if (frames > n && ! p.outputUnread)
            Vec::fill (out[n - 1], out + n, frames - n);
        return;
    }

    // At rest with the gate down throughout (an idle voice): the walk would write zeros and
    // change nothing.
    if (restsThroughout (n, gate, trigger, p))
    {
        restFrame = 0;
        if (! p.outputUnread)
            Vec::zero (out, frames);
        previousGate = false;
        return;
    }

    // A held note that has settled on its sustain level: the per-frame walk below would write the
    // same level to every frame and change nothing, so write it at once.
    if (holdsSteadyLevel (n, gate, velocityFactor, trigger, p))
    {
        restFrame = n; // a held note
        const auto f = (float) level;
        if (! p.outputUnread)
            Vec::fill (f * f, out, frames); // the square the walk writes to every frame
        return;
    }

    timeToRate (p.decay, decayRates, n);
    timeToRate (p.release, releaseRates, n);

    // Runs of one gate value without a retrigger: within one, nothing starts or ends a note.
    restFrame = 0;
    const bool retriggers = trigger != nullptr && retrigger;
    for (std::size_t i = 0; i < n;)
    {
        const float g = i == 0 ? firstGate (gate, p) : gate[i];
        enterFrame (i, g, trigger, p);
        // Most blocks hold one gate value throughout: counted first, since a count vectorises
        // where the search does not.
        int changes = 0;
        if (! (p.gateHeld && ! retriggers))
            for (std::size_t k = i + 1; k < n; ++k)
                changes += (gate[k] != g) + (retriggers && trigger[k] != 0.0f);
        std::size_t end = changes == 0 ? n : i + 1;
        while (end < n && gate[end] == g && ! (retriggers && trigger[end] != 0.0f))
            ++end;
        walkRun (out, i, end, g != 0.0f, velocityFactor, p);
        i = end;
    }

    if (frames > n && ! p.outputUnread)
        Vec::fill (out[n - 1], out + n, frames - n);
}

} // namespace VornakDSP
