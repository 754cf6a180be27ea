/*
 * DelayLine keeps one ring and one reader per channel, rebuilt on every prepare; reads turn delay
 * times in seconds into samples from a channel's ring, and writes append a block to it. A channel
 * beyond those prepared reads as zero, counts as silent and below the floor, and ignores writes
 * and flushes. process and processTap read the delayed block before writing the new one, so the
 * read sees only the ring's earlier contents. damp leaves the signal unchanged here.
 */
#include "engine/fx/DelayLine.h"

#include <algorithm>

using namespace VornakDSP;

DelayLine::DelayLine (float maximumDelayMs) : maximumDelay (maximumDelayMs) {}

DelayLine::~DelayLine() = default;

void DelayLine::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    // Clearing first drops every earlier ring, so a re-prepare starts empty, and a negative
    // channel count leaves no channels.
    rings.clear();
    readers.clear();
    const auto count = static_cast<std::size_t> (std::max (channels, 0));
    for (std::size_t c = 0; c < count; ++c)
    {
        rings.push_back (std::make_unique<DelayLineRing> (static_cast<float> (rate), maximumDelay));
        readers.push_back (std::make_unique<DelayLineReader> (static_cast<float> (rate)));
    }
}

void DelayLine::reset()
{
    for (auto& ring : rings)
        if (ring->valid)
            ring->clear();
}

void DelayLine::damp (float*, std::size_t, std::size_t) {}

const DelayLineRing* DelayLine::getRing (std::size_t channel) const noexcept
{
    return channel < rings.size() ? rings[channel].get() : nullptr;
}

void DelayLine::read (std::size_t channel, const float* timesSeconds, float* out, std::size_t frames) const noexcept
{
    if (channel >= rings.size())
    {
        Vec::zero (out, frames);
        return;
    }
    // An empty ring gives zero at every delay: the interpolation of four zeros.
    if (rings[channel]->isSilent())
        Vec::zero (out, frames);
    else
        readers[channel]->read (timesSeconds, out, *rings[channel], frames);
}

void DelayLine::readHeld (std::size_t channel, float seconds, float* out, std::size_t frames) const noexcept
{
    if (channel >= rings.size() || rings[channel]->isSilent())
        Vec::zero (out, frames);
    else
        readers[channel]->readHeld (seconds, out, *rings[channel], frames);
}

bool DelayLine::readsBeforeWrites (std::size_t channel, float seconds, std::size_t frames) const noexcept
{
    return channel < rings.size() && readers[channel]->readsBeforeWrites (seconds, *rings[channel], frames);
}

void DelayLine::prefetch (std::size_t channel, float seconds, std::size_t frames) const noexcept
{
    if (channel < rings.size())
        readers[channel]->prefetch (seconds, *rings[channel], frames);
}

bool DelayLine::isBelowFloor (std::size_t channel) const noexcept
{
    return channel >= rings.size() || rings[channel]->isBelowFloor();
}

void DelayLine::flush (std::size_t channel) noexcept
{
    if (channel < rings.size())
        rings[channel]->clear();
}

bool DelayLine::isSilent (std::size_t channel) const noexcept
{
    return channel >= rings.size() || rings[channel]->isSilent();
}

void DelayLine::writeBlock (const float* data, std::size_t frames, std::size_t channel) noexcept
{
    if (channel < rings.size())
        rings[channel]->write (data, frames);
}

// Every channel's reader takes the same minimum, in samples.
void DelayLine::setMinimumDelay (float samples) noexcept
{
    for (auto& reader : readers)
        reader->minimumDelay = samples;
}

void DelayLine::processTap (float* data, std::size_t frames, const float* timesMs)
{
    // scratch and delayed are used for at most workBufferSize frames, so frames past that are left
    // as they came in.
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    // Only channel 0 is used; the times arrive in milliseconds and the reader takes seconds.
    Vec::mulC (timesMs, 0.001f, scratch, frames);
    read (0, scratch, delayed, frames);
    writeBlock (data, frames, 0);
    Vec::copy (delayed, data, frames);
}

void DelayLine::process (float* data, std::size_t frames, std::size_t channel, const DelayLineParameters& p)
{
    if (channel >= rings.size())
        return;
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);

    if (p.hasTimeBuffer)
        Vec::mulC (p.timeBuffer, 0.001f, scratch, frames);
    else
        Vec::fill (p.time * 0.001f, scratch, frames);
    read (channel, scratch, delayed, frames);

    // v is formed in scratch (the times are no longer needed).
    float* v = scratch;
    const bool perSampleFeedback = p.hasFeedbackBuffer && p.feedbackBuffer != nullptr;
    // With a feedback buffer but no time buffer, its first value is held for the whole block; for
    // example, feedback 0.5 makes v = data + 0.5 × damped delayed.
    const float constantFeedback = p.hasTimeBuffer ? 0.0f : (perSampleFeedback ? p.feedbackBuffer[0] : p.feedback);

    if (p.hasTimeBuffer && perSampleFeedback)
    {
        Vec::copy (delayed, v, frames);
        damp (v, frames, channel);
        Vec::mul (v, p.feedbackBuffer, v, frames);
        Vec::add (v, data, v, frames);
    }
    else if (! p.hasTimeBuffer && constantFeedback != 0.0f)
    {
        Vec::copy (delayed, v, frames);
        damp (v, frames, channel);
        Vec::mulC (v, constantFeedback, v, frames);
        Vec::add (v, data, v, frames);
    }
    else
    {
        // Without feedback, the value written is either the delayed signal (feedDelayed) or the
        // input itself.
        Vec::copy (p.feedDelayed ? delayed.data() : data, v, frames);
    }

    // When writing, the ring takes v and the block becomes the delayed output; otherwise the ring
    // is untouched and the block becomes v.
    if (p.write)
    {
        writeBlock (v, frames, channel);
        Vec::copy (delayed, data, frames);
    }
    else
    {
        Vec::copy (v, data, frames);
    }
}
