#include "engine/sources/Lfo.h"

#include "engine/sources/LfoAlongTime.h"
#include "engine/sources/LfoSmoothingLanes.h"

#include "foundation/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Vec = VornakDSP::Vec;

namespace
{
constexpr float twoPi = 6.2831855f;

inline float wrap (float x) noexcept
{
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

// Floored remainder: the result has the sign of the divisor, so negative positions stay in [0, p).
inline double floorMod (double x, double p) noexcept
{
    const double r = x - p * std::floor (x / p);
    return r < p ? r : 0.0;
}

inline float finiteOr (float x, float fallback) noexcept { return std::isfinite (x) ? x : fallback; }

/*
    A run of rounded adds x ← x + inc in closed form. While x and every sum lie in one binade,
    x sits on that binade's grid and the part of inc below the grid always rounds the same way
    (unless it is exactly half a grid step: such ties round to even, which alternates), so every
    add moves x by the same `step`, and after j adds x is exactly x + j × step. `adds` counts the
    adds known to stay in x's binade and below `limit`, two short of the last for the roundings
    in the count; 0 where there is no such run (x tiny or on a tie: then step one by one).
*/
template <typename T>
struct SteadyAdds
{
    std::size_t adds = 0;
    T step = 0, grid = 0;
};

/*
    The power of two at or below x, for a positive normal x: its bits with the fraction cleared.
    Read off the bits because this runs for every binade a chain crosses (a dozen or more per
    chain in a block that starts from 0) and the library's frexp and ldexp are calls.
*/
template <typename T>
T binadeFloor (T x) noexcept
{
    using Bits = std::conditional_t<sizeof (T) == sizeof (std::uint32_t), std::uint32_t, std::uint64_t>;
    static_assert (sizeof (Bits) == sizeof (T));
    constexpr int fractionBits = std::numeric_limits<T>::digits - 1;
    Bits bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= ~((Bits (1) << fractionBits) - 1);
    std::memcpy (&x, &bits, sizeof bits);
    return x;
}

template <typename T>
SteadyAdds<T> steadyAdds (T x, T inc, double limit) noexcept
{
    constexpr int digits = std::numeric_limits<T>::digits;
    const T ulpOfOne = std::numeric_limits<T>::epsilon(); // 2^(1 − digits)
    SteadyAdds<T> run;
    if (! (x >= T (0x1p-100) && inc > T (0)))
        return run; // a tiny x leaves its binade in an add or two
    const T low = binadeFloor (x); // x in [low, 2 × low)
    run.grid = low * ulpOfOne; // exact: x is at least 2^−100, so the grid is a normal number
    const T scaled = inc / run.grid; // exact: a power of two
    if (! (scaled < T (std::uint64_t (1) << digits)))
        return run;
    const T whole = std::floor (scaled), part = scaled - whole;
    if (part == T (0.5))
        return run;
    run.step = (part > T (0.5) ? whole + T (1) : whole) * run.grid;
    const double room = std::min (limit, 2.0 * (double) low) - (double) x - (double) inc;
    if (! (room > 0.0))
        return run;
    if (run.step == T (0))
    {
        run.adds = std::numeric_limits<std::size_t>::max(); // every sum rounds back to x
        return run;
    }
    const double adds = std::floor (room / (double) run.step) - 2.0;
    run.adds = adds > 0.0 ? (std::size_t) std::min (adds, 1.0e9) : 0;
    return run;
}

// Runs shorter than this are stepped one by one.
constexpr std::size_t shortestRun = 4;

// Whether all n floats are +0, every bit clear.
bool allBitsClear (const float* x, std::size_t n) noexcept
{
    std::uint32_t first;
    std::memcpy (&first, x, sizeof first);
    return first == 0 && LfoAlongTime::holdsOneValue (x, n);
}
} // namespace

Lfo::Lfo() { ownRandom.seedFromTime(); }

void Lfo::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    reset();
    smoothing.sampleRate = (float) newSampleRate;
    computeBiquadCoefficients (smoothing, 100.0f, computeBiquadShape (-3.0f, 0.0f, BiquadType::lowPass),
                               BiquadType::lowPass);
    smoothingMemory.assign ((std::size_t) std::max (channels, 0), BiquadSectionState {});
}

void Lfo::reset() { phase = 0.0; }

float Lfo::nextRandomValue() noexcept
{
    auto& generator = randomSource != nullptr ? *randomSource : ownRandom;
    return (float) generator.next() / (float) VornakDSP::RandomGenerator::maximum * 2.0f - 1.0f;
}

void Lfo::process (float* out, std::size_t frames, std::size_t channel, const LfoParameters& p, const float* triggers)
{
    const auto n = renderUnsmoothed (out, frames, channel, p, triggers);
    if (n == 0)
        return;
    if (smooths (channel))
        smoothAlongTime (channel, out, n);
    if (frames > n)
        Vec::fill (out[n - 1], out + n, frames - n);
}

std::size_t Lfo::processUnsmoothed (float* out, std::size_t frames, const LfoParameters& parameters,
                                    const float* triggers)
{
    return renderUnsmoothed (out, frames, 0, parameters, triggers);
}

void Lfo::smoothSideBySide (Lfo* const* lfos, float* const* outs, const std::size_t* rendered, std::size_t count) noexcept
{
    // Those of the longest run go in lanes (usually every one: a voice's LFO stops short only in
    // the block its voice comes to rest in); the others run on their own.
    std::size_t longest = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (lfos[k]->smooths (0))
            longest = std::max (longest, rendered[k]);
    if (longest == 0)
        return;

    BiquadLane lanes[LfoSmoothingLanes::maximumSections];
    float* data[LfoSmoothingLanes::maximumSections] {};
    Lfo* laned[LfoSmoothingLanes::maximumSections] {};
    std::size_t used = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        auto& lfo = *lfos[k];
        if (! lfo.smooths (0) || rendered[k] == 0)
            continue;
        auto& memory = lfo.smoothingMemory[0];
        if (rendered[k] == longest && used < LfoSmoothingLanes::maximumSections)
        {
            lanes[used] = BiquadLane (lfo.smoothing, memory);
            data[used] = outs[k];
            laned[used++] = &lfo;
        }
        else
            lfo.smoothAlongTime (0, outs[k], rendered[k]);
    }
    LfoSmoothingLanes::run (lanes, data, used, longest);
    for (std::size_t k = 0; k < used; ++k)
    {
        auto& memory = laned[k]->smoothingMemory[0];
        lanes[k].store (memory);
        memory.afterRun();
    }
}

void Lfo::processPair (Lfo& first, float* firstOut, const LfoParameters& firstParameters, Lfo& second, float* secondOut,
                       const LfoParameters& secondParameters, std::size_t frames, const float* triggers)
{
    const auto n = first.renderUnsmoothed (firstOut, frames, 0, firstParameters, triggers);
    second.renderUnsmoothed (secondOut, frames, 0, secondParameters, triggers);
    if (n == 0)
        return;
    if (first.smooths (0) && second.smooths (0))
    {
        // The two chains side by side, each stepped as on its own.
        auto& a = first.smoothingMemory[0];
        auto& b = second.smoothingMemory[0];
        BiquadLane lanes[2] { BiquadLane (first.smoothing, a), BiquadLane (second.smoothing, b) };
        float* const data[2] { firstOut, secondOut };
        LfoAlongTime::smooth (lanes, data, 2, n);
        lanes[0].store (a);
        lanes[1].store (b);
        a.afterRun();
        b.afterRun();
    }
    else
        for (auto* lfo : { &first, &second })
            if (lfo->smooths (0))
                lfo->smoothAlongTime (0, lfo == &first ? firstOut : secondOut, n);
    if (frames > n)
    {
        Vec::fill (firstOut[n - 1], firstOut + n, frames - n);
        Vec::fill (secondOut[n - 1], secondOut + n, frames - n);
    }
}

void Lfo::smoothAlongTime (std::size_t channel, float* out, std::size_t n) noexcept
{
    auto& memory = smoothingMemory[channel];
    BiquadLane lane (smoothing, memory);
    LfoAlongTime::smooth (&lane, &out, 1, n);
    lane.store (memory);
    memory.afterRun();
}

std::size_t Lfo::renderUnsmoothed (float* out, std::size_t frames, std::size_t channel, const LfoParameters& p,
                                   const float* triggers)
{
    const auto n = std::min (frames, Vec::workBufferSize);
    if (n == 0)
        return 0;
    float stereo = p.stereoPhase != nullptr ? finiteOr (p.stereoPhase[0], 0.0f) : 0.0f;
    stereo = std::clamp (stereo, -1.0f, 1.0f);

    if (syncMode == beatMode && hostPlaying)
        renderBeat (out, n, channel, p, stereo);
    else
        renderBlock (out, n, channel, p, triggers, stereo);

    if (p.amount != nullptr)
    {
        float* gains = amountGains.data();
        for (std::size_t i = 0; i < n; ++i)
        {
            const float a = p.amount[i] * 0.01f;
            gains[i] = a > -10.0f ? (a < 10.0f ? a : 10.0f) : (a <= -10.0f ? -10.0f : 0.0f); // NaN reads as 0
        }
        if (squareAmount)
            Vec::sqr (gains, gains, n);
        Vec::mul (out, gains, out, n);
    }

    return n;
}

//==============================================================================
namespace
{
float usableTempo (float tempo) noexcept
{
    if (std::isnan (tempo))
        return 120.0f;
    return std::clamp (tempo, 1.0f, 999.0f); // beats per minute
}

float usableFraction (float fraction) noexcept
{
    return fraction > 0.0f && std::isfinite (fraction) ? fraction : 1.0f; // of a whole note
}
} // namespace

void Lfo::renderBeat (float* out, std::size_t n, std::size_t channel, const LfoParameters& p, float stereo)
{
    const std::size_t ch = std::min<std::size_t> (channel, 1);
    const float bpm = usableTempo (tempo);
    const double beatsPerSample = (1.0 / (double) (60.0f / bpm)) * (1.0 / sampleRate);
    const double start = std::isfinite (beatPosition) ? beatPosition : 0.0;

    double period = (double) (usableFraction (syncFraction) * beatsPerWholeNote); // beats
    if (waveform == randomSteps)
        period *= 0.5;
    const double half = period * 0.5;

    for (std::size_t i = 0; i < n; ++i)
    {
        auto position = (float) (((double) (float) start - (double) (float) beatOffset) + (double) i * beatsPerSample);
        if (ch == 1 && stereo >= 0.0f)
            position = (float) (position - period * stereo);
        else if (ch == 0 && stereo < 0.0f)
            position = (float) (position + period * stereo);

        const float offset = p.phaseOffset != nullptr ? finiteOr (p.phaseOffset[i], 0.0f) : 0.0f;
        const double x = floorMod ((double) offset / 100.0 * period + (double) position, period);
        const auto u = (float) (x / period);

        switch (waveform)
        {
            case sine: out[i] = std::sin (u * twoPi); break;
            case triangle:
            {
                float t = std::fmod (u + 0.25f, 1.0f);
                if (t > 0.5f)
                    t = 1.0f - t;
                out[i] = 4.0f * t - 1.0f;
                break;
            }
            case saw: out[i] = 2.0f * u - 1.0f; break;
            case inverseSaw: out[i] = 2.0f * (1.0f - u) - 1.0f; break;
            case square: out[i] = x <= half ? 1.0f : -1.0f; break;
            case randomSteps:
                if (x > half && ! edgeFlags[ch])
                    edgeFlags[ch] = true;
                else if (x <= half && edgeFlags[ch])
                {
                    edgeFlags[ch] = false;
                    if (channelCount > 1)
                    {
                        const std::size_t drawer = stereo >= 0.0f ? 0 : 1;
                        if (ch == drawer)
                            heldValues[ch] = nextRandomValue();
                        else
                            heldValues[ch] = heldValues[drawer];
                    }
                    else
                        heldValues[ch] = nextRandomValue();
                }
                out[i] = heldValues[ch];
                break;
            default: out[i] = 0.0f; break;
        }
    }
}

void Lfo::renderBlock (float* out, std::size_t n, std::size_t channel, const LfoParameters& p, const float* triggers,
                       float stereo)
{
    const std::size_t ch = std::min<std::size_t> (channel, 1);

    if (ch == 0)
    {
        // One sample after another: the period of each sample (from its own rate, or the tempo),
        // the random hold timer, then the phase, which steps by the sample's increment and wraps.
        // Nothing here counts from the start of a call, so any split of the same frames into
        // calls gives the same values.
        // "Trig" in a block without a trigger (every block of a held note) steps as free running
        // does: triggers of +0 throughout restart nothing. Any other bits (−0 too) take the walk.
        const bool triggered = syncMode == triggerMode && triggers != nullptr && ! allBitsClear (triggers, n);
        const auto tick = (float) (1000.0 / sampleRate);
        float& left = randomValues[0];
        float& right = randomValues[1];
        float* ramp = rampData;
        float* heldLeft = savedRandom[0].data();
        float* heldRight = savedRandom[1].data();
        const bool keepRandom = waveform == randomSteps;

        // The period (ms) and what follows from it, worked out again only when the rate changes.
        double periodMs = 0.0, halfPeriod = 0.0, increment = 0.0;
        const auto setPeriod = [&] (double ms)
        {
            periodMs = ms;
            halfPeriod = ms * 0.5;
            increment = ms > 0.0 ? (1.0 / (ms * 0.001)) / sampleRate : 0.0;
        };
        const auto setRate = [&] (float rate)
        {
            rate = rate > minimumRate ? std::min (rate, maximumRate) : minimumRate; // NaN reads as the minimum
            setPeriod ((double) ((1.0f / rate) * 1000.0f));
        };
        // A new random value is due: the timer steps back by half a period, or restarts when it
        // is more than a whole period late (the first block, or after the rate jumped up).
        const auto drained = [&halfPeriod] (float t) { return t >= 2.0 * halfPeriod ? 0.0f : (float) (t - halfPeriod); };
        // The phase wrapped after its step: x − floor (x), exact for x in [1, 2), where a step
        // below one cycle lands.
        const auto wrapped = [] (double x) { return x < 2.0 ? x - 1.0 : x - std::floor (x); };
        const bool fromRate = syncMode != beatMode;
        if (! fromRate)
            setPeriod (
                (double) ((60.0f / usableTempo (tempo)) * 1000.0f * usableFraction (syncFraction) * beatsPerWholeNote));
        uint32_t lastRateBits = 0xffffffffu; // no rate reads as these bits: the first sample sets the period

        // The usual block: one rate throughout (or the tempo's period), no trigger, no stereo
        // phase. Then the random timer and the phase never meet within a sample, and each runs
        // in a loop of its own: the same steps in the same order as the walk below, without its
        // branches. The random values are drawn in the same order as well.
        const auto rateBits = [&p] (std::size_t i)
        {
            uint32_t bits = 0;
            if (p.rate != nullptr)
                std::memcpy (&bits, p.rate + i, sizeof bits);
            return bits;
        };
        bool oneRate = ! triggered && p.stereoPhase == nullptr && rateBits (0) != lastRateBits;
        if (oneRate && fromRate && p.rate != nullptr)
            oneRate = LfoAlongTime::holdsOneValue (p.rate, n);
        if (oneRate)
        {
            if (fromRate)
                setRate (p.rate != nullptr ? p.rate[0] : minimumRate);
            // The timer and the phase are two chains of rounded adds. Each runs in closed form
            // (steadyAdds) between the frames where it leaves a binade, draws a random value
            // or wraps; those frames are stepped one by one, as the walk below steps them.
            if (randomEnabled)
            {
                float timer = holdTimer; // a local, kept in a register
                for (std::size_t i = 0; i < n;)
                {
                    const auto run = steadyAdds (timer, tick, halfPeriod);
                    const auto adds = std::min (run.adds, n - i);
                    if (adds >= shortestRun)
                    {
                        // No draw in the run: its sums stay below half a period.
                        timer = (float) ((double) timer + (double) adds * (double) run.step); // exact in double
                        if (keepRandom)
                        {
                            std::fill (heldLeft + i, heldLeft + i + adds, left);
                            std::fill (heldRight + i, heldRight + i + adds, right);
                        }
                        i += adds;
                        continue;
                    }
                    timer += tick;
                    if (timer >= halfPeriod)
                    {
                        left = right = nextRandomValue();
                        timer = drained (timer);
                    }
                    if (keepRandom)
                    {
                        heldLeft[i] = left;
                        heldRight[i] = right;
                    }
                    ++i;
                }
                holdTimer = timer;
            }
            double x = phase; // a local, kept in a register
            for (std::size_t i = 0; i < n;)
            {
                const auto run = steadyAdds (x, increment, 1.0);
                const auto adds = std::min (run.adds, n - i);
                if (adds >= shortestRun)
                {
                    // x + j × step, exactly: the step split into a part of at most 40 significant
                    // bits and one of at most 13, so that neither product with j (below 2^12)
                    // rounds, nor the sums, which lie on x's grid at or below the run's end.
                    // (The step is a whole number of grid units below 2^53, so its low 13 bits
                    // are read off the integer.)
                    const double units = run.step / run.grid;
                    const auto low = (double) ((std::uint64_t) units & 8191u);
                    const double high = (units - low) * run.grid, rest = low * run.grid;
                    LfoAlongTime::steadyRamp (x, high, rest, ramp + i, adds);
                    const auto count = (double) adds;
                    x = (x + count * high) + count * rest;
                    i += adds;
                    continue;
                }
                ramp[i] = (float) x;
                x += increment;
                if (x >= 1.0)
                    x = wrapped (x);
                ++i;
            }
            phase = x;
        }

        // Otherwise one sample after another, as described above.
        const std::size_t walked = oneRate ? 0 : n;
        for (std::size_t i = 0; i < walked; ++i)
        {
            if (fromRate)
            {
                const float rate = p.rate != nullptr ? p.rate[i] : minimumRate;
                uint32_t bits;
                std::memcpy (&bits, &rate, sizeof bits);
                if (bits != lastRateBits)
                {
                    lastRateBits = bits;
                    setRate (rate);
                }
            }

            if (randomEnabled)
            {
                if (triggered && triggers[i] > 0.0f)
                    holdTimer = (float) halfPeriod;
                holdTimer += tick;

                if (p.stereoPhase == nullptr)
                {
                    if (holdTimer >= halfPeriod)
                    {
                        left = right = nextRandomValue();
                        holdTimer = drained (holdTimer);
                    }
                }
                else if (stereo == 0.0f && left != right)
                    left = right = nextRandomValue();
                else if (stereo > 0.0f)
                {
                    if (holdTimer >= periodMs * stereo && left != right)
                        right = left;
                    if (holdTimer >= halfPeriod)
                    {
                        left = nextRandomValue();
                        holdTimer = drained (holdTimer);
                    }
                }
                else
                {
                    if (holdTimer >= std::fabs (stereo) * periodMs && left != right)
                        left = right;
                    if (holdTimer >= halfPeriod)
                    {
                        right = nextRandomValue();
                        holdTimer = drained (holdTimer);
                    }
                }
                if (keepRandom)
                {
                    heldLeft[i] = left;
                    heldRight[i] = right;
                }
            }

            if (triggered && triggers[i] != 0.0f)
                phase = 0.0;
            ramp[i] = (float) phase;
            phase += increment;
            if (phase >= 1.0)
                phase = wrapped (phase);
        }
    }

    // The shapes read the ramp where it lies (channel 0's, kept for channel 1) and write the
    // output in the same pass.
    const float* ramp = rampData;
    if (p.stereoPhase != nullptr && ((ch == 1 && stereo >= 0.0f) || (ch == 0 && stereo < 0.0f)))
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            const float shift = std::clamp (finiteOr (p.stereoPhase[i], 0.0f), -1.0f, 1.0f);
            out[i] = wrap (ramp[i] + shift + 1.0f);
        }
        ramp = out;
    }

    switch (waveform)
    {
        case sine:
            LfoAlongTime::sineArguments (ramp, out, n);
            Vec::cos (out, out, n);
            break;
        case triangle:
            for (std::size_t i = 0; i < n; ++i)
                out[i] = 4.0f * std::min (ramp[i], 1.0f - ramp[i]) - 1.0f;
            break;
        case saw:
            for (std::size_t i = 0; i < n; ++i)
                out[i] = 2.0f * ramp[i] - 1.0f;
            break;
        case inverseSaw:
            for (std::size_t i = 0; i < n; ++i)
                out[i] = 1.0f - 2.0f * ramp[i];
            break;
        case square:
            // 1 below half a cycle, −1 above, −0.5 exactly at it.
            binariseAroundLevel (ramp, 0.5f, 1.0f, out, n);
            Vec::mulC (out, -1.0f, out, n);
            break;
        case randomSteps:
            if (randomEnabled) // the values held sample by sample above
                Vec::copy (savedRandom[ch].data(), out, n);
            else
                Vec::fill (randomValues[ch], out, n);
            break;
        default: Vec::zero (out, n); break;
    }
}
