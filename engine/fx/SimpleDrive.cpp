#include "engine/fx/SimpleDrive.h"

#include "engine/fx/EffectsSilence.h"

#include <algorithm>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/SimpleDrive.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace DriveKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// (x × boost) × factor into w, then (hard) the clip to ±1 as Vec::clamp compares and × cut: the
// separate passes' operations, in their order, on every sample.
void boostAndClip (const float* x, float boost, float factor, bool hard, float cut, float* w, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto b = hn::Set (d, boost), f = hn::Set (d, factor), c = hn::Set (d, cut);
    const auto one = hn::Set (d, 1.0f), minusOne = hn::Set (d, -1.0f);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        auto v = hn::Mul (hn::Mul (hn::LoadU (d, x + i), b), f);
        if (hard)
        {
            v = hn::IfThenElse (hn::Lt (v, minusOne), minusOne, v);
            v = hn::Mul (hn::IfThenElse (hn::Gt (v, one), one, v), c);
        }
        hn::StoreU (v, d, w + i);
    }
    for (; i < n; ++i)
    {
        float v = (x[i] * boost) * factor;
        if (hard)
        {
            v = v < -1.0f ? -1.0f : v;
            v = (v > 1.0f ? 1.0f : v) * cut;
        }
        w[i] = v;
    }
}
} // namespace DriveKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DriveKernels
{
HWY_EXPORT (boostAndClip);
} // namespace DriveKernels

using namespace VornakDSP;

SimpleDrive::SimpleDrive() = default;

void SimpleDrive::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    dryWet.prepare (channels, rate);
    gain.prepare (channels, rate);
    highTone.prepare (channels, rate);
    lowTone.prepare (channels, rate);
    dryWet.setCentred (false);
}

void SimpleDrive::shapeAtHeldGain (const float* data, float* w, std::size_t frames, float factor, bool hard) noexcept
{
    // The boost, the gain, the clip and the cut in one pass where the gain holds (the soft shape
    // takes its own pass), each product rounded as the separate passes round it.
    PEXIS_DYNAMIC_DISPATCH (DriveKernels::boostAndClip) (data, boost, factor, hard, cut, w, frames);
    if (! hard)
    {
        Vec::tanh (w, w, frames);
        Vec::mulC (w, cut, w, frames);
    }
}

void SimpleDrive::processSilence (float* data, float* w, std::size_t frames, std::size_t channel,
                                  const float* mixPercent, float highToneDb, float lowToneDb)
{
    // The boost, the gain (finite, or 0 for NaN) and both shapes turn silence into zeros, so the
    // tone filters hear zeros. A filter with an empty memory would only pass them on; one still
    // ringing must run, even when its ringing is too small to reach a float, so that its memory
    // is the full run's when sound returns.
    Vec::zero (w, frames);
    // A tone filter ringing below the floor (EffectsSilence) is cut to exact zero: a resonant
    // section can hover there for ever once denormals are flushed.
    for (auto* tone : { &lowTone, &highTone })
        if (! tone->isSilent (channel) && tone->isBelowFloor (channel))
            tone->resetChannel (channel);
    if (! lowTone.isSilent (channel))
        lowTone.process (w, frames, channel, lowToneFrequency, toneResonance, lowToneDb);
    if (! highTone.isSilent (channel) || ! EffectsSilence::isSilent (w, frames))
        highTone.process (w, frames, channel, highToneFrequency, toneResonance, highToneDb);
    // Silence mixed with silence is silence (up to the sign of zero).
    if (! EffectsSilence::isSilent (w, frames))
        dryWet.process (data, w, data, frames, mixPercent);
}

void SimpleDrive::process (float* data, std::size_t frames, std::size_t channel, const float* gainDb,
                           const float* mixPercent, const float* highToneDb, const float* lowToneDb)
{
    const ChannelBlock block { data, channel };
    processChannels (&block, 1, frames, gainDb, mixPercent, highToneDb, lowToneDb);
}

void SimpleDrive::processStereo (float* left, float* right, std::size_t frames, const float* gainDb,
                                 const float* mixPercent, const float* highToneDb, const float* lowToneDb)
{
    ChannelBlock blocks[2];
    const auto count = stereoBlocks (left, right, blocks);
    processChannels (blocks, count, frames, gainDb, mixPercent, highToneDb, lowToneDb);
}

void SimpleDrive::processChannels (const ChannelBlock* blocks, std::size_t count, std::size_t frames,
                                   const float* gainDb, const float* mixPercent, const float* highToneDb,
                                   const float* lowToneDb)
{
    if (! on.load (std::memory_order_relaxed))
        return;
    frames = std::min (frames, Vec::workBufferSize);
    const bool hard = hardShape.load (std::memory_order_relaxed);
    // A gain at rest (the usual block) gives one factor for both channels.
    int moves = 0;
    for (std::size_t i = 1; i < frames; ++i)
        moves |= (int) (gainDb[i] != gainDb[0]);
    const bool gainHeld = moves == 0 && frames > 0;
    const float heldFactor = gainHeld ? gain.heldFactor (gainDb[0]) : 1.0f;

    // The channels with sound are shaped into their own buffers, then their tone filters run
    // side by side.
    EffectsFilter::Run lows[2] {}, highs[2] {};
    float* outputs[2] {};
    std::size_t sounding = 0;
    for (std::size_t k = 0; k < std::min<std::size_t> (count, 2); ++k)
    {
        float* data = blocks[k].data;
        const auto channel = blocks[k].channel;
        float* w = sounding == 0 ? work.data() : work2.data();
        if (EffectsSilence::isSilent (data, frames))
        {
            processSilence (data, w, frames, channel, mixPercent, highToneDb[0], lowToneDb[0]);
            continue;
        }

        if (gainHeld)
            shapeAtHeldGain (data, w, frames, heldFactor, hard);
        else
        {
            Vec::mulC (data, boost, w, frames);
            GainParameters g;
            g.gainBuffer = gainDb;
            g.hasBuffer = true;
            gain.process (w, frames, g);
            if (hard)
                Vec::clamp (w, -1.0f, 1.0f, w, frames);
            else
                Vec::tanh (w, w, frames);
            Vec::mulC (w, cut, w, frames);
        }

        lows[sounding] = { &lowTone, channel, w, lowToneFrequency, toneResonance, lowToneDb[0] };
        highs[sounding] = { &highTone, channel, w, highToneFrequency, toneResonance, highToneDb[0] };
        outputs[sounding++] = data;
    }
    EffectsFilter::processPairsInSeries (lows, highs, sounding, frames);

    for (std::size_t s = 0; s < sounding; ++s)
        dryWet.process (outputs[s], lows[s].data, outputs[s], frames, mixPercent);
}
#endif // HWY_ONCE
