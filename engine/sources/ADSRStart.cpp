// A note's first block from rest and the block after it, kept in the answer a voice set's
// envelopes share and taken by those that would walk them alike. Apart from ADSRRun.cpp, so
// that process, which asks whether to come here, keeps a call's cost for every other block.

#include "engine/sources/ADSR.h"

#include <algorithm>

namespace VornakDSP
{
bool ADSR::startsFromRest (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                           const ADSRParameters& p, StartInputs& inputs) const noexcept
{
    // The gate rises at frame 0 onto a level at 0 and holds up: frame 0 starts the attack from
    // 0 whatever the state was, and nothing after it ends or restarts the note. The attack time
    // counts at frame 0 alone, and the release time goes unused (the rates a block uses are
    // worked out in it): neither is asked whether it moves.
    if (! (! previousGate && level == 0.0 && holdsUpAlike (n, gate, trigger, p)))
        return false;
    inputs = { sampleRate,           n,
               p.attack.at (0),      p.decay.at (0),
               p.sustain.at (0),     velocityFactor[0],
               p.decay.isBuffered(), p.outputUnread };
    return true;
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
    }
    else
    {
        walkBlock (out, frames, gate, velocityFactor, trigger, p);
        kept.inputs = inputs;
        kept.after = walkState();
        if (! p.outputUnread)
            std::copy_n (out, frames, kept.out.data());
        ++kept.generation;
        kept.nextKept = false;
    }
    holdsKeptStart = true;
    startGeneration = kept.generation;
}

void ADSR::nextAfterStart (float* out, std::size_t n, const float* gate, const float* velocityFactor,
                           const float* trigger, const ADSRParameters& p) noexcept
{
    // The gate held up through the block with no retrigger, the decay time and sustain holding:
    // from the start's state the block follows from these inputs alone.
    auto& kept = sharedClear->start;
    if (! (startGeneration == kept.generation && holdsUpAlike (n, gate, trigger, p)))
    {
        walkBlock (out, n, gate, velocityFactor, trigger, p);
        return;
    }
    const NextInputs inputs {
        n, p.decay.at (0), p.sustain.at (0), velocityFactor[0], p.decay.isBuffered(), p.outputUnread
    };
    if (kept.nextKept && inputs.sameAs (kept.nextInputs))
    {
        takeWalkState (kept.afterNext);
        holdsKeptStart = false;
        if (! p.outputUnread)
            std::copy_n (kept.nextOut.data(), n, out);
        return;
    }
    walkBlock (out, n, gate, velocityFactor, trigger, p);
    kept.nextKept = true;
    kept.nextInputs = inputs;
    kept.afterNext = walkState();
    if (! p.outputUnread)
        std::copy_n (out, n, kept.nextOut.data());
}

} // namespace VornakDSP
