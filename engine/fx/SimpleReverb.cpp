#include "engine/fx/SimpleReverb.h"

#include "engine/fx/EffectsSilence.h"

#include <algorithm>

using namespace VornakDSP;

SimpleReverb::SimpleReverb()
{
    core.earlyReflectionsOn = false;
    core.outputScale = 0.58f;
    dryWet.setCentred (true);
    dryWet.setPower (false);
    Vec::fill (70.0f, damping, damping.size());   // percent of the colour low-pass blended into the tail
}

void SimpleReverb::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    core.prepare (channels, rate);
    dryWet.prepare (channels, rate);
    preDelay.prepare (channels, rate);
    lowCut.prepare (channels, rate);
    ranSinceReset = true;
}

void SimpleReverb::reset()
{
    if (! ranSinceReset)
        return;
    ranSinceReset = false;
    lowCut.reset();
    core.reset();
    preDelay.reset();
}

void SimpleReverb::prefetch (std::size_t frames, const float* preDelayMs) const noexcept
{
    if (! onSwitch.isOn())
        return;
    const std::size_t step = std::min<std::size_t> (frames, 64);   // the pre-delay's first step
    for (std::size_t c = 0; c < std::min<std::size_t> (static_cast<std::size_t> (channelCount), 2); ++c)
        preDelay.prefetch (c, preDelayMs[0] * 0.001f, step);
    core.prefetch (frames);
}

bool SimpleReverb::isSilent() const noexcept
{
    const int channels = std::clamp (channelCount, 1, 2);
    for (int c = 0; c < channels; ++c)
        if (! lowCut.isSilent ((std::size_t) c) || ! preDelay.isSilent ((std::size_t) c))
            return false;
    return core.isSilent();
}

bool SimpleReverb::isBelowFloor() const noexcept
{
    const int channels = std::clamp (channelCount, 1, 2);
    for (int c = 0; c < channels; ++c)
        if (! lowCut.isBelowFloor ((std::size_t) c) || ! preDelay.isBelowFloor ((std::size_t) c))
            return false;
    return core.isBelowFloor();
}

bool SimpleReverb::process (float* left, float* right, std::size_t frames, const float* preDelayMs,
                            const float* lowCutHz, const float* lengthSeconds, const float* mixPercent,
                            const float* colourHz, const EffectsFilter::SeriesPairs& alongside, HeldSettings held)
{
    const auto onState = onSwitch.poll();
    if (onState.changed)
        reset();
    if (! onState.isOn)
        return false;
    ranSinceReset = true;
    frames = std::min (frames, Vec::workBufferSize);

    // A host may hand over fewer channels than were prepared: without a right channel the
    // reverb runs on the left one alone, the core hearing it on both of its inputs.
    const int channels = right != nullptr ? std::clamp (channelCount, 1, 2) : 1;
    float* outputs[2] = { left, right };
    float* work[2] = { channel0, channel1 };
    float* wet[2] = { wet0, wet1 };

    const bool silentInput =
        EffectsSilence::isSilent (left, frames) && (channels < 2 || EffectsSilence::isSilent (right, frames));
    if (silentInput && ! isSilent() && isBelowFloor())
    {
        // The tail has died below the floor: cut it to exact zero, where the shortcut holds.
        for (int c = 0; c < channels; ++c)
        {
            lowCut.resetChannel ((std::size_t) c);
            preDelay.flush ((std::size_t) c);
        }
        core.flush();
    }
    if (silentInput && isSilent())
    {
        core.skipSilentBlock (frames, lengthSeconds);
        return false;
    }

    constexpr float cutResonance = -3.0f;   // dB, Q ≈ 0.708
    const float cutoff = lowCutHz[0];
    // A pre-delay known to hold needs only its first time in seconds, unless it is read in steps.
    if (held.preDelay)
        preDelaySeconds[0] = preDelayMs[0] * 0.001f;
    else
        Vec::mulC (preDelayMs, 0.001f, preDelaySeconds, frames);

    EffectsFilter::Run cuts[2] {};
    // The low cut reads the dry signal where it lies and writes the pre-delay's input.
    for (int c = 0; c < channels; ++c)
        cuts[c] = { &lowCut, static_cast<std::size_t> (c), work[c], cutoff, cutResonance, 0.0f, outputs[c] };
    // A block that is one chunk of the core (any host block up to 2048 frames): the core's
    // damping filters hear only the lines' past, so they run before the block's input reaches
    // the core, and the low cut's recursions (and the other effect's) share their vector lanes.
    const bool oneChunk = core.runsAsOneChunk (frames);
    if (oneChunk)
        core.beginChunk (frames, lengthSeconds[0], colourHz, damping, cuts, static_cast<std::size_t> (channels),
                         alongside);
    else
        EffectsFilter::processSideBySide (cuts, static_cast<std::size_t> (channels), frames);

    // A pre-delay that holds through the block and reaches back past its start reads the block
    // whole, as 64-frame steps would read it.
    const bool preDelayHeld = held.preDelay || DelayLineReader::holdsOneTime (preDelaySeconds, frames);
    bool timesFilled = ! held.preDelay;
    for (int c = 0; c < channels; ++c)
    {
        const auto ch = static_cast<std::size_t> (c);
        if (preDelayHeld && preDelay.readsBeforeWrites (ch, preDelaySeconds[0], frames))
        {
            preDelay.readHeld (ch, preDelaySeconds[0], wet[c], frames);
            preDelay.writeBlock (work[c], frames, ch);
            continue;
        }
        if (! timesFilled)
        {
            Vec::fill (preDelaySeconds[0], preDelaySeconds, frames);
            timesFilled = true;
        }
        // 64-frame steps: each step is read before it is written, so even the shortest
        // pre-delay (64 samples plus the reader's offset) never reaches unwritten samples.
        // The pre-delayed signal goes to buffers of its own, where the core then works.
        for (std::size_t start = 0; start < frames; start += 64)
        {
            const auto n = std::min<std::size_t> (64, frames - start);
            preDelay.read (ch, preDelaySeconds.data() + start, wet[c] + start, n);
            preDelay.writeBlock (work[c] + start, n, ch);
        }
    }

    if (channels < channelCount)
        Vec::copy (wet[0], wet[1], frames);

    // A held mix that hears both signals (the usual block) is mixed in the network's own pass.
    Reverb::OutputBlend blend;
    blend.wetScale = wetLevel;
    const bool blended = oneChunk && channels == 2 && channelCount == 2
                         && dryWet.holds (mixPercent, held.mix && mixPercent[0] == mixPercent[0] ? 1 : frames,
                                          blend.dryGain, blend.wetGain)
                         && ! DryWet::passesOneThrough (blend.dryGain, blend.wetGain);
    if (blended)
    {
        blend.dry[0] = outputs[0];
        blend.dry[1] = outputs[1];
        core.finishChunk (wet[0], wet[1], frames, &blend);
        return true;
    }
    if (oneChunk)
        core.finishChunk (wet[0], wet[1], frames);
    else
        core.processStereo (wet[0], wet[1], frames, lengthSeconds, colourHz, damping);

    for (int c = 0; c < channels; ++c)
    {
        Vec::mulC (wet[c], wetLevel, wet[c], frames);
        dryWet.process (outputs[c], wet[c], outputs[c], frames, mixPercent);
    }
    return oneChunk;
}
