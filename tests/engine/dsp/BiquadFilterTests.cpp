/*
 * Tests BiquadFilter and computeBiquadCoefficients in three ways. measuredGainDb runs cosines
 * through the filter and checks steady-state gain at key frequencies. coefficientGainDb checks the
 * coefficients' response against each type's analog prototype under the prewarped bilinear mapping
 * in prototypeGainDb. The remaining tests cover stability for out-of-range or NaN controls, state
 * carried across calls and coefficient changes, coefficient updates per call or per sub-block,
 * reset, NaN input, channel bounds and unknown types.
 */
#include <gtest/gtest.h>

#include "engine/dsp/BiquadFilter.h"
#include "DspTestHelpers.h"

#include <cmath>
#include <complex>
#include <limits>
#include <random>

namespace
{
using Complex = std::complex<double>;

// The analog prototype each type is meant to be, evaluated at the bilinear-warped frequency:
// an independent reference for the digital coefficients.
double prototypeGainDb (int type, double fc, double resonanceDb, double gainDb, double f, double fs)
{
    // K prewarps the cutoff, so the analog cutoff lands on s = j exactly; s maps digital frequency
    // f through the same tangent.
    const double K = std::tan (DspTest::pi * fc / fs);
    // f is held just under fs / 2, where the tangent would be infinite.
    const Complex s (0.0, std::tan (DspTest::pi * std::min (f, fs * 0.4999999) / fs) / K);
    // Resonance in dB sets Q: 0 dB gives Q = 1, and 6 dB about 2.
    const double Q = std::pow (10.0, resonanceDb / 20.0);
    // Only the peaking type reads gainDb; the shelves take their boost or cut from resonanceDb.
    const double G = type == BiquadType::peaking ? gainDb : resonanceDb;
    const double V = std::pow (10.0, std::fabs (G) / 20.0);
    const double r2 = std::sqrt (2.0), r2v = std::sqrt (2.0 * V);
    // Worked point: for the low-pass at the cutoff, s = j gives den = -1 + j / Q + 1 = j / Q, so
    // |h| = Q and the gain equals the resonance in dB.
    const Complex den = s * s + s / Q + 1.0;
    Complex h;
    switch (type)
    {
        case BiquadType::lowPass: h = 1.0 / den; break;
        case BiquadType::highPass: h = s * s / den; break;
        case BiquadType::bandPass: h = (s / Q) / den; break;
        case BiquadType::notch: h = (s * s + 1.0) / den; break;
        case BiquadType::allPass: h = (s * s - s / Q + 1.0) / den; break;
        // At s = j the boost is (jV / Q) / (j / Q) = V, i.e. |G| dB; a negative G inverts the same
        // ratio into a cut.
        case BiquadType::peaking: h = G >= 0 ? (s * s + s * V / Q + 1.0) / den : den / (s * s + s * V / Q + 1.0); break;
        case BiquadType::lowShelf:
            // At s = 0 the boosting low shelf gives V, so +|G| dB; as s grows it tends to 1, or 0
            // dB. The high shelf mirrors this.
            h = G >= 0 ? (s * s + r2v * s + V) / (s * s + r2 * s + 1.0) : (s * s + r2 * s + 1.0) / (s * s + r2v * s + V);
            break;
        case BiquadType::highShelf:
            h = G >= 0 ? (V * s * s + r2v * s + 1.0) / (s * s + r2 * s + 1.0)
                       : (s * s + r2 * s + 1.0) / (V * s * s + r2v * s + 1.0);
            break;
        // Any other type leaves h at zero.
        default: break;
    }
    return DspTest::toDb (std::abs (h));
}

// Gain in dB from the section's five coefficients at frequency f.
double coefficientGainDb (const BiquadCoefficients& c, double f)
{
    // Evaluates H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) on the unit circle, with
    // a0 normalised to 1.
    const Complex z1 = std::polar (1.0, -2.0 * DspTest::pi * f / c.sampleRate);
    const Complex num = (double) c.b0 + (double) c.b1 * z1 + (double) c.b2 * z1 * z1;
    const Complex den = 1.0 + (double) c.a1 * z1 + (double) c.a2 * z1 * z1;
    return DspTest::toDb (std::abs (num / den));
}

// Runs a cosine through a fresh filter and measures its steady-state gain in dB.
double measuredGainDb (int type, float fc, float resonance, float gain, double f, double fs)
{
    // A fresh filter each call, processed in 4096-sample blocks to match its sub-block length.
    BiquadFilter filter (type);
    filter.prepare (1, fs);
    filter.setSubBlockLength (4096);
    BiquadFilterParameters p;
    p.cutoff = fc;
    p.resonance = resonance;
    p.gain = gain;

    // One second to settle, then one second that is measured.
    const std::size_t settle = (std::size_t) fs, measure = (std::size_t) fs;
    auto signal = DspTest::cosine (f, fs, settle + measure);
    for (std::size_t start = 0; start < signal.size(); start += 4096)
        filter.process (signal.data() + start, std::min<std::size_t> (4096, signal.size() - start), 0, p);

    // A sinusoid's RMS is its amplitude over sqrt 2, but at 0 Hz and Nyquist the cosine samples
    // are constant ±1, so RMS already equals the amplitude.
    const bool edge = f == 0.0 || f == fs / 2.0;
    const double amplitude = DspTest::rms (signal, settle) * (edge ? 1.0 : std::sqrt (2.0));
    return DspTest::toDb (amplitude);
}

// The stability triangle of a second-order denominator: both poles lie inside the unit circle when
// |a2| < 1 and |a1| < 1 + a2.
bool isStable (const BiquadCoefficients& c) { return std::fabs (c.a2) < 1.0f && std::fabs (c.a1) < 1.0f + c.a2; }
} // namespace

TEST (BiquadFilter, GainAtKeyFrequenciesThroughTheFilter)
{
    struct Row
    {
        int type;
        float cutoff, resonance, gain;
        double frequency, expectedDb;
    };
    // Each row is one cosine at fs = 48 kHz, with the expected steady-state gain within 0.05 dB.
    constexpr double fs = 48000.0, nyquist = fs / 2.0;
    const Row rows[] {
        { BiquadType::lowPass, 1000, 0, 0, 0, 0.0 },
        { BiquadType::lowPass, 1000, 0, 0, 1000, 0.0 },    // gain at the cutoff equals the resonance
        { BiquadType::lowPass, 1000, 6, 0, 1000, 6.0 },
        { BiquadType::lowPass, 1000, -3, 0, 1000, -3.0 },
        { BiquadType::highPass, 1000, -3, 0, 1000, -3.0 },
        { BiquadType::highPass, 1000, 12, 0, 1000, 12.0 },
        { BiquadType::highPass, 1000, 0, 0, nyquist, 0.0 },
        { BiquadType::bandPass, 1000, 0, 0, 1000, 0.0 },   // 0 dB peak whatever the resonance
        { BiquadType::bandPass, 1000, 12, 0, 1000, 0.0 },
        { BiquadType::peaking, 1000, 0, 9, 1000, 9.0 },
        { BiquadType::peaking, 1000, 0, -9, 1000, -9.0 },
        { BiquadType::peaking, 1000, 3, 0, 3000, 0.0 },    // 0 dB gain is a pass-through
        { BiquadType::lowShelf, 1000, 6, 0, 0, 6.0 },
        { BiquadType::lowShelf, 1000, 6, 0, nyquist, 0.0 },
        { BiquadType::lowShelf, 1000, -6, 0, 0, -6.0 },
        { BiquadType::highShelf, 1000, 6, 0, 0, 0.0 },
        { BiquadType::highShelf, 1000, 6, 0, nyquist, 6.0 },
        { BiquadType::highShelf, 1000, -6, 0, nyquist, -6.0 },
        { BiquadType::allPass, 1000, 6, 0, 200, 0.0 },
        { BiquadType::allPass, 1000, 6, 0, 1000, 0.0 },
        { BiquadType::allPass, 1000, 6, 0, 9000, 0.0 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (measuredGainDb (r.type, r.cutoff, r.resonance, r.gain, r.frequency, fs), r.expectedDb, 0.05)
            << "type " << r.type << " fc " << r.cutoff << " res " << r.resonance << " gain " << r.gain << " at "
            << r.frequency << " Hz";

    // The notch's null at the cutoff.
    EXPECT_LT (measuredGainDb (BiquadType::notch, 1000, 0, 0, 1000, fs), -50.0);
    // Away from its null the notch passes DC at 0 dB.
    EXPECT_NEAR (measuredGainDb (BiquadType::notch, 1000, 0, 0, 0, fs), 0.0, 0.05);
}

// The same resonance feeds both resonance and negated gain, so peaking cuts where the shelves
// boost; types 0 to 7 each meet their prototype within 0.02 dB.
TEST (BiquadFilter, EveryTypeFollowsItsAnalogPrototypeAt44And48kHz)
{
    const double frequencies[] { 20, 100, 500, 1000, 2500, 6000, 12000, 18000 };
    const float resonances[] { -6.0f, 0.0f, 9.0f };
    for (double fs : { 44100.0, 48000.0 })
        for (int type = 0; type < 8; ++type)
            for (float res : resonances)
            {
                BiquadCoefficients c;
                c.sampleRate = (float) fs;
                computeBiquadCoefficients (c, 1500.0f, res, -res, type);
                for (double f : frequencies)
                {
                    const double expected = prototypeGainDb (type, 1500.0, res, -res, f, fs);
                    // Where the prototype is below -60 dB, a floor of -55 dB replaces the 0.02 dB
                    // tolerance.
                    if (expected < -60.0)
                        EXPECT_LT (coefficientGainDb (c, f), -55.0);
                    else
                        EXPECT_NEAR (coefficientGainDb (c, f), expected, 0.02)
                            << "type " << type << " res " << res << " fs " << fs << " f " << f;
                }
            }
}

TEST (BiquadFilter, CoefficientArithmeticPoints)
{
    BiquadCoefficients c;
    c.sampleRate = 48000.0f;
    computeBiquadCoefficients (c, 1000.0f, 0.0f, 0.0f, BiquadType::lowPass);
    // Worked point: fc = 1000 at 48 kHz gives K = tan(pi / 48), and with Q = 1 the low-pass b0 =
    // K² / (1 + K + K²).
    const double K = std::tan (DspTest::pi / 48.0); // ≈ 0.06554
    EXPECT_NEAR (K, 0.06554, 1.0e-5);
    EXPECT_NEAR (c.b0, K * K / (1.0 + K + K * K), 1.0e-7);
    // Summing numerator and denominator coefficients evaluates H at z = 1, i.e. 0 Hz.
    EXPECT_NEAR ((c.b0 + c.b1 + c.b2) / (1.0f + c.a1 + c.a2), 1.0f, 1.0e-4); // unity at 0 Hz

    // A type outside 0..7 keeps the previous coefficients.
    const auto before = c;
    // Both an index past the last type and a negative one leave c untouched.
    computeBiquadCoefficients (c, 3000.0f, 6.0f, 0.0f, 8);
    computeBiquadCoefficients (c, 3000.0f, 6.0f, 0.0f, -1);
    EXPECT_EQ (c.b0, before.b0);
    EXPECT_EQ (c.a1, before.a1);
    EXPECT_EQ (c.a2, before.a2);
}

// Every type must keep stable, finite coefficients for cutoffs at or above Nyquist, absurd or
// negative values and NaN, with resonance and gain pushed likewise.
TEST (BiquadFilter, CoefficientsStayStableAboveNyquistAndForInvalidControls)
{
    // The delay and reverb filters reach 20 kHz; at 32 kHz that is above Nyquist.
    for (int type = 0; type < 8; ++type)
        for (float f : { 20000.0f, 16000.0f, 1.0e9f, 0.0f, -500.0f, std::numeric_limits<float>::quiet_NaN() })
            for (float res : { -24.0f, 0.0f, 24.0f, 400.0f, -400.0f, std::numeric_limits<float>::quiet_NaN() })
            {
                BiquadCoefficients c;
                c.sampleRate = 32000.0f;
                computeBiquadCoefficients (c, f, res, res, type);
                EXPECT_TRUE (isStable (c)) << "type " << type << " f " << f << " res " << res;
                EXPECT_TRUE (std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2));
            }

    // Running one at 20 kHz / 32 kHz on noise stays bounded.
    BiquadFilter filter (BiquadType::lowPass);
    // 20 kHz at 32 kHz is above the 16 kHz Nyquist.
    filter.prepare (1, 32000.0);
    BiquadFilterParameters p;
    p.cutoff = 20000.0f;
    p.resonance = 6.0f;
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> block (512);
    float peak = 0.0f;
    for (int b = 0; b < 200; ++b)
    {
        for (auto& x : block)
            x = noise (rng);
        filter.process (block.data(), block.size(), 0, p);
        peak = std::max (peak, DspTest::peakAbs (block.data(), block.size()));
    }
    // 200 blocks of uniform noise in -1..1 with 6 dB resonance must never exceed a peak of 10.
    EXPECT_LT (peak, 10.0f);
}

TEST (BiquadFilter, MemorySurvivesCoefficientChangesAndSplitCalls)
{
    constexpr double fs = 48000.0;
    auto input = DspTest::cosine (440.0, fs, 4096);

    // One call or many: the same output.
    BiquadFilter whole (BiquadType::lowPass), split (BiquadType::lowPass);
    whole.prepare (1, fs);
    split.prepare (1, fs);
    BiquadFilterParameters p;
    p.cutoff = 800.0f;
    p.resonance = 3.0f;
    auto a = input, b = input;
    whole.process (a.data(), a.size(), 0, p);
    // 100-sample calls, the last one 96 samples, must give output equal to one 4096-sample call,
    // so the state carries across calls.
    for (std::size_t start = 0; start < b.size(); start += 100)
        split.process (b.data() + start, std::min<std::size_t> (100, b.size() - start), 0, p);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_FLOAT_EQ (a[i], b[i]) << i;

    // A settled low-pass on DC: moving the cutoff must not dip the output as a cleared memory would.
    BiquadFilter filter (BiquadType::lowPass);
    // 4096 samples of DC settle the 1000 Hz low-pass at 1.
    filter.prepare (1, fs);
    std::vector<float> dc (4096, 1.0f);
    p.resonance = -3.0f;
    p.cutoff = 1000.0f;
    filter.process (dc.data(), dc.size(), 0, p);
    std::fill (dc.begin(), dc.end(), 1.0f);
    p.cutoff = 2000.0f;
    // After raising the cutoff, each of the first 64 samples must stay within 0.05 of 1; the state
    // is kept when coefficients change.
    filter.process (dc.data(), 64, 0, p);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (dc[(size_t) i], 1.0f, 0.05f) << i;
}

// With a sub-block length of 32 and 128 samples, coefficients follow parameter buffers once per
// call or once per sub-block, depending on which buffers are given.
TEST (BiquadFilter, CoefficientsFollowBuffersPerCallOrPerSubBlock)
{
    BiquadFilter filter (BiquadType::lowPass);
    filter.prepare (1, 48000.0);
    filter.setSubBlockLength (32);
    std::vector<float> cutoffs (128), resonances (128, 0.0f), data (128, 0.0f);
    for (std::size_t i = 0; i < cutoffs.size(); ++i)
        cutoffs[i] = 500.0f + 10.0f * (float) i;

    auto expected = [] (float cutoff, float res)
    {
        BiquadCoefficients c;
        c.sampleRate = 48000.0f;
        computeBiquadCoefficients (c, cutoff, res, 0.0f, BiquadType::lowPass);
        return c;
    };

    // Cutoff as a buffer, resonance constant: one set per call, from the first sample.
    BiquadFilterParameters p;
    p.cutoffBuffer = cutoffs.data();
    p.hasCutoffBuffer = true;
    // Only the cutoff is a buffer: one coefficient set per call, taken from sample 0.
    filter.process (data.data(), data.size(), 0, p);
    EXPECT_EQ (filter.getCoefficients().b0, expected (cutoffs[0], 0.0f).b0);

    // Both as buffers: they follow every 32-sample sub-block; the last one starts at 96.
    p.resonanceBuffer = resonances.data();
    p.hasResonanceBuffer = true;
    filter.process (data.data(), data.size(), 0, p);
    // The last sub-block of 128 starts at 96, so its cutoff is 500 + 10 x 96 = 1460 Hz; exact
    // equality means the filter uses computeBiquadCoefficients on that value.
    EXPECT_EQ (filter.getCoefficients().b0, expected (cutoffs[96], 0.0f).b0);
    EXPECT_EQ (filter.getCoefficients().a1, expected (cutoffs[96], 0.0f).a1);

    // A type change recomputes even with unchanged values.
    filter.setType (BiquadType::highPass);
    // Same buffers, but the new type forces a high-pass set.
    filter.process (data.data(), data.size(), 0, p);
    BiquadCoefficients hp;
    hp.sampleRate = 48000.0f;
    computeBiquadCoefficients (hp, cutoffs[96], 0.0f, 0.0f, BiquadType::highPass);
    EXPECT_EQ (filter.getCoefficients().b0, hp.b0);
}

TEST (BiquadFilter, ResetClearsRingingAndNanNeverLatches)
{
    constexpr double fs = 44100.0;
    BiquadFilter filter (BiquadType::bandPass);
    filter.prepare (2, fs);
    BiquadFilterParameters p;
    p.cutoff = 440.0f;
    // 24 dB gives Q = 10^(24/20), about 15.85.
    p.resonance = 24.0f; // rings for a long time
    auto tone = DspTest::cosine (440.0, fs, 2048);
    filter.process (tone.data(), tone.size(), 0, p);

    // Without a reset the filter keeps ringing into silence.
    BiquadFilter ringing (BiquadType::bandPass);
    // A separate filter shows what the reset must remove: ringing above an RMS of 0.01 into
    // silence.
    ringing.prepare (1, fs);
    auto tone2 = DspTest::cosine (440.0, fs, 2048);
    ringing.process (tone2.data(), tone2.size(), 0, p);
    std::vector<float> silence (512, 0.0f);
    ringing.process (silence.data(), silence.size(), 0, p);
    EXPECT_GT (DspTest::rms (silence), 0.01);

    // A reset in the middle of the tone leaves clean silence.
    filter.reset();
    // After reset, silence in gives exact zeros out.
    std::fill (silence.begin(), silence.end(), 0.0f);
    filter.process (silence.data(), silence.size(), 0, p);
    EXPECT_EQ (DspTest::peakAbs (silence.data(), silence.size()), 0.0f);

    // A NaN in the input spoils that block only.
    std::vector<float> block (256, 0.25f);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    // A NaN at sample 10 may spoil this block, but the next block must come out finite.
    filter.process (block.data(), block.size(), 0, p);
    std::vector<float> next = DspTest::cosine (440.0, fs, 256);
    filter.process (next.data(), next.size(), 0, p);
    EXPECT_TRUE (DspTest::allFinite (next.data(), next.size()));

    // Channels keep separate memory, and a channel beyond the prepared count is left alone.
    std::vector<float> other (256, 0.0f);
    // Channel 1 saw no input, so its memory is still zero.
    filter.process (other.data(), other.size(), 1, p);
    EXPECT_EQ (DspTest::peakAbs (other.data(), other.size()), 0.0f);
    std::vector<float> beyond (256, 0.5f);
    // Channel 2 is past the two prepared channels; its buffer is left as it was.
    filter.process (beyond.data(), beyond.size(), 2, p);
    EXPECT_EQ (beyond, std::vector<float> (256, 0.5f));
}

// A second prepare clears the memory, and a filter of unknown type outputs silence.
TEST (BiquadFilter, PrepareStartsFromZeroMemoryAndUnknownTypesAreSilent)
{
    BiquadFilter filter (BiquadType::lowPass);
    filter.prepare (1, 48000.0);
    BiquadFilterParameters p;
    p.cutoff = 200.0f;
    std::vector<float> ones (1024, 1.0f);
    filter.process (ones.data(), ones.size(), 0, p);
    // Re-preparing after 1024 samples of ones leaves no memory, so zeros in give zeros out.
    filter.prepare (1, 48000.0);
    std::vector<float> zeros (64, 0.0f);
    filter.process (zeros.data(), zeros.size(), 0, p);
    EXPECT_EQ (DspTest::peakAbs (zeros.data(), zeros.size()), 0.0f);

    // Before any valid computation the coefficients are zero: the output is silent.
    BiquadFilter unknown (12);
    // Type 12 is not one of 0 to 7, so its coefficients stay zero and any input becomes silence.
    unknown.prepare (1, 48000.0);
    std::vector<float> x (64, 1.0f);
    unknown.process (x.data(), x.size(), 0, p);
    EXPECT_EQ (DspTest::peakAbs (x.data(), x.size()), 0.0f);
}
