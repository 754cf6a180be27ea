#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"
#include "engine/sources/WaveOscillator.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class MultiWaveOscillator;

// The per-call inputs of a MultiWaveOscillator, each a buffer of the block.
struct MultiWaveOscillatorInputs
{
    const float* frequency = nullptr;   // Hz per sample; required
    // The block holds one frequency: then only frequency[0] is read (the rest may be unwritten).
    bool frequencyHeld = false;
    const float* stereoPhase = nullptr; // cycles, added to every slot but 0; may be null
    bool stereoPhaseHeld = false;       // the caller knows it holds one offset through the block
    const float* waveform = nullptr;    // morph position 0..1 per sample, taken where it changes; null reads 0
    bool waveformHeld = false;          // the caller knows it holds one position through the block
    const float* duty = nullptr;        // pulse duty fraction; may be null (square)
    // A slot rendered earlier in this block from the very same frequencies, or none. When it
    // started from the same phase, its phases are taken instead of summed again: the other
    // channel of a unison copy usually runs in lockstep with the first.
    std::size_t twinSlot = noTwin;
    static constexpr std::size_t noTwin = ~(std::size_t) 0;
    // The oscillator whose slot twinSlot is, when not this one: another oscillator of the voice
    // at the very same frequencies (oscillator 2 tuned as oscillator 1) sums the same phases.
    const MultiWaveOscillator* twinOscillator = nullptr;
};

/*
    The voice oscillator: one phase per slot (unison copy × channel), and a continuous morph
    sine → triangle → saw → pulse under one position control (0, 1/3, 2/3, 1 give the pure
    waveforms; in between, the two neighbours crossfade linearly, and a neighbour whose weight is
    below 2^-16 is left out, its share given to the other). The position is taken anew
    wherever it changes within the block; the voice hands it over as steps on a grid of its own,
    so a morph moves the same way however the engine's calls fall.

    A ring product takes each oscillator's block again in other bands and in quadrature
    (renderRingRead).

    Hard sync: given a source oscillator that has already rendered the same slot in this block,
    the phase is the source's phase scaled by the frequency ratio, so it restarts whenever the
    source's phase wraps. The source's phase buffer is its true phase, never waveform values.
    The restart is not a jump: over the sync step's 24 frames after it (SyncStep.h) the output
    fades from the waveform at the phase it would have run on (ratio × (source phase + 1)) to
    the restarted one, and a restart that comes before the last has faded out fades from that
    fade (ratio × (source phase + j) for the j-th restart back). A synced oscillator reads its
    rows in the sync band, so that neither the fade nor the waveform passes half the rate: its
    fundamental alone past the band's harmonics, the step of each restart slowed by as much as
    that fundamental leaves less room below half the rate (SyncStep::paceFor). What its
    waveform holds past that band (all of it, once its own frequency passes the band) is
    not lost to the restarts: each one adds the low part of that remainder's restart, an
    impulse of its area (WaveOscillator::restartArea) shaped by the step. So a synced oscillator
    far above half the rate still plays the note's harmonics its restarts make, and never folds
    back. The fades in progress are kept per slot and carried into the next block, frame for
    frame as in one block. A ring product's reads of a synced block (renderRingRead) fade the
    same restarts.

    Phases run in cycles, wrapped into [0, 1) every sample; a non-finite frequency advances
    nothing, so a NaN never sticks in the master phase. A call renders at most 4096 frames;
    frames beyond are left silent.
*/
class MultiWaveOscillator : public ProcessBlock
{
public:
    MultiWaveOscillator();

    // channels = the number of phase slots.
    void prepare (int slots, double newSampleRate) override;
    void reset() override;

    void render (float* out, std::size_t n, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                 const MultiWaveOscillator* syncSource);
    // The slot's block just rendered (the same phases, inputs and sync source) again for a ring
    // product: its waveforms' harmonics up to `limits` Hz, one a frame (a fundamental past it
    // silent), or, with no limits, in the band of the render itself; `quadrature`: each
    // harmonic's cosine for its sine (WaveOscillator.h), the restarts' impulses left out. A synced
    // oscillator (`syncSource`) fades its restarts here as in the render.
    void renderRingRead (float* out, std::size_t n, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                         const MultiWaveOscillator* syncSource, const float* limits, bool quadrature) noexcept;

    // Room for workBufferSize bands that the reads of a call may use frame by frame (renderRingRead,
    // a synced render) and leave when it returns: a voice hands its oscillators one room from its
    // call's work. Given before prepare, the oscillator makes none of its own.
    void shareBandWork (WaveOscillator::Band* work) noexcept { bandStorage = work; }

    std::size_t getNumSlots() const noexcept { return state.size(); }
    float getMasterPhase (std::size_t slot) const noexcept { return slot < state.size() ? state[slot].master : 0.0f; }
    // The phases of the slot's last rendered block. A slot that took a twin's phases reads them where
    // the twin keeps them: good until the twin renders its next block (the voice reads them within
    // the block).
    const float* getPhaseBuffer (std::size_t slot) const noexcept;
    // The frequencies (Hz) of the block last rendered or advanced: the caller's buffer, which a
    // hard-synced oscillator reads after this one, so it must stay unchanged until then.
    const float* getBlockFrequency() const noexcept { return blockFrequency; }
    // Whether that block held one frequency, of which the buffer then carries only the first.
    bool isBlockFrequencyHeld() const noexcept { return blockFrequencyHeld; }

    // Moves a slot's phase on as `render` would, without forming a waveform: for a block in which
    // the oscillator is not heard but must keep its place. A held frequency leaves the slot no phases
    // of the block to share or read. `frequencyHeld`: the caller knows the block holds one frequency,
    // and only frequency[0] is read.
    void advance (std::size_t frames, std::size_t slot, const float* frequency, bool frequencyHeld = false) noexcept;
    // advance (frames, 0, &frequencies[k], true) of each oscillators[k], all at once: the same
    // phases, the oscillators' phase sums running side by side (PhaseSum::endsOfHeldBlocks), up to
    // maximumTogether at a time.
    static constexpr std::size_t maximumTogether = 64;
    static void advanceHeldTogether (MultiWaveOscillator* const* oscillators, const float* frequencies,
                                     std::size_t count, std::size_t frames) noexcept;

    // One slot's phases for a coming held block, summed ahead of its render (sumHeldAhead).
    struct HeldSum
    {
        MultiWaveOscillator* oscillator = nullptr;
        std::size_t slot = 0;
        float frequency = 0.0f; // Hz, held through the block
        // Not heard in the block: the slot is moved on at once, as advance moves it, and keeps no
        // phases (an unheard oscillator 3).
        bool movesOnly = false;
    };
    // Sums each listed slot's phases for a block of `frames` held at its frequency into the slot's
    // phase buffer, the slots side by side (PhaseSum::sumsOfHeldBlocks), and moves no slot on: the
    // slot's next render, of that many frames held at that frequency from the same phase, takes
    // them instead of summing them (bit for bit the same). Any other call on the slot forgets
    // them. A slot that `movesOnly` is moved on in the same lanes. Fewer than `fewestAhead` slots
    // are left to their renders, which sum them as fast alone (those that move only, moved alone).
    static constexpr std::size_t fewestAhead = 4;
    static void sumHeldAhead (const HeldSum* sums, std::size_t count, std::size_t frames) noexcept;

    // Table reads of held blocks, listed by listHeldReads and made all at once (make). Each is
    // the one its oscillator keeps for the slot (ListedReads), pointed to rather than copied: a
    // slot's kept reads change only in its own next listHeldReads, which no voice asks before it
    // has made the list.
    struct HeldReads
    {
        static constexpr std::size_t most = 8;
        std::array<const WaveOscillator::HeldRead*, most> reads;
        std::size_t count = 0;
        std::size_t frames = 0; // of every read listed
        void make() noexcept
        {
            WaveOscillator::readHeld (reads.data(), count, frames);
            count = 0;
        }
    };
    // render of a held block without a sync source, in two steps: takes the slot's phases now as
    // render does, and lists the reads that shape them into `out` (n frames) in `reads`, whose make
    // then writes `out` as render would have. Several oscillators' blocks cost one call that way
    // instead of a chain of calls each. False, changing nothing, for a block it does not take (a
    // moving frequency or morph, a stereo offset, a sounding sine, no room left in `reads`):
    // render takes those.
    bool listHeldReads (float* out, std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                        HeldReads& reads) noexcept
    {
        return listHeldAgain (out, frames, slot, inputs, reads) || listHeldReadsAnew (out, frames, slot, inputs, reads);
    }

    // Makes slot `to` continue exactly as slot `from` will: its phase, the start of its last
    // block and that block's phases (read where `from` keeps them, as a twin's are), and its
    // sync fades. Used when one slot's output stands for another's.
    void copySlot (std::size_t from, std::size_t to) noexcept;
    // Whether two slots' sync fades in progress are the same (both none when not synced).
    bool syncFadesMatch (std::size_t a, std::size_t b) const noexcept;

    // Whether `render` of `slot` with `inputs` and no sync source would give exactly what inputs.twinOscillator gave for
    // the same slot earlier in this block with `twinInputs`: the same held frequency from the same
    // start phase, the same offsets, morph positions and (where the pulse sounds) duty. If so the
    // slot takes the twin's phases as `render` would and the caller reads the twin's output instead
    // (oscillator 2 tuned and shaped as oscillator 1, the table's default); if not, nothing changes.
    bool repeatTwin (std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                     const MultiWaveOscillatorInputs& twinInputs) noexcept;

private:
    static constexpr std::size_t subUnitCount = 4;
    static constexpr std::size_t sawUnit = 2, pulseUnit = 3; // in subUnits
    // Waveform weights below this (2^-16, -96 dB) are not rendered.
    static constexpr float negligibleWeight = 1.0f / 65536.0f;

    // The slot's phases for the block (from blockFrequency): synced to the source's, taken from a
    // lockstep twin, or summed.
    void runPhases (std::size_t slot, std::size_t n, const MultiWaveOscillator& twinOscillator, std::size_t twinSlot,
                    const MultiWaveOscillator* syncSource) noexcept;
    bool isLockstepTwin (const MultiWaveOscillator& twinOscillator, std::size_t twin, std::size_t slot,
                         std::size_t n) const noexcept;
    // The slot's phases for the block are a lockstep twin's: read where the twin keeps them.
    void takeTwinPhases (const MultiWaveOscillator& twinOscillator, std::size_t twin, std::size_t slot,
                         std::size_t n) noexcept;
    // The running sum of the slot's increments (from blockFrequency) into its phase buffer
    // (PhaseSum.h).
    void sumPhases (std::size_t slot, std::size_t n) noexcept;
    // The waveforms' weights at a morph position; returns how many sound. A lone one weighs 1.
    static int morphWeights (float position, std::array<float, subUnitCount>& weights) noexcept;
    // The same, taken from the last call when the position is the same (a held morph, the usual
    // case, asks for one position every block and slot).
    int weightsAt (float position, std::array<float, subUnitCount>& weights) noexcept;
    // Silences what a block cannot render (a slot past the set, no frequency, frames past the
    // work buffers) and takes the block's frequency; false when the slot plays nothing. `n` is
    // the frames to render.
    bool startBlock (float* out, std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                     std::size_t& n) noexcept;
    // The slot's last phases shaped by the morph, into n samples of out.
    void shapeSlot (float* out, std::size_t n, std::size_t slot, const MultiWaveOscillatorInputs& inputs) noexcept;
    // Frames [from, from + n) of the block shaped by the morph from the given phases (phase[0] is
    // frame `from`'s), into out[0, n).
    void shapeFrames (float* out, const float* phase, std::size_t from, std::size_t n, std::size_t slot,
                      const MultiWaveOscillatorInputs& inputs) noexcept;
    // A slot's sync fades in progress (below).
    struct SyncFades;
    // Fades the synced block just shaped into out across each restart of the source (SyncStep.h),
    // from the fades in progress before it, and moves them on to the block's end.
    void fadeSyncRestarts (float* out, std::size_t n, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                           const MultiWaveOscillator& source, SyncFades& fades) noexcept;
    // Drops the slot's sync fades: its next synced block starts afresh. Reads only the slot's
    // state, which every render reads anyway, unless the slot was synced.
    void forgetSyncFades (std::size_t slot) noexcept;
    // How fast the step of a restart of the source (at `sourceFrequency` Hz) at frame i rises
    // (SyncFades::pace).
    float restartPace (std::size_t i, float sourceFrequency) const noexcept;
    // The impulse of a restart of the source at frame i (SyncFades::area).
    float restartImpulse (std::size_t i, std::size_t slot, const MultiWaveOscillatorInputs& inputs) noexcept;
    // Frames [from, from + n) of fadeSyncRestarts, all within the fades in progress at `from`.
    void fadeFrames (float* out, std::size_t from, std::size_t n, std::size_t slot,
                     const MultiWaveOscillatorInputs& inputs, const float* sourcePhase, const SyncFades& fades) noexcept;
    // n samples of the morph at one position from the phases, shifted by the stereo offsets when
    // given, into out.
    // `bands`: the reads' band frame by frame (frameBands from the run's first frame), or null.
    void shapeRun (float* out, const float* phase, const float* offset, bool offsetHeld, const float* frequency,
                   const float* duty, const WaveOscillator::Band* bands, std::size_t n, float position) noexcept;
    // The bands of a synced block's n frames (SyncStep::onWholeCycles of each frame's ratio) into
    // the units' reads, or frame by frame into frameBands where they differ within the block.
    void readInSyncBands (std::size_t n, bool quadrature = false) noexcept;

    // What every render reads of the oscillator first, on the line after the base's, and the
    // last weights on the next. The waveforms are held here, not each behind a pointer: a voice's
    // block reaches the one it reads without a load and a line more. The buffers' owners come last.
    const float* blockFrequency = nullptr;
    bool blockFrequencyHeld = false;
    bool shapingRing = false; // within renderRingRead
    float heldTogetherFrequency = 0.0f; // where blockFrequency points after advanceHeldTogether
    float* phases = nullptr; // phaseStorage's floats
    std::size_t slotCount = 0;
    float* phaseBuffer (std::size_t slot) const noexcept { return phases + slot * VornakDSP::Vec::workBufferSize; }
    struct
    {
        float position = 0.0f;
        std::array<float, subUnitCount> weights {};
        int sounding = 0;
        bool known = false;
    } lastWeights;
    // The reads a slot's last held block listed (listHeldReads), and what they were formed from:
    // a held note lists the very same reads block after block (the same phase buffer, output,
    // frequency, morph position and duty), and takes them as they were instead of forming them
    // again. The units' rows depend only on the frequency while their band is the full one, which
    // every listed block reads in; the rest of each read only on the other inputs. So a new note of
    // the same shape (the voice's next note, after a reset or not) takes the reads with their rows
    // formed anew, each from the unit it came from. Nothing else goes into them: a reset keeps them.
    struct ListedReads
    {
        std::array<WaveOscillator::HeldRead, 2> reads;
        uint32_t count = 0; // reads listed
        std::array<uint8_t, 2> unit {}; // of each read, in subUnits: beside the count, taking no room of its own
        const float* phase = nullptr;
        const float* duty = nullptr;
        const float* out = nullptr;
        uint32_t frequency = 0, position = 0; // the bits of each
    };
    std::vector<ListedReads> listedReads;
    // What sumHeldAhead left in a slot's phase buffer: the block it summed (0 frames: none).
    struct SummedAhead
    {
        float start = 0.0f, frequency = 0.0f, end = 0.0f;
        std::size_t frames = 0;
    };
    // listHeldReads of a block that repeats the slot's last listed one, as its voice's held chord
    // does block after block: the phases summed ahead for it, the same output, frequency, morph
    // position and duty, and no twin, offset or sync. Takes the phases and lists the kept reads
    // as the whole path would, from a few compares inline in the voice's loop, where the call and
    // its general checks cost more than the reads' list; false, changing nothing, otherwise.
    bool listHeldAgain (float* out, std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                        HeldReads& reads) noexcept;
    bool listHeldReadsAnew (float* out, std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                            HeldReads& reads) noexcept;
    // Whether the slot's coming block of n frames at the held blockFrequency is what was summed
    // ahead; if so, moves the slot on to its end.
    bool takeSummedAhead (std::size_t slot, std::size_t n) noexcept;
    // Leaves slot 0 after a held block at `frequency` that ends at phase `end`, as advance leaves
    // a held block: no phases kept for it.
    void movedOnHeld (float frequency, float end) noexcept;
    // Everything a render reads and writes of one slot, side by side: each block of every voice
    // asks it of a few slots, a line or two each instead of one per array.
    struct SlotState
    {
        float master = 0.0f; // the running phase
        float start = 0.0f; // the phase before the last rendered block
        std::size_t rendered = 0; // and that block's length
        const float* block = nullptr; // where that block's phases lie: the slot's own buffer, or
            // the twin's it took them from (no copy)
        SummedAhead ahead;
        bool synced = false; // that block was synced: syncFades holds the slot's fades
    };
    std::vector<SlotState> state;
    // A synced slot's restarts still fading, newest first. Restart j fell `fraction` of a frame
    // before frame `frame` (counted from the start of the coming block: 0 or below once it is past),
    // so at frame i it is fraction + (i − frame) frames old; it has faded out once its step's age
    // (SyncFades::stepAge) reaches SyncStep::frames.
    // Kept apart from SlotState: most slots never sync.
    struct SyncFades
    {
        // Room for the longest fades (SyncStep::slowestPace) of the highest notes; a restart more
        // often than that lets the oldest go.
        static constexpr std::size_t most = 32;
        std::array<int32_t, most> frame {};
        std::array<float, most> fraction {};
        // How fast the restart's step rises (SyncStep::paceFor): its age is counted times this.
        std::array<float, most> pace {};
        // The restart's impulse (frames × waveform): what its waveform past the sync band leaves
        // below it (WaveOscillator::restartArea), spread over the step's frames as the step rises.
        std::array<float, most> area {};
        std::size_t count = 0;
        float lastSourcePhase = 0.0f; // the source's phase at the last frame of the last block
        bool follows = false; // that block was synced: a wrap into this block's first frame counts

        float age (std::size_t j, std::size_t i) const noexcept
        {
            return fraction[j] + (float) ((int32_t) i - frame[j]);
        }
        // The age the restart's step reads: 1 from SyncStep::frames on.
        float stepAge (std::size_t j, std::size_t i) const noexcept { return age (j, i) * pace[j]; }
        bool operator== (const SyncFades& other) const noexcept;
    };
    std::vector<SyncFades> syncFades;
    // The fades in progress before the last synced render, of slot fadesBeforeBlockSlot: where
    // the ring product's reads of that block start their own.
    SyncFades fadesBeforeBlock;
    std::size_t fadesBeforeBlockSlot = ~(std::size_t) 0;
    // The reads' band frame by frame, where it differs within the block (renderRingRead's limits,
    // or a synced block whose frames restart on whole cycles and not: readInSyncBands), else
    // null; from bandStorage.
    const WaveOscillator::Band* frameBands = nullptr;
    // workBufferSize bands: the voice's call work (shareBandWork), else the oscillator's own,
    // made at prepare.
    WaveOscillator::Band* bandStorage = nullptr;
    std::vector<WaveOscillator::Band> ownBands;
    std::array<WaveOscillator, subUnitCount> subUnits { WaveOscillator { WaveOscillator::sine },
                                                        WaveOscillator { WaveOscillator::triangleTable },
                                                        WaveOscillator { WaveOscillator::sawTable },
                                                        WaveOscillator { WaveOscillator::pulse } };

    VornakDSP::Vec::AlignedBuffer subOutput, shiftedPhase, ratio;
    // Every slot's phases in one block of memory, 4096 floats a slot: one pointer away, not three.
    std::unique_ptr<VornakDSP::Vec::AlignedBuffer> phaseStorage;
};

inline bool MultiWaveOscillator::listHeldAgain (float* out, std::size_t frames, std::size_t slot,
                                                const MultiWaveOscillatorInputs& inputs, HeldReads& reads) noexcept
{
    if (slot >= slotCount || ! inputs.frequencyHeld || inputs.twinSlot != MultiWaveOscillatorInputs::noTwin
        || (slot != 0 && inputs.stereoPhase != nullptr) || (inputs.waveform != nullptr && ! inputs.waveformHeld))
        return false;
    const auto& listed = listedReads[slot];
    auto& s = state[slot];
    // The position as handed over: its bits equal to the kept (clamped) ones only where the clamp
    // leaves it as it is, so the weights, and the sine's absence, are the kept ones too.
    uint32_t frequencyBits = 0, positionBits = 0, startBits = 0, masterBits = 0, aheadBits = 0;
    const float position = inputs.waveform != nullptr ? inputs.waveform[0] : 0.0f;
    std::memcpy (&frequencyBits, inputs.frequency, sizeof (float));
    std::memcpy (&positionBits, &position, sizeof (float));
    std::memcpy (&startBits, &s.ahead.start, sizeof (float));
    std::memcpy (&masterBits, &s.master, sizeof (float));
    std::memcpy (&aheadBits, &s.ahead.frequency, sizeof (float));
    const std::size_t count = listed.count;
    if (count == 0 || s.ahead.frames != frames || s.synced || startBits != masterBits || aheadBits != frequencyBits
        || listed.frequency != frequencyBits || listed.position != positionBits || listed.out != out
        || listed.duty != inputs.duty || listed.phase != phaseBuffer (slot) || reads.count + count > HeldReads::most
        || (reads.count > 0 && reads.frames != frames))
        return false;
    blockFrequency = inputs.frequency;
    blockFrequencyHeld = true;
    s.block = listed.phase;
    s.start = s.master;
    s.rendered = frames;
    s.master = s.ahead.end;
    s.ahead.frames = 0;
    reads.frames = frames;
    reads.reads[reads.count++] = &listed.reads[0];
    if (count > 1)
        reads.reads[reads.count++] = &listed.reads[1];
    return true;
}
