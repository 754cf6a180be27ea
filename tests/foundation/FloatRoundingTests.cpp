#include <gtest/gtest.h>

#include "foundation/FloatRounding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// roundHalfAway stands in for std::round where the voices round, and the sound depends on every
// bit of what it answers: each case compares it bit for bit (the sign of a zero, a NaN's payload
// and quiet bit included) with the rounding worked out exactly, not with the platform's std::round:
// the Windows build's C library rounds the largest float below one half up to 1, and leaves a
// signalling NaN signalling, where the Linux one answers as this does.
namespace
{
float fromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

    // Halves away from zero, in double: a float below 2^23 plus one half is exact there, so the
    // truncation sees the true sum. A NaN comes back quiet, with its sign and payload.
float roundedExactly (float x)
{
    if (std::isnan (x))
        return fromBits (bitsOf (x) | 0x00400000u);
    if (! (std::fabs (x) < 8388608.0f))
        return x; // whole already, or infinite
    return (float) std::copysign (std::trunc (std::fabs ((double) x) + 0.5), (double) x);
}

    // Counts the inputs (x and -x for each given) whose two answers differ, reporting the first few.
struct Comparison
{
    void check (float x)
    {
        for (const float v : { x, -x })
        {
            const uint32_t ours = bitsOf (roundHalfAway (v)), exact = bitsOf (roundedExactly (v));
            if (ours != exact && ++mismatches <= 5)
                ADD_FAILURE() << std::hex << "input 0x" << bitsOf (v) << ": 0x" << ours << ", exactly 0x" << exact;
        }
    }

    int mismatches = 0;
};
}

TEST (RoundHalfAway, RoundsHalvesAwayFromZeroBitForBitAtTheEdges)
{
    EXPECT_EQ (bitsOf (roundHalfAway (0.49999997f)), bitsOf (0.0f));
    EXPECT_EQ (bitsOf (roundHalfAway (-0.49999997f)), bitsOf (-0.0f));
    EXPECT_EQ (roundHalfAway (0.5f), 1.0f);
    EXPECT_EQ (roundHalfAway (-2.5f), -3.0f);

    using L = std::numeric_limits<float>;
    const float edges[] = {
        0.0f,
        0.49999997f,
        0.5f,
        0.50000006f,
        0.99999994f,
        1.0f,
        1.4999999f,
        1.5f,
        2.5f,
        3.5f,
        L::denorm_min(),
        fromBits (0x007fffff),
        L::min(),
        4194303.5f,
        4194304.5f,
        8388607.0f,
        8388607.5f,
        8388608.0f,
        8388609.0f,
        16777215.0f,
        16777216.0f,
        1.0e30f,
        L::max(),
        L::infinity(),
        L::quiet_NaN(),
        fromBits (0x7fc12345),
        fromBits (0x7f812345),
        fromBits (0x7f800001), // quiet and signalling
    };
    Comparison comparison;
    for (const float x : edges)
        comparison.check (x);
    EXPECT_EQ (comparison.mismatches, 0);
}

TEST (RoundHalfAway, RoundsHalvesAwayFromZeroBitForBitOverADenseSweep)
{
    Comparison comparison;
    // Around every half and every whole number below 2^16, four floats either side.
    for (uint32_t k = 0; k < 65536; ++k)
        for (const float centre : { (float) k, (float) k + 0.5f })
        {
            float below = centre, above = centre;
            comparison.check (centre);
            for (int step = 0; step < 4; ++step)
            {
                below = std::nextafter (below, -1.0f);
                above = std::nextafter (above, std::numeric_limits<float>::infinity());
                comparison.check (below);
                comparison.check (above);
            }
        }
    // The first and last 2^16 floats of every binade in which rounding changes a value, and of
    // the binades on either side: from 2^-3 up to 2^25.
    for (uint32_t exponent = 127 - 3; exponent < 127 + 25; ++exponent)
        for (uint32_t m = 0; m < 65536; ++m)
        {
            comparison.check (fromBits ((exponent << 23) | m));
            comparison.check (fromBits ((exponent << 23) | (0x7fffffu - m)));
        }
    // And every 4099th bit pattern of the rest, NaNs and denormals included.
    for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 4099)
        comparison.check (fromBits ((uint32_t) bits));
    EXPECT_EQ (comparison.mismatches, 0);
}
