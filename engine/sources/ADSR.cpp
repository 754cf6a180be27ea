// The envelope's stages: set-up, times to rates, a frame's entry into attack or release, and the
// frame walk with the anchors its segments count from. The block's runs are in ADSRRun.cpp, the
// segments walked eight frames at a time (built per processor family) in ADSRWalk.cpp.

#include "engine/sources/ADSR.h"

#include "engine/sources/ADSRLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VornakDSP
{
using namespace ADSRLevels;

void ADSR::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    level = 0.0f;
    // The rates depend on the sample rate.
    decayRates.heldRateKept = releaseRates.heldRateKept = heldSlopeKnown = heldDecayRuns = holdsKeptStart = false;
}

void ADSR::reset()
{
    level = 0.0f;
    state = release;
    previousGate = false;
    anchorState = -1;
    heldDecayRuns = false;
}

void ADSR::takeWalkState (const WalkState& w) noexcept { static_cast<WalkState&> (*this) = w; }

float ADSR::constantRate (float ms) const noexcept
{
    return ms == 0.0f ? 1.0f : (float) (1000.0 / ((double) atLeastMinimumTime (ms) * sampleRate));
}

void ADSR::timeToRate (const ParameterSignal& time, Rate& rates, std::size_t n) noexcept
{
    if (! time.isBuffered())
    {
        rates.held = true;
        rates.first = constantRate (time.constant);
        return;
    }
    // A buffer that holds one time (a knob at rest) needs one division, not one per frame.
    int changes = 0;
    if (! time.held)
        for (std::size_t i = 1; i < n; ++i)
            changes += time.buffer[i] != time.buffer[0];
    rates.held = changes == 0;
    const auto fs = (float) sampleRate;
    if (rates.held && rates.heldRateKept && std::memcmp (&rates.heldTime, time.buffer, sizeof (float)) == 0)
    {
        rates.first = rates.heldRate;
        return;
    }
    if (rates.held)
    {
        rates.first = 1000.0f / (atLeastMinimumTime (time.buffer[0]) * fs);
        rates.heldTime = time.buffer[0];
        rates.heldRate = rates.first;
        rates.heldRateKept = true;
        return;
    }
    float* r = (&rates == &decayRates ? decayRateBuffer : releaseRateBuffer).data();
    for (std::size_t i = 0; i < n; ++i)
        r[i] = 1000.0f / (atLeastMinimumTime (time.buffer[i]) * fs);
}

void ADSR::enterFrame (std::size_t i, float g, const float* trigger, const ADSRParameters& p) noexcept
{
    if (g == 0.0f && previousGate && state != killed)
    {
        releaseStartLevel = level;
        state = release;
        anchorState = -1;
    }
    else if ((g == 1.0f && ! previousGate) || (trigger != nullptr && trigger[i] != 0.0f && retrigger))
    {
        // The attack time is taken at the frame the attack starts and holds for the whole
        // attack, wherever the engine's calls begin. It rises from the level where it starts.
        state = attack;
        attackRate = constantRate (p.attack.at (i));
        anchorState = -1;
    }
    previousGate = g != 0.0f;
}

void ADSR::slope (int segment, double stepPerFrame) noexcept
{
    if (anchorState != segment || stepPerFrame != anchorStep)
    {
        anchor (segment);
        anchorStep = stepPerFrame;
    }
}

double ADSR::decayTarget (std::size_t i, double v, const ADSRParameters& p) noexcept
{
    // A rate of 1 or more reaches the target in one frame.
    const double target = unitOrZero (p.sustain.at (i)) * v;
    const double factor = 1.0 - std::min ((double) decayRates.at (decayRateBuffer, i), 1.0);
    if (anchorState != decay || target != anchorTarget || factor != anchorFactor)
    {
        anchor (decay);
        anchorTarget = target;
        anchorFactor = factor;
        double power = 1.0;
        for (auto& lane : lanePowers)
            lane = power *= factor;
        laneStep = power;
        laneOrigin = 0;
    }
    return target;
}

void ADSR::turnLanesToStartAt (uint64_t m) noexcept
{
    const auto turn = laneOf (m);
    std::rotate (lanePowers.begin(), lanePowers.begin() + (std::ptrdiff_t) turn, lanePowers.end());
    laneOrigin = (std::size_t) (m % decayLanes);
}

uint64_t ADSR::unarrivedFrames (double target, double distance) noexcept
{
    if (clearKnown)
        return clearUntil;
    clearKnown = true;
    clearUntil = 0;
    // Frame m after the anchor has moved distance × (1 − rate)^m off the target, give or take
    // the powers' roundings (under (m + 16) × 2⁻⁵² of it for m below 2³⁰, taken as 1e−6) and the
    // add's (2⁻⁵³). It has arrived once it lies between the target's float and the midpoint to
    // the next float on the side it comes from, or below the silence level. Every frame whose
    // distance stays above that gap, with room for those errors, is known not to arrive.
    const double f = anchorFactor;
    if (! (f > 0.0 && f < 1.0) || distance == 0.0)
        return 0;
    const auto settled = (float) target;
    const auto beyond = std::nextafter (settled, distance > 0.0 ? HUGE_VALF : -HUGE_VALF);
    const double midpoint = 0.5 * ((double) settled + (double) beyond); // exact in double
    double gap = std::fabs (midpoint - target);
    if (target < silenceLevel && distance > 0.0)
        gap = std::max (gap, (double) silenceLevel - target);
    const double least = (gap * (1.0 + 1.0e-6) + 0x1.0p-52) / (std::fabs (distance) * (1.0 - 1.0e-6));
    if (! (least < 1.0))
        return 0;
    // f^m > least for every m below ln (least) / ln (f); two frames off for the logarithms. Both
    // inputs come back note after note (the same decay, sustain and velocity), so the answer for
    // the last pair is kept: the logarithms are library calls.
    auto& answer = clearAnswer;
    if (least != answer.least || f != answer.factor)
    {
        if (sharedClear != nullptr && least == sharedClear->least && f == sharedClear->factor)
            answer = *sharedClear; // its count alone
        else
        {
            answer.least = least;
            answer.factor = f;
            const double frames = std::log (least) / std::log (f) * (1.0 - 1.0e-9) - 2.0;
            answer.frames = frames > 0.0 ? (uint64_t) std::min (frames, 0x1.0p30) : 0;
            if (sharedClear != nullptr)
                static_cast<ClearCount&> (*sharedClear) = answer;
        }
    }
    clearUntil = answer.frames;
    return clearUntil;
}

void ADSR::decayStep (double target, double distance) noexcept
{
    level = decayLevelAt (anchorFrames, target, distance);
}

float ADSR::walkFrame (std::size_t i, const float* velocityFactor, const ADSRParameters& p) noexcept
{
    const double v = unitOrZero (velocityFactor[p.velocityHeld ? 0 : i]);
    if (state == attack)
    {
        if (level >= v)
            state = decay;
        else
        {
            const double s = v * (double) attackRate;
            slope (attack, s);
            const auto out = (float) level;
            level = std::max (std::min (anchorLevel + (double) ++anchorFrames * s, v), 0.0);
            return out;
        }
    }

    if (state == decay)
    {
        const double target = decayTarget (i, v, p);
        if (reached (target))
        {
            settle (target);
            return (float) level;
        }
        const auto out = (float) level;
        decayStep (target, anchorLevel - target);
        return out;
    }

    double s = 0.0;
    if (state == release)
    {
        if (level < silenceLevel)
            level = 0.0;
        if (level == 0.0)
            return 0.0f;
        s = -releaseStartLevel * (double) releaseRates.at (releaseRateBuffer, i);
    }
    else
        s = -std::max (v, killStartLevel) / 128.0;
    slope (state, s);
    const auto out = (float) level;
    level = std::max (std::min (anchorLevel + (double) ++anchorFrames * s, 1.0), 0.0);
    level = level < silenceLevel ? 0.0 : level;
    return out;
}

} // namespace VornakDSP
