// A run of one gate value walked segment by segment: the attack and release as straight lines
// and the decay as powers, eight frames at a time, each built per processor family; any run
// whose inputs move goes frame by frame (ADSR::walkFrame), which gives the same levels. A held
// note's decay that cannot arrive in the block skips the runs and takes the decay's steps alone.

#include "engine/sources/ADSR.h"

#include "engine/sources/ADSRLevels.h"

#include <algorithm>
#include <cmath>

// The decay's eight-frame steps are built once per processor family; the widest is chosen at the
// first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/ADSRWalk.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace ADSRKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
/*
    A step's eight new levels (in vectors of `d`), squared as the envelope outputs them, into
    frames 1..8 of the step (frame 0 is the level it starts from). The eighth goes out only
    where that frame is still the caller's (`spare`): it is the next step's frame 0, which that
    step would write again.
*/
template <class D>
HWY_INLINE void storeStep (D d, const hn::Vec<D>* next, float* at, bool spare)
{
    const hn::Rebind<float, D> df;
    constexpr std::size_t n = hn::MaxLanes (D()), count = 8 / n;
    if constexpr (count >= 2)
    {
        // Two vectors of doubles make one full vector of floats: one square and one store for
        // both (each lane squared alone either way).
        const hn::Twice<decltype (df)> dw;
        for (std::size_t j = 0; j < count; j += 2)
        {
            const auto f = hn::Combine (dw, hn::DemoteTo (df, next[j + 1]), hn::DemoteTo (df, next[j]));
            const auto squared = hn::Mul (f, f);
            if (spare || j + 2 < count)
                hn::StoreU (squared, dw, at + j * n);
            else
                hn::BlendedStore (squared, hn::FirstN (dw, 2 * n - 1), dw, at + j * n);
        }
    }
    else
    {
        const auto f = hn::DemoteTo (df, next[0]);
        const auto squared = hn::Mul (f, f);
        if (spare)
            hn::StoreU (squared, df, at);
        else
            hn::BlendedStore (squared, hn::FirstN (df, n - 1), df, at);
    }
}

// One step of a held decay's eight levels from the lanes' powers, which then move on by `step`:
// the walk's operations in its order.
template <class V>
HWY_INLINE void heldDecayStep (V* next, V* p, V target, V distance, V step, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j)
        next[j] = hn::Add (target, hn::Mul (distance, p[j]));
    for (std::size_t j = 0; j < count; ++j)
        p[j] = hn::Mul (p[j], step);
}
#endif

/*
    Decay frames into out, eight at a time, while none of a step's levels has arrived (below
    the silence level towards a silent target, or on the target's float). Frame j of a step is
    `level` for j = 0 and target + distance × powers[j − 1] after it; the next step starts from
    target + distance × powers[7], and every power moves on by `step`: the walk's operations,
    in its order, each output written as the envelope gives it (squared). A call that starts at
    lane `lane` (the count since the anchor, mod 8) or ends before a step is whole takes the
    lanes it covers of a step, the others' powers left as they are. The first `clearFrames`
    frames are known not to arrive (the caller worked out from the closed form how far the
    levels stay off their target), so they take no check; without `write` the vector builds
    write nothing to out. Returns the frames walked: all of them, or fewer where a level arrives
    (the caller's frame walk then finds the frame); the plain build walks whole steps from lane
    0 only, each checked, and always writes.
*/
std::size_t decaySteps (double& level, double target, double distance, double* powers, double step, float* out,
                        std::size_t frames, std::size_t lane, uint64_t clearFrames, bool write)
{
    constexpr std::size_t lanes = 8;
    const bool towardsSilence = target < VornakDSP::ADSR::silenceLevel;
    const float settled = (float) target;
    const auto arrivedAt = [towardsSilence, settled] (double x)
    { return (towardsSilence && x < VornakDSP::ADSR::silenceLevel) || (float) x == settled; };
    const auto heard = [] (double x)
    {
        const auto f = (float) x;
        return f * f;
    };
    std::size_t k = 0;
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, lanes> d;
    const hn::Rebind<float, decltype (d)> df;
    using V = hn::Vec<decltype (d)>;
    constexpr std::size_t most = lanes; // vectors a step can take, at one double each
    const std::size_t n = hn::Lanes (d), count = lanes / n;
    const auto targetV = hn::Set (d, target), distanceV = hn::Set (d, distance), stepV = hn::Set (d, step);
    const auto silenceV = hn::Set (d, (double) VornakDSP::ADSR::silenceLevel);
    const auto settledV = hn::Set (df, settled);
    // The powers stay in registers from one step to the next, stored back once at the end.
    V p[most];
    for (std::size_t j = 0; j < count; ++j)
        p[j] = hn::LoadU (d, powers + j * n);
    double x = level;

    // Lanes [from, to) of a step, frame by frame out of a copy of its levels; false where one
    // of them arrives (then nothing moves).
    const auto partStep = [&] (std::size_t from, std::size_t to)
    {
        HWY_ALIGN double next[lanes];
        for (std::size_t j = 0; j < count; ++j)
            hn::Store (hn::Add (targetV, hn::Mul (distanceV, p[j])), d, next + j * n);
        if (k + (to - from) > clearFrames)
            for (std::size_t l = from; l < to; ++l)
                if (arrivedAt (next[l]))
                    return false;
        if (write)
        {
            out[k] = heard (x);
            for (std::size_t l = from; l + 1 < to; ++l)
                out[k + 1 + l - from] = heard (next[l]);
        }
        for (std::size_t j = 0; j < count; ++j)
        {
            const auto below = [&] (std::size_t l) { return hn::FirstN (d, l > j * n ? std::min (l - j * n, n) : 0); };
            p[j] = hn::IfThenElse (hn::AndNot (below (from), below (to)), hn::Mul (p[j], stepV), p[j]);
        }
        x = next[to - 1];
        k += to - from;
        return true;
    };

    if (lane % lanes != 0 && ! partStep (lane % lanes, std::min (lanes, lane % lanes + frames)))
        frames = 0; // arrived: nothing more here
    // One whole step from frame k; false where one of its levels arrives (then nothing moves).
    // Its last new level, the next step's frame 0, goes out only where `spare` says that frame
    // is still the caller's. The levels stay in registers: only the vector of the last one is
    // kept, which becomes x once the steps are done.
    V lastLevels = hn::Zero (d);
    const auto wholeStep = [&] (bool spare) HWY_ATTR
    {
        V next[most];
        for (std::size_t j = 0; j < count; ++j)
            next[j] = hn::Add (targetV, hn::Mul (distanceV, p[j]));
        if (k + lanes > clearFrames)
        {
            // The level the step starts from has not arrived, and every later one is checked
            // in the step before it is written: a step checks its eight new levels, the last
            // one included.
            bool arrived = false;
            for (std::size_t j = 0; j < count; ++j)
                arrived = arrived || ! hn::AllFalse (df, hn::Eq (hn::DemoteTo (df, next[j]), settledV))
                          || (towardsSilence && ! hn::AllFalse (d, hn::Lt (next[j], silenceV)));
            if (arrived)
                return false;
        }
        if (write)
            storeStep (d, next, out + k + 1, spare);
        for (std::size_t j = 0; j < count; ++j)
            p[j] = hn::Mul (p[j], stepV);
        lastLevels = next[count - 1];
        k += lanes;
        return true;
    };

    if (k + lanes <= frames && (k == 0 ? lane % lanes == 0 : true))
    {
        // Frame 0 of a step is the level it starts from, frames 1..7 its first seven new levels;
        // the eighth, written one frame further where that frame is still the caller's, is the
        // level the next step starts from and would write there again. Every step but the
        // call's last has that frame to spare.
        if (write)
            out[k] = heard (x);
        const std::size_t from = k;
        bool going = true;
        while (going && k + lanes < frames)
            going = wholeStep (true);
        if (going && k + lanes == frames)
            going = wholeStep (false);
        if (k != from)
            x = hn::ExtractLane (lastLevels, n - 1);
        if (! going)
            frames = 0; // arrived: nothing more here
    }
    if (k < frames && k + lanes > frames && (k != 0 || lane % lanes == 0))
        partStep (0, frames - k);
    for (std::size_t j = 0; j < count; ++j)
        hn::StoreU (p[j], d, powers + j * n);
    level = x;
#else
    // Whole steps only, each checked; the caller walks the rest frame by frame.
    (void) clearFrames;
    (void) write;
    (void) heard;
    for (; lane % lanes == 0 && k + lanes <= frames; k += lanes)
    {
        double levels[lanes + 1];
        levels[0] = level;
        for (std::size_t j = 0; j < lanes; ++j)
            levels[j + 1] = target + distance * powers[j];
        bool arrived = false;
        for (std::size_t j = 1; j <= lanes; ++j)
            arrived = arrived || arrivedAt (levels[j]);
        if (arrived)
            break;
        for (std::size_t j = 0; j < lanes; ++j)
        {
            out[k + j] = (float) levels[j] * (float) levels[j];
            powers[j] *= step;
        }
        level = levels[lanes];
    }
#endif
    return k;
}
/*
    `steps` whole steps of a decay known not to arrive within them, starting on lane 0: the
    levels decaySteps would walk, by the same operations in the same order, without its checks
    and without lanes left over at either end (a held note's block, its lanes turned to start
    there). Frame 0 takes `level`; the last step's eighth level, one frame past the call, is not
    written. Returns the level the next call starts from.
*/
double clearDecaySteps (double level, double target, double distance, double* powers, double step, float* out,
                        std::size_t steps, bool write)
{
    constexpr std::size_t lanes = 8;
    if (write && steps > 0)
    {
        const auto f = (float) level;
        out[0] = f * f;
    }
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, lanes> d;
    using V = hn::Vec<decltype (d)>;
    const std::size_t n = hn::Lanes (d), count = lanes / n;
    const auto targetV = hn::Set (d, target), distanceV = hn::Set (d, distance), stepV = hn::Set (d, step);
    V p[lanes];
    for (std::size_t j = 0; j < count; ++j)
        p[j] = hn::LoadU (d, powers + j * n);
    V last = hn::Set (d, level);
    V next[lanes];
    if (write && steps > 0)
    {
        // Every step but the last writes its eight levels whole, two steps a turn, with no
        // question per step; the last leaves out the one past the call.
        float* at = out + 1;
        for (std::size_t pairs = (steps - 1) / 2; pairs > 0; --pairs, at += 2 * lanes)
        {
            heldDecayStep (next, p, targetV, distanceV, stepV, count);
            storeStep (d, next, at, true);
            heldDecayStep (next, p, targetV, distanceV, stepV, count);
            storeStep (d, next, at + lanes, true);
        }
        if ((steps - 1) % 2 != 0)
        {
            heldDecayStep (next, p, targetV, distanceV, stepV, count);
            storeStep (d, next, at, true);
            at += lanes;
        }
        heldDecayStep (next, p, targetV, distanceV, stepV, count);
        storeStep (d, next, at, false);
        last = next[count - 1];
    }
    else if (steps > 0)
    {
        // Unwritten, only the last step's levels are wanted (the next call starts from them):
        // the steps before it only move the powers on.
        HWY_UNROLL (2)
        for (std::size_t s = 0; s + 1 < steps; ++s)
            for (std::size_t j = 0; j < count; ++j)
                p[j] = hn::Mul (p[j], stepV);
        heldDecayStep (next, p, targetV, distanceV, stepV, count);
        last = next[count - 1];
    }
    for (std::size_t j = 0; j < count; ++j)
        hn::StoreU (p[j], d, powers + j * n);
    return hn::ExtractLane (last, n - 1);
#else
    double x = level;
    for (std::size_t s = 0; s < steps; ++s)
        for (std::size_t j = 0; j < lanes; ++j)
        {
            x = target + distance * powers[j];
            powers[j] *= step;
            const std::size_t frame = s * lanes + j + 1;
            if (write && frame < steps * lanes)
                out[frame] = (float) x * (float) x;
        }
    return x;
#endif
}

/*
    Whole steps of eight frames of a linear segment (the attack, rising to `ceiling`, or the
    release, falling to silence), whose every level comes from its own frame count: frame k
    takes the level x, the seven after it the levels at counts m + 1 .. m + 7, each
    max (min (anchor + count × slope, ceiling), 0), and x moves on to count m + 8. A step is
    taken while x goes on (below the ceiling when rising, at or above the silence level when
    falling) and so do the first `checked` of its eight new levels. Without `write` the vector
    builds write nothing to out (the plain build always writes). Returns the frames walked, a
    multiple of eight; x and m move with them.
*/
std::size_t linearSteps (double anchor, double slope, double ceiling, bool rising, std::size_t checked, double& x,
                         uint64_t& m, float* out, std::size_t frames, bool write)
{
    constexpr std::size_t lanes = 8;
    const double silence = VornakDSP::ADSR::silenceLevel;
    const auto goesOn = [=] (double level) { return rising ? level < ceiling : level >= silence; };
    std::size_t k = 0;
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, lanes> d;
    const hn::Rebind<float, decltype (d)> df;
    using V = hn::Vec<decltype (d)>;
    constexpr std::size_t most = lanes;
    const std::size_t n = hn::Lanes (d), count = lanes / n;
    const auto anchorV = hn::Set (d, anchor), slopeV = hn::Set (d, slope), ceilingV = hn::Set (d, ceiling);
    const auto zero = hn::Zero (d), silenceV = hn::Set (d, silence);
    V offsets[most]; // 1 .. 8, the counts of a step's levels past m
    for (std::size_t j = 0; j < count; ++j)
        offsets[j] = hn::Add (hn::Iota (d, 1.0), hn::Set (d, (double) (j * n)));
    if (write && k + lanes <= frames && goesOn (x))
    {
        const auto f = (float) x;
        out[0] = f * f;
    }
    while (k + lanes <= frames && goesOn (x))
    {
        V next[most];
        const auto base = hn::Set (d, (double) m); // exact below 2^53
        bool stops = false;
        for (std::size_t j = 0; j < count; ++j)
        {
            next[j] =
                hn::Max (hn::Min (hn::Add (anchorV, hn::Mul (hn::Add (base, offsets[j]), slopeV)), ceilingV), zero);
            const auto stopping = rising ? hn::Ge (next[j], ceilingV) : hn::Lt (next[j], silenceV);
            const std::size_t checkedHere = checked > j * n ? std::min (checked - j * n, n) : 0;
            stops = stops || ! hn::AllFalse (d, hn::And (stopping, hn::FirstN (d, checkedHere)));
        }
        if (stops)
            break;
        if (write)
            storeStep (d, next, out + k + 1, k + lanes < frames);
        x = hn::ExtractLane (next[count - 1], n - 1);
        m += lanes;
        k += lanes;
    }
#else
    (void) write;
    while (k + lanes <= frames && goesOn (x))
    {
        double next[lanes];
        bool stops = false;
        for (std::size_t j = 0; j < lanes; ++j)
        {
            next[j] = std::max (std::min (anchor + (double) (m + j + 1) * slope, ceiling), 0.0);
            stops = stops || (j < checked && ! goesOn (next[j]));
        }
        if (stops)
            break;
        out[k] = (float) x * (float) x;
        for (std::size_t j = 0; j + 1 < lanes; ++j)
            out[k + 1 + j] = (float) next[j] * (float) next[j];
        x = next[lanes - 1];
        m += lanes;
        k += lanes;
    }
#endif
    return k;
}
} // namespace ADSRKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ADSRKernels
{
HWY_EXPORT (decaySteps);
HWY_EXPORT (clearDecaySteps);
HWY_EXPORT (linearSteps);
} // namespace ADSRKernels

namespace VornakDSP
{
using namespace ADSRLevels;

bool ADSR::walksUnarrivedDecay (float* out, std::size_t n, const float* gate, const float* velocityFactor,
                                const float* trigger, const ADSRParameters& p) noexcept
{
    // Every frame up to clearUntil after the anchor is known not to arrive: the walk would
    // take the kernel's steps through the whole block and check nothing.
    if (! (state == decay && anchorState == decay && previousGate && clearKnown && anchorFrames + n <= clearUntil))
        return false;
    if (! (n > 0 && p.gateHeld && p.velocityHeld && firstGate (gate, p) == 1.0f) || p.sustain.moves() || p.decay.moves())
        return false;
    if (trigger != nullptr && retrigger)
    {
        int triggers = 0; // counted rather than searched, so the loop vectorises
        for (std::size_t i = 0; i < n; ++i)
            triggers += trigger[i] != 0.0f;
        if (triggers != 0)
            return false;
    }
    // The slope as the walk takes it at the block's first frame (decayTarget): unchanged, or
    // the walk would anchor anew. Inputs equal to those it was last found for give it again.
    const SlopeInputs inputs { p.sustain.at (0), velocityFactor[0], p.decay.at (0), p.decay.isBuffered() };
    if (! (heldSlopeKnown && inputs.sameAs (heldSlope)))
    {
        const double target = unitOrZero (inputs.sustain) * (double) unitOrZero (inputs.velocity);
        timeToRate (p.decay, decayRates, n);
        const double factor = 1.0 - std::min ((double) decayRates.first, 1.0);
        if (target != anchorTarget || factor != anchorFactor)
            return false;
        heldSlope = inputs;
        heldSlopeKnown = true;
    }

    stepHeldDecay (out, n, ! p.outputUnread);
    heldDecayRuns = true;
    return true;
}

void ADSR::stepHeldDecay (float* out, std::size_t n, bool write) noexcept
{
    // A held note's blocks of whole steps find the lanes turned to start there already (the
    // usual case): the kernel's call alone, with nothing of the envelope kept across it but
    // where its level goes.
    restFrame = n; // a held note
    const uint64_t m = anchorFrames;
    if (n % decayLanes != 0 || laneOf (m) != 0)
    {
        stepHeldDecayInParts (out, n, write);
        return;
    }
    anchorFrames = m + n;
    level =
        PEXIS_DYNAMIC_DISPATCH (ADSRKernels::clearDecaySteps) (level, anchorTarget, anchorLevel - anchorTarget,
                                                               lanePowers.data(), laneStep, out, n / decayLanes, write);
}

void ADSR::stepHeldDecayInParts (float* out, std::size_t n, bool write) noexcept
{
    const double target = anchorTarget;
    const double distance = anchorLevel - target;
    double x = level;
    uint64_t m = anchorFrames;
    startLanesAt (m);
    std::size_t k = 0;
    if (n % decayLanes == 0)
    {
        x = PEXIS_DYNAMIC_DISPATCH (ADSRKernels::clearDecaySteps) (x, target, distance, lanePowers.data(), laneStep,
                                                                   out, n / decayLanes, write);
        k = n;
    }
    else
        k = PEXIS_DYNAMIC_DISPATCH (ADSRKernels::decaySteps) (x, target, distance, lanePowers.data(), laneStep, out, n,
                                                              0, clearUntil - m, write);
    m += k;
    // The plain build takes whole steps from lane 0 only: the rest frame by frame, as the walk
    // would (no check: none of them arrives).
    for (; k < n; ++k)
    {
        out[k] = heard (x);
        x = decayLevelAt (m, target, distance);
    }
    level = x;
    anchorFrames = m;
}

template <bool rising>
std::size_t ADSR::unheardLine (double stepPerFrame, double ceiling, double& x, uint64_t& m,
                               std::size_t frames) const noexcept
{
    // Each frame's level comes from its own count and moves one way with it (a rounded sum of
    // rounded products keeps the order of its counts), so the frame that ends the segment (the
    // attack's peak, the release's fall below the silence level) is found by halving the block
    // rather than by walking up to it: one level for a block that goes on throughout.
    const auto levelAt = [this, stepPerFrame, ceiling] (uint64_t count)
    { return std::max (std::min (anchorLevel + (double) count * stepPerFrame, ceiling), 0.0); };
    const auto ends = [ceiling] (double level) { return rising ? level >= ceiling : level < silenceLevel; };
    if (frames == 0)
        return 0;
    uint64_t end = m + frames;
    if (ends (levelAt (end)))
    {
        // The segment goes on at m (the walk would not have come here otherwise).
        uint64_t before = m;
        while (end - before > 1)
        {
            const uint64_t middle = before + (end - before) / 2;
            if (ends (levelAt (middle)))
                end = middle;
            else
                before = middle;
        }
    }
    x = levelAt (end);
    if (! rising && x < silenceLevel)
        x = 0.0; // as the walk puts a fallen level
    const auto walked = (std::size_t) (end - m);
    m = end;
    return walked;
}

void ADSR::walkRun (float* out, std::size_t from, std::size_t to, bool gateUp, const float* velocityFactor,
                    const ADSRParameters& p) noexcept
{
    // A run whose velocity, sustain and times hold (the usual case) walks each segment in a
    // loop of its own; anything else goes frame by frame, which gives the same levels.
    const float velocity = velocityFactor[p.velocityHeld ? 0 : from];
    int changes = 0; // counted rather than searched, so the loops vectorise
    if (! p.velocityHeld)
        for (std::size_t k = from + 1; k < to; ++k)
            changes += velocityFactor[k] != velocity;
    const auto countMoves = [&changes, from, to] (const Rate& rates, const float* buffer)
    {
        if (! rates.held)
            for (std::size_t k = from + 1; k < to; ++k)
                changes += buffer[k] != buffer[from];
    };
    countMoves (decayRates, decayRateBuffer);
    countMoves (releaseRates, releaseRateBuffer);
    if (p.sustain.moves())
        for (std::size_t k = from + 1; k < to; ++k)
            changes += p.sustain.buffer[k] != p.sustain.buffer[from];
    if (changes != 0 || (! gateUp && (state == attack || state == decay)))
    {
        for (std::size_t k = from; k < to; ++k)
        {
            const double before = level;
            const float f = walkFrame (k, velocityFactor, p);
            out[k] = f * f;
            if (before != 0.0 || level != 0.0 || gateUp) // this frame still sounds, or moves
                restFrame = k + 1;
        }
        return;
    }

    const double v = unitOrZero (velocity);
    std::size_t k = from;
    if (state == attack)
    {
        // An attack that starts at or above its peak (a soft note pressed again while a loud
        // one still releases) has nothing to rise to: it decays from there to its own sustain.
        if (level < v)
        {
            const double s = v * (double) attackRate;
            slope (attack, s);
            double x = level; // locals, which the compiler keeps in registers
            uint64_t m = anchorFrames;
            // Each frame's level comes from its own frame count, not from the frame before: eight
            // frames at once while none of those written reaches the peak (the eighth, which
            // only carries on, may); the rest one by one.
            if (p.outputUnread)
                k += unheardLine<true> (s, v, x, m, to - k);
            else
                k += PEXIS_DYNAMIC_DISPATCH (ADSRKernels::linearSteps) (anchorLevel, s, v, true, linearStep - 1, x, m,
                                                                        out + k, to - k, true);
            for (; k < to && x < v; ++k)
            {
                out[k] = heard (x);
                x = std::max (std::min (anchorLevel + (double) ++m * s, v), 0.0);
            }
            level = x;
            anchorFrames = m;
        }
        if (k < to)
            state = decay;
    }

    if (state == decay && k < to)
    {
        const double target = decayTarget (from, v, p);
        const float settled = (float) target;
        const double distance = anchorLevel - target;
        // The kernel walks the frames eight at a time (and the lanes a call's first or last
        // frames cover of a step), keeping levels only while none of them has arrived; up to
        // the frame the closed form shows the levels still off their target, no step checks.
        // Where a level arrives, the frames go one by one to find it, in locals.
        const uint64_t clear = reached (target) ? 0 : unarrivedFrames (target, distance);
        double x = level;
        uint64_t m = anchorFrames;
        while (k < to && ! (m >= clear && arrivedAt (x, target)))
        {
            const std::size_t walked =
                PEXIS_DYNAMIC_DISPATCH (ADSRKernels::decaySteps) (x, target, distance, lanePowers.data(), laneStep,
                                                                  out + k, to - k, laneOf (m),
                                                                  clear > m ? clear - m : 0, ! p.outputUnread);
            m += walked;
            k += walked;
            const auto upTo = std::min<std::size_t> (to, k + decayLanes - laneOf (m));
            for (; k < upTo && ! (m >= clear && arrivedAt (x, target)); ++k)
            {
                out[k] = heard (x);
                x = decayLevelAt (m, target, distance);
            }
        }
        level = x;
        anchorFrames = m;
        if (k < to)
        {
            settle (target);
            Vec::fill (settled * settled, out + k, to - k);
            k = to;
        }
    }

    if (state == release && k < to)
    {
        if (level < silenceLevel)
        {
            if (level != 0.0)
                restFrame = k + 1; // it moves onto 0 in this frame
            level = 0.0;
        }
        if (level != 0.0)
        {
            const double s = -releaseStartLevel * (double) releaseRates.at (releaseRateBuffer, from);
            slope (release, s);
            double x = level;
            uint64_t m = anchorFrames;
            // Eight frames at once while none of them falls silent (the level here is 0 or at least
            // the silence level); the rest frame by frame.
            if (p.outputUnread)
                k += unheardLine<false> (s, 1.0, x, m, to - k);
            else
                k += PEXIS_DYNAMIC_DISPATCH (ADSRKernels::linearSteps) (anchorLevel, s, 1.0, false, linearStep, x, m,
                                                                        out + k, to - k, true);
            for (; k < to && x != 0.0; ++k)
            {
                out[k] = heard (x);
                x = std::max (std::min (anchorLevel + (double) (int64_t) ++m * s, 1.0), 0.0);
                x = x < silenceLevel ? 0.0 : x;
            }
            restFrame = k; // the last frame that still sounded
            level = x;
            anchorFrames = m;
        }
        Vec::zero (out + k, to - k);
        k = to;
    }

    if (state == killed && k < to)
    {
        const double s = -std::max (v, killStartLevel) / 128.0;
        slope (killed, s);
        for (; k < to; ++k)
        {
            const double before = level;
            out[k] = heard (level);
            level = std::max (std::min (anchorLevel + (double) ++anchorFrames * s, 1.0), 0.0);
            level = level < silenceLevel ? 0.0 : level;
            if (before != 0.0 || level != 0.0)
                restFrame = k + 1;
        }
    }

    if (gateUp)
        restFrame = to;
}

} // namespace VornakDSP
#endif // HWY_ONCE
