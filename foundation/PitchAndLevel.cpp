/*
 * Converts note numbers to frequencies and back, and decibels to amplitude factors and back. The
 * single-value forms use the C library's float exponential and logarithm, clamped at the note
 * scale's ends. The in-place block forms run the same scale, exponential or logarithm, scale steps
 * through the vector layer, unclamped. noteToFrequencyOfBlocks reproduces the block result for one
 * note.
 */
#include "foundation/PitchAndLevel.h"

#include "foundation/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Vec = VornakDSP::Vec;

namespace Pitch
{
float noteToFrequency (float note) noexcept
{
    // Written as a negated comparison so that NaN fails it too and gives 0 Hz.
    if (! (note > lowestNote))
        return 0.0f;
    return hertzAtNoteZero * std::exp (nepersPerSemitone * std::min (note, highestNote));
}

float frequencyToNote (float hz) noexcept
{
    if (! (hz > 0.0f))
        return lowestNote;
    return semitonesPerNeper * std::log (inverseHertzAtNoteZero * hz);
}

void notesToFrequencies (float* x, std::size_t n) noexcept
{
    Vec::mulC (x, nepersPerSemitone, x, n);
    // The multiplication comes before the exponential and the scaling after it, the order
    // noteToFrequencyOfBlocks repeats to match.
    Vec::exp (x, x, n);
    Vec::mulC (x, hertzAtNoteZero, x, n);
}

void frequenciesToNotes (float* x, std::size_t n) noexcept
{
    Vec::mulC (x, inverseHertzAtNoteZero, x, n);
    Vec::ln (x, x, n);
    Vec::mulC (x, semitonesPerNeper, x, n);
}

float noteToFrequencyOfBlocks (float note) noexcept
{
    // The block's steps for a block of one: the factors are plain products in every build.
    float x = note * nepersPerSemitone;
    Vec::exp (&x, &x, 1);
    return x * hertzAtNoteZero;
}

// For example, low 20 and hz 20480 give log2 (1024) = 10 octaves.
double octavesAbove (double low, double hz) noexcept { return std::log2 (hz / low); }

float octavesAbove (float low, float hz) noexcept { return std::log2 (hz / low); }

double frequencyOctavesAbove (double low, double octaves) noexcept { return low * std::pow (2.0, octaves); }
} // namespace Pitch

namespace Level
{
double gainOfDecibels (double dB) noexcept { return std::pow (10.0, dB * 0.05); }

float gainOfDecibels (float dB) noexcept { return std::pow (10.0f, 0.05f * dB); }

double decibelsOfGain (double gain) noexcept { return 20.0 * std::log10 (gain); }

float decibelsOfGain (float gain) noexcept { return 20.0f * std::log10 (gain); }

// The product and the exponential are taken in double, and the result is rounded to float only
// once.
float gainOfDecibelsByExponent (float dB) noexcept { return (float) std::exp ((double) dB * nepersPerDecibel); }
} // namespace Level
