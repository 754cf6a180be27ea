#include "testing/EngineScenarios.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstdlib>

/*
    Speed work on the engine must not move its sound. This renders the benchmark's sounding
    scenarios (the factory bass sequence, the held chord, the unison-6 worst case) and compares
    each second of each channel with stored figures: RMS, peak and spectral centroid.

    The figures were taken from the engine before any speed work. Scenario 2's (a bass line of
    table waveforms) were taken again when the saw's rows grew: linear interpolation in
    1024-sample rows had dulled (by up to 3 dB) and folded the upper harmonics of low notes; the
    level stayed, the centroid rose 0.9 % and the peak 1.9 %. Scenario 4's (six unison copies at
    full detune) were taken again when the copies were centred on the note: each moved 2.8 cents
    down, which moves where their phases meet, and so the level (−0.6 to −1.0 dB) and centroid
    (+2 % to +4 %) of its seconds, the tail's by less. Scenarios 2 and 3 were taken again when each
    voice took its DC blocker (a fourth order at 5 Hz) behind its filters: the bass line's
    lowest harmonics turn (its 41 Hz fundamental by some 18 degrees) and each note's small offset
    goes, which moved its peaks by up to +2.3 dB and its centroid by -2.7 % to +4.6 %, the level
    by 0.04 dB; the chord of scenario 3 moved its second second's peak by -0.16 dB and its
    centroid by -0.5 %; scenario 4 moved less than the tolerances. Scenario 2's were taken again
    when the bass line's sub was turned down (oscillator mix 40 -> 25; the phase turn had lifted
    its accented phrase's peak into the headroom): level -1.5 dB, peaks -1.1 to -1.2 dB, centroid
    -4 % to +1.4 %. Float rounding in a different
    evaluation order (vector forms of exp, tanh, sin) moves them by far less than the tolerances;
    anything audible (a changed gain, filter, pitch or a missing unit) moves them by much more.

    To regenerate on purpose: PEXIS_PRINT_GOLDEN=1 build/tests/pexis_tests --gtest_filter='EngineGolden*'
*/
namespace
{
using namespace enginescenarios;

struct SecondFigures
{
    double rms, peak, centroidHz;
};

// Mean magnitude spectrum over Hann-windowed 4096-frame frames, then its centroid.
double spectralCentroid (const float* x, std::size_t n, double rate)
{
    constexpr std::size_t size = 4096;
    std::vector<double> magnitude (size / 2, 0.0);
    std::vector<std::complex<double>> bins (size);
    for (std::size_t start = 0; start + size <= n; start += size)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) size);
            bins[i] = { w * x[start + i], 0.0 };
        }
        // Iterative radix-2 transform.
        for (std::size_t i = 1, j = 0; i < size; ++i)
        {
            std::size_t bit = size >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (bins[i], bins[j]);
        }
        for (std::size_t length = 2; length <= size; length <<= 1)
        {
            const auto step = std::polar (1.0, -2.0 * M_PI / (double) length);
            for (std::size_t i = 0; i < size; i += length)
            {
                std::complex<double> w (1.0, 0.0);
                for (std::size_t k = 0; k < length / 2; ++k, w *= step)
                {
                    const auto u = bins[i + k], v = bins[i + k + length / 2] * w;
                    bins[i + k] = u + v;
                    bins[i + k + length / 2] = u - v;
                }
            }
        }
        for (std::size_t k = 0; k < size / 2; ++k)
            magnitude[k] += std::abs (bins[k]);
    }
    double weighted = 0.0, total = 0.0;
    for (std::size_t k = 0; k < size / 2; ++k)
    {
        weighted += magnitude[k] * (double) k * rate / (double) size;
        total += magnitude[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// Renders `seconds` of the rig in blocks of 512 and measures every second of both channels.
template <typename Render>
std::vector<SecondFigures> measure (EngineRig& rig, int seconds, Render&& renderBlock)
{
    constexpr uint64_t block = 512;
    const auto frames = (std::size_t) (rig.sampleRate * seconds);
    std::vector<float> channels[2] { std::vector<float> (frames), std::vector<float> (frames) };
    for (std::size_t done = 0; done < frames; done += block)
    {
        renderBlock();
        const auto n = std::min<std::size_t> (block, frames - done);
        std::copy_n (rig.left.data(), n, channels[0].data() + done);
        std::copy_n (rig.right.data(), n, channels[1].data() + done);
    }

    std::vector<SecondFigures> figures;
    const auto second = (std::size_t) rig.sampleRate;
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < seconds; ++s)
        {
            const float* x = channels[c].data() + (std::size_t) s * second;
            double sum = 0.0, peak = 0.0;
            for (std::size_t i = 0; i < second; ++i)
            {
                sum += (double) x[i] * x[i];
                peak = std::max (peak, (double) std::abs (x[i]));
            }
            figures.push_back ({ std::sqrt (sum / (double) second), peak, spectralCentroid (x, second, rig.sampleRate) });
        }
    return figures;
}

std::vector<SecondFigures> renderScenario (int scenario)
{
    EngineRig rig (48000.0);
    constexpr uint64_t block = 512;
    if (scenario == 2)
    {
        rig.loadFactoryPreset (bassSequenceEntry);
        rig.setPlaying (true);
        PhrasePlayer player (rig.sampleRate, block);
        return measure (rig, 4, [&] { player.renderNext (rig); });
    }
    if (scenario == 3)
        setUpChordSound (rig);
    else
        setUpWorstCase (rig);
    rig.renderBlock (block);
    holdChord (rig);
    return measure (rig, 2, [&] { rig.renderBlock (block); });
}

struct Golden
{
    int scenario;
    std::vector<SecondFigures> figures; // channel 0's seconds, then channel 1's
};

const std::vector<Golden> golden {
    { 2,
      {
          { 0.131032687, 0.787348986, 947.143362 },
          { 0.127623861, 0.817646921, 1042.01305 },
          { 0.131032687, 0.787348986, 947.143362 },
          { 0.127623861, 0.817646921, 1042.01305 },
          { 0.131032687, 0.787348986, 947.143362 },
          { 0.127623861, 0.817646921, 1042.01305 },
          { 0.131032687, 0.787348986, 947.143362 },
          { 0.127623861, 0.817646921, 1042.01305 },
      } },
    { 3,
      {
          { 0.29104999, 1.0235312, 1132.749 },
          { 0.304848628, 0.973169684, 1131.32268 },
          { 0.274421825, 1.0235312, 1030.90689 },
          { 0.290004052, 1.10831857, 979.366408 },
      } },
    { 4,
      {
          { 0.208176651, 0.895753503, 3305.6963 },
          { 0.208547052, 0.723861456, 3293.60029 },
          { 0.0513083311, 0.176780835, 1363.78998 },
          { 0.0585226932, 0.181316674, 1275.82431 },
      } },
};

class EngineGoldenStatistics : public ::testing::TestWithParam<Golden>
{};
} // namespace

TEST_P (EngineGoldenStatistics, EverySecondMatchesTheStoredFigures)
{
    const auto& expected = GetParam();
    const auto figures = renderScenario (expected.scenario);

    if (std::getenv ("PEXIS_PRINT_GOLDEN") != nullptr)
    {
        std::printf ("    { %d, {", expected.scenario);
        for (const auto& f : figures)
            std::printf (" { %.9g, %.9g, %.9g },", f.rms, f.peak, f.centroidHz);
        std::printf (" } },\n");
        return;
    }

    ASSERT_EQ (figures.size(), expected.figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i)
    {
        const auto& e = expected.figures[i];
        const auto& f = figures[i];
        SCOPED_TRACE ("second " + std::to_string (i % (figures.size() / 2)) + ", channel "
                      + std::to_string (i / (figures.size() / 2)));
        ASSERT_GT (e.rms, 1.0e-4); // every measured second sounds
        // 0.01 dB in level, 0.1 dB in peak, 0.5 % in brightness.
        EXPECT_NEAR (f.rms, e.rms, e.rms * 1.2e-3);
        EXPECT_NEAR (f.peak, e.peak, e.peak * 1.2e-2);
        EXPECT_NEAR (f.centroidHz, e.centroidHz, e.centroidHz * 5.0e-3);
    }
}

TEST (EngineGoldenStatisticsRig, RendersAreRepeatable)
{
    const auto a = renderScenario (3), b = renderScenario (3);
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].rms, b[i].rms);
        EXPECT_EQ (a[i].peak, b[i].peak);
    }
}

INSTANTIATE_TEST_SUITE_P (Scenarios, EngineGoldenStatistics, ::testing::ValuesIn (golden),
                          [] (const auto& info) { return "Scenario" + std::to_string (info.param.scenario); });
