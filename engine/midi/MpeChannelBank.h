#pragma once

#include "foundation/LinearSmoother.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

/*
    Per-MIDI-channel expression of the voice set: pitch bend (semitones), pressure and timbre
    (CC74), each ramped by its own smoother so that a jump in the controller never clicks.
    Ramp lengths are fixed fractions of the sample rate: 12.5 ms for pitch bend, 80 ms for
    pressure, 24.5 ms for timbre.

    Every voice playing on a channel reads that channel's block. The block is rendered once per
    engine call, on its first request, and every later request in the same call (another voice on
    the channel, a note event inside the block) reads the same samples: the ramp advances by the
    call's length exactly once, however many voices share the channel.

    The MIDI intake posts targets (audio thread, before the call); the block functions take them
    over at the start of the ramp. Nothing here allocates after construction.
*/
class MpeChannelBank
{
public:
    static constexpr int channelCount = 16;

    MpeChannelBank();

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    double getSampleRate() const noexcept { return sampleRate; }

    // The sixteen per-channel values; a channel whose value equals its posted target is left alone.
    void postPitchBends (const float* values) noexcept;
    void postPressures (const float* values) noexcept;
    void postTimbres (const float* values) noexcept;

    // Start of an engine call: every channel's block is rendered afresh on its first request.
    void beginCall() noexcept;
    // End of an engine call of n frames: the channels no voice asked for take over their posted
    // values and move their ramps on by n frames all the same, so a ramp runs in time whether or
    // not a voice listens, and how the host splits its blocks changes nothing.
    void endCall (std::size_t n) noexcept;
    // Pitch bends and pressures back to 0 at once, without a ramp (a reset of the engine).
    void clearBendsAndPressures() noexcept;

    // The channel's block of the current call, n (<= 4096) frames; the first request in a call
    // renders it, later ones read the same samples. A channel outside 0..15 reads channel 0.
    const float* pitchBendBlock (int channel, std::size_t n) noexcept { return block (pitchBend, channel, n); }
    const float* pressureBlock (int channel, std::size_t n) noexcept { return block (pressure, channel, n); }
    const float* timbreBlock (int channel, std::size_t n) noexcept { return block (timbre, channel, n); }
    // Whether the channel's pitch-bend block of this call, once asked for, holds one value in
    // every frame (no ramp ran in it).
    bool pitchBendHolds (int channel) const noexcept
    {
        return channels[(size_t) pitchBend][(size_t) (channel < 0 || channel >= channelCount ? 0 : channel)]
            .smoother->isFlat();
    }

    // Counts every target posted to any channel (a reset's too). While it stands, a channel whose
    // three blocks rest (channelRests) gives every later call the same blocks bit for bit.
    uint32_t postingCount() const noexcept { return postings.load (std::memory_order_acquire); }
    // Whether the channel's pitch-bend, pressure and timbre blocks of this call, once asked for,
    // each hold one value over n frames that no ramp moves on.
    bool channelRests (int channel, std::size_t n) const noexcept
    {
        const auto ch = (size_t) (channel < 0 || channel >= channelCount ? 0 : channel);
        for (const auto& kind : channels)
            if (! kind[ch].smoother->restsOver (n))
                return false;
        return true;
    }

    // Ramp lengths in frames at the current sample rate.
    uint64_t pitchBendRampFrames() const noexcept { return (uint64_t) (sampleRate * 0.0125); }
    uint64_t pressureRampFrames() const noexcept { return (uint64_t) (sampleRate * 0.08); }
    uint64_t timbreRampFrames() const noexcept { return (uint64_t) (sampleRate * 0.0245); }

private:
    enum Kind
    {
        pitchBend,
        pressure,
        timbre,
        kindCount
    };

    struct Channel
    {
        std::unique_ptr<LinearSmoother> smoother;
        uint64_t filledInCall = 0; // the call whose block it holds (see `call`)
    };
    bool filledInThisCall (const Channel& c) const noexcept { return c.filledInCall == call; }

    // Every voice asks for its channel's three blocks in every block, mostly of a channel some
    // voice already filled in this call: that answer inline, the fill in a call of its own.
    const float* block (Kind kind, int channel, std::size_t n) noexcept
    {
        if (channel >= 0 && channel < channelCount)
            if (const auto& c = channels[(size_t) kind][(size_t) channel]; filledInThisCall (c))
                return c.smoother->getBuffer();
        return fillBlock (kind, channel, n);
    }
    const float* fillBlock (Kind kind, int channel, std::size_t n) noexcept;
    void post (Kind kind, const float* values) noexcept;
    uint64_t rampFrames (Kind kind) const noexcept;

    double sampleRate = 44100.0;
    std::array<std::array<Channel, channelCount>, kindCount> channels;
    // Counts beginCall: a channel filled in an earlier call holds no block of this one, and
    // starting a call need not clear a flag in each of the 48 channels.
    uint64_t call = 1;
    // A copy of each kind's targets side by side, each equal to its smoother's (NaN aside, which
    // equals nothing): every note-on posts all three kinds, and these answer "nothing moved"
    // without reading 48 smoothers, each in memory of its own.
    std::array<std::array<float, channelCount>, kindCount> postedTargets {};
    // Every smoother's posted target also counts here. A call's end with no target posted since
    // the last full pass, which left every ramp run out, has nothing to take over or move on:
    // it looks at none of the 48 channels (the usual call: no expression at all).
    std::atomic<uint32_t> postings { 0 };
    uint32_t postingsSeen = 0;
    bool anyRamp = false;
    // Cleared by clearBendsAndPressures, set when a bend or pressure is posted after it: while
    // clear, every bend and pressure channel still rests at zero and a reset need look at none.
    bool bentSinceClear = true;
};
