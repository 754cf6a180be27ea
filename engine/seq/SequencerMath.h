#pragma once

#include <cstdint>

#include "foundation/RandomGenerator.h"

// Small numeric helpers shared by the clock, the sequencer and the arpeggiator. Each one turns a
// value that may come from the host or a parameter (NaN, huge, negative) into something that can
// index a table or drive a loop without undefined behaviour.
namespace SequencerMath
{
// Host positions are sums of rounded doubles: a boundary at exactly 0.5 beats may arrive as
// 0.49999999999999994. Grid positions (in ticks or steps) within this much below a boundary
// count as on it, so a trigger falls on the sample where the exact position reaches the boundary
// and the clock and the sequencer agree on the step there. 1e-6 of a tick is about 5 ns at
// 120 BPM.
constexpr double gridTolerance = 1.0e-6;

// Position in quarter notes after `samples` samples from `start`, at bpm and rate. Scaling the
// whole sample count keeps boundaries such as 11025 samples = 0.5 beats (120 BPM, 44.1 kHz) exact,
// where adding one rounded increment per sample drifts by a sample.
inline double positionAfter (double start, double samples, double bpm, double sampleRate) noexcept
{
    return start + samples * bpm / (60.0 * sampleRate);
}

// double → integer: NaN gives 0, values beyond the range saturate. The fraction is truncated.
int64_t saturateToInt64 (double value) noexcept;

// Rounds half away from zero in single precision, as parameter values arrive, then clamps into
// lo..hi; NaN gives lo.
int32_t roundClamped (float value, int32_t lo, int32_t hi) noexcept;

// Remainder in 0..divisor−1 for divisor > 0, whatever the sign of value.
int64_t wrap (int64_t value, int64_t divisor) noexcept;

// floor(value / divisor) for divisor > 0.
int64_t floorDivide (int64_t value, int64_t divisor) noexcept;

// Uniform integer in 0..n−1 from the 15-bit generator, without the bias of r mod n: draws that
// fall into the incomplete top block of the range are drawn again. n ≤ 1 gives 0 and draws
// nothing; n up to 2^30 is served by pairing two draws.
int32_t uniformIndex (VornakDSP::RandomGenerator& random, int32_t n) noexcept;
} // namespace SequencerMath
