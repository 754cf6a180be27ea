#pragma once

#include <cstddef>

/*
    Note numbers, frequencies and levels: the one place each conversion is written.

    A note number counts equal-tempered semitones from 8.175799 Hz (69 = 440 Hz); a level counts
    decibels of amplitude. Each conversion comes in two roundings, and which one a caller takes is
    part of what it stores or sounds, so both stay, each under its own name:

      - the library's: the C library's single-precision exponential and logarithm, one value at a
        time. What the parameters store (a cutoff's plain value), the views draw and the readouts
        show: noteToFrequency, frequencyToNote, gainOfDecibels, decibelsOfGain.
      - the vector layer's: Vec::exp / Vec::ln over a block (VectorOps.h), the same bits for a
        sample wherever it sits in the block. What the voices hear: notesToFrequencies,
        frequenciesToNotes, and noteToFrequencyOfBlocks for one note converted alone that must
        come out as the block's conversion would give it.

    The two exponentials differ in the last bits for some notes, so a value one form stored
    is not the value the other would give; neither may stand in for the other.
*/
namespace Pitch
{
// Single-precision constants: note 0 in Hz and its inverse, ln 2 / 12 and 12 / ln 2.
constexpr float hertzAtNoteZero = 8.175799f;
constexpr float inverseHertzAtNoteZero = 0.1223122f;
constexpr float nepersPerSemitone = 0.057762265f;
constexpr float semitonesPerNeper = 17.31234f;

// The note scale's ends: every note at or below the lowest stands for 0 Hz (and 0 Hz or less,
// or no number, for the lowest note); notes above the highest convert as the highest does.
constexpr float lowestNote = -1500.0f;
constexpr float highestNote = 1499.0f;

// Hz of a note, the library's rounding: 8.175799 × e^(0.057762265 × note). A note at or below
// the lowest, or not a number, gives 0 Hz.
float noteToFrequency (float note) noexcept;
// The note of a frequency, the library's rounding: 17.31234 × ln (0.1223122 × hz); anything
// not above 0 Hz (a NaN too) gives the lowest note.
float frequencyToNote (float hz) noexcept;

// x := 8.175799 × e^(0.057762265 × x) in place, the vector layer's rounding (no clamping).
void notesToFrequencies (float* x, std::size_t n) noexcept;
// x := 17.31234 × ln (0.1223122 × x) in place, the vector layer's rounding (no clamping).
void frequenciesToNotes (float* x, std::size_t n) noexcept;
// One note's Hz, the very float notesToFrequencies gives it in any block.
float noteToFrequencyOfBlocks (float note) noexcept;

// Octaves from `low` up to `hz`, and the frequency so many octaves above `low`: the views'
// logarithmic frequency axes.
double octavesAbove (double low, double hz) noexcept;
float octavesAbove (float low, float hz) noexcept;
double frequencyOctavesAbove (double low, double octaves) noexcept;
} // namespace Pitch

namespace Level
{
// ln (10) / 20: dB to the natural exponent of the amplitude factor.
constexpr double nepersPerDecibel = 0.11512925464970002;

// The amplitude factor of a level in dB: 10^(dB / 20) as the library's power gives it, in the
// precision of the argument (the filters' resonance in double, a display in float).
double gainOfDecibels (double dB) noexcept;
float gainOfDecibels (float dB) noexcept;
// The level in dB of an amplitude factor: 20 × log10 (gain), in the precision of the argument.
double decibelsOfGain (double gain) noexcept;
float decibelsOfGain (float gain) noexcept;
// The amplitude factor as e^(dB × ln (10) / 20), the exponential taken in double: the gain
// stage's form, whose held levels match its ramps to the float.
float gainOfDecibelsByExponent (float dB) noexcept;
} // namespace Level
