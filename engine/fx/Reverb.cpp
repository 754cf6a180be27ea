#include "engine/fx/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef PEXIS_REVERB_FINITE_OR_ZERO
#define PEXIS_REVERB_FINITE_OR_ZERO
namespace
{
// x where it is finite, else 0; a bit test.
inline float finiteOrZero (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u ? x : 0.0f;
}
} // namespace

namespace ReverbKernels
{
// The lines' blocks as read (raw) and low-passed (low), to be damped by a blend of amount and
// scaled by gain on their way into the mix: (x + (s − x) × a) × g, each step rounded as the
// damping's and the gain's separate passes round it.
struct DampedLines
{
    const float* raw[4];
    const float* low[4];
    const float* amount;
    const float* gain;
};
} // namespace ReverbKernels
#endif

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/Reverb.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace ReverbKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// The Hadamard mix: the network's input joins lines 0 and 1, the output (into out0 and out1)
// takes the scaled sums, and the feedback f goes back into the lines. The same operations on
// every sample, a vector of samples at a time (ten buffers are too many for the compiler to
// prove apart, so it would not make this loop a vector loop of its own accord). The outputs may
// be the inputs' buffers: each sample is read before it is written. Blended, each output is
// scaled and mixed over the owner's dry buffers (out0 and out1) in the same pass, with the
// operations of a scaling pass and a held dry/wet mix.
template <bool Blended>
void mixLines (const DampedLines& lines, const float* inL, const float* inR, float* const* f, float* out0, float* out1,
               float scale, const VornakDSP::Reverb::OutputBlend& blend, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto s = hn::Set (d, scale);
    const auto ws = hn::Set (d, blend.wetScale), dg = hn::Set (d, blend.dryGain), wg = hn::Set (d, blend.wetGain);
    const auto blendInto = [&] (auto v, const float* dry)
    { return Blended ? hn::Add (hn::Mul (hn::LoadU (d, dry), dg), hn::Mul (hn::Mul (v, ws), wg)) : v; };
    // A NaN or infinity fed in once would circulate for ever; it never enters a line. v − v is
    // zero exactly where v is finite: one subtraction and a comparison, where a test of the
    // exponent's bits takes four steps.
    const auto zero = hn::Zero (d);
    const auto finite = [zero] (auto v) { return hn::IfThenElseZero (hn::Eq (hn::Sub (v, v), zero), v); };
    // The buffers' addresses held in variables: read through lines, every store below could
    // have changed them, as far as the compiler can tell, and each would be fetched again.
    const float* const raw[4] { lines.raw[0], lines.raw[1], lines.raw[2], lines.raw[3] };
    const float* const low[4] { lines.low[0], lines.low[1], lines.low[2], lines.low[3] };
    const float* const amount = lines.amount;
    const float* const gain = lines.gain;
    float* const f0 = f[0];
    float* const f1 = f[1];
    float* const f2 = f[2];
    float* const f3 = f[3];
    const auto damped = [&raw, &low, d] (std::size_t j, std::size_t i, auto a, auto g)
    {
        const auto x = hn::LoadU (d, raw[j] + i);
        return hn::Mul (hn::Add (x, hn::Mul (hn::Sub (hn::LoadU (d, low[j] + i), x), a)), g);
    };
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto a = hn::LoadU (d, amount + i), g = hn::LoadU (d, gain + i);
        const auto a2 = damped (2, i, a, g), a3 = damped (3, i, a, g);
        const auto x0 = hn::Add (damped (0, i, a, g), hn::LoadU (d, inL + i));
        const auto x1 = hn::Add (damped (1, i, a, g), hn::LoadU (d, inR + i));
        const auto e0 = hn::Add (x0, x1), e1 = hn::Sub (x0, x1);
        const auto e2 = hn::Add (a2, a3), e3 = hn::Sub (a2, a3);
        hn::StoreU (blendInto (hn::Add (hn::Mul (x0, s), hn::Mul (a2, s)), out0 + i), d, out0 + i);
        hn::StoreU (blendInto (hn::Add (hn::Mul (x1, s), hn::Mul (a3, s)), out1 + i), d, out1 + i);
        hn::StoreU (finite (hn::Add (e0, e2)), d, f0 + i);
        hn::StoreU (finite (hn::Add (e1, e3)), d, f1 + i);
        hn::StoreU (finite (hn::Sub (e0, e2)), d, f2 + i);
        hn::StoreU (finite (hn::Sub (e1, e3)), d, f3 + i);
    }
    const auto blendOne = [&blend] (float v, float dry)
    {
        if (! Blended)
            return v;
        const float wet = v * blend.wetScale;
        const float dryPart = dry * blend.dryGain;
        const float wetPart = wet * blend.wetGain;
        return dryPart + wetPart;
    };
    const auto dampedOne = [&lines] (std::size_t j, std::size_t i)
    {
        const float x = lines.raw[j][i];
        return (x + (lines.low[j][i] - x) * lines.amount[i]) * lines.gain[i];
    };
    for (; i < n; ++i)
    {
        const float x0 = dampedOne (0, i) + inL[i];
        const float x1 = dampedOne (1, i) + inR[i];
        const float e0 = x0 + x1;
        const float e1 = x0 - x1;
        const float a2 = dampedOne (2, i), a3 = dampedOne (3, i);
        const float e2 = a2 + a3;
        const float e3 = a2 - a3;
        out0[i] = blendOne (x0 * scale + a2 * scale, out0[i]);
        out1[i] = blendOne (x1 * scale + a3 * scale, out1[i]);
        f[0][i] = finiteOrZero (e0 + e2);
        f[1][i] = finiteOrZero (e1 + e3);
        f[2][i] = finiteOrZero (e0 - e2);
        f[3][i] = finiteOrZero (e1 - e3);
    }
}

void mix (const DampedLines& lines, const float* inL, const float* inR, float* const* f, float* out0, float* out1,
          float scale, const VornakDSP::Reverb::OutputBlend& blend, std::size_t n)
{
    mixLines<false> (lines, inL, inR, f, out0, out1, scale, blend, n);
}

void mixBlended (const DampedLines& lines, const float* inL, const float* inR, float* const* f, float* out0,
                 float* out1, float scale, const VornakDSP::Reverb::OutputBlend& blend, std::size_t n)
{
    mixLines<true> (lines, inL, inR, f, out0, out1, scale, blend, n);
}
} // namespace ReverbKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ReverbKernels
{
HWY_EXPORT (mix);
HWY_EXPORT (mixBlended);
} // namespace ReverbKernels

namespace VornakDSP
{
Reverb::Reverb() : DelayGroup<DelayLineDamped> (400.0f, { 58.6435f, 69.4325f, 74.5234f, 86.1244f }) {}

void Reverb::prepare (int channels, double rate)
{
    DelayGroup<DelayLineDamped>::prepare (1, rate);
    mono = channels == 1;
    earlyReflections.prepare (channels, rate);
}

void Reverb::reset()
{
    DelayGroup<DelayLineDamped>::reset();
    // The early reflections hold up to 20 ms of the previous sound; a reset must not leak it.
    earlyReflections.reset();
}

void Reverb::setMinimumDelay (float samples)
{
    DelayGroup<DelayLineDamped>::setMinimumDelay (samples);
    earlyReflections.setMinimumDelay (samples);
}

void Reverb::writeLine (int index, const float* data, std::size_t frames)
{
    lines[static_cast<std::size_t> (index)].line->writeBlock (data, frames, 0);
}

std::size_t Reverb::getChunkLength() const noexcept
{
    float shortest = lines[0].delayTime;
    for (const auto& record : lines)
        shortest = std::min (shortest, record.delayTime);
    const auto samples = std::max (std::trunc (shortest * 0.001f * static_cast<float> (sampleRate)), 0.0f);
    auto chunk = std::min<std::size_t> (maximumChunk, static_cast<std::size_t> (samples) + 64);
    if (earlyReflectionsOn)
        chunk = std::min (chunk, earlyReflections.getLongestCausalBlock());
    return std::max<std::size_t> (chunk, 1);
}

float Reverb::feedbackTarget (float decaySeconds) const noexcept
{
    if (hold)
        return 0.5f;
    if (! (decaySeconds > 0.0f))   // NaN and non-positive decays silence the tail
        return 0.0f;
    const float longest = lines[3].delayTime * 0.001f;
    return static_cast<float> (0.5 * static_cast<double> (std::pow (0.001f, longest / decaySeconds)));
}

bool Reverb::everyLine (bool (DelayLine::*test) (std::size_t) const noexcept) const noexcept
{
    for (const auto& record : lines)
        if (! (record.line.get()->*test) (0))
            return false;
    if (earlyReflectionsOn)
        for (int i = 0; i < EarlyReflections::lineCount; ++i)
            if (! (earlyReflections.getLine (i).*test) (0))
                return false;
    return true;
}

bool Reverb::isBelowFloor() const noexcept { return everyLine (&DelayLine::isBelowFloor); }

void Reverb::flush() noexcept
{
    for (auto& record : lines)
        record.line->flush (0);
    for (int i = 0; i < EarlyReflections::lineCount; ++i)
        earlyReflections.getLine (i).flush (0);
}

bool Reverb::isSilent() const noexcept { return everyLine (&DelayLine::isSilent); }

void Reverb::skipSilentBlock (std::size_t frames, const float* decaySeconds) noexcept
{
    if (frames == 0 || ! getLine (0).isPrepared())
        return;
    // Each chunk ends with the gain at its target; only the last chunk's target survives.
    const auto chunk = getChunkLength();
    feedbackGain = feedbackTarget (decaySeconds[((frames - 1) / chunk) * chunk]);
}

void Reverb::updateFeedbackGain (float decaySeconds, std::size_t frames)
{
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    const float target = feedbackTarget (decaySeconds);

    if (target == feedbackGain || frames == 0)
    {
        Vec::fill (feedbackGain, gainRamp, frames);
        feedbackGain = target;
        return;
    }
    // The gain glides over the chunk so a decay change never clicks.
    Vec::ramp (feedbackGain, (target - feedbackGain) / static_cast<float> (frames), gainRamp, frames);
    feedbackGain = target;
}

void Reverb::readAndDamp (std::size_t n, const float* cutoffHz, const float* dampingPercent,
                          const EffectsFilter::Run* alongside, std::size_t alongsideCount,
                          const EffectsFilter::SeriesPairs& pairs)
{
    // The four lines share the damping settings; the filters take the cutoff at the chunk's start.
    Vec::mulC (dampingPercent, 0.01f, amount, n);
    DelayLineDamped* damped[4];
    float* delayed[4];
    for (std::size_t j = 0; j < 4; ++j)
    {
        auto& record = lines[j];
        record.line->readHeld (0, record.delaySeconds, d[j], n);
        damped[j] = record.line.get();
        delayed[j] = d[j];
    }
    // The blend with the low-passed blocks and the gain wait for the mix's pass (mixAndWrite).
    DelayLineDamped::filterSideBySide (damped, delayed, 4, n, cutoffHz[0], alongside, alongsideCount, pairs);
}

void Reverb::mixAndWrite (float* left, float* right, std::size_t n, const OutputBlend* blend)
{
    // The output goes straight over the input (the right output of a mono core is not used), or
    // blended over the owner's dry buffers.
    const bool blended = blend != nullptr && ! mono;
    float* out0 = blended ? blend->dry[0] : left;
    float* out1 = blended ? blend->dry[1] : (mono ? d[1].data() : right);
    // Without early reflections the network hears the input as it is: no copies of it.
    const float* inL = left;
    const float* inR = mono ? left : right;
    if (earlyReflectionsOn)
    {
        Vec::copy (left, inputLeft, n);
        if (mono)
        {
            earlyReflections.process (inputLeft, n, 0);
            earlyReflections.process (inputRight, n, 1);
        }
        else
        {
            earlyReflections.runTaps (inputLeft, right, n);
            earlyReflections.runLastTap (inputRight, n);
        }
        inL = inputLeft;
        inR = inputRight;
    }

    float* feedback[4] { f[0], f[1], f[2], f[3] };
    const auto mix =
        blended ? PEXIS_DYNAMIC_DISPATCH (ReverbKernels::mixBlended) : PEXIS_DYNAMIC_DISPATCH (ReverbKernels::mix);
    ReverbKernels::DampedLines damped { { d[0], d[1], d[2], d[3] }, {}, amount, gainRamp };
    for (std::size_t j = 0; j < 4; ++j)
        damped.low[j] = lines[j].line->lowPassed();
    mix (damped, inL, inR, feedback, out0, out1, outputScale, blended ? *blend : OutputBlend {}, n);
    for (int j = 0; j < 4; ++j)
        writeLine (j, f[static_cast<std::size_t> (j)], n);
}

void Reverb::prefetch (std::size_t frames) const noexcept
{
    if (! getLine (0).isPrepared())
        return;
    const auto n = std::min (frames, getChunkLength());
    for (const auto& record : lines)
        record.line->prefetch (0, record.delaySeconds, n);
}

bool Reverb::runsAsOneChunk (std::size_t frames) const noexcept
{
    return getLine (0).isPrepared() && frames > 0 && frames <= getChunkLength();
}

void Reverb::beginChunk (std::size_t n, float decaySeconds, const float* cutoffHz, const float* dampingPercent,
                         const EffectsFilter::Run* alongside, std::size_t alongsideCount,
                         const EffectsFilter::SeriesPairs& pairs)
{
    updateFeedbackGain (decaySeconds, n);
    readAndDamp (n, cutoffHz, dampingPercent, alongside, alongsideCount, pairs);
}

void Reverb::finishChunk (float* left, float* right, std::size_t n, const OutputBlend* blend)
{
    mixAndWrite (left, mono ? nullptr : right, n, blend);
}

void Reverb::processChunk (float* left, float* right, std::size_t n, float decaySeconds, const float* cutoffHz,
                           const float* dampingPercent)
{
    // The lines hold only earlier chunks, so they may be read before the input is taken.
    beginChunk (n, decaySeconds, cutoffHz, dampingPercent, nullptr, 0);
    finishChunk (left, right, n);
}

void Reverb::processStereo (float* left, float* right, std::size_t frames, const float* decaySeconds,
                            const float* cutoffHz, const float* dampingPercent)
{
    if (! getLine (0).isPrepared())
        return;
    const auto chunk = getChunkLength();
    for (std::size_t start = 0; start < frames; start += chunk)
    {
        const auto n = std::min (chunk, frames - start);
        processChunk (left + start, mono ? nullptr : right + start, n, decaySeconds[start], cutoffHz + start,
                      dampingPercent + start);
    }
}
} // namespace VornakDSP
#endif // HWY_ONCE
