#pragma once

#include "engine/dsp/StateVariableFilter.h"

#include <array>
#include <cstddef>

/*
    The voice's DC blocker: a second-order Butterworth high-pass at 4 Hz, one per channel, behind
    the voice's drives and filters and before its amp envelope.

    Why it is there. A pulse of narrow duty, hard sync, the ring product and a pulse width moved by
    an LFO each put an offset (or a wobble below the audible band) into the voice's signal; summed
    over a chord it pushed the output towards full scale while nothing could be heard of it. The
    offset is taken away where it arises, voice by voice, before the amp envelope multiplies it
    into a thump.

    Why 4 Hz and this shape. A maximally flat second order keeps the level above 20 Hz within
    0.1 % (-62 dB) of what it was, while the offset falls off at 12 dB per octave below the corner:
    an offset that the sources keep constant leaves nothing, one that a 1 Hz LFO moves keeps a
    sixteenth of its swing. A corner higher up would take more of that wobble and bend the lowest
    notes' level; one lower down would let a new note's offset linger longer.

    It runs as a fixed section of the voice's filter (StateVariableFilter::Lane, in double): the same
    steps, alone or side by side with the other voices' in vector lanes, so a voice comes out bit for
    bit the same either way. Its coefficients depend only on the sample rate; `reset` clears the
    memory. A memory that a non-finite input has poisoned is cleared at the end of that run.
*/
class DcBlocker
{
public:
    static constexpr float cutoffHz = 4.0f;
    static constexpr std::size_t maximumChannels = 2;

    // Coefficients for the rate; the memory is kept (a fresh blocker's is clear).
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // The channel's section, or null for a channel beyond the two.
    StateVariableFilter::Lane* channel (std::size_t ch) noexcept { return ch < maximumChannels ? &lanes[ch] : nullptr; }

    // Filters one channel's frames in place (a channel beyond the two is left as it is).
    void process (float* data, std::size_t frames, std::size_t ch) noexcept;

    // Whether two channels hold the same memory bit for bit; gives channel `to` channel `from`'s.
    bool channelsMatch (std::size_t first, std::size_t second) const noexcept;
    void copyChannel (std::size_t from, std::size_t to) noexcept;

private:
    std::array<StateVariableFilter::Lane, maximumChannels> lanes {};
};
