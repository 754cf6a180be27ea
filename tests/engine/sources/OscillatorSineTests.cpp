#include <gtest/gtest.h>

#include "engine/sources/WaveOscillator.h"
#include "foundation/SineKernel.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The oscillators' sine is a polynomial of the phase in turns. It must stay within a few float
// steps of the true sine of the phase (far below anything audible: 2^-22 is -132 dBFS), give the
// exact values at the quarter turns, keep NaN as NaN, and a vector of lanes must give the bits the
// one-at-a-time form gives (the block's tail runs that form).
namespace
{
std::vector<float> sinePhases()
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> t { 0.0f,        -0.0f,       0.25f,      0.5f,       0.75f,      1.0f,   -0.25f,
                           0.99999994f, 1.0e-30f,    0.2499999f, 0.2500001f, 0.4999999f, -3.75f, 4194303.5f,
                           4194304.0f,  -8388609.0f, 1.0e30f,    inf,        -inf,       nan };
    for (int i = 0; i < 2048; ++i) // a dense sweep of the turn (a block holds at most 4096 frames)
        t.push_back ((float) i / 2048.0f + 1.0e-5f);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), wide (-5000.0f, 5000.0f);
    for (int i = 0; i < 1001; ++i) // an odd count, so that the vector loop leaves a tail
        t.push_back (i % 4 == 0 ? wide (random) : unit (random));
    return t;
}
} // namespace

TEST (OscillatorSine, StaysWithinAFewFloatStepsOfTheTrueSineAndLanesMatchTheOneByOneForm)
{
    const auto t = sinePhases();
    std::vector<float> out (t.size()), frequency (t.size(), 440.0f);
    WaveOscillator sine (WaveOscillator::sine);
    sine.prepare (1, 48000.0);
    sine.render (t.data(), out.data(), t.size(), frequency.data(), nullptr);
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        const float one = VornakDSP::Vec::sineOfTurns (t[i]);
        ASSERT_EQ (std::memcmp (&one, &out[i], sizeof one), 0) << "phase " << t[i] << ": " << one << " vs " << out[i];
        if (! std::isfinite (t[i]))
        {
            EXPECT_TRUE (std::isnan (out[i])) << t[i];
            continue;
        }
        // The exact sine of the float phase, its whole turns taken off first in double.
        const double turns = (double) t[i] - std::round ((double) t[i]);
        const double exact = std::sin (2.0 * 3.14159265358979323846 * turns);
        EXPECT_LE (std::fabs ((double) out[i] - exact), 0x1p-22) << "phase " << t[i];
    }
    const struct
    {
        float phase, value;
    } exactPoints[] { { 0.0f, 0.0f },   { 0.25f, 1.0f },   { 0.5f, 0.0f },
                      { 0.75f, -1.0f }, { -0.25f, -1.0f }, { 4194304.0f, 0.0f } };
    for (const auto& p : exactPoints)
        EXPECT_EQ (VornakDSP::Vec::sineOfTurns (p.phase), p.value) << p.phase;
}
