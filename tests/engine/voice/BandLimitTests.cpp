#include "testing/EngineScenarios.h"
#include "engine/kernel/DSPKernel.h"
#include "foundation/PitchAndLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

/*
    The table oscillators hold their harmonics below the Nyquist frequency at every sample rate:
    a harmonic above it would fold back as a tone that is no harmonic of the note. A high saw is
    played at 32 kHz (where half the rate is below the 22.05 kHz the tables were cut for) and at
    48 kHz, and its spectrum is searched for anything but the note's harmonics.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

// Magnitude spectrum (linear) of x under a 4-term Blackman-Harris window (side lobes −92 dB).
std::vector<double> spectrum (const std::vector<float>& x)
{
    const std::size_t n = x.size();
    std::vector<std::complex<double>> bins (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = 2.0 * M_PI * (double) i / (double) n;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
        bins[i] = { w * x[i], 0.0 };
    }
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (bins[i], bins[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * M_PI / (double) length);
        for (std::size_t i = 0; i < n; i += length)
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
    std::vector<double> magnitude (n / 2);
    for (std::size_t k = 0; k < n / 2; ++k)
        magnitude[k] = std::abs (bins[k]);
    return magnitude;
}

// The loudest component that is not a harmonic of the note, in dB against the fundamental.
double loudestNonHarmonicDb (double rate, int note)
{
    EngineRig rig (rate);
    rig.set (P::Osc1Waveform, 2.0f / 3.0f); // saw
    rig.set (P::OscMix, 0.0f);
    rig.set (P::Osc3Level, 0.0f);
    rig.set (P::NoiseLevel, 0.0f);
    rig.set (P::Filter1State, 0.0f);
    rig.set (P::Filter2State, 0.0f);
    rig.set (P::VibratoAmount, 0.0f);
    rig.renderBlock (512);
    rig.noteOn (note, 127);
    rig.renderSeconds (0.5, 512); // past the envelope's attack and decay

    constexpr std::size_t size = 32768;
    std::vector<float> x;
    while (x.size() < size)
    {
        rig.renderBlock (512);
        x.insert (x.end(), rig.left.begin(), rig.left.begin() + 512);
    }
    x.resize (size);
    const auto magnitude = spectrum (x);

    const double f0 = Pitch::noteToFrequency ((float) note);
    const double binHz = rate / (double) size;
    const auto fundamental = (std::size_t) std::lround (f0 / binHz);
    double reference = 0.0;
    for (std::size_t k = fundamental - 4; k <= fundamental + 4; ++k)
        reference = std::max (reference, magnitude[k]);

    double loudest = 0.0;
    for (std::size_t k = 8; k < magnitude.size(); ++k)
    {
        const double f = (double) k * binHz;
        const double nearestHarmonic = std::round (f / f0) * f0;
        if (std::abs (f - nearestHarmonic) > 8.0 * binHz) // outside a harmonic's main lobe
            loudest = std::max (loudest, magnitude[k]);
    }
    return 20.0 * std::log10 (loudest / reference);
}
} // namespace

TEST (BandLimit, AHighSawHasNoFoldedComponentsAt32And48Kilohertz)
{
    for (const double rate : { 32000.0, 48000.0 })
    {
        const double db = loudestNonHarmonicDb (rate, 96); // 2093 Hz
        EXPECT_LT (db, -60.0) << rate << " Hz: a component that is no harmonic at " << db << " dB";
    }
}
