#pragma once

#include <cstdint>

#include "engine/RandomGenerator.h"

// Small numeric helpers shared by the clock, the sequencer and the arpeggiator. Each one turns a
// value that may come from the host or a parameter (NaN, huge, negative) into something that can
// index a table or drive a loop without undefined behaviour.
namespace SequencerMath
{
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
