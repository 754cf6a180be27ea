#pragma once

#include "engine/kernel/ParameterSignal.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/FloatBits.h"
#include "foundation/VectorOps.h"

#include <array>
#include <cstdint>
#include <limits>

namespace VornakDSP
{
struct ADSRParameters
{
    ParameterSignal attack;  // ms
    ParameterSignal decay;   // ms, the time constant of the exponential approach
    ParameterSignal sustain; // fraction 0..1 of the velocity factor
    ParameterSignal release; // ms
    // The gate and the velocity factor are known to hold their first frame's value through the
    // block (no note event in it): the envelope need not scan them for changes. A held velocity
    // factor is read at its first frame only, so its owner need not fill the rest.
    bool gateHeld = false;
    bool velocityHeld = false;
    // With gateHeld, the value the gate holds when its owner knows it without the buffer (a
    // buffer no event wrote in this block lies cold: reading it costs a cache miss per voice and
    // block); below 0 when not known, and the buffer is read.
    float knownGate = -1.0f;
    // No one reads this block's output: it need not be written (a block may leave it holding
    // anything). The envelope moves on all the same.
    bool outputUnread = false;
};

// The envelope's names its walk state (below) takes as well.
struct ADSRTypes
{
    enum State
    {
        attack = 0,
        decay = 1, // decay and sustain
        release = 2,
        killed = 4
    };

    // A held decay's inputs as the block's first frame gives them: equal ones give the same slope
    // (the same rounded sustain, velocity and rate; a buffered time and a constant one round
    // apart). Told apart bit for bit: equal bits give the very slope they gave, and the three
    // questions then take no float compares with their NaN branches, in every envelope's block.
    struct SlopeInputs
    {
        float sustain = 0.0f, velocity = 0.0f, decayMs = 0.0f;
        bool decayBuffered = false;
        bool sameAs (const SlopeInputs& o) const noexcept
        {
            return sameBits (sustain, o.sustain) && sameBits (velocity, o.velocity) && sameBits (decayMs, o.decayMs)
                   && decayBuffered == o.decayBuffered;
        }
    };
};

// The envelope's settings: ahead of its walk state, so that the retrigger a held or resting block
// asks shares the line that state starts on.
struct ADSRSettings
{
    bool retrigger = false;
};

// The state a block with its gate held up leaves: everything such a block may move (a gate
// fall's release level and a kill's fade level it leaves as they were). The envelope holds it
// whole, so that a kept block hands it on in one assignment and a field added to it is handed on
// with the rest.
struct ADSRWalkState
{
    // Per-sample increments for a time in ms, one for the block while the time holds: the part a
    // block leaves. The buffer of a time that moves is the envelope's own, outside the walk
    // state, so a held time touches no buffer line.
    struct Rate
    {
        float first = 0.0f; // the increment while held
        // The last held time (ms) and its rate: a time at rest costs no division per block.
        float heldTime = 0.0f, heldRate = 0.0f;
        bool held = true;
        bool heldRateKept = false;
        float at (const Vec::AlignedBuffer& buffer, std::size_t i) const noexcept { return held ? first : buffer[i]; }
    };

    // What a held or resting block reads (the state, the level, the gate last seen) first, at
    // the start: the rest is the walk's, which such a block never reaches.
    bool previousGate = false;
    int state = ADSRTypes::release;
    // Kept in double so that a linear release of 22,050 steps lands on 0 on its last step
    // rather than a few samples early or late from accumulated rounding.
    double level = 0.0;
    std::size_t restFrame = 0;
    // The running segment's anchor: the state it belongs to (−1: none), the level there, frames
    // since, and the slope: the step of a linear segment, or the decay's target and factor.
    int anchorState = -1;
    double anchorLevel = 0.0, anchorStep = 0.0, anchorTarget = 0.0, anchorFactor = 1.0;
    uint64_t anchorFrames = 0;
    static constexpr std::size_t decayLanes = 8;
    // Frame m after the anchor takes lanePowers[laneOf (m)]. The lanes are kept turned so that
    // a held note's blocks start on lane 0: their steps are then whole, with no lanes left over
    // at either end (turning them moves each lane's power, not its value).
    std::array<double, decayLanes> lanePowers {};
    std::size_t laneOrigin = 0;
    double laneStep = 1.0;
    uint64_t clearUntil = 0;
    bool clearKnown = false;
    // A held decay's first-frame inputs its slope (target and factor) was last found to match:
    // equal ones give the same slope, so a held note's blocks need not work it out again.
    // Forgotten where the slope is anchored anew or the sample rate changes.
    ADSRTypes::SlopeInputs heldSlope;
    bool heldSlopeKnown = false;
    // The last block took the held decay's steps alone (walksUnarrivedDecay), and nothing has
    // moved the envelope since but those steps: its state, anchor, gate and slope are as that
    // block left them, so the next one asks only its slope's inputs and its frame count.
    bool heldDecayRuns = false;
    float attackRate = 1.0f; // per sample, taken where the running attack started
    Rate decayRates, releaseRates;
};

/*
    The voice envelope: a linear attack to the velocity factor, an exponential decay towards
    sustain × velocity (each sample covers rate × the remaining distance), a linear release from
    the level at the gate fall to 0, and a kill that fades from the velocity factor to 0 in 128
    samples. The output is the square of the level.

    Each segment is walked in closed form from the frame where it last started or changed its
    slope (its anchor): a linear segment's level is the anchor's level plus the frame count times
    the step, the decay's is the target plus the anchor's distance to it times a power of
    (1 − rate) carried in eight interleaved lanes. No sample waits on the previous sample's
    level, so a segment costs little more than a held sustain. Anchors fall on frames the notes and
    parameters decide, never on a call's start, so the walk is the same at every block size.

    Gate buffer: exactly 1.0 while the note is held, 0 otherwise; a rise starts the attack from
    the current level. With retrigger on, a non-zero trigger sample restarts the attack as well.
    An attack that finds the level at or above its peak (the velocity factor) goes straight to the
    decay, which brings the level down to this note's sustain.

    While decaying towards 0 or releasing, a level below 1e-6 (−120 dB before squaring) is taken
    as 0: an exponential approach never reaches 0 in floating point, and a release starting from
    a denormal level would step by 0 for ever, so the voice would never fall idle.

    A decay whose level rounds to its target's float has arrived: the level is put on the target
    (the output, the level's float, does not change), so the sustain holds one exact value and a
    release starts from it, however the blocks fell. A held note that has arrived writes that
    value for the whole block without walking it: the walk would write the very same floats. One
    still on its way, whose decay the closed form shows cannot arrive within the block, takes the
    decay's steps alone, without the questions the runs ask of every frame's inputs.

    A note's first block from rest, and the block after it, follow from a handful of inputs (the
    block's length, the velocity, the times and sustain). A chord's notes mostly start alike, so
    the first envelope of a voice set to walk such a block keeps its frames and the state it left
    in the answer the set shares, and the others with the same inputs take them.

    Times are limited below by 0.01 ms, sustain and velocity to 0..1 (NaN reads as 0).
*/
class ADSR : public ProcessBlock, public ADSRTypes, private ADSRSettings, private ADSRWalkState
{
public:
    using WalkState = ADSRWalkState;

    static constexpr float silenceLevel = 1.0e-6f;

    // A note's first block from rest (the gate up from the block's first frame to its last, no
    // retrigger within it, the level at 0) walks the same whatever came before: its frames and
    // the state it leaves follow from these inputs alone. A chord's notes mostly start alike
    // (one velocity, one set of knobs, one block), so the first envelope to walk such a block
    // keeps what it gave for the others. Blocks up to startFramesKept frames long.
    static constexpr std::size_t startFramesKept = 128;
    struct StartInputs
    {
        double sampleRate = 0.0; // 0: none kept yet
        std::size_t frames = 0;
        float attackMs = 0.0f, decayMs = 0.0f, sustain = 0.0f, velocity = 0.0f;
        bool decayBuffered = false, outputUnread = false;
        bool sameAs (const StartInputs& o) const noexcept
        {
            return sampleRate == o.sampleRate && frames == o.frames && sameBits (attackMs, o.attackMs)
                   && sameBits (decayMs, o.decayMs) && sameBits (sustain, o.sustain) && sameBits (velocity, o.velocity)
                   && decayBuffered == o.decayBuffered && outputUnread == o.outputUnread;
        }
    };
    // The block after a kept start, for the envelopes that still hold the state the start left
    // (the gate still up and nothing new, nothing else done to them in between): from that state
    // it follows from these inputs alone. The attack time counts no more, the sample rate is the
    // start's.
    struct NextInputs
    {
        std::size_t frames = 0;
        float decayMs = 0.0f, sustain = 0.0f, velocity = 0.0f;
        bool decayBuffered = false, outputUnread = false;
        bool sameAs (const NextInputs& o) const noexcept
        {
            return frames == o.frames && sameBits (decayMs, o.decayMs) && sameBits (sustain, o.sustain)
                   && sameBits (velocity, o.velocity) && decayBuffered == o.decayBuffered
                   && outputUnread == o.outputUnread;
        }
    };
    struct StartAnswer
    {
        StartInputs inputs;
        WalkState after;
        std::array<float, startFramesKept> out {};
        // Counts the starts kept, so that an envelope knows whose state it holds.
        uint64_t generation = 0;
        bool nextKept = false; // for this generation
        NextInputs nextInputs;
        WalkState afterNext;
        std::array<float, startFramesKept> nextOut {};
    };

    // How many frames after its anchor a decay is known not to arrive, for the last pair of
    // inputs the count was worked out for (NaN: none yet). Each envelope keeps its own.
    struct ClearCount
    {
        double least = std::numeric_limits<double>::quiet_NaN(), factor = std::numeric_limits<double>::quiet_NaN();
        uint64_t frames = 0;
    };
    // The count shared by a voice set's envelopes of one setting, with their last start from
    // rest and the block after it (kept there rather than in each envelope, whose state the
    // voice fetches every block).
    struct ClearAnswer : ClearCount
    {
        StartAnswer start;
    };

    void prepare (int channels, double newSampleRate) override;
    void reset() override;

    void process (float* out, std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                  const ADSRParameters& parameters);
    // The block of a held note whose last block took the held decay's steps alone (a held
    // chord's envelopes, block after block), asked with no more than its slope's inputs: the
    // caller knows the note holds through the block (the gate held up, the velocity held, no
    // retrigger) and that sustain and decay time hold. Walks it as `process` would and returns
    // true when those inputs are the ones the slope was found for and the decay cannot arrive
    // in the block; false (nothing moved) for `process` to take the block.
    // Inline, so that the voice's question costs no call of its own. A retrigger on would have
    // the block's trigger frames looked at.
    bool continuesHeldDecay (float* out, std::size_t n, const SlopeInputs& inputs, bool write) noexcept
    {
        if (! (heldDecayRuns && ! retrigger && n > 0 && n <= Vec::workBufferSize && anchorFrames + n <= clearUntil
               && inputs.sameAs (heldSlope)))
            return false;
        stepHeldDecay (out, n, write);
        return true;
    }

    void setRetrigger (bool shouldRetrigger) noexcept { retrigger = shouldRetrigger; }
    // Envelopes of one setting in a voice set (the amp envelopes of every voice, say) mostly ask
    // the same (a chord's notes decay alike): given an answer they share, the first to ask works
    // it out for the rest, so a chord's first notes need not each take the logarithms. Null: none.
    void shareClearAnswer (ClearAnswer* shared) noexcept
    {
        sharedClear = shared;
        holdsKeptStart = false;
    }
    // Fades out over 128 samples (from the velocity factor, or from the current level when that
    // is higher, so a zero velocity cannot leave a killed voice sounding); a new gate rise or a
    // retrigger restarts.
    void kill() noexcept
    {
        state = killed;
        killStartLevel = level;
        anchorState = -1;
        heldDecayRuns = false;
        holdsKeptStart = false;
    }

    State getState() const noexcept { return (State) state; }
    float getLevel() const noexcept { return (float) level; }
    // Released or killed and at 0: the voice may be freed.
    bool isIdle() const noexcept { return (state == release || state == killed) && level == 0.0; }
    // After a block: the first frame from which the envelope rested (gate down, level 0) to the
    // block's end; the block's length when it still moves or holds at its last frame.
    std::size_t getRestFrame() const noexcept { return restFrame; }

private:
    // The rates of the decay's or the release's time (decayRates or releaseRates: a moving time's go
    // to its buffer).
    void timeToRate (const ParameterSignal& time, Rate& rates, std::size_t n) noexcept;
    float constantRate (float ms) const noexcept;
    // An envelope at rest with its gate down, sharing answers: its block taken from the kept
    // start when it is one (StartAnswer), else walked (and kept when it starts from rest).
    void startFromRest (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                        const float* trigger, const ADSRParameters& p) noexcept;
    // An envelope holding a kept start's state: its block taken from the kept next block when
    // its inputs are those, else walked (and kept when it follows the start alike).
    void nextAfterStart (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                         const float* trigger, const ADSRParameters& p) noexcept;
    // The block as process walks it, past the shortcuts for a start from rest and the block after.
    void walkBlock (float* out, std::size_t frames, const float* gate, const float* velocityFactor,
                    const float* trigger, const ADSRParameters& p) noexcept;
    // A block a kept answer may stand for: short enough to keep, the gate up from its first frame
    // to its last with no retrigger, the velocity, decay time and sustain holding.
    bool holdsUpAlike (std::size_t n, const float* gate, const float* trigger, const ADSRParameters& p) const noexcept
    {
        return n > 0 && n <= startFramesKept && p.gateHeld && p.velocityHeld && firstGate (gate, p) == 1.0f
               && ! (trigger != nullptr && retrigger) && ! p.decay.moves() && ! p.sustain.moves();
    }
    // The inputs of a note's first block from rest (see StartAnswer), false for any other block.
    bool startsFromRest (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                         const ADSRParameters& p, StartInputs& inputs) const noexcept;
    const WalkState& walkState() const noexcept { return *this; }
    // Out of line: inlined into the kept next block's branch, the copy is compiled as a string
    // move, dearer than the vector moves it takes on its own.
    void takeWalkState (const WalkState& w) noexcept;
    // True when the envelope rests (released or killed, at 0) and nothing in the block starts it.
    bool restsThroughout (std::size_t n, const float* gate, const float* trigger,
                          const ADSRParameters& p) const noexcept;
    // The gate's first frame: its known value when the gate holds one, else the buffer's.
    static float firstGate (const float* gate, const ADSRParameters& p) noexcept
    {
        return p.gateHeld && p.knownGate >= 0.0f ? p.knownGate : gate[0];
    }
    // True when every frame of the block would output the held decay/sustain level as it
    // stands (then the level is on its target).
    bool holdsSteadyLevel (std::size_t n, const float* gate, const float* velocityFactor, const float* trigger,
                           const ADSRParameters& p) noexcept;

    // A decay known not to arrive anywhere in the block, its gate held up and every input of its
    // slope as its anchor took them (a held chord's envelopes, block after block): the steps
    // alone, without the runs and their questions. False for any other block, which the runs
    // then walk (only the decay's rate is worked out here, as they would).
    bool walksUnarrivedDecay (float* out, std::size_t n, const float* gate, const float* velocityFactor,
                              const float* trigger, const ADSRParameters& p) noexcept;
    // Its steps, once the block is known to be such a one: the frames from the anchor's slope,
    // written when `write`.
    void stepHeldDecay (float* out, std::size_t n, bool write) noexcept;
    // Those of a block that starts off lane 0 or ends part way through a step (the lanes turned
    // first); out of line, so that the usual block's call keeps nothing of its own across the kernel's.
    void stepHeldDecayInParts (float* out, std::size_t n, bool write) noexcept;
    // The transitions at frame i (a gate rise or fall, a retrigger), before its level is walked.
    void enterFrame (std::size_t i, float g, const float* trigger, const ADSRParameters& p) noexcept;
    // Frames [from, to) of one gate value with no transition after the first; restFrame follows.
    void walkRun (float* out, std::size_t from, std::size_t to, bool gateUp, const float* velocityFactor,
                  const ADSRParameters& p) noexcept;
    // A linear segment whose output no one reads (the attack rising to `ceiling`, or the
    // release falling to silence), from count m and level x (still on its way): the frames it
    // goes through in the next `frames`, up to and including the one whose level ends it; x and
    // m move with them, as the walk would move them.
    template <bool rising>
    std::size_t unheardLine (double stepPerFrame, double ceiling, double& x, uint64_t& m,
                             std::size_t frames) const noexcept;
    // One frame of the walk: its output level (before squaring), and the level moved on.
    float walkFrame (std::size_t i, const float* velocityFactor, const ADSRParameters& p) noexcept;
    // The decay's next level: frame m after the anchor takes (1 − rate)^m from lane m mod 8,
    // which then moves on by (1 − rate)^8. Eight lanes whatever the processor, so the levels
    // are the same everywhere, and eight frames can be formed at once.
    void decayStep (double target, double distance) noexcept;
    // The decay's level at frame m after its anchor, from that frame's lane power, which then
    // steps on to the lane's next turn; m moves on. A walk passes its own frame count, so that it
    // stays in a register through the loop.
    double decayLevelAt (uint64_t& m, double target, double distance) noexcept
    {
        auto& power = lanePowers[laneOf (m++)];
        const double next = target + distance * power;
        power *= laneStep;
        return next;
    }
    // The frames after the decay's anchor up to which no level can have arrived (worked out
    // once per anchor).
    uint64_t unarrivedFrames (double target, double distance) noexcept;
    // A linear segment's step, anchored anew where the segment or its step changes.
    void slope (int segment, double stepPerFrame) noexcept;
    // The decay's target at frame i, its factor anchored anew where either changes.
    double decayTarget (std::size_t i, double v, const ADSRParameters& p) noexcept;
    // Reached: below −120 dB, or as close as the output can show. The level then goes onto the
    // target, so that the sustain holds one exact value whatever the blocks.
    static bool arrivedAt (double x, double target) noexcept
    {
        return (target < silenceLevel && x < silenceLevel) || (float) x == (float) target;
    }
    bool reached (double target) const noexcept { return arrivedAt (level, target); }
    void settle (double target) noexcept
    {
        level = target;
        anchor (decay);
    }
    void anchor (int forState) noexcept
    {
        anchorState = forState;
        anchorLevel = level;
        anchorFrames = 0;
        clearKnown = false;
        heldSlopeKnown = false;
    }

    std::size_t laneOf (uint64_t m) const noexcept { return (std::size_t) ((m - laneOrigin) % decayLanes); }
    void startLanesAt (uint64_t m) noexcept
    {
        if (laneOf (m) != 0) // a held note's blocks after its first find them turned already
            turnLanesToStartAt (m);
    }
    void turnLanesToStartAt (uint64_t m) noexcept;

    // The last inputs of the clear count (clearUntil) and its answer, and the answer shared with
    // other envelopes.
    ClearCount clearAnswer;
    ClearAnswer* sharedClear = nullptr;
    // The state is the one the shared answer's start of generation startGeneration left, and
    // nothing has moved it since (a held decay's steps alone cannot follow a start: heldDecayRuns
    // is false after one).
    bool holdsKeptStart = false;
    uint64_t startGeneration = 0;
    // The rates of a time that moves through the block, frame by frame.
    Vec::AlignedBuffer decayRateBuffer, releaseRateBuffer;
    double releaseStartLevel = 1.0;
    double killStartLevel = 0.0;
};
} // namespace VornakDSP
