#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/WaveOscillator.h"
#include "engine/sources/Wavetables.h"
#include "engine/dsp/DspTestHelpers.h"
#include "foundation/VectorOps.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{
// Magnitude of the component at frequency f (Hz) over the whole signal, as an amplitude.
double componentAmplitude (const std::vector<float>& x, double f, double fs, std::size_t from = 0)
{
    std::complex<double> sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * DspTest::pi * f * (double) (i - from) / fs);
    return 2.0 * std::abs (sum) / (double) (x.size() - from);
}

// The cycle of row k at a point of it (cycles, 0 ≤ at < 1), in double: the cubic B-spline of
// a sixth of its coefficients (Wavetables.h).
double splineAt (const Wavetable& table, std::size_t k, double at)
{
    const float* row = table.row (k);
    const auto length = (double) table.rowLength (k);
    const double x = length * at;
    const auto j = (std::size_t) x;
    const double t = x - (double) j, u = 1.0 - t;
    return row[j] * u * u * u + row[j + 1] * (4.0 - 6.0 * t * t + 3.0 * t * t * t)
           + row[j + 2] * (4.0 - 6.0 * u * u + 3.0 * u * u * u) + row[j + 3] * t * t * t;
}

struct Render
{
    MultiWaveOscillator osc;
    std::vector<float> frequency, waveform, out;

    Render (double fs, float hz, float position, std::size_t frames, int slots = 1)
        : frequency (frames, hz), waveform (frames, position), out (frames)
    {
        osc.prepare (slots, fs);
    }

    std::vector<float>& run (std::size_t slot = 0, const float* duty = nullptr, const float* stereo = nullptr,
                             const MultiWaveOscillator* sync = nullptr)
    {
        MultiWaveOscillatorInputs in;
        in.frequency = frequency.data();
        in.waveform = waveform.data();
        in.duty = duty;
        in.stereoPhase = stereo;
        osc.render (out.data(), out.size(), slot, in, sync);
        return out;
    }
};

// Renders many blocks of one waveform into one signal.
std::vector<float> renderLong (double fs, float hz, float position, std::size_t total, const float* duty = nullptr)
{
    Render r (fs, hz, position, 4096);
    std::vector<float> signal;
    std::vector<float> dutyBlock;
    if (duty != nullptr)
        dutyBlock.assign (4096, *duty);
    while (signal.size() < total)
    {
        auto& block = r.run (0, duty != nullptr ? dutyBlock.data() : nullptr);
        signal.insert (signal.end(), block.begin(), block.end());
    }
    signal.resize (total);
    return signal;
}
} // namespace

namespace
{
// The mean square of row k's cycle, from 4 points a knot.
double meanSquareOf (const Wavetable& table, std::size_t k)
{
    const std::size_t points = 4 * table.rowLength (k);
    double sum = 0.0;
    for (std::size_t n = 0; n < points; ++n)
    {
        const double v = splineAt (table, k, (double) n / (double) points);
        sum += v * v;
    }
    return sum / (double) points;
}

// The length a row of top harmonic `top` at `topLevel` of the fundamental needs for the read's
// image of it, (top / (L − top))⁴ of its level, to lie `imageDb` down; and no longer than the
// next step of 64 entries.
void expectRowLengthFor (std::size_t length, double top, double topLevel, double imageDb, const std::string& what)
{
    const double image = std::pow (top / ((double) length - top), 4.0) * topLevel;
    EXPECT_LE (20.0 * std::log10 (image), -imageDb + 1.0e-9) << what;
    const double shorter = std::pow (top / ((double) length - 64.0 - top), 4.0) * topLevel;
    EXPECT_GT (20.0 * std::log10 (shorter), -imageDb) << what;
}
} // namespace

// Every row of each table and of its quadrature sounds at one level: the mean square of row 256
// drawn as a 1024-sample cycle peaking at 1 (a row at its own peak stepped a note's level where
// its rows switched, and put the saw's top notes 3 dB over the rest).
TEST (Wavetables, RowsSoundAtOneLevelStartAtZeroAndHoldTheirHarmonicsOnly)
{
    const auto& saw = SawWavetable::table();
    const auto& tri = TriangleWavetable::table();
    const auto& sawQuadrature = SawWavetable::quadratureTable();
    const auto& triQuadrature = TriangleWavetable::quadratureTable();
    struct Table
    {
        const char* name;
        const Wavetable* table;
        const Wavetable* plain; // of a quadrature table
    };
    const Table tables[] { { "saw", &saw, nullptr },
                           { "triangle", &tri, nullptr },
                           { "saw quadrature", &sawQuadrature, &saw },
                           { "triangle quadrature", &triQuadrature, &tri } };

    double drawnPeak = 0.0;
    for (std::size_t n = 0; n < 1024; ++n)
        drawnPeak = std::max (drawnPeak, std::fabs (splineAt (saw, 256, (double) n / 1024.0)));
    EXPECT_NEAR (drawnPeak, 1.0, 5.0e-4);
    for (const auto& t : tables)
    {
        const Wavetable& table = *t.table;
        EXPECT_EQ (DspTest::peakAbs (table.row (0), table.rowLength (0)), 0.0f) << t.name;
        const double level = meanSquareOf (table, 256);
        for (std::size_t k = 1; k < WavetableShape::rows; k += k < 16 ? 1 : 7)
        {
            const float* row = table.row (k);
            const std::size_t length = table.rowLength (k);
            const auto where = std::string (t.name) + " row " + std::to_string (k);
            ASSERT_EQ (length % WavetableShape::rowStep, 0u) << where;
            EXPECT_NEAR (10.0 * std::log10 (meanSquareOf (table, k) / level), 0.0, 0.002) << where;
            if (t.plain != nullptr)
            {
                EXPECT_EQ (table.level (k), t.plain->level (k)) << where;
            }
            else
            {
                double finePeak = 0.0;
                for (std::size_t n = 0; n < 8 * length; ++n)
                    finePeak =
                        std::max (finePeak, std::fabs (splineAt (table, k, (double) n / (8.0 * (double) length))));
                EXPECT_LE (finePeak, 1.12) << where;
                EXPECT_NEAR (splineAt (table, k, 0.0), 0.0, 1.0e-6) << where;
            }
            // The guard repeats the row's start, so a read past its end needs no wrap.
            for (std::size_t n = 0; n < WavetableShape::guard; ++n)
                ASSERT_EQ (row[length + n], row[n]) << where;
        }
    }

    // Rows long enough that the cubic read's image of the top harmonic lies 110 dB below the
    // fundamental (the saw's top harmonic at 1/k, the triangle's at 1/k²), 90 dB in the
    // quadrature tables.
    for (std::size_t k = 2; k < WavetableShape::rows; k += 2)
        for (const auto& t : tables)
        {
            const bool isSaw = t.table == &saw || t.table == &sawQuadrature;
            const auto top = (double) (isSaw ? k : k - 1);
            expectRowLengthFor (t.table->rowLength (k), top, isSaw ? 1.0 / top : 1.0 / (top * top),
                                t.plain != nullptr ? 90.0 : 110.0, std::string (t.name) + " row " + std::to_string (k));
        }
    EXPECT_EQ (saw.rowLength (734), 4096u);
    EXPECT_EQ (tri.rowLength (734), 1408u);
    EXPECT_EQ (sawQuadrature.rowLength (734), 2624u);
    EXPECT_EQ (triQuadrature.rowLength (734), 1152u);
    EXPECT_LT ((saw.size() + tri.size() + sawQuadrature.size() + triQuadrature.size()) * sizeof (float), 8700000u);

    // The triangle's odd harmonics meet at +1 a quarter cycle in, scaled by the row's level.
    EXPECT_NEAR (splineAt (tri, 6, 0.25), tri.level (6) * (1.0 + 1.0 / 9.0 + 1.0 / 25.0), 5.0e-6);
    EXPECT_NEAR (splineAt (tri, 734, 0.25), 1.0, 2.0e-3);
    EXPECT_NEAR (splineAt (tri, 734, 0.75), -1.0, 2.0e-3);

    // Falling saw: near +1 just after the start, near −1 just before the end.
    EXPECT_GT (splineAt (saw, 734, 1.0 / 256.0), 0.8);
    EXPECT_LT (splineAt (saw, 734, 1.0 - 1.0 / 256.0), -0.8);

    // Row 10 of the saw: harmonics 1..10 as 1/h at the row's level, nothing above; row 1 the
    // fundamental alone. The quadrature's the same harmonics a quarter cycle on: each a cosine.
    for (const std::size_t k : { std::size_t (10), std::size_t (1) })
        for (const Wavetable* table : { &saw, &sawQuadrature })
        {
            std::vector<float> cycle (4096);
            for (std::size_t n = 0; n < cycle.size(); ++n)
                cycle[n] = (float) splineAt (*table, k, (double) n / (double) cycle.size());
            for (int h = 1; h <= (int) k; ++h)
            {
                std::complex<double> sum = 0.0;
                for (std::size_t n = 0; n < cycle.size(); ++n)
                    sum += (double) cycle[n]
                           * std::polar (1.0, -2.0 * DspTest::pi * h * (double) n / (double) cycle.size());
                sum *= 2.0 / (double) cycle.size();
                // sin is −i e^{iθ}'s real part: its coefficient −i; cos's 1.
                const std::complex<double> expected = table == &saw ? std::complex<double> (0.0, -1.0) : 1.0;
                EXPECT_NEAR (std::abs (sum - expected * ((double) saw.level (k) / h)), 0.0, 2.0e-5) << k << " " << h;
            }
            for (int h = (int) k + 1; h <= 40; ++h)
                EXPECT_LT (componentAmplitude (cycle, h, (double) cycle.size()), 1.0e-5) << k << " " << h;
        }
    // An odd row above 1 is never read: it gives the even row below it.
    EXPECT_EQ (saw.row (9), saw.row (8));
    EXPECT_EQ (saw.row (1000), saw.row (734));
}

TEST (Wavetables, CumulativeRowsMatchADirectSumAndAreSharedAcrossThreads)
{
    // Row 600's coefficients summed directly, in double, against the cumulative build: each
    // harmonic divided by what the read passes of it, sinc⁴ (h / L), the knot one entry back,
    // the row scaled to the mean square of row 256 drawn at 1024 samples peaking at 1.
    const std::size_t length = SawWavetable::table().rowLength (600);
    double peak = 0.0;
    for (std::size_t n = 0; n < 1024; ++n)
    {
        double drawn = 0.0;
        for (int h = 1; h <= 256; ++h)
            drawn += std::sin (2.0 * DspTest::pi * h * (double) n / 1024.0) / h;
        peak = std::max (peak, std::fabs (drawn));
    }
    double energy256 = 0.0, energy600 = 0.0;
    for (int h = 1; h <= 600; ++h)
        (h <= 256 ? energy256 : energy600) += 1.0 / ((double) h * h);
    energy600 += energy256;
    const double level = std::sqrt (energy256 / energy600) / peak;
    EXPECT_NEAR (SawWavetable::table().level (600), level, 1.0e-6);
    for (std::size_t j = 0; j < length; ++j)
    {
        double direct = 0.0;
        for (int h = 1; h <= 600; ++h)
        {
            const double x = DspTest::pi * h / (double) length;
            direct += std::sin (2.0 * DspTest::pi * h * ((double) j - 1.0) / (double) length) / h
                      / std::pow (std::sin (x) / x, 4.0);
        }
        ASSERT_NEAR (SawWavetable::table().row (600)[j], direct * level / 6.0, 1.0e-6) << j;
    }

    std::vector<const Wavetable*> seen (8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back (
            [&seen, t] { seen[t] = t % 2 == 0 ? &SawWavetable::table() : &TriangleWavetable::quadratureTable(); });
    for (auto& t : threads)
        t.join();
    for (std::size_t t = 0; t < seen.size(); ++t)
        EXPECT_EQ (seen[t], t % 2 == 0 ? &SawWavetable::table() : &TriangleWavetable::quadratureTable());
}

TEST (WaveOscillator, RowFollowsFrequencyAndBadFrequenciesStaySafe)
{
    WaveOscillator saw (WaveOscillator::sawTable);
    saw.prepare (1, 44100.0);
    std::vector<float> phase (64), f (64), out (64), reference (64);
    for (std::size_t i = 0; i < phase.size(); ++i)
        phase[i] = (float) i / 64.0f;

    // Row k read at L / 1024 + L × phase: 1/1024 of a cycle ahead, as the 1024-sample rows were.
    auto readRow = [&] (std::size_t k)
    {
        const float* row = SawWavetable::table().row (k);
        const auto length = (float) SawWavetable::table().rowLength (k);
        for (std::size_t i = 0; i < phase.size(); ++i)
        {
            const float pos = length / 1024.0f + length * phase[i];
            const auto j = (std::size_t) pos;
            const float t = pos - (float) j, u = 1.0f - t;
            reference[i] = row[j] * u * u * u + row[j + 1] * (4.0f - 6.0f * t * t + 3.0f * t * t * t)
                           + row[j + 2] * (4.0f - 6.0f * u * u + 3.0f * u * u * u) + row[j + 3] * t * t * t;
        }
        return reference;
    };
    // 11025 Hz gives N = 2 and 7350 Hz N = 3: both read row 2. Past half the band limit the
    // fundamental alone: row 1; past half the rate nothing (row 0), never a tone folded back.
    struct Case
    {
        float hz;
        std::size_t row;
    };
    for (const Case c : { Case { 11025.0f, 2 }, Case { 7350.0f, 2 }, Case { 12000.0f, 1 }, Case { 21000.0f, 1 },
                          Case { 30000.0f, 0 }, Case { 1000.0f, 22 }, Case { 0.0f, 734 }, Case { 10.0f, 734 } })
    {
        std::fill (f.begin(), f.end(), c.hz);
        for (const bool held : { false, true })
        {
            saw.render (phase.data(), out.data(), out.size(), f.data(), nullptr, held);
            const auto expected = readRow (c.row);
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR (out[i], expected[i], 1.0e-6f) << c.hz << " " << i;
        }
    }

    // A frequency moving across rows reads each sample from its own row.
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = i < 20 ? 1000.0f : (i < 40 ? 12000.0f : 100.0f);
    saw.render (phase.data(), out.data(), out.size(), f.data(), nullptr);
    for (const Case c : { Case { 1000.0f, 22 }, Case { 12000.0f, 1 }, Case { 100.0f, 220 } })
    {
        const auto expected = readRow (c.row);
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            if (f[i] == c.hz)
            {
                ASSERT_NEAR (out[i], expected[i], 1.0e-6f) << c.hz << " " << i;
            }
        }
    }

    // Negative, infinite, NaN: silence.
    const float qnan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float hz : { -440.0f, inf, -inf, qnan })
    {
        std::fill (f.begin(), f.end(), hz);
        saw.render (phase.data(), out.data(), out.size(), f.data(), nullptr);
        EXPECT_EQ (DspTest::peakAbs (out.data(), out.size()), 0.0f) << hz;
    }
}

// A block's reads come a vector at a time (from a window of entries, or gathered) and the frames
// a vector leaves over one at a time; each must give the bits of reading that frame alone. The
// phases run on across the cycle's end, so that vectors hold a wrap and start near the row's end,
// at notes from the lowest to where the reads are gathered, for the saw and the pulse.
TEST (WaveOscillator, BlockReadsGiveTheBitsOfSingleFrameReadsAcrossTheCycleEnd)
{
    constexpr std::size_t n = 61;
    for (const auto type : { WaveOscillator::sawTable, WaveOscillator::pulse, WaveOscillator::triangleTable })
    {
        WaveOscillator osc (type);
        osc.prepare (1, 48000.0);
        std::vector<float> phase (n), duty (n, 0.42f), block (n), held (n), single (1);
        for (const float hz : { 27.5f, 55.0f, 130.0f, 440.0f, 880.0f, 1760.0f, 3520.0f })
            for (const float start : { 0.0f, 0.37f, 0.93f, 0.995f })
            {
                const float increment = hz / 48000.0f;
                for (std::size_t i = 0; i < n; ++i)
                {
                    const float p = start + increment * (float) i;
                    phase[i] = p - std::floor (p);
                }
                const std::vector<float> frequency (n, hz);
                osc.render (phase.data(), block.data(), n, frequency.data(), duty.data(), true);
                ASSERT_TRUE (osc.renderHeldWeighted (phase.data(), held.data(), n, hz, duty.data(), 1.0f, false));
                for (std::size_t i = 0; i < n; ++i)
                {
                    osc.render (&phase[i], single.data(), 1, &frequency[i], &duty[i], true);
                    ASSERT_EQ (std::memcmp (&block[i], &single[0], sizeof (float)), 0)
                        << type << " " << hz << " Hz, frame " << i;
                    ASSERT_EQ (std::memcmp (&held[i], &single[0], sizeof (float)), 0)
                        << type << " " << hz << " Hz, frame " << i;
                }
            }
    }
}

// A vector's reads take their entries from a window only where every lane's position lies inside
// the row; a lane outside it (a phase a hair below 0, whose position lies within an entry below
// the row's start, −0, NaN, infinite, huge, past the guard) must read as that frame alone reads
// it, with its neighbours inside, in every vector build, onto a buffer and not, with and without
// a duty, up to a note whose vector of reads no window holds (3520 Hz). At 220 Hz a vector's
// reads come within a few entries of its window's end: some of its entries lie past it.
TEST (WaveOscillator, BlockReadsOfPhasesOutsideTheCycleGiveTheBitsOfSingleFrameReadsInEveryBuild)
{
    const ForcedBuildsOnly restore;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    constexpr std::size_t n = 37; // a vector's tail in every build
    struct Odd
    {
        std::size_t frame; // where it lies in the block, 0: the first lane's
        float phase;
    };
    // Each case: phases rising from `start` (a hair below 0 puts the first positions within one
    // entry below the row's start), with one odd phase laid over it.
    struct Case
    {
        float start;
        Odd odd;
    };
    std::vector<Case> cases;
    for (int eighths = 0; eighths <= 24; ++eighths) // 0 to 3 drawn samples below the cycle's start
        cases.push_back ({ -(float) eighths / 8192.0f, { 40, 0.0f } }); // frame 40: none
    for (const std::size_t frame : { 0, 3, 9, 17 })
        for (const float phase : { -0.0f, nan, inf, -inf, 1.0e10f, -1.0e10f, 2.0f, 1.02f, -0.0011f })
            cases.push_back ({ 0.1f, { frame, phase } });
    cases.push_back ({ 0.97f, { 40, 0.0f } }); // on past 1 into the guard, unwrapped

    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (target);
        const std::string build = VornakDSP::Vec::activeBuild();
        for (const auto type : { WaveOscillator::sawTable, WaveOscillator::pulse })
            for (const float hz : { 27.5f, 130.0f, 220.0f, 440.0f, 1760.0f, 3520.0f })
                for (const auto& c : cases)
                    for (const bool withDuty : { false, true })
                        for (const bool onto : { false, true })
                        {
                            WaveOscillator osc (type);
                            osc.prepare (1, 48000.0);
                            std::vector<float> phase (n), duty (n, 0.42f), held (n, 0.25f), single (1);
                            for (std::size_t i = 0; i < n; ++i)
                                phase[i] = c.start + hz / 48000.0f * (float) i;
                            if (c.odd.frame < n)
                                phase[c.odd.frame] = c.odd.phase;
                            const float* dutyOrNone = withDuty ? duty.data() : nullptr;
                            ASSERT_TRUE (
                                osc.renderHeldWeighted (phase.data(), held.data(), n, hz, dutyOrNone, 1.0f, onto));
                            for (std::size_t i = 0; i < n; ++i)
                            {
                                osc.render (&phase[i], single.data(), 1, &hz,
                                            dutyOrNone == nullptr ? nullptr : &duty[i], true);
                                const float expected = single[0] + (onto ? 0.25f : 0.0f);
                                ASSERT_EQ (std::memcmp (&held[i], &expected, sizeof (float)), 0)
                                    << build << ", type " << type << ", " << hz << " Hz, start " << c.start
                                    << ", phase " << c.odd.phase << " at " << c.odd.frame << ", frame " << i << ": "
                                    << held[i] << " against " << expected;
                            }
                        }
    }
}

TEST (MultiWaveOscillator, SawContainsOnlyTheHarmonicsItsRowAllows)
{
    // 1 kHz at 44.1 kHz: N = 22, harmonics 1..22 (up to 22 kHz), nothing folded back.
    const double fs = 44100.0;
    const auto signal = renderLong (fs, 1000.0f, 2.0f / 3.0f, 44100);
    const double fundamental = componentAmplitude (signal, 1000.0, fs);
    EXPECT_GT (fundamental, 0.5);
    for (int h = 2; h <= 22; ++h)
        EXPECT_GT (componentAmplitude (signal, 1000.0 * h, fs) / fundamental, 0.5 / h) << h;
    // Harmonic 23 would fold to 21.1 kHz, 24 to 20.1 kHz, and so on.
    for (int h = 23; h <= 30; ++h)
        EXPECT_LT (componentAmplitude (signal, fs - 1000.0 * h, fs) / fundamental, 1.0e-3) << h;
    EXPECT_LT (componentAmplitude (signal, 1500.0, fs) / fundamental, 1.0e-3);
}

TEST (MultiWaveOscillator, PitchAndLevelOfEachWaveformAt44And48kHz)
{
    struct Row
    {
        float position;
        double rmsLow, rmsHigh;
    };
    // Band-limited shapes scaled to a peak of 1: sine 0.707; triangle from 0.577 up (fewer
    // harmonics round it towards a sine); saw below 0.577 (scaling away the Gibbs overshoot);
    // pulse near 1.
    const Row rows[] {
        { 0.0f, 0.7060, 0.7080 }, { 1.0f / 3.0f, 0.570, 0.610 }, { 2.0f / 3.0f, 0.48, 0.58 }, { 1.0f, 0.85, 1.0 }
    };
    for (double fs : { 44100.0, 48000.0 })
        for (float hz : { 110.0f, 440.0f, 1760.0f })
            for (const auto& r : rows)
            {
                const auto signal = renderLong (fs, hz, r.position, (std::size_t) fs);
                EXPECT_NEAR (DspTest::zeroCrossingFrequency (signal, fs), hz, hz * 1.0e-4)
                    << fs << " " << hz << " " << r.position;
                const double level = DspTest::rms (signal);
                EXPECT_GT (level, r.rmsLow) << fs << " " << hz << " " << r.position;
                EXPECT_LT (level, r.rmsHigh) << fs << " " << hz << " " << r.position;
            }
}

TEST (MultiWaveOscillator, MorphPositionsGiveThePureShapesAndCrossfadeBetween)
{
    const double fs = 48000.0;
    const float hz = 330.0f;
    WaveOscillator sine (WaveOscillator::sine), tri (WaveOscillator::triangleTable), saw (WaveOscillator::sawTable),
        pulse (WaveOscillator::pulse);
    std::vector<float> a (512), b (512), f (512, hz);

    struct Row
    {
        float position;
        WaveOscillator* first;
        WaveOscillator* second;
        float secondWeight;
    };
    const Row rows[] { { 0.0f, &sine, nullptr, 0.0f },       { 1.0f / 3.0f, &tri, nullptr, 0.0f },
                       { 2.0f / 3.0f, &saw, nullptr, 0.0f }, { 1.0f, &pulse, nullptr, 0.0f },
                       { 0.5f, &tri, &saw, 0.5f },           { 1.0f / 6.0f, &sine, &tri, 0.5f },
                       { 0.75f, &saw, &pulse, 0.25f } };
    for (const auto& r : rows)
    {
        Render osc (fs, hz, r.position, 512);
        osc.run();
        // The oscillator's phase buffer must still hold phases after the morph rendered.
        const float* phase = osc.osc.getPhaseBuffer (0);
        for (std::size_t i = 1; i < 512; ++i)
        {
            const float step = phase[i] - phase[i - 1];
            ASSERT_TRUE (std::fabs (step - hz / (float) fs) < 1.0e-5f || step < -0.9f) << r.position << " " << i;
        }
        r.first->render (phase, a.data(), a.size(), f.data(), nullptr);
        if (r.second != nullptr)
            r.second->render (phase, b.data(), b.size(), f.data(), nullptr);
        for (std::size_t i = 0; i < 512; ++i)
        {
            const float expected = r.second != nullptr ? a[i] * (1.0f - r.secondWeight) + b[i] * r.secondWeight : a[i];
            ASSERT_NEAR (osc.out[i], expected, 2.0e-5f) << r.position << " " << i;
        }
    }
}

// Stored presets keep the pure waveforms as rounded positions (0.666667 for the saw), which leave
// the neighbour a weight near 1e-6: that neighbour is not rendered, and the output is the pure
// waveform exactly. A weight the ear could still catch (from 3e-5 up) keeps its crossfade.
TEST (MultiWaveOscillator, AHairFromAPureWaveformRendersThatWaveformAlone)
{
    const double fs = 48000.0;
    const float hz = 220.0f;
    struct Row
    {
        float position, pure;
        bool alone;
    };
    const Row rows[] { { 0.666667f, 2.0f / 3.0f, true }, { 0.333333f, 1.0f / 3.0f, true },
                       { 0.9999995f, 1.0f, true },       { 2.0e-7f, 0.0f, true },
                       { 0.66668f, 2.0f / 3.0f, false }, { 0.33332f, 1.0f / 3.0f, false } };
    for (const auto& r : rows)
    {
        Render nearly (fs, hz, r.position, 512), exactly (fs, hz, r.pure, 512);
        const auto& a = nearly.run();
        const auto& b = exactly.run();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < 512; ++i)
            differing += a[i] != b[i];
        if (r.alone)
            EXPECT_EQ (differing, 0u) << "position " << r.position;
        else
            EXPECT_GT (differing, 400u) << "position " << r.position;
    }
}

TEST (MultiWaveOscillator, PulseDutyIsClampedAndSetsTheHighFraction)
{
    const double fs = 48000.0;
    struct Row
    {
        float duty, expectedHigh;
    };
    const Row rows[] { { 0.25f, 0.25f }, { 0.5f, 0.5f },   { 0.8f, 0.8f }, { 0.0f, 0.01f },
                       { 1.0f, 0.99f },  { -3.0f, 0.01f }, { 7.0f, 0.99f } };
    for (const auto& r : rows)
    {
        // A low pitch uses the top row, so the edges are steep enough to count samples above 0.
        float duty = r.duty;
        const auto signal = renderLong (fs, 50.0f, 1.0f, 48000, &duty);
        std::size_t high = 0;
        for (float x : signal)
            high += x > 0.0f;
        EXPECT_NEAR ((double) high / (double) signal.size(), r.expectedHigh, 0.005) << r.duty;
    }

    // The caller's duty buffer is read, not rewritten.
    Render osc (fs, 100.0f, 1.0f, 64);
    std::vector<float> duty (64, 1.5f);
    osc.run (0, duty.data());
    EXPECT_EQ (duty[0], 1.5f);

    // Without a duty input the pulse is square.
    const auto square = renderLong (fs, 50.0f, 1.0f, 48000);
    EXPECT_NEAR (DspTest::mean (square), 0.0, 0.01);
}

TEST (MultiWaveOscillator, HardSyncRestartsWithTheMasterPhase)
{
    const double fs = 44100.0;
    Render master (fs, 200.0f, 0.5f, 1024); // a morph, so a shaped-in-place phase would show
    Render same (fs, 200.0f, 0.0f, 1024), faster (fs, 300.0f, 0.0f, 1024);
    master.run();
    same.run (0, nullptr, nullptr, &master.osc);
    faster.run (0, nullptr, nullptr, &master.osc);

    const float* mp = master.osc.getPhaseBuffer (0);
    const float* sp = same.osc.getPhaseBuffer (0);
    const float* fp = faster.osc.getPhaseBuffer (0);
    int wraps = 0;
    for (std::size_t i = 0; i < 1024; ++i)
    {
        ASSERT_NEAR (sp[i], mp[i], 1.0e-6f) << i;
        if (i > 0 && mp[i] < mp[i - 1])
        {
            ++wraps;
            EXPECT_NEAR (fp[i], std::fmod (mp[i] * 1.5f, 1.0f), 1.0e-5f) << i; // restarted with the master
            EXPECT_LT (fp[i], 0.02f);
        }
    }
    EXPECT_GE (wraps, 4);
}

TEST (MultiWaveOscillator, StereoOffsetSkipsSlotZeroAndPhasesPersistPerSlot)
{
    const double fs = 48000.0;
    Render r (fs, 500.0f, 0.0f, 256, 2);
    std::vector<float> offset (256, 0.25f);
    const auto slot0 = r.run (0, nullptr, offset.data());
    const auto slot1 = r.run (1, nullptr, offset.data());
    const float* phase1 = r.osc.getPhaseBuffer (1);
    for (std::size_t i = 0; i < 256; ++i)
    {
        EXPECT_NEAR (slot0[i], std::sin (2.0 * DspTest::pi * r.osc.getPhaseBuffer (0)[i]), 1.0e-5) << i;
        EXPECT_NEAR (slot1[i], std::sin (2.0 * DspTest::pi * (phase1[i] + 0.25)), 1.0e-5) << i;
    }

    // Two blocks of 128 continue exactly where one block of 256 goes.
    Render whole (fs, 700.0f, 0.6f, 256), halves (fs, 700.0f, 0.6f, 128);
    const auto w = whole.run();
    auto first = halves.run();
    std::vector<float> joined (first);
    auto& second = halves.run();
    joined.insert (joined.end(), second.begin(), second.end());
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_NEAR (joined[i], w[i], 1.0e-5f) << i;

    // Reset returns every phase to 0; slots beyond the prepared count render silence.
    whole.osc.reset();
    EXPECT_EQ (whole.osc.getMasterPhase (0), 0.0f);
    auto& beyond = whole.run (3);
    EXPECT_EQ (DspTest::peakAbs (beyond.data(), beyond.size()), 0.0f);
}

// A morph position held through each block but moved between blocks (a knob turned between two
// calls) must give each block the waveform of its own position, exactly as an oscillator that sat
// at that position all along: the weights of a held position are kept from one block to the next.
TEST (MultiWaveOscillator, AMorphPositionMovedBetweenBlocksShapesTheNextBlockAtOnce)
{
    const float positions[] { 0.0f, 2.0f / 3.0f, 1.0f, 1.0f / 3.0f, 0.5f, 0.0f };
    for (std::size_t k = 1; k < std::size (positions); ++k)
    {
        Render moving (48000.0, 330.0f, positions[k - 1], 512), still (48000.0, 330.0f, positions[k], 512);
        moving.run();
        still.run(); // the same phases, always at the new position
        std::fill (moving.waveform.begin(), moving.waveform.end(), positions[k]);
        const auto& out = moving.run();
        const auto& expected = still.run();
        ASSERT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0)
            << "from " << positions[k - 1] << " to " << positions[k];
    }
}
