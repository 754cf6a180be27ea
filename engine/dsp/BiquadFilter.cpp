/*
 * Turns cutoff, resonance, gain and type into biquad coefficients and runs per-channel
 * direct-form-I sections over them. process cuts each call into runs via runLength; beginRun
 * refreshes the shape and coefficients only when a control value's bits or the type change. Each
 * section state is stepped through a BiquadLane, then afterRun clears memory that ran away.
 * prepare sets the sample rate and builds zeroed states; process does nothing until the states
 * exist.
 */
#include "engine/dsp/BiquadFilter.h"

#include "foundation/PitchAndLevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793;

// Fixed coefficients are stable (they are clamped), but switching a resonant section between
// extreme settings every sub-block can pump energy into it. No legitimate signal comes near
// 80 dB above full scale: the output is held inside that, and a memory that reached it is
// cleared after the run.
constexpr double sqrt2 = 1.4142135623730951;

// NaN becomes 0 dB; everything else is held within ±maximumDecibels, so 60 dB becomes 48.
float limitDecibels (float db) noexcept
{
    if (std::isnan (db))
        return 0.0f;
    return std::clamp (db, -BiquadLimits::maximumDecibels, BiquadLimits::maximumDecibels);
}

// The products are formed in double and rounded to float once each.
void setNormalised (BiquadCoefficients& c, double d, double b0, double b1, double b2, double a1, double a2) noexcept
{
    c.b0 = (float) (b0 * d);
    c.b1 = (float) (b1 * d);
    c.b2 = (float) (b2 * d);
    c.a1 = (float) (a1 * d);
    c.a2 = (float) (a2 * d);
}
} // namespace

// q comes from the limited resonance in dB. For the peaking type, v comes from the magnitude of
// the gain and boost from its sign; the shelves take both from resonance instead. A peaking gain
// of −6 dB gives v from 6 dB and boost false.
BiquadShape computeBiquadShape (float resonance, float gain, std::int32_t type) noexcept
{
    BiquadShape shape;
    const float r = limitDecibels (resonance);
    shape.q = (float) Level::gainOfDecibels ((double) r);
    // Only the peaking and shelving types have a level of their own.
    if (type >= BiquadType::peaking && type <= BiquadType::highShelf)
    {
        const float G = type == BiquadType::peaking ? limitDecibels (gain) : r;
        shape.v = (float) Level::gainOfDecibels ((double) std::fabs (G));
        shape.boost = G >= 0.0f;
    }
    return shape;
}

void computeBiquadCoefficients (BiquadCoefficients& c, float frequency, float resonance, float gain,
                                std::int32_t type) noexcept
{
    computeBiquadCoefficients (c, frequency, computeBiquadShape (resonance, gain, type), type);
}

void computeBiquadCoefficients (BiquadCoefficients& c, float frequency, const BiquadShape& shape,
                                std::int32_t type) noexcept
{
    // An unknown type, or a sample rate that is zero, negative or NaN, leaves the coefficients as
    // they were.
    if (type < BiquadType::lowPass || type > BiquadType::allPass || ! (c.sampleRate > 0.0f))
        return;

    const float fs = c.sampleRate;
    // At 44100 Hz the cutoff is held within 8.82 Hz to 21609 Hz.
    const float lowest = BiquadLimits::minimumFrequencyFraction * fs;
    const float highest = BiquadLimits::maximumFrequencyFraction * fs;
    float f = frequency;
    if (! (f > lowest)) // NaN lands here
        f = lowest;
    f = std::min (f, highest);

    // The bilinear pre-warp: f = fs/4 gives K = tan(π/4) = 1, so KK = 1 and a1 = 0.
    const float K = std::tan ((float) ((double) f * pi / (double) fs));
    const float Q = shape.q;
    const float V = shape.v;
    const bool boost = shape.boost;

    const float KK = K * K;
    const float KQ = K / Q;
    // Dividing by a0 = 1 + K/Q + K² leaves a0 at 1, so it is never stored.
    const float common = 1.0f / (1.0f + KQ + KK);
    const float a1 = 2.0f * (KK - 1.0f);
    const float a2 = 1.0f - KQ + KK;

    auto setSingle = [&c] (float d, float b0, float b1, float b2, float a1v, float a2v)
    {
        c.b0 = b0 * d;
        c.b1 = b1 * d;
        c.b2 = b2 * d;
        c.a1 = a1v * d;
        c.a2 = a2v * d;
    };

    switch (type)
    {
        case BiquadType::lowPass: setSingle (common, KK, 2.0f * KK, KK, a1, a2); break;
        case BiquadType::highPass: setSingle (common, 1.0f, -2.0f, 1.0f, a1, a2); break;
        case BiquadType::bandPass: setSingle (common, KQ, 0.0f, -KQ, a1, a2); break;
        case BiquadType::notch: setSingle (common, 1.0f + KK, a1, 1.0f + KK, a1, a2); break;
        case BiquadType::peaking:
            // Cut uses the boost formula with numerator and denominator swapped (V·KQ moves into
            // a2 and the normaliser), so the cut exactly undoes the matching boost.
            if (boost)
                setSingle (common, 1.0f + V * KQ + KK, a1, 1.0f - V * KQ + KK, a1, a2);
            else
                setSingle (1.0f / (1.0f + V * KQ + KK), 1.0f + KQ + KK, a1, 1.0f - KQ + KK, a1, 1.0f - V * KQ + KK);
            break;
        case BiquadType::lowShelf:
        {
            // The shelves ignore Q; their √2 terms are formed in double precision.
            const double k = K, kk = (double) K * K, v = V, s2v = std::sqrt (2.0 * v);
            // As with the peaking type, cut swaps the boost's numerator and denominator, so it
            // mirrors the boost in dB.
            if (boost)
                setNormalised (c, 1.0 / (1.0 + sqrt2 * k + kk), 1.0 + s2v * k + v * kk, 2.0 * (v * kk - 1.0),
                               1.0 - s2v * k + v * kk, 2.0 * (kk - 1.0), 1.0 - sqrt2 * k + kk);
            else
                setNormalised (c, 1.0 / (1.0 + s2v * k + v * kk), 1.0 + sqrt2 * k + kk, 2.0 * (kk - 1.0),
                               1.0 - sqrt2 * k + kk, 2.0 * (v * kk - 1.0), 1.0 - s2v * k + v * kk);
            break;
        }
        case BiquadType::highShelf:
        {
            const double k = K, kk = (double) K * K, v = V, s2v = std::sqrt (2.0 * v);
            if (boost)
                setNormalised (c, 1.0 / (1.0 + sqrt2 * k + kk), v + s2v * k + kk, 2.0 * (kk - v), v - s2v * k + kk,
                               2.0 * (kk - 1.0), 1.0 - sqrt2 * k + kk);
            else
                setNormalised (c, 1.0 / (v + s2v * k + kk), 1.0 + sqrt2 * k + kk, 2.0 * (kk - 1.0),
                               1.0 - sqrt2 * k + kk, 2.0 * (kk - v), v - s2v * k + kk);
            break;
        }
        // The numerator is the denominator's coefficients in reverse order, which gives unit
        // magnitude at every frequency.
        case BiquadType::allPass: setSingle (common, 1.0f - KQ + KK, a1, 1.0f + KQ + KK, a1, a2); break;
        default: break;
    }
}

//==============================================================================
bool BiquadSectionState::operator== (const BiquadSectionState& other) const noexcept
{
    // Bitwise, so that a memory holding NaN or −0 against +0 never counts as the same.
    const double mine[4] { x1, x2, y1, y2 };
    const double theirs[4] { other.x1, other.x2, other.y1, other.y2 };
    return std::memcmp (mine, theirs, sizeof (mine)) == 0;
}

// Loads the memory into a lane, filters the data in place, and writes the memory back; afterRun is
// left to the caller.
void BiquadSectionState::run (const BiquadCoefficients& c, float* data, std::size_t n) noexcept
{
    BiquadLane lane (c, *this);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = lane.step (data[i]);
    lane.store (*this);
}

//==============================================================================
BiquadFilter::BiquadFilter (std::int32_t filterType) : type (filterType) {}

void BiquadFilter::prepare (int channels, double newSampleRate)
{
    ProcessBlock::prepare (channels, newSampleRate);
    // A changed sample rate marks the coefficients stale, so the next beginRun recomputes them
    // even if no control value moved.
    if ((float) newSampleRate != coefficients.sampleRate)
        dirty = true;
    coefficients.sampleRate = (float) newSampleRate;

    // Re-preparing throws away all existing memory. A negative channel count builds no states.
    states.clear();
    const int count = std::max (channels, 0) * statesPerChannel;
    for (int i = 0; i < count; ++i)
        states.push_back (std::make_unique<BiquadSectionState>());
}

void BiquadFilter::reset()
{
    for (auto& s : states)
        s->reset();
}

// With a 512-frame call and a subBlockLength of 32 this gives 16 runs; with only one of cutoff or
// resonance buffered, the whole call is a single run.
std::size_t BiquadFilter::runLength (std::size_t frames, const BiquadFilterParameters& p) const noexcept
{
    const bool cutoffBuffered = p.hasCutoffBuffer && p.cutoffBuffer != nullptr;
    const bool resonanceBuffered = p.hasResonanceBuffer && p.resonanceBuffer != nullptr;
    if (cutoffBuffered && resonanceBuffered && subBlockLength > 0)
        return std::min (subBlockLength, frames);
    return frames;
}

void BiquadFilter::beginRun (std::size_t t, const BiquadFilterParameters& p) noexcept
{
    // Each control is read at the run's first frame from its buffer if one is given, otherwise
    // from its constant. A gain buffer is read the same way, but it does not shorten the runs.
    const float cutoff = p.hasCutoffBuffer && p.cutoffBuffer != nullptr ? p.cutoffBuffer[t] : p.cutoff;
    const float resonance = p.hasResonanceBuffer && p.resonanceBuffer != nullptr ? p.resonanceBuffer[t] : p.resonance;
    const float gain = p.hasGainBuffer && p.gainBuffer != nullptr ? p.gainBuffer[t] : p.gain;

    // Bitwise comparison so that a NaN control value does not force a recompute every run.
    // A sweeping cutoff is the usual change; the powers behind resonance and gain are
    // recomputed only when those move.
    const bool shapeChanged = dirty || type != lastType || std::memcmp (&resonance, &lastResonance, sizeof (float)) != 0
                              || std::memcmp (&gain, &lastGain, sizeof (float)) != 0;
    if (shapeChanged)
        shape = computeBiquadShape (resonance, gain, type);
    // The shape is brought up to date first, so a cutoff-only change reuses the stored q and v.
    if (shapeChanged || std::memcmp (&cutoff, &lastCutoff, sizeof (float)) != 0)
    {
        computeBiquadCoefficients (coefficients, cutoff, shape, type);
        lastCutoff = cutoff;
        lastResonance = resonance;
        lastGain = gain;
        lastType = type;
        dirty = false;
    }
}

void BiquadFilter::process (float* data, std::size_t frames, std::size_t channel, const BiquadFilterParameters& p)
{
    if (channel >= (std::size_t) std::max (channelCount, 0) || states.empty())
        return;

    const std::size_t step = runLength (frames, p);
    for (std::size_t t = 0; t < frames; t += step)
    {
        // The last run may be shorter: 100 frames in steps of 32 give runs of 32, 32, 32 and 4.
        const auto n = std::min (step, frames - t);
        beginRun (t, p);
        for (std::int32_t s = 0; s < sectionsPerRun; ++s)
        {
            // States are stored section-major, so with 2 channels section 0 of channel 1 is at
            // index 1.
            const auto index = (std::size_t) s * (std::size_t) channelCount + channel;
            if (index >= states.size())
                break;
            auto& state = *states[index];
            state.run (coefficients, data + t, n);
            // Checked after every run, so runaway memory is cleared before the next run's
            // coefficients apply.
            state.afterRun();
        }
    }
}
