#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The stereo phase shift runs as a vector loop with its own floor. Whatever the offset (beyond
// the ±2^23 where floats are whole, infinite, NaN), a slot must sound exactly as a sine of the
// plainly wrapped phase: wrap (phase + offset + 1), or the unshifted phase where that sum is not
// finite.
namespace
{
float plainShift (float phase, float offset)
{
    const float x = phase + offset + 1.0f;
    if (! std::isfinite (x))
        return phase;
    const float w = x - std::floor (x);
    return w < 1.0f ? w : 0.0f;
}
} // namespace

// Offsets within ±2^22 (the vector loop's range) and blocks that hold wilder ones.
class OscillatorStereoShift : public ::testing::TestWithParam<bool>
{};

TEST_P (OscillatorStereoShift, EveryOffsetGivesTheSineOfThePlainlyWrappedPhase)
{
    const bool wild = GetParam();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> offsets { 0.0f,       -0.0f,       0.25f,       -0.25f,       -1.0f,
                                 1.0f,       -2.0f,       0.99999994f, -0.99999994f, -1.0000001f,
                                 4194303.5f, -4194303.5f, 4194304.0f,  -4194304.0f };
    if (wild)
        offsets.insert (offsets.end(), { 8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 1.0e20f, -1.0e20f, 3.0e38f,
                                         inf, -inf, std::numeric_limits<float>::quiet_NaN() });
    std::mt19937 random (17);
    std::uniform_real_distribution<float> narrow (-3.0f, 3.0f), wide (-3.0e4f, 3.0e4f);
    while (offsets.size() < 512)
        offsets.push_back (offsets.size() % 3 == 0 ? wide (random) : narrow (random));
    const std::size_t n = offsets.size();

    MultiWaveOscillator osc;
    osc.prepare (2, 48000.0);
    std::vector<float> frequency (n, 733.0f), waveform (n, 0.0f), out (n);
    frequency[7] = 0.0f; // a phase that stays put for a sample, then runs on
    MultiWaveOscillatorInputs in;
    in.frequency = frequency.data();
    in.waveform = waveform.data();
    in.stereoPhase = offsets.data();

    WaveOscillator sine (WaveOscillator::sine);
    std::vector<float> shifted (n), expected (n);
    for (int block = 0; block < 3; ++block)
    {
        osc.render (out.data(), n, 1, in, nullptr);
        const float* phase = osc.getPhaseBuffer (1);
        for (std::size_t i = 0; i < n; ++i)
            shifted[i] = plainShift (phase[i], offsets[i]);
        sine.render (shifted.data(), expected.data(), n, frequency.data(), nullptr);
        for (std::size_t i = 0; i < n; ++i)
        {
            const float e = expected[i] * 1.0f + 0.0f;
            ASSERT_EQ (std::memcmp (&out[i], &e, sizeof e), 0)
                << "block " << block << ", offset " << offsets[i] << ", phase " << phase[i] << ": " << out[i] << " vs "
                << e;
        }
        std::rotate (offsets.begin(), offsets.begin() + 5, offsets.end());
    }
}

INSTANTIATE_TEST_SUITE_P (Offsets, OscillatorStereoShift, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "Wild" : "WithinRange"; });
