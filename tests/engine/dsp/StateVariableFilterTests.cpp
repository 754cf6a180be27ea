#include <gtest/gtest.h>

#include "engine/dsp/StateVariableFilter.h"
#include "DspTestHelpers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace
{
// The biquad's response for the same settings, from its five coefficients: what the voice's
// filter sounded like before it took this form.
double biquadGainDb (int type, float cutoff, float resonance, double f, double fs)
{
    BiquadCoefficients c;
    c.sampleRate = (float) fs;
    computeBiquadCoefficients (c, cutoff, resonance, 0.0f, type);
    const std::complex<double> z1 = std::polar (1.0, -2.0 * DspTest::pi * f / fs);
    const auto num = (double) c.b0 + (double) c.b1 * z1 + (double) c.b2 * z1 * z1;
    const auto den = 1.0 + (double) c.a1 * z1 + (double) c.a2 * z1 * z1;
    return DspTest::toDb (std::abs (num / den));
}

// Steady-state gain of a cosine through a fresh filter held at one setting, over whole periods.
double measuredGainDb (int type, float cutoff, float resonance, double f, double fs)
{
    StateVariableFilter filter (type);
    filter.prepare (1, fs);
    filter.setSubBlockLength (32);
    BiquadFilterParameters p;
    p.cutoff = cutoff;
    p.resonance = resonance;

    const auto settle = (std::size_t) (fs * 0.5);
    const auto periods = std::max (1.0, std::round (0.25 * f));
    const auto measure = (std::size_t) std::llround (periods * fs / f);
    auto signal = DspTest::cosine (f, fs, settle + measure);
    for (std::size_t start = 0; start < signal.size(); start += 512)
        filter.process (signal.data() + start, std::min<std::size_t> (512, signal.size() - start), 0, p, start);
    return DspTest::toDb (DspTest::rms (signal, settle) * std::sqrt (2.0));
}

double memoryNorm (const StateVariableFilter& f) { return std::hypot (f.getMemory (0, 0), f.getMemory (0, 1)); }

BiquadFilterParameters buffered (const std::vector<float>& cutoff, const std::vector<float>& resonance)
{
    BiquadFilterParameters p;
    p.cutoffBuffer = cutoff.data();
    p.hasCutoffBuffer = true;
    p.resonanceBuffer = resonance.data();
    p.hasResonanceBuffer = true;
    return p;
}
} // namespace

TEST (StateVariableFilter, HeldStillItAnswersAsTheBiquadWithinATenthOfADecibel)
{
    const double frequencies[] { 100, 500, 1000, 1500, 2500, 6000, 12000, 18000 };
    for (double fs : { 44100.0, 48000.0, 96000.0 })
        for (int type = BiquadType::lowPass; type <= BiquadType::notch; ++type)
            for (float resonance : { -6.0f, 0.0f, 9.0f, 24.0f })
                for (double f : frequencies)
                {
                    const double before = biquadGainDb (type, 1500.0f, resonance, f, fs);
                    const double now = measuredGainDb (type, 1500.0f, resonance, f, fs);
                    if (before < -60.0)
                        EXPECT_LT (now, -55.0) << "type " << type << " res " << resonance << " fs " << fs << " f " << f;
                    else
                        EXPECT_NEAR (now, before, 0.1)
                            << "type " << type << " res " << resonance << " fs " << fs << " f " << f;
                }

    // The points the voice's knobs land on: the gain at the cutoff is the resonance for the low-
    // and high-pass, 0 dB for the band-pass, a null for the notch.
    struct Row
    {
        int type;
        float cutoff, resonance;
        double frequency, expectedDb;
    };
    const Row rows[] {
        { BiquadType::lowPass, 1000, 0, 0.0001, 0.0 },  { BiquadType::lowPass, 1000, 6, 1000, 6.0 },
        { BiquadType::lowPass, 200, 24, 200, 24.0 },    { BiquadType::highPass, 1000, 12, 1000, 12.0 },
        { BiquadType::highPass, 1000, -3, 1000, -3.0 }, { BiquadType::bandPass, 1000, 12, 1000, 0.0 },
        { BiquadType::bandPass, 5000, -6, 5000, 0.0 },
    };
    for (const auto& r : rows)
        EXPECT_NEAR (measuredGainDb (r.type, r.cutoff, r.resonance, std::max (r.frequency, 1.0), 48000.0), r.expectedDb,
                     0.05)
            << "type " << r.type << " fc " << r.cutoff << " res " << r.resonance;
    EXPECT_LT (measuredGainDb (BiquadType::notch, 1000, 0, 1000, 48000.0), -50.0);
}

TEST (StateVariableFilter, MovingCoefficientsNeverEnlargeItsMemory)
{
    // Rung by an impulse every 400 samples, and left to ring in between while cutoff and resonance
    // jump at random every sample, up to +48 dB: with no input the memory may only shrink.
    // (Denormals flushed, as in the engine.)
    juce::ScopedNoDenormals noDenormals;
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> cutoffs (5.0f, 30000.0f), resonances (-48.0f, 48.0f);
    for (int type = BiquadType::lowPass; type <= BiquadType::notch; ++type)
        for (double fs : { 22050.0, 96000.0 })
        {
            StateVariableFilter filter (type);
            filter.prepare (1, fs);
            filter.setSubBlockLength (1);
            BiquadFilterParameters p;
            p.cutoff = 300.0f;
            p.resonance = 48.0f;
            double norm = 0.0;
            for (std::uint64_t i = 0; i < 20000; ++i)
            {
                p.cutoff = cutoffs (rng);
                p.resonance = resonances (rng);
                float x = i % 400 == 0 ? 1.0f : 0.0f;
                filter.process (&x, 1, 0, p, i);
                const double now = memoryNorm (filter);
                if (i % 400 != 0)
                {
                    ASSERT_LE (now, norm * (1.0 + 1.0e-12)) << "type " << type << " fs " << fs << " sample " << i;
                }
                norm = now;
            }
        }
}

TEST (StateVariableFilter, KeepingItsIntegratorsOutputsACutoffDropNeverOutshoutsTheHeldFilter)
{
    // A full-scale square close to the Nyquist frequency (what a resonant first filter, driven
    // into a tanh, hands the second) while the cutoff jumps between 0.49 of the rate and 200 Hz
    // ten times a second, at +24 dB resonance. Held at either cutoff, no input frequency makes the
    // filter louder than a few dozen; keeping its memory, each drop brings out the near-Nyquist
    // ringing the memory holds, g times louder. Keeping its integrators' outputs, the moving
    // filter stays within twice the loudest held one.
    for (const int type : { BiquadType::lowPass, BiquadType::highPass, BiquadType::bandPass, BiquadType::notch })
        for (const double fs : { 22050.0, 48000.0, 192000.0 })
        {
            const auto frames = (std::size_t) fs;
            const auto flip = (std::size_t) (fs / 20.0);
            std::vector<float> jumping (frames), high (frames, 0.49f * (float) fs), low (frames, 200.0f);
            for (std::size_t i = 0; i < frames; ++i)
                jumping[i] = (i / flip) % 2 == 0 ? high[i] : low[i];
            const std::vector<float> resonance (frames, 24.0f);
            const auto peak = [&] (const std::vector<float>& cutoff, double toneHz, StateVariableFilter::Retune retune)
            {
                StateVariableFilter filter (type);
                filter.prepare (1, fs);
                filter.setSubBlockLength (32);
                filter.setRetune (retune);
                std::vector<float> x (frames);
                for (std::size_t i = 0; i < frames; ++i)
                    x[i] = std::cos (2.0 * DspTest::pi * toneHz * (double) i / fs) >= 0.0 ? 1.0f : -1.0f;
                filter.process (x.data(), frames, 0, buffered (cutoff, resonance), 0);
                return DspTest::peakAbs (x.data(), frames);
            };
            float held = 0.0f, kept = 0.0f, moved = 0.0f;
            for (const double fraction : { 0.46, 0.47, 0.475, 0.48, 0.485, 0.49 })
            {
                const double tone = fraction * fs;
                for (const auto* cutoff : { &high, &low })
                    held = std::max (held, peak (*cutoff, tone, StateVariableFilter::Retune::keepsMemory));
                kept = std::max (kept, peak (jumping, tone, StateVariableFilter::Retune::keepsMemory));
                moved = std::max (moved, peak (jumping, tone, StateVariableFilter::Retune::keepsIntegratorOutputs));
            }
            EXPECT_LE (moved, 2.0f * held) << "type " << type << " at " << fs << " Hz";
            if (type == BiquadType::lowPass)
            {
                EXPECT_GT (kept, 4.0f * held) << "the fault this mends: type " << type << " at " << fs << " Hz";
            }
        }
}

TEST (StateVariableFilter, KeepingItsIntegratorsOutputsChangesNothingWhileTheControlsHold)
{
    // Both ways of taking a change give the same bits until the controls first move (over two
    // calls, the second starting between grid points), and differ from there on.
    constexpr double fs = 48000.0;
    std::vector<float> cutoff (1024, 700.0f), resonance (1024, 12.0f);
    std::fill (cutoff.begin() + 512, cutoff.end(), 5000.0f);
    std::fill (resonance.begin() + 512, resonance.end(), -3.0f);
    std::vector<std::vector<float>> out;
    for (const auto retune :
         { StateVariableFilter::Retune::keepsMemory, StateVariableFilter::Retune::keepsIntegratorOutputs })
    {
        StateVariableFilter filter (BiquadType::lowPass);
        filter.prepare (1, fs);
        filter.setSubBlockLength (32);
        filter.setRetune (retune);
        auto x = DspTest::cosine (440.0, fs, 1024);
        auto p = buffered (cutoff, resonance);
        filter.process (x.data(), 300, 0, p, 0);
        p.cutoffBuffer += 300;
        p.resonanceBuffer += 300;
        filter.process (x.data() + 300, 724, 0, p, 300);
        out.push_back (x);
    }
    EXPECT_EQ (std::memcmp (out[0].data(), out[1].data(), 512 * sizeof (float)), 0);
    EXPECT_NE (std::memcmp (out[0].data() + 512, out[1].data() + 512, 512 * sizeof (float)), 0);
}

TEST (StateVariableFilter, CallsOfAnyLengthGiveTheSameOutputBitForBit)
{
    // A cutoff sweeping every sample and a moving resonance: the coefficients follow the grid
    // counted from the anchor, so where the calls begin changes nothing.
    constexpr std::size_t frames = 20000;
    std::vector<float> input (frames), cutoff (frames), resonance (frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        input[i] = 0.7f * std::sin (0.031f * (float) i) + 0.2f * std::sin (0.9f * (float) i);
        cutoff[i] = 2000.0f + 1800.0f * std::sin (0.002f * (float) i);
        resonance[i] = 20.0f * std::sin (0.0007f * (float) i);
    }
    const auto render = [&] (std::size_t block, std::uint64_t anchor)
    {
        StateVariableFilter filter (BiquadType::bandPass);
        filter.prepare (2, 44100.0);
        filter.setSubBlockLength (32);
        std::vector<float> out = input;
        for (std::size_t start = 0; start < frames; start += block)
        {
            const auto n = std::min (block, frames - start);
            std::vector<float> c (cutoff.begin() + (long) start, cutoff.begin() + (long) (start + n));
            std::vector<float> r (resonance.begin() + (long) start, resonance.begin() + (long) (start + n));
            filter.process (out.data() + start, n, 1, buffered (c, r), anchor + start);
        }
        return out;
    };
    const auto reference = render (512, 0);
    for (std::size_t block : { 1, 7, 64, 333, 4096 })
    {
        const auto out = render (block, 0);
        ASSERT_EQ (std::memcmp (out.data(), reference.data(), frames * sizeof (float)), 0) << "calls of " << block;
    }
    // The grid follows the anchor: counted from elsewhere, the coefficients are taken elsewhere.
    const auto shifted = render (512, 5);
    EXPECT_NE (std::memcmp (shifted.data(), reference.data(), frames * sizeof (float)), 0);
}

TEST (StateVariableFilter, CutoffsKeptOnlyAtGridPointsSoundAsABufferOfEveryFrame)
{
    // A voice keeps a filter's cutoffs only where the filter takes them: the block's first frame,
    // then each grid point. Read that way, alone and side by side, in blocks shorter and longer
    // than the grid, grids counted from anchors on and off the blocks' starts, and after a reset
    // (the next block starts afresh at its first frame, between grid points for some lanes), the
    // filters must give what a cutoff for every frame gave, bit for bit.
    constexpr std::size_t lanes = 3, total = 1500;
    constexpr int shift = 5; // a grid of 32 frames
    std::vector<float> input (total), sweep (total), resonance (total, 4.0f);
    for (std::size_t i = 0; i < total; ++i)
    {
        input[i] = 0.8f * std::sin (0.05f * (float) i);
        sweep[i] = 300.0f + 2500.0f * (0.5f + 0.5f * std::sin (0.004f * (float) i));
    }
    const auto render = [&] (bool gridOnly, bool sideBySide, std::size_t block, std::uint64_t anchor)
    {
        std::vector<std::unique_ptr<StateVariableFilter>> filters;
        for (std::size_t f = 0; f < 2 * lanes; ++f)
        {
            filters.push_back (
                std::make_unique<StateVariableFilter> (f % 2 == 0 ? BiquadType::lowPass : BiquadType::highPass));
            filters.back()->prepare (1, 48000.0);
            filters.back()->setSubBlockLength ((std::size_t) 1 << shift);
        }
        std::vector<std::vector<float>> out (lanes, input);
        for (std::size_t start = 0; start < total; start += block)
        {
            const std::size_t n = std::min (block, total - start);
            if (start >= 700 && start < 700 + block)
                for (auto& f : filters)
                    f->reset();
            std::vector<std::vector<float>> cutoff (2 * lanes);
            std::vector<BiquadFilterParameters> parameters (2 * lanes);
            std::vector<StateVariableFilter::SideBySideJob> jobs (lanes);
            for (std::size_t v = 0; v < lanes; ++v)
            {
                auto& job = jobs[v];
                job.data = out[v].data() + start;
                job.gridPosition = anchor + 7 * v + start;
                for (std::size_t k = 0; k < 2; ++k)
                {
                    const std::size_t f = 2 * v + k;
                    auto& c = cutoff[f];
                    c.assign (gridOnly ? (n >> shift) + 2 : n, -1.0f);
                    for (std::size_t i = 0; i < n; ++i)
                    {
                        const float hz = sweep[start + i] * (1.0f + 0.1f * (float) f);
                        if (! gridOnly)
                            c[i] = hz;
                        else if (i == 0 || (job.gridPosition + i) % ((std::size_t) 1 << shift) == 0)
                            c[(i + ((std::size_t) 1 << shift) - 1) >> shift] = hz;
                    }
                    parameters[f] = buffered (c, resonance);
                    parameters[f].cutoffGridShift = gridOnly ? shift : 0;
                    job.stages[k] = { filters[f].get(), &parameters[f], {} };
                }
            }
            if (sideBySide)
            {
                EXPECT_EQ (StateVariableFilter::processSideBySide (jobs.data(), jobs.size(), n), lanes)
                    << "every lane runs in the lanes";
            }
            else
                for (std::size_t v = 0; v < lanes; ++v)
                    for (std::size_t k = 0; k < 2; ++k)
                        filters[2 * v + k]->process (jobs[v].data, n, 0, parameters[2 * v + k], jobs[v].gridPosition);
        }
        return out;
    };
    for (const bool sideBySide : { false, true })
        for (const std::size_t block : { 64, 100, 31, 512 })
            for (const std::uint64_t anchor : { 0, 11 })
            {
                const auto expected = render (false, sideBySide, block, anchor);
                const auto actual = render (true, sideBySide, block, anchor);
                for (std::size_t v = 0; v < lanes; ++v)
                    ASSERT_EQ (std::memcmp (expected[v].data(), actual[v].data(), total * sizeof (float)), 0)
                        << (sideBySide ? "side by side" : "alone") << ", blocks of " << block << ", anchor " << anchor
                        << ", lane " << v;
            }
}

TEST (StateVariableFilter, TwoFiltersInSeriesSideBySideMatchThreeWholePasses)
{
    // A low-pass, a shaping step, then a resonant high-pass, with cutoff and resonance moving
    // every sample: run after run side by side must come out as the plain passes one after
    // the other, for lengths that do and do not divide into runs, grids that start between two
    // points, and one run only; the second filter keeping its memory or its integrators' outputs.
    const auto shape = [] (float* data, std::size_t m)
    {
        for (std::size_t i = 0; i < m; ++i)
            data[i] = std::tanh (2.5f * data[i]);
    };
    for (const std::size_t frames : { 512, 100, 31, 4096 })
        for (const std::size_t runLength : { 32, 64, 8192 })
            for (const std::uint64_t anchor : { 0, 13 })
                for (const auto retune :
                     { StateVariableFilter::Retune::keepsMemory, StateVariableFilter::Retune::keepsIntegratorOutputs })
                {
                    std::vector<float> input (frames), cutoff1 (frames), cutoff2 (frames), res1 (frames), res2 (frames);
                    for (std::size_t i = 0; i < frames; ++i)
                    {
                        input[i] = 0.8f * std::sin (0.05f * (float) i) + 0.3f * std::sin (0.71f * (float) i);
                        cutoff1[i] = 300.0f + 6.0f * (float) i;
                        cutoff2[i] = 2000.0f - 0.3f * (float) i;
                        res1[i] = 3.0f;
                        res2[i] = 12.0f * std::sin (0.002f * (float) i);
                    }
                    const auto p1 = buffered (cutoff1, res1), p2 = buffered (cutoff2, res2);

                    StateVariableFilter a1 (BiquadType::lowPass), a2 (BiquadType::highPass);
                    StateVariableFilter b1 (BiquadType::lowPass), b2 (BiquadType::highPass);
                    for (auto* f : { &a1, &a2, &b1, &b2 })
                    {
                        f->prepare (2, 48000.0);
                        f->setSubBlockLength (runLength);
                    }
                    a2.setRetune (retune);
                    b2.setRetune (retune);
                    std::vector<float> passes = input, series = input;
                    for (std::uint64_t block = 0; block < 3; ++block) // memories carried across calls
                    {
                        const auto position = anchor + block * frames;
                        a1.process (passes.data(), frames, 1, p1, position);
                        shape (passes.data(), frames);
                        a2.process (passes.data(), frames, 1, p2, position);
                        StateVariableFilter::processInSeries (b1, p1, b2, p2, series.data(), frames, 1, position, shape);
                        ASSERT_EQ (std::memcmp (passes.data(), series.data(), frames * sizeof (float)), 0)
                            << frames << " frames, runs of " << runLength << ", anchor " << anchor << ", block "
                            << block << ", retune " << (int) retune;
                    }
                }
}

TEST (StateVariableFilter, ManyVoicesChainsSideBySideMatchEachOnItsOwn)
{
    // A voice set's chains, one per lane: a saturated low-pass then a saturated high-pass (every
    // type among them), grids counted from different anchors (some shared, so that lanes take
    // coefficients together and apart), cutoffs, resonances and drive gains moving every sample
    // or held (at 1 too), a chain on a channel that was never prepared, one on a channel only its
    // first filter has (its lane found to fit up to its second), one with a single filter,
    // and a NaN spoiling one lane's run. Each chain must come out as its saturations and its
    // filters' own process calls one after the other, bit for bit, call after call; counts below
    // two, at the lane limit and beyond it, and lengths that end between grid points. Held
    // controls too (a held chord: calls go through without stopping at grid points), with the
    // NaN, and in the last call one lane's cutoff stepping between two grid points; there also
    // every lane's drive held at one gain per stage (1 before the first filter). And one stage
    // held while the other moves (a filter envelope on the first cutoff only), the NaN reaching
    // the held one. Most second filters keep their integrators' outputs across a change, the
    // others their memories. And every lane on one grid (a chord's voices), where a lane at a
    // grid point asks only whether its cutoff or resonance moved: some cutoffs held among moving
    // ones, some resonances moving.
    enum Variant
    {
        moving,
        held,
        heldOneGain,
        secondHeld,
        firstHeld,
        movingOnOneGrid
    };
    for (const Variant variant : { moving, held, heldOneGain, secondHeld, firstHeld, movingOnOneGrid })
        for (const std::size_t count : { 1, 2, 5, 12, 16, 19 })
            for (const std::size_t frames : { 512, 100, 31 })
            {
                const bool oneGain = variant == heldOneGain;
                const auto heldStage = [variant] (std::size_t f)
                {
                    return variant == held || variant == heldOneGain || (variant == secondHeld && f % 2 == 1)
                           || (variant == firstHeld && f % 2 == 0);
                };
                std::vector<std::unique_ptr<StateVariableFilter>> alone, together;
                std::vector<std::vector<float>> cutoff (2 * count, std::vector<float> (frames)), res = cutoff,
                                                                                                 gain = cutoff;
                std::vector<BiquadFilterParameters> parameters;
                for (std::size_t f = 0; f < 2 * count; ++f)
                {
                    for (auto* set : { &alone, &together })
                    {
                        set->push_back (std::make_unique<StateVariableFilter> ((std::int32_t) (f % 5)));
                        set->back()->prepare (f == 11 ? 1 : 2, 48000.0); // lane 5's second filter lacks its channel 1
                        set->back()->setSubBlockLength (32);
                        if (f % 2 == 1 && f % 3 != 0)
                            set->back()->setRetune (StateVariableFilter::Retune::keepsIntegratorOutputs);
                    }
                    const bool heldControls = heldStage (f);
                    const bool heldCutoff = heldControls || (variant == movingOnOneGrid && f % 5 == 2);
                    for (std::size_t i = 0; i < frames; ++i)
                    {
                        cutoff[f][i] = 200.0f * (float) (f + 1) + (heldCutoff ? 0.0f : 9.0f * (float) i);
                        res[f][i] = f % 3 == 0 || heldControls ? 6.0f + (float) (f % 4)
                                                               : 18.0f * std::sin (0.01f * (float) (i + f));
                        gain[f][i] = oneGain      ? (f % 2 == 0 ? 1.0f : 1.7f)
                                     : f % 4 == 1 ? 1.0f
                                                  : 0.5f + 0.01f * (float) ((i + f) % 300);
                    }
                    parameters.push_back (buffered (cutoff[f], res[f]));
                }

                for (std::uint64_t block = 0; block < 3; ++block) // memories carried across calls
                {
                    if (heldStage (5) && block == 2 && cutoff.size() > 5)
                        std::fill (cutoff[5].begin() + 20, cutoff[5].end(), 3100.0f);
                    std::vector<std::vector<float>> expected, actual;
                    std::vector<StateVariableFilter::SideBySideJob> jobs;
                    for (std::size_t v = 0; v < count; ++v)
                    {
                        std::vector<float> input (frames);
                        for (std::size_t i = 0; i < frames; ++i)
                            input[i] = 0.9f * std::sin (0.03f * (float) ((v + 1) * (i + block * frames)));
                        if (v == 3 && block == 1)
                            input[frames / 2] = std::numeric_limits<float>::quiet_NaN();
                        expected.push_back (input);
                        actual.push_back (input);
                    }
                    for (std::size_t v = 0; v < count; ++v)
                    {
                        StateVariableFilter::SideBySideJob job;
                        job.data = actual[v].data();
                        job.channel = v == 4 ? 7 : v % 2; // channel 7 was never prepared
                        job.gridPosition = (variant == movingOnOneGrid ? 5 : (v % 4) * 11) + block * frames;
                        const std::size_t stages = v == 6 ? 1 : 2;
                        for (std::size_t k = 0; k < stages; ++k)
                        {
                            const std::size_t f = 2 * v + k;
                            StateVariableFilter::Saturation before { gain[f].data(), oneGain || f % 4 < 2 };
                            StateVariableFilter::saturate (expected[v].data(), 0, frames, before);
                            alone[f]->process (expected[v].data(), frames, job.channel, parameters[f], job.gridPosition);
                            job.stages[k] = { together[f].get(), &parameters[f], before };
                        }
                        jobs.push_back (job);
                    }
                    const std::size_t inLanes =
                        StateVariableFilter::processSideBySide (jobs.data(), jobs.size(), frames);
                    // The lanes ran (the odd chains may have run alone beside them).
                    if (count >= 2)
                    {
                        EXPECT_GE (inLanes, 2u) << count << " chains, variant " << (int) variant;
                    }
                    for (std::size_t v = 0; v < count; ++v)
                    {
                        ASSERT_EQ (std::memcmp (expected[v].data(), actual[v].data(), frames * sizeof (float)), 0)
                            << "lane " << v << " of " << count << ", " << frames << " frames, block " << block
                            << ", variant " << (int) variant;
                        for (const std::size_t f : { 2 * v, 2 * v + 1 })
                            for (const std::size_t channel : { 0, 1 })
                                for (const int which : { 0, 1 })
                                    ASSERT_EQ (alone[f]->getMemory (channel, which),
                                               together[f]->getMemory (channel, which));
                    }
                }
            }
}

// The prewarp's tan is the filter's own (the same bits on every processor and in every vector
// build): it must be the correctly rounded tan of every angle the filter meets, from 8.8 Hz at
// 44.1 kHz to 0.49 of any rate, densely, and of the floats either side of the eighth turn where
// its form changes.
TEST (StateVariableFilter, PrewarpTangentIsCorrectlyRounded)
{
    std::vector<float> angles;
    for (float x = 6.0e-4f; x < 1.54f; x = std::nextafter (x * 1.00003f, 2.0f))
        angles.push_back (x);
    float eighth = (float) (DspTest::pi / 4.0);
    for (int i = 0; i < 64; ++i)
        eighth = std::nextafter (eighth, 0.0f);
    for (int i = 0; i < 128; ++i, eighth = std::nextafter (eighth, 1.0f))
        angles.push_back (eighth);
    for (const float x : angles)
    {
        const auto expected = (float) std::tan ((long double) x);
        ASSERT_EQ (StateVariableFilter::tangent (x), expected) << "tan " << x;
    }
}

TEST (StateVariableFilter, ResetClearsRingingNanNeverLatchesAndChannelsStayApart)
{
    constexpr double fs = 44100.0;
    StateVariableFilter filter (BiquadType::bandPass);
    filter.prepare (3, fs);
    BiquadFilterParameters p;
    p.cutoff = 440.0f;
    p.resonance = 24.0f; // rings for a long time
    auto tone = DspTest::cosine (440.0, fs, 2048);
    filter.process (tone.data(), tone.size(), 0, p, 0);

    std::vector<float> silence (512, 0.0f);
    filter.process (silence.data(), silence.size(), 0, p, 2048);
    EXPECT_GT (DspTest::rms (silence), 0.01) << "it rings on into silence";

    // Channel 1 has heard nothing; channel 2 takes channel 0's state and rings the same way.
    EXPECT_FALSE (filter.channelsMatch (0, 1));
    filter.copyChannel (0, 2);
    EXPECT_TRUE (filter.channelsMatch (0, 2));
    std::vector<float> a (256, 0.0f), b (256, 0.0f), quiet (256, 0.0f);
    filter.process (a.data(), a.size(), 0, p, 2560);
    filter.process (b.data(), b.size(), 2, p, 2560);
    filter.process (quiet.data(), quiet.size(), 1, p, 2560);
    EXPECT_EQ (a, b);
    EXPECT_EQ (DspTest::peakAbs (quiet.data(), quiet.size()), 0.0f);

    filter.reset();
    std::fill (silence.begin(), silence.end(), 0.0f);
    filter.process (silence.data(), silence.size(), 0, p, 0);
    EXPECT_EQ (DspTest::peakAbs (silence.data(), silence.size()), 0.0f);

    // A NaN in the input spoils that run only.
    std::vector<float> block (256, 0.25f);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    filter.process (block.data(), block.size(), 0, p, 0);
    auto next = DspTest::cosine (440.0, fs, 256);
    filter.process (next.data(), next.size(), 0, p, 256);
    EXPECT_TRUE (DspTest::allFinite (next.data(), next.size()));

    // Beyond the prepared channels nothing is touched; NaN and absurd controls stay finite.
    std::vector<float> beyond (256, 0.5f);
    filter.process (beyond.data(), beyond.size(), 3, p, 0);
    EXPECT_EQ (beyond, std::vector<float> (256, 0.5f));
    for (float c : { 0.0f, -5.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN() })
        for (float r : { 400.0f, -400.0f, std::numeric_limits<float>::quiet_NaN() })
        {
            p.cutoff = c;
            p.resonance = r;
            auto x = DspTest::cosine (1000.0, fs, 512);
            filter.process (x.data(), x.size(), 1, p, 0);
            EXPECT_TRUE (DspTest::allFinite (x.data(), x.size())) << c << " Hz, " << r << " dB";
        }
}

TEST (StateVariableFilter, ChannelsPastWhatItHoldsPassUnchangedAndTheOthersFilterAlike)
{
    // The filter holds its channels' records itself, up to a fixed number: asked for more, it
    // filters those it holds, each as the first, and leaves the rest as they came.
    constexpr double fs = 48000.0;
    StateVariableFilter filter (BiquadType::lowPass);
    filter.prepare ((int) StateVariableFilter::maximumChannels + 2, fs);
    BiquadFilterParameters p;
    p.cutoff = 500.0f;
    const auto input = DspTest::cosine (5000.0, fs, 256);
    auto first = input;
    filter.process (first.data(), first.size(), 0, p, 0);
    EXPECT_LT (DspTest::rms (first), 0.5 * DspTest::rms (input));
    for (std::size_t ch = 1; ch < StateVariableFilter::maximumChannels + 2; ++ch)
    {
        auto x = input;
        filter.process (x.data(), x.size(), ch, p, 0);
        EXPECT_EQ (x, ch < StateVariableFilter::maximumChannels ? first : input) << "channel " << ch;
    }
}

TEST (StateVariableFilter, AfterAResetAnySettingSoundsAsOnAFreshFilter)
{
    // A voice's filter is reset at each note and keeps the damping it worked out for the last
    // note's resonance. Whatever the last note took, the next must sound as on a fresh filter.
    constexpr double fs = 48000.0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Setting
    {
        float cutoff, resonance;
    };
    const std::pair<Setting, Setting> cases[] = {
        { { 900.0f, 12.0f }, { 900.0f, 12.0f } },  // the same again
        { { 900.0f, 12.0f }, { 900.0f, 3.0f } },   // another resonance
        { { 900.0f, 12.0f }, { 2500.0f, 12.0f } }, // another cutoff
        { { 900.0f, 0.0f }, { 900.0f, -0.0f } },   { { 900.0f, nan }, { 900.0f, 6.0f } },
        { { 900.0f, 6.0f }, { 900.0f, nan } },
    };
    for (const auto& [before, after] : cases)
    {
        const auto render = [&] (StateVariableFilter& filter, Setting s, std::uint64_t at)
        {
            BiquadFilterParameters p;
            p.cutoff = s.cutoff;
            p.resonance = s.resonance;
            auto tone = DspTest::cosine (330.0, fs, 700);
            filter.process (tone.data(), 300, 0, p, at);
            filter.process (tone.data() + 300, 400, 0, p, at + 300);
            return tone;
        };
        StateVariableFilter used (BiquadType::lowPass), fresh (BiquadType::lowPass);
        for (auto* f : { &used, &fresh })
        {
            f->prepare (1, fs);
            f->setSubBlockLength (32);
        }
        render (used, before, 0);
        used.reset();
        const auto out = render (used, after, 0), expected = render (fresh, after, 0);
        EXPECT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0)
            << before.cutoff << " Hz, " << before.resonance << " dB, then " << after.cutoff << " Hz, "
            << after.resonance << " dB";
    }
}

TEST (StateVariableFilter, FiltersSharingTheirDampingSoundAsEachAlone)
{
    // The filters of one place in a voice set share the damping they work out for a resonance.
    // Three filters taking notes in turn, each at resonances the others took just before or did
    // not (−0 against +0 and NaN among them), must each sound as a filter keeping its own.
    constexpr double fs = 48000.0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float resonances[][3] = {
        { 12.0f, 12.0f, 12.0f }, { 12.0f, 3.0f, 12.0f },  { 0.0f, -0.0f, 0.0f },
        { nan, 6.0f, nan },      { 24.0f, 24.0f, -3.0f }, { 3.0f, 12.0f, 3.0f },
    };
    StateVariableFilter::DampingAnswer answer;
    std::vector<std::unique_ptr<StateVariableFilter>> shared, alone;
    for (int i = 0; i < 3; ++i)
        for (auto* set : { &shared, &alone })
        {
            set->push_back (std::make_unique<StateVariableFilter> (BiquadType::lowPass));
            set->back()->prepare (1, fs);
            set->back()->setSubBlockLength (32);
        }
    for (auto& f : shared)
        f->shareDamping (&answer);

    std::uint64_t at = 0;
    for (const auto& note : resonances)
        for (std::size_t i = 0; i < 3; ++i)
        {
            BiquadFilterParameters p;
            p.cutoff = 900.0f;
            p.resonance = note[i];
            auto a = DspTest::cosine (330.0, fs, 256), b = a;
            shared[i]->reset();
            alone[i]->reset();
            shared[i]->process (a.data(), a.size(), 0, p, at);
            alone[i]->process (b.data(), b.size(), 0, p, at);
            at += 256;
            EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0)
                << "filter " << i << " at " << note[i] << " dB";
        }
}

TEST (StateVariableFilter, AChordsFiltersOnGridPointsWithHeldResonancesSoundAsEachAlone)
{
    // A chord's voices as the voice set hands them over: every lane on one grid (off the calls'
    // starts), cutoffs kept only at the grid points, a resonance known to hold given as the
    // constant, the first filter's cutoff moving (an envelope on it) and the second's held.
    // Side by side, the held stage must still notice a cutoff that moves at a single grid point
    // (the first of a call, one between, the last; the one a call starts on, in calls too short
    // to hold another), and the moving stage a resonance that moved between calls, a call that
    // starts on a grid point too. Each lane must sound as its filters alone, bit for bit, call
    // after call.
    constexpr std::size_t lanes = 12, calls = 3;
    constexpr int shift = 5; // a grid of 32 frames
    constexpr std::size_t grid = (std::size_t) 1 << shift;
    struct Case
    {
        const char* what;
        std::size_t frames;
        std::uint64_t anchor;
        int heldMovesAt; // which grid point of the last call moves the held cutoff, or −1
        bool resonanceMoves; // the moving stage's resonance steps between the calls
    };
    const Case cases[] = {
        { "all held but the moving cutoff", 512, 5, -1, false },
        { "held cutoff moves at the first point", 512, 5, 0, false },
        { "held cutoff moves between", 512, 5, 7, false },
        { "held cutoff moves at the last point", 512, 5, 15, false },
        { "held cutoff moves at the last point, short calls", 64, 5, 1, false },
        { "held cutoff moves at a call's start, calls a grid step long", 32, 0, 0, false },
        { "held cutoff moves at a call's start, calls half a grid step long", 16, 0, 0, false },
        { "resonance steps between calls", 512, 5, -1, true },
        { "resonance steps, calls start on a point", 64, 0, -1, true },
        { "resonance steps, calls shorter than the grid", 31, 5, -1, true },
    };
    for (const auto& test : cases)
    {
        std::vector<std::unique_ptr<StateVariableFilter>> alone, together;
        for (std::size_t f = 0; f < 2 * lanes; ++f)
            for (auto* set : { &alone, &together })
            {
                set->push_back (
                    std::make_unique<StateVariableFilter> (f % 2 == 0 ? BiquadType::lowPass : BiquadType::bandPass));
                set->back()->prepare (1, 48000.0);
                set->back()->setSubBlockLength (grid);
                if (f % 4 == 3)
                    set->back()->setRetune (StateVariableFilter::Retune::keepsIntegratorOutputs);
            }
        for (std::size_t call = 0; call < calls; ++call)
        {
            const std::size_t n = test.frames;
            const std::uint64_t position = test.anchor + call * n;
            std::vector<std::vector<float>> points (2 * lanes, std::vector<float> ((n >> shift) + 2));
            std::vector<BiquadFilterParameters> parameters (2 * lanes);
            std::vector<std::vector<float>> expected, actual;
            std::vector<StateVariableFilter::SideBySideJob> jobs (lanes);
            for (std::size_t v = 0; v < lanes; ++v)
            {
                std::vector<float> input (n);
                for (std::size_t i = 0; i < n; ++i)
                    input[i] = 0.9f * std::sin (0.02f * (float) ((v + 1) * (i + position)));
                expected.push_back (input);
                actual.push_back (input);
            }
            for (std::size_t v = 0; v < lanes; ++v)
            {
                auto& job = jobs[v];
                job.data = actual[v].data();
                job.gridPosition = position;
                int point = -1;
                for (std::size_t i = 0; i < n; ++i)
                {
                    if (i != 0 && (position + i) % grid != 0)
                        continue;
                    point += i != 0 || position % grid == 0 ? 1 : 0;
                    const auto at = (i + grid - 1) >> shift;
                    points[2 * v][at] = 300.0f + 40.0f * (float) v + 3.0f * (float) (position + i);
                    const bool moved = call == calls - 1 && point >= test.heldMovesAt && test.heldMovesAt >= 0;
                    points[2 * v + 1][at] = 1200.0f + 50.0f * (float) v + (moved ? 700.0f : 0.0f);
                }
                for (std::size_t k = 0; k < 2; ++k)
                {
                    const std::size_t f = 2 * v + k;
                    auto& p = parameters[f];
                    p.cutoffBuffer = points[f].data();
                    p.hasCutoffBuffer = true;
                    p.cutoffGridShift = shift;
                    p.resonance = k == 0 && test.resonanceMoves ? 2.0f + 5.0f * (float) call : 6.0f;
                    alone[f]->process (expected[v].data(), n, 0, p, position);
                    job.stages[k] = { together[f].get(), &p, {} };
                }
            }
            ASSERT_EQ (StateVariableFilter::processSideBySide (jobs.data(), jobs.size(), n), lanes)
                << test.what << ": every lane of the chord runs in the lanes";
            for (std::size_t v = 0; v < lanes; ++v)
                ASSERT_EQ (std::memcmp (expected[v].data(), actual[v].data(), n * sizeof (float)), 0)
                    << test.what << ": lane " << v << ", call " << call;
        }
    }
}
