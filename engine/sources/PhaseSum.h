#pragma once

#include <cmath>
#include <cstddef>

/*
    The running phase of an oscillator slot over one block: each frame adds its increment
    (frequency / sample rate, in cycles) to the phase and wraps the sum into [0, 1).

    The sum is serial, one add after another, and every phase is exactly that serial sum's. A
    block whose frequency holds (the usual one) is summed as runs of exact products instead, which
    come out as the same floats (see PhaseSum.cpp).

    The increment is a whole multiple of 2^−24 cycles, the spacing of the floats in [0.5, 1), so
    that every add below 1 is exact and the phase moves at one speed through the whole cycle.
    (An increment rounded only by the adds takes another size in every binade of the phase, off
    by up to half that binade's spacing: a low note's phase ran some 10^−5 of its speed fast or
    slow from one part of the cycle to the next, a warp repeating every cycle that spread each
    harmonic onto its neighbours. The top harmonic's upper neighbour lies past half the rate and
    folded back: 87.5 dB below a 10 % pulse's fundamental at 32.7 Hz and 44.1 kHz.) Only the wrap
    past 1 may round, by 2^−24 once a cycle. The pitch moves by at most 2^−25 cycles a sample
    (0.0014 Hz at 48 kHz), as much as the old rounding moved it in the upper half of the cycle.
*/
namespace PhaseSum
{
// Cycles per sample for a frequency (Hz): frequency / rate, formed in double, to the nearest
// multiple of 2^−24 (exact as a float below 0.5). A non-finite frequency gives a non-finite one.
inline float increment (float frequency, double rate) noexcept
{
    constexpr double grid = 16777216.0; // 2^24
    return (float) (std::nearbyint ((double) frequency / rate * grid) / grid);
}

// x − floor (x), in [0, 1): an x just below a whole number can round up to 1, which reads as 0.
inline float wrap (float x) noexcept
{
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}

// Phases (cycles) of one block from `start`: phase[i] is the phase after frame i's increment,
// frequency[i] / rate. A non-finite increment advances nothing, so a NaN never sticks in the
// phase. `work` is a scratch buffer of n floats. Returns the phase after the block.
float sumBlock (float start, const float* frequency, double rate, float* phase, float* work, std::size_t n) noexcept;

// The same for a block whose every frequency is `frequency`, known by the caller: what sumBlock
// gives for such a buffer, without reading one.
float sumHeldBlock (float start, float frequency, double rate, float* phase, std::size_t n) noexcept;

// Only the phase after such a block, as sumHeldBlock returns it, with no phase stored: the runs
// of steady steps cost one product each instead of one per frame.
float endOfHeldBlock (float start, float frequency, double rate, std::size_t n) noexcept;

// endOfHeldBlock for `count` chains at once: chain c from phase[c] at its own held frequency[c],
// all at one rate and n frames; phase[c] becomes what endOfHeldBlock returns for it. Many chains
// run side by side in vector lanes, one chain a lane, each taking the serial sum's own steps.
void endsOfHeldBlocks (float* phase, const float* frequency, double rate, std::size_t count, std::size_t n) noexcept;

// sumHeldBlock for `count` chains at once: chain c from phase[c] at its own held frequency[c],
// all at one rate and n frames, its phases into out[c] (n floats each); phase[c] becomes what
// sumHeldBlock returns for it. The chains run side by side in vector lanes, one chain a lane,
// each taking the serial sum's own steps, so the phases come out bit for bit as sumHeldBlock's.
// A chain whose out[c] is null keeps no phases: only its end is formed (endOfHeldBlock's).
void sumsOfHeldBlocks (float* phase, const float* frequency, double rate, float* const* out, std::size_t count,
                       std::size_t n) noexcept;

// Whether the n frequencies (n > 0) all equal the first (never when it is NaN).
bool holdsOneFrequency (const float* frequency, std::size_t n) noexcept;
} // namespace PhaseSum
