#include "engine/fx/SimpleDelay.h"

#include "engine/fx/EffectsSilence.h"

#include <algorithm>
#include <cmath>

#ifndef PEXIS_DELAY_HELD_MIX
#define PEXIS_DELAY_HELD_MIX
namespace DelayStepKernels
{
// The mix of a held dry/wet setting, where it hears both: dry × dryGain + wet × wetGain, the
// two products rounded before the sum, as DryWet::mixHeld rounds them.
struct HeldMix
{
    float dryGain, wetGain;
};
} // namespace DelayStepKernels
#endif

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/SimpleDelay.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace DelayStepKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// One channel's step of the two lines in one pass: the echoes heard (own and other panned by g),
// the line input (line 2's echo × feedback + input) and line 1's echo × feedback, over d1.
// The separate passes' operations, in their order, on every sample. Mixed: the echoes heard are
// mixed over the input x (which w then is) instead of being stored apart.
template <bool Mixed>
void panAndFeedStep (float* d1, const float* d2, const float* own, const float* other, const float* g, const float* fb,
                     float* x, float* in, float* w, HeldMix mix, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto one = hn::Set (d, 1.0f);
    const auto dg = hn::Set (d, mix.dryGain), wg = hn::Set (d, mix.wetGain);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto gi = hn::LoadU (d, g + i), f = hn::LoadU (d, fb + i), xi = hn::LoadU (d, x + i);
        const auto heard =
            hn::Add (hn::Mul (hn::LoadU (d, own + i), gi), hn::Mul (hn::LoadU (d, other + i), hn::Sub (one, gi)));
        const auto lineIn = hn::Add (hn::Mul (hn::LoadU (d, d2 + i), f), xi);
        const auto fed = hn::Mul (hn::LoadU (d, d1 + i), f);
        hn::StoreU (Mixed ? hn::Add (hn::Mul (xi, dg), hn::Mul (heard, wg)) : heard, d, w + i);
        hn::StoreU (lineIn, d, in + i);
        hn::StoreU (fed, d, d1 + i);
    }
    for (; i < n; ++i)
    {
        const float heard = own[i] * g[i] + other[i] * (1.0f - g[i]);
        const float xi = x[i];
        in[i] = d2[i] * fb[i] + xi;
        d1[i] = d1[i] * fb[i];
        if (Mixed)
        {
            const float dryPart = xi * mix.dryGain;
            const float wetPart = heard * mix.wetGain;
            w[i] = dryPart + wetPart;
        }
        else
            w[i] = heard;
    }
}

void panAndFeed (float* d1, const float* d2, const float* own, const float* other, const float* g, const float* fb,
                 float* x, float* in, float* w, std::size_t n)
{
    panAndFeedStep<false> (d1, d2, own, other, g, fb, x, in, w, {}, n);
}

void panAndFeedMixed (float* d1, const float* d2, const float* own, const float* other, const float* g, const float* fb,
                      float* x, float* in, HeldMix mix, std::size_t n)
{
    panAndFeedStep<true> (d1, d2, own, other, g, fb, x, in, x, mix, n);
}

// The same for one line: line 1's echoes heard as they are, echo × feedback + input into in.
template <bool Mixed>
void feedStep (const float* d1, const float* fb, float* x, float* in, float* w, HeldMix mix, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto dg = hn::Set (d, mix.dryGain), wg = hn::Set (d, mix.wetGain);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto e = hn::LoadU (d, d1 + i), xi = hn::LoadU (d, x + i);
        hn::StoreU (hn::Add (hn::Mul (e, hn::LoadU (d, fb + i)), xi), d, in + i);
        hn::StoreU (Mixed ? hn::Add (hn::Mul (xi, dg), hn::Mul (e, wg)) : e, d, w + i);
    }
    for (; i < n; ++i)
    {
        const float xi = x[i];
        in[i] = d1[i] * fb[i] + xi;
        if (Mixed)
        {
            const float dryPart = xi * mix.dryGain;
            const float wetPart = d1[i] * mix.wetGain;
            w[i] = dryPart + wetPart;
        }
        else
            w[i] = d1[i];
    }
}

void feed (const float* d1, const float* fb, float* x, float* in, float* w, std::size_t n)
{
    feedStep<false> (d1, fb, x, in, w, {}, n);
}

void feedMixed (const float* d1, const float* fb, float* x, float* in, HeldMix mix, std::size_t n)
{
    feedStep<true> (d1, fb, x, in, x, mix, n);
}

// True when every sample lies within ±limit (limit ≥ 0; a NaN does not lie within): the loop's
// ceiling then leaves the block as it is. A float's magnitude bits, read as an integer, order as
// its magnitude does (a NaN's above every number's), so the largest of them settles it: two
// steps a vector, one test at the end.
bool allWithin (const float* x, float limit, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype (d)> di;
    const std::size_t lanes = hn::Lanes (d);
    const auto magnitude = hn::Set (di, 0x7fffffff);
    const auto bitsOf = [&] (std::size_t i) { return hn::And (hn::BitCast (di, hn::LoadU (d, x + i)), magnitude); };
    auto most = hn::Zero (di), most2 = hn::Zero (di);
    std::size_t i = 0;
    for (; i + 2 * lanes <= n; i += 2 * lanes)
    {
        most = hn::Max (most, bitsOf (i));
        most2 = hn::Max (most2, bitsOf (i + lanes));
    }
    for (; i + lanes <= n; i += lanes)
        most = hn::Max (most, bitsOf (i));
    bool within = hn::AllFalse (di, hn::Gt (hn::Max (most, most2), hn::BitCast (di, hn::Set (d, limit))));
    for (; i < n; ++i)
        within = within && std::abs (x[i]) <= limit;
    return within;
}
} // namespace DelayStepKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DelayStepKernels
{
HWY_EXPORT (panAndFeed);
HWY_EXPORT (panAndFeedMixed);
HWY_EXPORT (feed);
HWY_EXPORT (feedMixed);
HWY_EXPORT (allWithin);
} // namespace DelayStepKernels

using namespace VornakDSP;

SimpleDelay::SimpleDelay() = default;

void SimpleDelay::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    line1.prepare (channels, rate);
    line2.prepare (channels, rate);
    dryWet.prepare (channels, rate);
    lowPass.prepare (channels, rate);
    highPass.prepare (channels, rate);
    dryWet.setCentred (true);
    dryWet.setPower (false);
    ranSinceReset = true;
}

void SimpleDelay::reset()
{
    if (! ranSinceReset)
        return;
    ranSinceReset = false;
    line1.reset();
    line2.reset();
    lowPass.reset();
    highPass.reset();
}

void SimpleDelay::setTempo (float bpm) noexcept
{
    if (std::isfinite (bpm) && bpm > 0.0f)
        tempo.store (bpm, std::memory_order_relaxed);
}

void SimpleDelay::limitLoop (float* data, std::size_t frames) noexcept
{
    constexpr float range = loopCeiling - loopKnee;
    // Nearly every block lies within the knee (and holds no NaN): one vector pass settles it.
    const auto allWithin = PEXIS_DYNAMIC_DISPATCH (DelayStepKernels::allWithin);
    if (allWithin (data, loopKnee, frames))
        return;
    // A block that reaches the knee mostly does so in a few places: pieces wholly within it are
    // passed over at the vector pass's cost, not a sample at a time.
    constexpr std::size_t piece = 32;
    for (std::size_t start = 0; start < frames; start += piece)
    {
        const auto end = std::min (frames, start + piece);
        if (frames > piece && allWithin (data + start, loopKnee, end - start))
            continue;
        for (std::size_t i = start; i < end; ++i)
        {
            const float x = data[i];
            const float magnitude = std::abs (x);
            if (magnitude > loopKnee)   // tanh keeps the slope continuous at the knee
                data[i] = std::copysign (loopKnee + range * std::tanh ((magnitude - loopKnee) / range), x);
            else if (! (magnitude <= loopKnee))
                data[i] = 0.0f;   // NaN never enters the ring
        }
    }
}

float SimpleDelay::delayMs (float freeTimeMs) const noexcept
{
    return sync.load (std::memory_order_relaxed) ? syncedDelayMs() : freeTimeMs;
}

float SimpleDelay::syncedDelayMs() const noexcept
{
    // One beat is 60 / tempo s, a whole note four beats.
    const float ms = (60.0f / tempo.load (std::memory_order_relaxed)) * 1000.0f * 4.0f
                     * syncFraction.load (std::memory_order_relaxed);
    return std::isfinite (ms) ? ms : maximumDelay;
}

void SimpleDelay::prefetch (std::size_t frames, const float* freeTimeMs) const noexcept
{
    if (! onSwitch.isOn())
        return;
    const float seconds = delayMs (freeTimeMs[0]) * 0.001f;
    const bool twoLines = pingPong.load (std::memory_order_relaxed);
    for (std::size_t c = 0; c < std::min<std::size_t> (static_cast<std::size_t> (channelCount), 2); ++c)
    {
        line1.prefetch (c, seconds, frames);
        if (twoLines)
            line2.prefetch (c, seconds, frames);
    }
}

bool SimpleDelay::holdsOneLongDelay (std::size_t frames, std::size_t channel, bool timeHeld) const noexcept
{
    // One delay D (samples, as the reader forms it) through the block (timeHeld), with
    //  - D at least the block (and the reader's shortest delay): frame i of a one-step block then
    //    reads samples written before the block, as the 64-frame steps do;
    //  - D within the ring less the block: the reader limits no delay, whatever the step length
    //    (its limit is the ring length less the longer of the step and 67 frames).
    const auto* ring = line1.getRing (channel);
    if (ring == nullptr || ! timeHeld)
        return false;
    const float d = times[0] * static_cast<float> (sampleRate);
    const auto longest = static_cast<float> (ring->length - static_cast<int64_t> (std::max<std::size_t> (frames, 67)));
    return d >= static_cast<float> (std::max<std::size_t> (frames, 64)) && d <= longest;
}

bool SimpleDelay::isSilent (std::size_t channel) const noexcept { return isSilent (channel, previousPingPong); }

bool SimpleDelay::isSilent (std::size_t channel, bool twoLines) const noexcept
{
    return line1.isSilent (channel) && (! twoLines || line2.isSilent (channel)) && highPass.isSilent (channel)
           && lowPass.isSilent (channel);
}

bool SimpleDelay::isBelowFloor (std::size_t channel, bool twoLines) const noexcept
{
    return line1.isBelowFloor (channel) && (! twoLines || line2.isBelowFloor (channel))
           && highPass.isBelowFloor (channel) && lowPass.isBelowFloor (channel);
}

void SimpleDelay::process (float* data, std::size_t frames, std::size_t channel, const float* feedback,
                           const float* mixPercent, const float* freeTimeMs, const float* lowPassHz,
                           const float* highPassHz, const float* stereo)
{
    const ChannelBlock block { data, channel };
    processChannels (&block, 1, frames, feedback, mixPercent, freeTimeMs, lowPassHz, highPassHz, stereo, false);
}

void SimpleDelay::processStereo (float* left, float* right, std::size_t frames, const float* feedback,
                                 const float* mixPercent, const float* freeTimeMs, const float* lowPassHz,
                                 const float* highPassHz, const float* stereo)
{
    ChannelBlock blocks[2];
    const auto count = stereoBlocks (left, right, blocks);
    processChannels (blocks, count, frames, feedback, mixPercent, freeTimeMs, lowPassHz, highPassHz, stereo, false);
}

bool SimpleDelay::beginStereo (float* left, float* right, std::size_t frames, const float* feedback,
                               const float* mixPercent, const float* freeTimeMs, const float* lowPassHz,
                               const float* highPassHz, const float* stereo, HeldSettings held)
{
    ChannelBlock blocks[2];
    const auto count = stereoBlocks (left, right, blocks);
    return processChannels (blocks, count, frames, feedback, mixPercent, freeTimeMs, lowPassHz, highPassHz, stereo,
                            true, held);
}

EffectsFilter::SeriesPairs SimpleDelay::waitingFilters() const noexcept
{
    return { stepFilters[0], stepFilters[1], stepChannels };
}

void SimpleDelay::finishStereo (bool filtersRan) noexcept
{
    if (! filtersRan)
        EffectsFilter::processPairsInSeries (stepFilters[0], stepFilters[1], stepChannels, stepFrames);
    writeStep();
}

void SimpleDelay::writeStep() noexcept
{
    for (std::size_t k = 0; k < stepChannels; ++k)
    {
        const auto channel = stepBlocks[k].channel;
        auto& work = stepWork[k];
        limitLoop (work.lineInput, stepFrames);
        line1.writeBlock (work.lineInput, stepFrames, channel);
        if (stepTwoLines)
        {
            limitLoop (work.delayed1, stepFrames);
            line2.writeBlock (work.delayed1, stepFrames, channel);
        }
    }
}

bool SimpleDelay::processChannels (const ChannelBlock* blocks, std::size_t count, std::size_t frames,
                                   const float* feedback, const float* mixPercent, const float* freeTimeMs,
                                   const float* lowPassHz, const float* highPassHz, const float* stereo, bool mayWait,
                                   HeldSettings held)
{
    const auto onState = onSwitch.poll();
    if (onState.changed)
        reset();
    if (! onState.isOn)
        return false;
    ranSinceReset = true;
    frames = std::min (frames, Vec::workBufferSize);

    const bool synced = sync.load (std::memory_order_relaxed);
    // A time that holds through the block (always, when synced) is read as one, without each
    // read searching the times again: only its first is needed, in seconds.
    const bool timeKnown = synced || held.freeTime;
    if (timeKnown)
        times[0] = (synced ? syncedDelayMs() : freeTimeMs[0]) * 0.001f;
    else
        Vec::mulC (freeTimeMs, 0.001f, times, frames);
    const bool timeHeld = timeKnown || DelayLineReader::holdsOneTime (times, frames);
    const auto readLine = [&] (const DelayLine& line, std::size_t channel, std::size_t start, float* out, std::size_t n)
    {
        if (timeHeld)
            line.readHeld (channel, times[0], out, n);
        else
            line.read (channel, times.data() + start, out, n);
    };

    const bool twoLines = pingPong.load (std::memory_order_relaxed);
    const bool hasChannel0 = count > 0 && blocks[0].channel == 0 && channelCount > 0;
    // Line 2 stands still while ping-pong is off; its old echoes must not come back with it.
    if (twoLines && ! previousPingPong && hasChannel0)
        line2.reset();
    if (hasChannel0)
        previousPingPong = twoLines;

    // The channels that run this block: data, channel.
    ChannelBlock running[2];
    std::size_t runningCount = 0;
    for (std::size_t k = 0; k < std::min<std::size_t> (count, 2); ++k)
    {
        const auto channel = blocks[k].channel;
        if (channel >= static_cast<std::size_t> (channelCount))
            continue;
        const bool silentInput = EffectsSilence::isSilent (blocks[k].data, frames);
        if (silentInput && ! isSilent (channel, twoLines) && isBelowFloor (channel, twoLines))
        {
            // The echoes have died below the floor (EffectsSilence): cut them to exact zero.
            line1.flush (channel);
            line2.flush (channel);
            highPass.resetChannel (channel);
            lowPass.resetChannel (channel);
        }
        if (silentInput && isSilent (channel, twoLines))
            continue;   // the full run would output its silent input and leave the lines empty
        running[runningCount++] = blocks[k];
    }
    if (runningCount == 0)
        return false;
    if (twoLines)
    {
        const auto gainOf = [] (float setting)
        {
            const float g = (setting + 1.0f) * 0.5f;
            return g >= 0.0f ? std::min (g, 1.0f) : (g < 0.0f ? 0.0f : 1.0f);   // NaN: full stereo
        };
        // A setting that holds (as it does between moves of its control) has one gain.
        if (held.stereo || DelayLineReader::holdsOneTime (stereo, frames))
            Vec::fill (gainOf (stereo[0]), stereoGain, frames);
        else
            for (std::size_t i = 0; i < frames; ++i)
                stereoGain[i] = gainOf (stereo[i]);
    }

    constexpr float filterResonance = -3.0f;   // dB, Q ≈ 0.708
    const float highPassCutoff = highPassHz[0];
    const float lowPassCutoff = lowPassHz[0];

    float heldDry = 0.0f, heldWet = 0.0f;
    // A mix known to hold needs no search (a NaN, which holds nothing, is searched as before).
    const bool mixKnown = held.mix && mixPercent[0] == mixPercent[0];
    const bool mixHeld =
        dryWet.holds (mixPercent, mixKnown ? std::min<std::size_t> (frames, 1) : frames, heldDry, heldWet);

    // Fewer, longer steps give the same samples where no frame can reach what its own step
    // writes; each step costs a fixed amount (reads, filters, writes) beside its frames.
    std::size_t stepLength = std::min<std::size_t> (subBlockLength, step);
    if (frames > stepLength && holdsOneLongDelay (frames, running[0].channel, timeHeld))
        stepLength = frames;
    bool waits = false;
    stepChannels = runningCount;
    stepTwoLines = twoLines;
    for (std::size_t k = 0; k < runningCount; ++k)
        stepBlocks[k] = running[k];
    for (std::size_t start = 0; start < frames; start += stepLength)
    {
        const auto n = std::min (stepLength, frames - start);
        const float* fb = feedback + start;
        stepFrames = n;
        for (std::size_t k = 0; k < runningCount; ++k)
        {
            const auto channel = running[k].channel;
            auto& work = stepWork[k];
            float* d1 = work.delayed1;
            float* d2 = work.delayed2;
            float* in = work.lineInput;
            float* w = wet[k].data() + start;
            float* x = running[k].data + start;

            readLine (line1, channel, start, d1, n);
            // The echoes heard, the echoes fed back and the line input in one pass over the
            // step (where separate passes would each walk it), each product and sum rounded as
            // they would round it. A held mix that hears both gives the step's output over its
            // input in the same pass; one that passes one signal through, after it.
            const bool mixedInPass = mixHeld && ! DryWet::passesOneThrough (heldDry, heldWet);
            const DelayStepKernels::HeldMix mix { heldDry, heldWet };
            if (! twoLines)
            {
                if (mixedInPass)
                    PEXIS_DYNAMIC_DISPATCH (DelayStepKernels::feedMixed) (d1, fb, x, in, mix, n);
                else
                    PEXIS_DYNAMIC_DISPATCH (DelayStepKernels::feed) (d1, fb, x, in, w, n);
            }
            else
            {
                readLine (line2, channel, start, d2, n);
                // Channel 0 hears mostly line 1 and channel 1 mostly line 2 as g rises to 1.
                const float* own = channel == 0 ? d1 : d2;
                const float* other = channel == 0 ? d2 : d1;
                const float* g = stereoGain.data() + start;
                if (mixedInPass)
                    PEXIS_DYNAMIC_DISPATCH (DelayStepKernels::panAndFeedMixed) (d1, d2, own, other, g, fb, x, in, mix,
                                                                                n);
                else
                    PEXIS_DYNAMIC_DISPATCH (DelayStepKernels::panAndFeed) (d1, d2, own, other, g, fb, x, in, w, n);
            }
            if (mixHeld && ! mixedInPass)
                DryWet::mixHeld (x, w, x, n, heldDry, heldWet);
            stepFilters[0][k] = { &highPass, channel, in, highPassCutoff, filterResonance, 0.0f };
            stepFilters[1][k] = { &lowPass, channel, in, lowPassCutoff, filterResonance, 0.0f };
        }

        // A block that is one step has its output once its echoes are read: the filters and
        // the writes may wait for the owner (they change only the lines).
        waits = mayWait && n == frames;
        if (waits)
            break;
        EffectsFilter::processPairsInSeries (stepFilters[0], stepFilters[1], runningCount, n);
        writeStep();
    }

    if (! mixHeld)
        for (std::size_t k = 0; k < runningCount; ++k)
            dryWet.process (running[k].data, wet[k], running[k].data, frames, mixPercent);
    return waits;
}
#endif // HWY_ONCE
