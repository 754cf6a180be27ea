#pragma once

#include "engine/dsp/StateVariableFilter.h"
#include "foundation/VectorOps.h"

#include <array>
#include <cstddef>

/*
    The analog voice's shortcuts: work a block may leave out, or take over from the voice's other
    channel, because doing it would give the same samples bit for bit. The voice's signal path
    asks here (and through a few named checks of its own) and otherwise reads as if it did all of
    its work every time; taking the shortcuts away would change no output.

    Held values. Most parameters rest most of the time, and their smoothers say so. A factor that
    holds one value through the block (a drive in dB → factor, balance and level) is worked out
    once and applied as a constant, and a constant factor of 1 is no work at all.

    Silent inputs. A source mixed in at a level held at 0 % is not heard: oscillator 3 only moves
    its phase on and the noise only jumps its sequence ahead, so both pick up where they would
    have been once heard again. The ring product is formed only while its mix is not 0 %.

    Copied channels, in two steps:
      - Channel-independent work. The pitch → Hz conversion of every unison copy and the filters'
        drive factors (an exp per sample each) do not depend on the channel: channel 0 of a block
        keeps them here and channel 1 of the same block reads them back. Oscillator 2's pitch
        follows oscillator 1's output through cross-mod, which does differ per channel, so it is
        kept only while cross-mod is zero. A copy that runs from the same frequencies as its
        channel-0 slot also names that slot as its twin: when both started the block from the
        same phase, the oscillator takes the twin's phases instead of summing them again.
      - Whole repeats. Without stereo phase, a voice whose two channels start a block in the same
        state (every oscillator slot and running filter's memory bit-identical) renders the same
        samples twice. Channel 0's output is kept, and channel 1 copies it; its oscillators and
        filters are channel 0's from then on, and are written out only once it is to render on
        its own again.

    Held copy frequencies. A copy whose note, detune, octave, fine and tune all hold gets one
    frequency, worked out by the per-frame steps and kept beside its inputs; the oscillator is told it
    holds and reads only that one (one phase-sum setup, one table row). Oscillator 2 at the very same
    frequency as oscillator 1 (the table's default tuning) names osc 1's slot as its twin, and a
    slot that takes a twin's phases reads them where the twin keeps them.

    Phase sums ahead. A voice set may have its voices work out a channel's copy frequencies just
    before any of them renders it, and sum all their held copies' phases side by side
    (MonoAnalog::listHeldPhaseSums): each render then takes the frequencies, and each oscillator
    the phases, as if it had worked them out itself.

    What channel 0 kept holds for that block only: the voice forgets it whenever the block's
    control values change (its modulation and sources run again).

    Kept controls. Across blocks, a voice keeps what its oscillators read of the parameter list
    (MonoAnalog::keepOscillatorControls) while the list hands no buffer over anew and the voice
    modulates none of them: every read would show the same. From them a held chord's voice also
    keeps its copies' frequencies and morph positions as a whole, while the note and the number
    of copies stay.
*/

// The shortcuts one channel's render takes, chosen before it starts.
struct RenderShortcuts
{
    // Both stereo phases 0 throughout: the oscillators get none. More than a shortcut: adding 0
    // and wrapping would round small phases and part the channels for nothing.
    bool stereoPhaseOff = false;
    bool firstChannelWork = false;     // channel 0 of this block kept its frequencies and drive factors
    bool frequenciesAhead = false;     // this channel's copy frequencies were worked out before its render
    bool crossModOff = false;          // "OscXMod" 0 throughout: osc 2's pitch does not follow osc 1
    bool ringOff = false;              // "RingLevel" 0 % throughout: no ring product
    bool secondChannelRepeats = false; // channel 1 will repeat this render (channel 0's) exactly
};

// data × factors, where a held block's one factor (factors[0]) stands for every sample, and a held
// factor of 1 leaves data alone.
inline void applyFactors (float* data, const float* factors, bool held, std::size_t n) noexcept
{
    if (! held)
        VornakDSP::Vec::mul (data, factors, data, n);
    else if (factors[0] != 1.0f)
        VornakDSP::Vec::mulC (data, factors[0], data, n);
}

// One filter's drive (dB) as gain factors for the block: one per sample, or one in all while the
// drive is held.
struct DriveFactors
{
    VornakDSP::Vec::AlignedBuffer factors; // one per sample while the drive moves
    float heldFactor = 1.0f;               // the one factor of a held block
    bool held = false;

    // The factors in force. A held block's one factor lies beside the flag: writing it into the
    // buffer, and reading it back for the filters, each missed the cache in every voice.
    const float* inForce() const noexcept { return held ? &heldFactor : factors.data(); }
    // The drive and tanh in front of a filter, as the filter's saturation.
    StateVariableFilter::Saturation saturation() const noexcept { return { inForce(), held }; }
    // tanh (data × factor) for the m frames of data that start `offset` frames into the block.
    void driveAndShape (float* data, std::size_t offset, std::size_t m) const noexcept
    {
        StateVariableFilter::saturate (data, offset, m, saturation());
    }
};

// What channel 0 of a block keeps for channel 1.
class VoiceShortcuts
{
public:
    // Up to `maximumCopies` unison copies of each of the two unison oscillators.
    explicit VoiceShortcuts (int maximumCopies);

    // The block's control values changed: nothing kept from channel 0 holds any more.
    void forget() noexcept { firstChannelFrames = 0; }
    // A channel has rendered n frames.
    void channelRendered (int channel, std::size_t n) noexcept { firstChannelFrames = channel == 0 ? n : 0; }

    // Whether this channel's render of n frames may read what channel 0 kept of the same block.
    bool hasFirstChannelWork (int channel, std::size_t n) const noexcept
    {
        return channel > 0 && firstChannelFrames == n;
    }
    // Whether this channel repeats channel 0's output of the block (see `keepFirstChannelOutput`).
    bool repeatsFirstChannel (int channel, std::size_t n) const noexcept
    {
        return hasFirstChannelWork (channel, n) && secondChannelRepeats;
    }

    // After a channel's render with `shortcuts`: keeps channel 0's output when channel 1 is to
    // repeat it. `inPlace`: the caller leaves `out` as it is until channel 1 has taken it, which
    // then reads it there; copying it cost as much as the voice's whole finish.
    void keepFirstChannelOutput (const float* out, std::size_t n, const RenderShortcuts& shortcuts,
                                 bool inPlace = false) noexcept;
    void takeFirstChannelOutput (float* out, std::size_t n) const noexcept;
    const float* firstChannelOutputData() const noexcept { return keptOutput; }

    // Oscillator 1's or 2's (0 or 1) frequencies (Hz) for unison copy u in this block.
    float* oscillatorFrequency (int oscillator, int u) noexcept
    {
        return oscillatorFrequencies.data() + (std::size_t) (oscillator * copies + u) * VornakDSP::Vec::workBufferSize;
    }
    DriveFactors& drive (std::size_t filter) noexcept { return driveFactors[filter & 1]; }

private:
    int copies;
    VornakDSP::Vec::AlignedBuffer oscillatorFrequencies;
    std::array<DriveFactors, 2> driveFactors;
    std::size_t firstChannelFrames = 0; // frames channel 0 rendered in this block; 0 when nothing is kept

    VornakDSP::Vec::AlignedBuffer firstChannelOutput; // before balance and level
    const float* keptOutput = firstChannelOutput.data(); // the copy, or the caller's buffer
    bool secondChannelRepeats = false;
};
