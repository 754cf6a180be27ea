// The envelope over a block: a voice at rest or a note settled on its sustain writes its level
// at once, a held note's decay known not to arrive in the block takes its steps alone
// (walksUnarrivedDecay), anything else is cut into runs of one gate value, each walked by
// walkRun (both in ADSRWalk.cpp).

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

bool ADSR::restsThroughout (std::size_t n, const float* gate, const float* trigger, const ADSRParameters& p) const noexcept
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

bool ADSR::startsFromRest (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                           const ADSRParameters& p, StartInputs& inputs) const noexcept
{
    // The gate rises at frame 0 onto a level at 0 and holds up: frame 0 starts the attack from
    // 0 whatever the state was, and nothing after it ends or restarts the note. The attack time
    // counts at frame 0 alone, and the release time goes unused (the rates a block uses are
    // worked out in it): neither is asked whether it moves.
    if (! (n > 0 && n <= startFramesKept && ! previousGate && level == 0.0 && p.gateHeld && p.velocityHeld
           && firstGate (gate, p) == 1.0f && ! (trigger != nullptr && retrigger) && ! p.decay.moves()
           && ! p.sustain.moves()))
        return false;
    inputs = { sampleRate,          n,
               p.attack.at (0),     p.decay.at (0),
               p.sustain.at (0),    velocityFactor[0],
               p.decay.isBuffered(), p.outputUnread };
    return true;
}

ADSR::WalkState ADSR::walkState() const noexcept
{
    WalkState w;
    w.previousGate = previousGate;
    w.state = state;
    w.level = level;
    w.restFrame = restFrame;
    w.anchorState = anchorState;
    w.anchorLevel = anchorLevel;
    w.anchorStep = anchorStep;
    w.anchorTarget = anchorTarget;
    w.anchorFactor = anchorFactor;
    w.anchorFrames = anchorFrames;
    w.lanePowers = lanePowers;
    w.laneOrigin = laneOrigin;
    w.laneStep = laneStep;
    w.clearUntil = clearUntil;
    w.clearKnown = clearKnown;
    w.heldSlopeKnown = heldSlopeKnown;
    w.heldDecayRuns = heldDecayRuns;
    w.heldSlope = heldSlope;
    w.attackRate = attackRate;
    w.decayHeld = decayRates.held;
    w.decayFirst = decayRates.first;
    w.decayTime = decayRates.heldTime;
    w.decayRate = decayRates.heldRate;
    w.decayRateKept = decayRates.heldRateKept;
    w.releaseHeld = releaseRates.held;
    w.releaseFirst = releaseRates.first;
    w.releaseTime = releaseRates.heldTime;
    w.releaseRate = releaseRates.heldRate;
    w.releaseRateKept = releaseRates.heldRateKept;
    return w;
}

void ADSR::takeWalkState (const WalkState& w) noexcept
{
    previousGate = w.previousGate;
    state = w.state;
    level = w.level;
    restFrame = w.restFrame;
    anchorState = w.anchorState;
    anchorLevel = w.anchorLevel;
    anchorStep = w.anchorStep;
    anchorTarget = w.anchorTarget;
    anchorFactor = w.anchorFactor;
    anchorFrames = w.anchorFrames;
    lanePowers = w.lanePowers;
    laneOrigin = w.laneOrigin;
    laneStep = w.laneStep;
    clearUntil = w.clearUntil;
    clearKnown = w.clearKnown;
    heldSlopeKnown = w.heldSlopeKnown;
    heldDecayRuns = w.heldDecayRuns;
    heldSlope = w.heldSlope;
    attackRate = w.attackRate;
    decayRates.held = w.decayHeld;
    decayRates.first = w.decayFirst;
    decayRates.heldTime = w.decayTime;
    decayRates.heldRate = w.decayRate;
    decayRates.heldRateKept = w.decayRateKept;
    releaseRates.held = w.releaseHeld;
    releaseRates.first = w.releaseFirst;
    releaseRates.heldTime = w.releaseTime;
    releaseRates.heldRate = w.releaseRate;
    releaseRates.heldRateKept = w.releaseRateKept;
}

void ADSR::process (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                    const float* trigger, const ADSRParameters& p)
{
    // Only an envelope at rest with its gate down may start a note's first block from rest: any
    // other goes on to the walk with two questions asked.
    if (sharedClear != nullptr && ! previousGate && level == 0.0)
        startFromRest (out, frames, gate, velocityFactor, trigger, p);
    else
        walkBlock (out, frames, gate, velocityFactor, trigger, p);
}

void ADSR::startFromRest (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                          const float* trigger, const ADSRParameters& p) noexcept
{
    // A chord's notes starting alike: the first envelope walks the block and keeps what it gave,
    // the others take it.
    StartInputs inputs;
    if (! startsFromRest (frames, gate, velocityFactor, trigger, p, inputs))
    {
        walkBlock (out, frames, gate, velocityFactor, trigger, p);
        return;
    }
    auto& kept = sharedClear->start;
    if (inputs.sameAs (kept.inputs))
    {
        takeWalkState (kept.after);
        if (! p.outputUnread)
            std::copy_n (kept.out.data(), frames, out);
        return;
    }
    walkBlock (out, frames, gate, velocityFactor, trigger, p);
    kept.inputs = inputs;
    kept.after = walkState();
    if (! p.outputUnread)
        std::copy_n (out, frames, kept.out.data());
}

void ADSR::walkBlock (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                      const float* trigger, const ADSRParameters& p) noexcept
{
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
