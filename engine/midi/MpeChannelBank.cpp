#include "engine/midi/MpeChannelBank.h"

#include <algorithm>

MpeChannelBank::MpeChannelBank()
{
    for (auto& kind : channels)
        for (auto& c : kind)
        {
            c.smoother = std::make_unique<LinearSmoother> (0.0f);
            c.smoother->reportPostingsTo (&postings);
        }
}

void MpeChannelBank::post (Kind kind, const float* values) noexcept
{
    if (values == nullptr)
        return;
    auto& targets = postedTargets[(size_t) kind];
    // The differences counted without stopping at the first: the count compiles to a few
    // compares of four channels at once where a loop that may leave early takes some hundred
    // instructions, and nearly every posting (each kind at every note-on) finds none. Compared
    // as floats, not as bits: a NaN counts as changed and -0 as 0, as the loop below treats them.
    int differing = 0;
    for (int ch = 0; ch < channelCount; ++ch)
        differing += values[ch] != targets[(size_t) ch] ? 1 : 0;
    if (differing == 0)
        return; // each value equals its target: the loop below would leave every channel alone
    if (kind != timbre)
        bentSinceClear = true;
    for (int ch = 0; ch < channelCount; ++ch)
    {
        auto& s = *channels[(size_t) kind][(size_t) ch].smoother;
        if (values[ch] != s.getTarget())
            s.setTarget (values[ch], 0, false);
        targets[(size_t) ch] = values[ch];
    }
}

void MpeChannelBank::postPitchBends (const float* values) noexcept { post (pitchBend, values); }
void MpeChannelBank::postPressures (const float* values) noexcept { post (pressure, values); }
void MpeChannelBank::postTimbres (const float* values) noexcept { post (timbre, values); }

void MpeChannelBank::beginCall() noexcept { ++call; }

void MpeChannelBank::endCall (std::size_t n) noexcept
{
    n = std::min<std::size_t> (n, LinearSmoother::kCapacity);
    // A ramp only starts from a posted target, which the count shows (read before the channels,
    // so that a target posted while they are looked at is looked for again next time).
    const uint32_t posted = postings.load (std::memory_order_acquire);
    if (posted == postingsSeen && ! anyRamp)
        return;
    postingsSeen = posted;
    anyRamp = false;
    for (int kind = 0; kind < kindCount; ++kind)
        for (auto& c : channels[(size_t) kind])
        {
            if (! filledInThisCall (c))
            {
                c.smoother->startPendingRamp (rampFrames ((Kind) kind));
                if (c.smoother->getRemaining() > 0)
                {
                    bool changed = false;
                    c.smoother->fillBlock (n, changed);
                }
            }
            anyRamp = anyRamp || c.smoother->getRemaining() > 0;
        }
}

void MpeChannelBank::clearBendsAndPressures() noexcept
{
    if (! bentSinceClear)
        return;
    bentSinceClear = false;
    for (const Kind kind : { pitchBend, pressure })
        for (auto& c : channels[(size_t) kind])
        {
            // A channel that rests at zero already (nearly all of them at a preset load) posts
            // nothing: the bank's next call then has no target to look for either.
            if (c.smoother->settledAt (0.0f))
                continue;
            c.smoother->setTarget (0.0f, 0, false);
            c.smoother->snapToTarget();
        }
    for (const Kind kind : { pitchBend, pressure })
        postedTargets[(size_t) kind].fill (0.0f);
}

uint64_t MpeChannelBank::rampFrames (Kind kind) const noexcept
{
    switch (kind)
    {
        case pitchBend: return pitchBendRampFrames();
        case pressure: return pressureRampFrames();
        case timbre:
        case kindCount: break;
    }
    return timbreRampFrames();
}

const float* MpeChannelBank::fillBlock (Kind kind, int channel, std::size_t n) noexcept
{
    if (channel < 0 || channel >= channelCount)
        channel = 0;

    auto& c = channels[(size_t) kind][(size_t) channel];
    if (! filledInThisCall (c))
    {
        c.smoother->startPendingRamp (rampFrames (kind));
        bool changed = false;
        c.smoother->fillBlock (std::min<uint64_t> (n, LinearSmoother::kCapacity), changed);
        c.filledInCall = call;
    }
    return c.smoother->getBuffer();
}
