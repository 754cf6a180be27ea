#include <gtest/gtest.h>

#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/StateVariableFilter.h"
#include "DspTestHelpers.h"
#include "ForcedVectorBuild.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

/*
    The voice's DC blocker on its own and in the filter's passes: what it takes away and what it
    leaves at every rate a host runs, and that it gives the same bits whether it runs alone, in
    its filter's pass or in the voices' lanes.
*/
namespace
{
// Steady-state gain of a cosine through a fresh blocker, over the last whole periods of `seconds`.
double gainAt (double f, double fs, double seconds = 3.0)
{
    DcBlocker blocker;
    blocker.prepare (fs);
    const auto frames = (std::size_t) (seconds * fs);
    auto signal = DspTest::cosine (f, fs, frames);
    for (std::size_t start = 0; start < frames; start += 512)
        blocker.process (signal.data() + start, std::min<std::size_t> (512, frames - start), 0);
    const auto periods = std::max (1.0, std::floor (f * 1.0));
    const auto measured = (std::size_t) std::llround (periods * fs / f);
    return DspTest::rms (signal.data() + frames - measured, measured) * std::sqrt (2.0);
}

// The same fourth-order Butterworth high-pass at 5 Hz worked out in double from its bilinear
// transform (two sections in direct form), frame by frame: what the blocker's float steps are
// held against.
class ExactHighPass
{
public:
    explicit ExactHighPass (double fs)
    {
        const double k = std::tan (DspTest::pi * 5.0 / fs);
        for (std::size_t i = 0; i < 2; ++i)
        {
            const double inverseQ = 2.0 * std::sin (DspTest::pi * (double) (2 * i + 1) / 8.0);
            const double norm = 1.0 / (1.0 + inverseQ * k + k * k);
            sections[i] = { norm, 2.0 * (k * k - 1.0) * norm, (1.0 - inverseQ * k + k * k) * norm };
        }
    }
    double step (double x) noexcept
    {
        for (auto& s : sections)
        {
            const double y = s.gain * (x - 2.0 * s.x1 + s.x2) - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            x = y;
        }
        return x;
    }

private:
    struct Section
    {
        double gain = 0.0, a1 = 0.0, a2 = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    std::array<Section, 2> sections {};
};

BiquadFilterParameters held (float cutoff, float resonance)
{
    BiquadFilterParameters p;
    p.cutoff = cutoff;
    p.resonance = resonance;
    return p;
}
} // namespace

TEST (DcBlocker, TakesTheOffsetAndLeavesEverythingFromTwentyHertzUpAtEveryRate)
{
    // Within 0.1 % (-60 dB) from 20 Hz up, the swing of a 1 Hz wobble (an LFO on pulse width)
    // down by at least 50 dB and one at 2 Hz by 30, and an offset that starts with a note gone
    // within a second, what it left on the way adding up to nothing; from 22.05 to 192 kHz.
    for (const double fs : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const double f : { 20.0, 27.5, 40.0, 100.0, 1000.0, 5000.0 })
            EXPECT_NEAR (gainAt (f, fs), 1.0, 1.0e-3) << f << " Hz at " << fs;
        EXPECT_LT (DspTest::toDb (gainAt (1.0, fs, 6.0)), -50.0) << "1 Hz at " << fs;
        EXPECT_LT (DspTest::toDb (gainAt (2.0, fs, 6.0)), -30.0) << "2 Hz at " << fs;

        DcBlocker blocker;
        blocker.prepare (fs);
        std::vector<float> step ((std::size_t) (2.0 * fs), 0.6f);
        blocker.process (step.data(), step.size(), 0);
        EXPECT_NEAR (step[0], 0.6f, 0.01f); // an onset passes
        EXPECT_LT (std::abs (step[(std::size_t) fs]), 1.0e-4f) << fs;
        EXPECT_LT (std::abs (step.back()), 1.0e-6f) << fs;
        EXPECT_LT (std::abs (DspTest::mean (step)), 6.0e-4) << fs; // 0.6 in, under -60 dB on average over 2 s
        EXPECT_TRUE (DspTest::allFinite (step.data(), step.size()));
    }
}

TEST (DcBlocker, StaysWithTheExactFilterForTenMinutesAtEveryRate)
{
    // A voice held for minutes: an offset of 0.6 (a narrow pulse's), a 41 Hz saw and a pulse width
    // an LFO moves at 1 Hz, against the exact filter minute by minute. The float memories follow
    // it within -90 dB of full scale all along (at 48 kHz for ten minutes), their error does not
    // grow, and the offset stays gone.
    for (const double fs : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        const int minutes = fs == 48000.0 ? 10 : 2;
        const auto minute = (std::size_t) (60.0 * fs);
        DcBlocker blocker;
        blocker.prepare (fs);
        ExactHighPass exact (fs);
        std::vector<float> block (minute);
        double saw = 0.0, pulse = 0.0, firstError = 0.0;
        for (int m = 0; m < minutes; ++m)
        {
            std::vector<double> wanted (minute);
            for (std::size_t i = 0; i < minute; ++i)
            {
                const double t = (double) (m * (double) minute + (double) i) / fs;
                saw += 41.0 / fs;
                saw -= std::floor (saw);
                pulse += 220.0 / fs;
                pulse -= std::floor (pulse);
                const double width = 0.5 + 0.4 * std::sin (2.0 * DspTest::pi * t);
                block[i] = (float) (0.6 + 0.3 * (2.0 * saw - 1.0) + (pulse < width ? 0.05 : -0.05));
                wanted[i] = exact.step (block[i]);
            }
            for (std::size_t start = 0; start < minute; start += 512)
                blocker.process (block.data() + start, std::min<std::size_t> (512, minute - start), 0);
            double error = 0.0, sum = 0.0;
            for (std::size_t i = 0; i < minute; ++i)
            {
                error += ((double) block[i] - wanted[i]) * ((double) block[i] - wanted[i]);
                sum += block[i];
            }
            error = std::sqrt (error / (double) minute);
            if (m == 0)
                firstError = error;
            const auto where = ::testing::Message() << "minute " << m << " at " << fs;
            EXPECT_LT (DspTest::toDb (error), -90.0) << where;
            EXPECT_LT (error, 2.0 * firstError + 1.0e-6) << where;
            if (m > 0)
            {
                EXPECT_LT (DspTest::toDb (std::abs (sum / (double) minute)), -100.0) << where;
            }
        }
    }
}

TEST (DcBlocker, ResetClearsPrepareKeepsAndANanNeverLatches)
{
    DcBlocker blocker, fresh;
    blocker.prepare (48000.0);
    fresh.prepare (48000.0);
    std::vector<float> offset (4800, 0.5f);
    blocker.process (offset.data(), offset.size(), 0);
    blocker.process (offset.data(), offset.size(), 1);

    // Prepared again mid-note (the host re-activating), a channel goes on where it stood: a held
    // offset does not come back.
    blocker.prepare (48000.0);
    std::vector<float> more (480, 0.5f);
    blocker.process (more.data(), more.size(), 0);
    EXPECT_LT (std::abs (more[0]), 0.5f * 0.25f);

    // Reset, both channels start as a fresh blocker does.
    blocker.reset();
    for (const std::size_t ch : { 0, 1 })
    {
        std::vector<float> a (480, 0.5f), b = a;
        blocker.process (a.data(), a.size(), ch);
        fresh.reset();
        fresh.process (b.data(), b.size(), ch);
        EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0) << "channel " << ch;
    }

    // A NaN spoils its own call only; channels apart stay apart, a copied one matches.
    std::vector<float> spoiled (256, 0.25f);
    spoiled[100] = std::numeric_limits<float>::quiet_NaN();
    blocker.process (spoiled.data(), spoiled.size(), 0);
    std::vector<float> after (256, 0.25f);
    blocker.process (after.data(), after.size(), 0);
    EXPECT_TRUE (DspTest::allFinite (after.data(), after.size()));
    EXPECT_FALSE (blocker.channelsMatch (0, 1));
    blocker.copyChannel (1, 0);
    EXPECT_TRUE (blocker.channelsMatch (0, 1));
    // A channel the blocker does not hold passes unchanged.
    std::vector<float> beyond (64, 0.5f);
    blocker.process (beyond.data(), beyond.size(), 2);
    EXPECT_EQ (beyond[63], 0.5f);
}

TEST (DcBlocker, AfterAChainItGivesTheSameBitsAloneInTheFiltersPassOrInLanesInEveryBuild)
{
    // Each voice: its filters (none, one or two, the voice's drive shape before each) and then
    // its blocker, as separate whole passes, against the blocker run in the last filter's pass
    // (process, processInSeries) and in the voice set's lanes (processSideBySide), call after
    // call with memories carried; lengths that end between grid points, counts below two, at the
    // lane limit and past it, grids from different anchors.
    // The drive's tanh at a gain of 1, as the voice gives it.
    static const float one = 1.0f;
    const StateVariableFilter::Saturation saturation { &one, true };
    const auto shape = [&saturation] (float* data, std::size_t m)
    { StateVariableFilter::saturate (data, 0, m, saturation); };
    // In every vector build this processor runs: each lays the lanes out in its own vectors.
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        SCOPED_TRACE (hwy::TargetName (build));
        for (const std::size_t stages : { 0, 1, 2 })
            for (const std::size_t count : { 1, 2, 5, 12, 16, 19 })
                for (const std::size_t frames : { 512, 100, 31 })
                {
                    std::vector<std::unique_ptr<StateVariableFilter>> passes, pass, lanes;
                    std::vector<DcBlocker> passesDc (count), passDc (count), lanesDc (count);
                    std::vector<std::vector<float>> cutoffs (2 * count, std::vector<float> (frames));
                    std::vector<BiquadFilterParameters> parameters;
                    for (std::size_t f = 0; f < 2 * count; ++f)
                    {
                        for (auto* set : { &passes, &pass, &lanes })
                        {
                            set->push_back (std::make_unique<StateVariableFilter> (f % 2 == 0 ? BiquadType::lowPass
                                                                                              : BiquadType::highPass));
                            set->back()->prepare (2, 44100.0);
                            set->back()->setSubBlockLength (32);
                        }
                        for (std::size_t i = 0; i < frames; ++i)
                            cutoffs[f][i] = 300.0f * (float) (f + 1) + (f % 3 == 0 ? 0.0f : 7.0f * (float) i);
                        BiquadFilterParameters p = held (0.0f, 3.0f);
                        p.cutoffBuffer = cutoffs[f].data();
                        p.hasCutoffBuffer = true;
                        parameters.push_back (p);
                    }
                    for (auto* set : { &passesDc, &passDc, &lanesDc })
                        for (auto& b : *set)
                            b.prepare (44100.0);

                    for (std::uint64_t block = 0; block < 3; ++block)
                    {
                        std::vector<std::vector<float>> expected, inPass, inLanes;
                        for (std::size_t v = 0; v < count; ++v)
                        {
                            std::vector<float> input (frames);
                            for (std::size_t i = 0; i < frames; ++i)
                            {
                                const auto t = (float) (i + block * frames);
                                // A narrow pulse's offset under a tone.
                                input[i] = 0.6f + 0.3f * std::sin (0.02f * (float) (v + 1) * t)
                                           + (((int) t / 7) % 10 == 0 ? 0.2f : 0.0f);
                            }
                            expected.push_back (input);
                            inPass.push_back (input);
                            inLanes.push_back (input);
                        }
                        std::vector<StateVariableFilter::SideBySideJob> jobs;
                        for (std::size_t v = 0; v < count; ++v)
                        {
                            const std::size_t channel = v % 2;
                            const std::uint64_t position = (v % 3) * 5 + block * frames;
                            for (std::size_t k = 0; k < stages; ++k)
                            {
                                shape (expected[v].data(), frames);
                                passes[2 * v + k]->process (expected[v].data(), frames, channel, parameters[2 * v + k],
                                                            position);
                            }
                            passesDc[v].process (expected[v].data(), frames, channel);

                            auto* blocker = passDc[v].channel (channel);
                            if (stages == 2)
                            {
                                shape (inPass[v].data(), frames);
                                StateVariableFilter::processInSeries (*pass[2 * v], parameters[2 * v], *pass[2 * v + 1],
                                                                      parameters[2 * v + 1], inPass[v].data(), frames,
                                                                      channel, position, shape, blocker);
                            }
                            else if (stages == 1)
                            {
                                shape (inPass[v].data(), frames);
                                pass[2 * v]->process (inPass[v].data(), frames, channel, parameters[2 * v], position,
                                                      blocker);
                            }
                            else
                                passDc[v].process (inPass[v].data(), frames, channel);

                            StateVariableFilter::SideBySideJob job;
                            job.data = inLanes[v].data();
                            job.channel = channel;
                            job.gridPosition = position;
                            for (std::size_t k = 0; k < stages; ++k)
                                job.stages[k] = { lanes[2 * v + k].get(), &parameters[2 * v + k], saturation };
                            job.after = lanesDc[v].channel (channel);
                            jobs.push_back (job);
                        }
                        // Every chain is shaped alike: from two on, all of them run in the lanes.
                        EXPECT_EQ (StateVariableFilter::processSideBySide (jobs.data(), jobs.size(), frames),
                                   count >= 2 ? count : 0)
                            << stages << " filters, " << count << " voices, " << frames << " frames";
                        for (std::size_t v = 0; v < count; ++v)
                        {
                            const auto where = ::testing::Message()
                                               << stages << " filters, voice " << v << " of " << count << ", " << frames
                                               << " frames, block " << block;
                            ASSERT_EQ (std::memcmp (expected[v].data(), inPass[v].data(), frames * sizeof (float)), 0)
                                << where;
                            ASSERT_EQ (std::memcmp (expected[v].data(), inLanes[v].data(), frames * sizeof (float)), 0)
                                << where;
                            ASSERT_LT (std::abs (expected[v][frames - 1]), 1.0f) << where; // an offset of 0.6 going
                        }
                    }
                    // The memories the three ways left are the same.
                    for (std::size_t v = 0; v < count; ++v)
                        for (const auto* other : { &passDc[v], &lanesDc[v] })
                        {
                            const auto* a = passesDc[v].channel (v % 2);
                            const auto* b = const_cast<DcBlocker*> (other)->channel (v % 2);
                            for (std::size_t s = 0; s < a->stages.size(); ++s)
                            {
                                EXPECT_EQ (a->stages[s].low, b->stages[s].low);
                                EXPECT_EQ (a->stages[s].rise, b->stages[s].rise);
                            }
                        }
                }
    }
}
