#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/seq/Clock.h"
#include "engine/kernel/DSPKernel.h"
#include "engine/seq/SyncStage.h"

namespace
{
// Runs the clock for `total` samples in blocks of `block`, handing the host position at every
// block start as a host would, and returns the samples at which a trigger fired.
std::vector<int64_t> runSynced (Clock& clock, double bpm, double sampleRate, int64_t total, int64_t block,
                                double startPosition = 0.0)
{
    std::vector<int64_t> fired;
    std::vector<float> out ((size_t) block);
    for (int64_t start = 0; start < total; start += block)
    {
        const int64_t n = std::min (block, total - start);
        clock.tempo = bpm;
        clock.playing = true;
        clock.ppqPosition = startPosition + (double) start * bpm / (60.0 * sampleRate);
        clock.process (out.data(), (uint64_t) n, 0);
        for (int64_t i = 0; i < n; ++i)
            if (out[(size_t) i] > 0.0f)
                fired.push_back (start + i);
    }
    return fired;
}

std::vector<int64_t> runFree (Clock& clock, int64_t total, int64_t block)
{
    std::vector<int64_t> fired;
    std::vector<float> out ((size_t) block);
    for (int64_t start = 0; start < total; start += block)
    {
        const int64_t n = std::min (block, total - start);
        clock.process (out.data(), (uint64_t) n, 0);
        for (int64_t i = 0; i < n; ++i)
            if (out[(size_t) i] > 0.0f)
                fired.push_back (start + i);
    }
    return fired;
}

std::vector<int64_t> firstOf (const std::vector<int64_t>& v, size_t n)
{
    return std::vector<int64_t> (v.begin(), v.begin() + (std::ptrdiff_t) std::min (n, v.size()));
}
} // namespace

TEST (Clock, FreeRunningPeriodAndSwing)
{
    struct Case
    {
        float periodMs;
        double swing;
        double sampleRate;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        { 250.0f, 0.0, 44100.0, { 0, 11025, 22050, 33075 } },
        { 125.0f, 0.0, 44100.0, { 0, 5512, 11024, 16536 } },  // 5512.5 samples truncated
        { 250.0f, 0.0, 48000.0, { 0, 12000, 24000, 36000 } },
        { 250.0f, 0.2, 44100.0, { 0, 13230, 22050, 35280 } }, // long, short, long …
        { 250.0f, 0.5, 48000.0, { 0, 18000, 24000, 42000 } },
        { 250.0f, 1.0, 48000.0, { 0, 24000, 24001 } }, // the short half lasts no samples: fires again at once
        { 0.0f, 0.0, 48000.0, { 0, 1, 2, 3 } },         // no period: every sample
    };

    for (const auto& c : cases)
    {
        for (int64_t block : { 64, 1000, 4096 })
        {
            Clock clock;
            clock.prepare (1, c.sampleRate);
            clock.synced = false;
            clock.periodMs = c.periodMs;
            clock.swing = c.swing;
            EXPECT_EQ (firstOf (runFree (clock, 45000, block), 4), c.expected)
                << c.periodMs << " ms, swing " << c.swing << ", block " << block;
        }
    }
}

TEST (Clock, SyncedGridAtSeveralTempos)
{
    struct Case
    {
        double bpm;
        double stepsPerBeat;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        // 1/16 at 120 BPM: a step is 5512.5 samples; each trigger falls on the first sample whose
        // position reaches the boundary.
        { 120.0, 4.0, { 0, 5512, 11024, 16537, 22049 } }, { 120.0, 2.0, { 0, 11024, 22049, 33074, 44099 } },
        { 90.0, 4.0, { 0, 7349, 14699, 22049, 29399 } },  { 140.0, 3.0, { 0, 6299, 12599, 18899, 25199 } },
        { 60.0, 8.0, { 0, 5512, 11024, 16537, 22049 } },
    };

    for (const auto& c : cases)
    {
        for (int64_t block : { 64, 512, 4096 })
        {
            Clock clock;
            clock.prepare (1, 44100.0);
            clock.stepsPerBeat = c.stepsPerBeat;
            EXPECT_EQ (firstOf (runSynced (clock, c.bpm, 44100.0, 50000, block), 5), c.expected)
                << c.bpm << " BPM, " << c.stepsPerBeat << " steps per beat, block " << block;
        }
    }
}

TEST (Clock, SyncedSwingDelaysOddSteps)
{
    // 120 BPM, 1/16: stepSamples 5512; swing 0.5 delays every odd step by 2756 samples into it.
    Clock clock;
    clock.prepare (1, 44100.0);
    clock.swing = 0.5;
    EXPECT_EQ (firstOf (runSynced (clock, 120.0, 44100.0, 25000, 512), 4),
               (std::vector<int64_t> { 0, 8268, 11024, 19292 }));
}

TEST (Clock, SyncedSilentWhileStopped)
{
    Clock clock;
    clock.prepare (1, 44100.0);
    std::vector<float> out (4096, 9.0f);
    clock.playing = false;
    clock.process (out.data(), out.size(), 0);
    for (float v : out)
        ASSERT_EQ (v, 0.0f);
}

TEST (Clock, TransportStartMidStepWaitsForNextBoundary)
{
    SyncStage stage;
    stage.prepare (44100.0);
    std::vector<float> out (8192);

    // 1/16 steps are 0.25 beats; starting at 0.1 the next boundary is at 0.25.
    stage.setTransport (120.0, 0.1, true);
    stage.clock->process (out.data(), 8192, 0);
    std::vector<int64_t> fired;
    for (int64_t i = 0; i < 8192; ++i)
        if (out[(size_t) i] > 0.0f)
            fired.push_back (i);
    // 0.15 beats = 3307.5 samples to the boundary.
    EXPECT_EQ (fired, (std::vector<int64_t> { 3307 }));
}

TEST (Clock, LoopBackToZeroFiresAtFirstSample)
{
    SyncStage stage;
    stage.prepare (44100.0);
    std::vector<float> out (512);

    stage.setTransport (120.0, 7.9, true);
    stage.clock->process (out.data(), 512, 0);

    // The host jumps back; position 0 is the end of the sample before the call, so the first
    // sample lies in step 0 and its boundary has just been crossed.
    stage.setTransport (120.0, 0.0, true);
    stage.clock->process (out.data(), 512, 0);
    EXPECT_EQ (out[0], 1.0f);
}

TEST (Clock, OffsetInsideHostBlockShiftsEvaluation)
{
    // Two calls splitting one host block at 256 give the same triggers as one call.
    Clock whole, split;
    for (Clock* c : { &whole, &split })
    {
        c->prepare (1, 44100.0);
        c->playing = true;
        c->ppqPosition = 0.2;
    }
    std::vector<float> a (4096), b (4096);
    whole.process (a.data(), 4096, 0);
    split.process (b.data(), 256, 0);
    split.ppqPosition = 0.2; // the host position of the block, handed again to the second call
    split.process (b.data() + 256, 4096 - 256, 256);
    EXPECT_EQ (a, b);
}

TEST (Clock, ProbabilityConsumesOneDrawAndHundredAlwaysPasses)
{
    VornakDSP::RandomGenerator shared (7), reference (7);
    Clock clock;
    clock.setRandomGenerator (&shared);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE (clock.passesProbability());
    for (int i = 0; i < 1000; ++i)
        reference.next();
    EXPECT_EQ (shared.next(), reference.next());

    clock.probability = 0.0;
    int passes = 0;
    for (int i = 0; i < 10000; ++i)
        passes += clock.passesProbability() ? 1 : 0;
    // r mod 1001 ≤ 0: about one in a thousand still passes.
    EXPECT_LT (passes, 40);

    clock.probability = 50.0;
    passes = 0;
    for (int i = 0; i < 10000; ++i)
        passes += clock.passesProbability() ? 1 : 0;
    EXPECT_NEAR (passes, 5000, 300);
}

TEST (ClockMend, UnusableTempoKeepsLastUsableOne)
{
    // Tempo 0, negative, NaN or infinite would divide by zero or overflow a float → int
    // conversion; the stage keeps the last usable tempo (120 before the host sent any).
    const double bad[] = { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double t : bad)
    {
        SyncStage stage;
        stage.prepare (44100.0);
        stage.setTransport (t, 0.0, true);
        EXPECT_EQ (stage.tempo, 120.0);
        EXPECT_EQ (stage.clock->tempo, 120.0);

        std::vector<float> out (12000);
        stage.clock->process (out.data(), out.size(), 0);
        std::vector<int64_t> fired;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] > 0.0f)
                fired.push_back ((int64_t) i);
        EXPECT_EQ (fired, (std::vector<int64_t> { 0, 5512, 11024 })) << t;

        stage.setTransport (90.0, 0.0, true);
        stage.setTransport (t, 0.0, true);
        EXPECT_EQ (stage.tempo, 90.0);
    }

    // A bad value written straight into the clock is not used either.
    Clock clock;
    clock.playing = true;
    clock.tempo = 0.0;
    std::vector<float> out (6000);
    clock.process (out.data(), out.size(), 0);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[5512], 1.0f);
}

TEST (ClockMend, ExtremeValuesStayDefined)
{
    // Run under the sanitizers: none of these may divide by zero or convert out of range.
    const double tempos[] = { 1.0e-300, 1.0e-9, 1.0e9, 1.0e300 };
    const double positions[] = { -1.0e300, -3.0, 1.0e18, 1.0e300, std::numeric_limits<double>::quiet_NaN() };
    for (double t : tempos)
        for (double p : positions)
            for (double spb : { 0.0, -4.0, 1.0e-12, 500.0, 1.0e12 })
            {
                Clock clock;
                clock.playing = true;
                clock.tempo = t;
                clock.ppqPosition = p;
                clock.stepsPerBeat = spb;
                clock.swing = 0.5;
                std::vector<float> out (256);
                clock.process (out.data(), out.size(), 100);
                for (float v : out)
                    ASSERT_TRUE (v == 0.0f || v == 1.0f);
            }
}

TEST (ClockMend, GridFinerThanTicksStillStepsOncePerTick)
{
    // More than 192 steps per beat would round to 0 ticks per step (a modulo by zero); the
    // finest grid is one step per tick: 96 per beat (22050 samples at 120 BPM), one every
    // 229.6875 samples.
    Clock clock;
    clock.prepare (1, 44100.0);
    clock.stepsPerBeat = 500.0;
    const auto fired = runSynced (clock, 120.0, 44100.0, 22049, 512);
    EXPECT_EQ (fired.size(), 96u);
    EXPECT_EQ (firstOf (fired, 3), (std::vector<int64_t> { 0, 229, 459 }));
}

TEST (SyncStage, TakesTheTransportRecords)
{
    SyncStage stage;
    TempoInfo tempo;
    tempo.tempo = 90.0;
    tempo.positionInQuarterNotes = 3.5;
    PlayState play;
    play.playing = true;
    stage.clock->lastTick = 40;
    stage.setTransport (tempo, play);
    EXPECT_EQ (stage.tempo, 90.0);
    EXPECT_TRUE (stage.playing);
    EXPECT_EQ (stage.clock->tempo, 90.0);
    EXPECT_EQ (stage.clock->ppqPosition, 3.5);
    EXPECT_EQ (stage.clock->lastTick, -1); // a transport start evaluates the first tick afresh

    stage.clock->armed = true;
    play.playing = false;
    stage.setTransport (tempo, play);
    EXPECT_FALSE (stage.clock->armed);
}
