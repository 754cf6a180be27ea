#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "engine/sources/Wavetables.h"
#include "foundation/VectorOps.h"

#include <cstddef>
#include <cstring>

namespace WaveOscillatorKernels
{
// One row of a table: positions rowStart + scale × phase (the product and the sum rounded as
// written) into the row's entries and its guard.
struct RowRead
{
    const float* table;
    std::size_t size; // entries with the guard, 4 ≤ size ≤ 2^24
    float scale;      // the row's length: positions a cycle apart lie that many entries apart
    float rowStart;
    float step; // entries the positions move by a frame (scale × the phase's increment)
    float pulseGain = 1.0f; // the square's level from this row (Wavetable::pulseGain), for the pulse's reads
};

// The weights of a held row's pass: the row's, the pulse's.
struct Weights
{
    float row, pulse;
};

// What a held row's pass forms (WaveOscillatorLanes.cpp): the row, the pulse from it, or both.
enum class Form
{
    row,
    pulse,
    rowAndPulse
};
} // namespace WaveOscillatorKernels

/*
    One waveform generator without a phase of its own: it turns the phases (cycles, [0, 1)) that
    its owner hands it into a waveform, writing to a separate output so the owner's phase buffer
    stays intact for the other waveforms of a morph and for oscillators synced to it.

    The triangle and saw come from the band-limited tables (Wavetables.h). The table row follows
    the frequency so that no harmonic lies above the band limit B: N = trunc(B / f), rounded down
    to an even row and clamped to the table, but never below row 1, the fundamental alone, while
    that lies below half the rate: a note never falls silent as it climbs, and one past half the
    rate (the sine's too) is silent instead of folding back as a tone that falls as the note
    rises. B is 22050 Hz, or half the sample rate below 44.1 kHz: a harmonic above half the rate
    would fold back as a tone that is no harmonic of the note (at 32 kHz a 2093 Hz saw carried
    folded components at −18 dB). Every row sounds at the same level (Wavetables.h).
    The pulse is the difference of two saw reads half a cycle (or the duty) apart, so its edges
    are as band-limited as the saw; scaled by its row's pulse gain, so that the square, which
    keeps only the odd harmonics of the saw's row, keeps its level as the rows switch too.

    A ring product (MultiWaveOscillator::renderRingRead) reads both oscillators once more in
    other bands, and in quadrature: the sines of the waveform's harmonics turned to cosines.
*/
// On two lines of its own: what a held block's read takes on the first, the work buffers on the second.
class alignas (64) WaveOscillator : public ProcessBlock
{
public:
    enum Type
    {
        sine = 0,
        cosine = 1,
        triangleTable = 2,
        sawTable = 3,
        pulse = 4
    };

    // Where a read's harmonics end (Hz), and up to where a fundamental past that still sounds
    // (alone).
    struct Band
    {
        float limit = 22050.0f;
        float fundamentalUpTo = 22050.0f;
    };

    explicit WaveOscillator (int waveformType = sine);

    void prepare (int channels, double newSampleRate) override;

    int getType() const noexcept { return type; }

    // Writes n (≤ 4096) samples of this waveform for the given phases and frequencies (Hz) to out.
    // duty (a fraction per sample, used by the pulse only) may be null for a square; it is read
    // clamped to 0.01..0.99. `frequencyHeld`: every frequency is the first (one row for the block).
    // `bands`: the band of each frame, for the reads' own band (readIn) where it is not null.
    void render (const float* phase, float* out, std::size_t n, const float* frequency, const float* duty,
                 bool frequencyHeld = false, const Band* bands = nullptr);

    // A table read at the row the frequency allows: out[i] = table at phase[i].
    void renderWavetable (const float* phase, float* out, std::size_t n, const float* frequency, const Wavetable& table,
                          bool frequencyHeld = false, const Band* bands = nullptr);

    // For a block whose frequency holds: out = this waveform × weight + out (onto) or + 0 (not onto,
    // as adding it onto silence gives), bit for bit what render into a buffer and that sum give, in
    // the one pass that reads the table (no buffer between). Returns false, writing nothing, for
    // the sine and cosine.
    bool renderHeldWeighted (const float* phase, float* out, std::size_t n, float frequency, const float* duty,
                             float weight, bool onto);
    // The pulse's renderHeldWeighted (pulseWeight) onto the saw's (sawWeight, onto) at the same
    // phases and band, bit for bit what the two calls give one after the other: the morph between
    // the saw and the pulse, whose pulse reads the saw's row at the phase the saw reads too. One
    // read there instead of two. Returns false, writing nothing, unless this is the pulse.
    bool renderHeldSawAndPulse (const float* phase, float* out, std::size_t n, float frequency, const float* duty,
                                float sawWeight, float pulseWeight, bool onto);

    // One of those passes, worked out and kept to be made later: a caller with several held reads
    // of a block (every oscillator of a voice) makes them all in one readHeld, in the order listed.
    // Filled whole by heldRead (no defaults: a voice keeps a list of them on its stack every block).
    struct HeldRead
    {
        const float* phase;
        const float* duty;
        float* out;
        WaveOscillatorKernels::RowRead row;
        WaveOscillatorKernels::Weights weight;
        WaveOscillatorKernels::Form form;
        bool onto;
    };
    // The pass renderHeldWeighted (pulseWeight 0) or renderHeldSawAndPulse (pulseWeight above 0,
    // from the pulse) would make, into `read` instead of out; false as they return it. Inline: a
    // held note asks it of every oscillator in every block, and finds its row kept.
    bool heldRead (const float* phase, float* out, float frequency, const float* duty, float weight, float pulseWeight,
                   bool onto, HeldRead& read) noexcept
    {
        using WaveOscillatorKernels::Form;
        const bool both = pulseWeight > 0.0f;
        if (quadrature || (both ? type != pulse : (type != triangleTable && type != sawTable && type != pulse)))
            return false;
        heldRowRead (frequency, read.row); // the pulse's is the saw's row: both are read from it
        read.phase = phase;
        read.duty = duty;
        read.out = out;
        read.weight = { both || type != pulse ? weight : 0.0f, both ? pulseWeight : (type == pulse ? weight : 0.0f) };
        read.form = both ? Form::rowAndPulse : (type == pulse ? Form::pulse : Form::row);
        read.onto = onto;
        return true;
    }
    // The row heldRead takes for the frequency, in the reads' band: all of a held read that follows
    // the frequency. A voice's next note at the same shape forms only this anew.
    void heldRowRead (float frequency, WaveOscillatorKernels::RowRead& row) noexcept
    {
        if (! holdsRowFor (frequency))
            holdRowFor (frequency);
        row = { heldRow.samples, heldRow.size, heldRow.length, heldRow.start, heldRow.step, heldRow.pulseGain };
    }
    // Makes the reads, n frames each, one after another: the same bits as their calls one by one.
    // Taken where they lie (kept by their oscillators from block to block), not copied into a list.
    static void readHeld (const HeldRead* const* reads, std::size_t count, std::size_t n) noexcept;

    // The band the reads that follow fill:
    // - full: the default: harmonics up to B, a fundamental past it up to half the rate (above
    //   that a note has nothing to play below half the rate, and is silent rather than folded);
    // - sync: harmonics up to SyncStep::signalBand of the rate (at most B), a fundamental past it
    //   alone up to SyncStep::fundamentalUpTo and silent past that, for an oscillator whose
    //   restarts are faded by the sync step (SyncStep.h), whose restarts carry what lies past;
    // - syncOnWholeCycles: the sync band's harmonics with the fundamental kept up to half the
    //   rate, for a synced oscillator that restarts where its own cycle ends (SyncStep::
    //   onWholeCycles): its fades change nothing and spread nothing, so its fundamental, the
    //   note's harmonic it plays, has no cause to fall silent;
    // - ring: harmonics up to the limit given (at most B), a fundamental past it silent: one
    //   input of a ring product's sums (MultiWaveOscillator::renderRingRead).
    // `quadrature`: every harmonic a quarter of its cycle on (the cosines of the sines), the
    // pulse without its offset: with the plain read, the two parts of an analytic signal.
    enum class Reads
    {
        full,
        sync,
        syncOnWholeCycles,
        ring
    };
    // In `ring`, the band is the caller's, frame by frame (render's `bands`).
    void readIn (Reads reads, bool quadrature = false) noexcept;
    const Band& currentBand() const noexcept { return band; }
    // The band of reads in `reads` (ring's: the full band's limit, the most a frame's may be).
    Band bandOf (Reads reads) const noexcept
    {
        return reads == Reads::sync ? syncBand : reads == Reads::syncOnWholeCycles ? syncOnWholeCyclesBand : fullBand;
    }
    bool readsQuadrature() const noexcept { return quadrature; }

    // What a restart of this waveform leaves below the band that the reads in `sync` keep: the
    // waveform past that band restarted at `to` where it ran on to `from` (phases in cycles, the
    // stereo offset added) differs by its running sum, whose low part is an impulse of this area
    // (in cycles of the waveform's phase; divide by the phase's increment a frame for frames).
    // `frequency` in Hz chooses the row, as the reads do; `duty` is the pulse's (clamped).
    // `onWholeCycles`: of the reads in `syncOnWholeCycles`.
    float restartArea (float from, float to, float frequency, float duty, bool onWholeCycles) const noexcept;

private:
    // Whether heldRow is the held row of the frequency in the reads' band (bit for bit the same
    // frequency: a held note asks for the same row block after block, and slot after slot).
    bool holdsRowFor (float frequency) const noexcept
    {
        return heldRow.known && std::memcmp (&frequency, &heldRow.frequency, sizeof frequency) == 0
               && heldRow.limit == band.limit && heldRow.fundamentalUpTo == band.fundamentalUpTo;
    }
    // Takes the held row of the frequency in the reads' band into heldRow, which its caller found
    // not to hold it (holdsRowFor).
    void holdRowFor (float frequency) noexcept;

    // What renderHeldWeighted reads, beside the base's sample rate.
    struct
    {
        float frequency = 0.0f;          // Hz
        float limit = 0.0f;              // of the band it was read in (Hz)
        float fundamentalUpTo = 0.0f;    // of that band
        float pulseGain = 1.0f;          // of its row (pulseGainOf)
        const float* samples = nullptr;  // its row
        float length = 0.0f;             // the row's samples
        std::size_t size = 0;            // and with the guard
        float start = 0.0f;              // where phase 0 reads it
        float step = 0.0f;               // row samples a frame
        bool known = false;
    } heldRow; // of the last held frequency renderHeldWeighted read
    int type;
    // The reads' band, and the bands readIn chooses from.
    Band band, fullBand, syncBand, syncOnWholeCyclesBand;
    bool quadrature = false;
    const Wavetable* rows = nullptr; // the shared table of its held reads: the triangle's, else the saw's

    VornakDSP::Vec::AlignedBuffer secondRead, secondPhase, dutyBuffer;
};
