#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/seq/ArpStage.h"
#include "parameters/VornakAnalogParameterList.h"

namespace
{
constexpr double rate = 44100.0;

struct Event
{
    int64_t sample;
    int note;
    bool on;
    bool operator== (const Event& o) const { return std::tie (sample, note, on) == std::tie (o.sample, o.note, o.on); }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << (e.on ? "on " : "off ") << e.note << " @" << e.sample;
}

// The arpeggiator stage driven as the engine drives it: held keys, the notes-changed step (input,
// rebuild, restart after silence), the transport at every call, and the output consumed after
// every call.
struct ArpFixture
{
    ArpStage stage;
    NotesState held;
    bool restartOnNextNote = true;
    int64_t now = 0; // samples rendered so far
    double bpm = 120.0;         // the tempo at which the host's position moves
    double reportedBpm = 120.0; // the tempo the host reports
    bool playing = false;
    double startPosition = 0.0;
    std::vector<Event> events;
    std::vector<float> freeRate = std::vector<float> (4096, 250.0f);

    ArpFixture()
    {
        stage.prepare (rate);
        stage.on = true;
    }

    void set (int index, float value) { stage.applyParameter ((uint64_t) index, value); }

    void notesChanged()
    {
        stage.arpeggiator->input = &held;
        stage.arpeggiator->buildPattern();
        if (restartOnNextNote)
        {
            stage.restart();
            restartOnNextNote = false;
        }
        if (held.entries.empty())
            restartOnNextNote = true;
    }

    void press (std::initializer_list<int> keys)
    {
        for (int k : keys)
            held.addNote (k, 100, 0, 0);
        notesChanged();
    }

    void release (std::initializer_list<int> keys)
    {
        for (int k : keys)
            held.releaseNote (k, false);
        notesChanged();
    }

    void render (int64_t samples, int64_t block)
    {
        while (samples > 0)
        {
            const int64_t n = std::min (samples, block);
            stage.setTransport (reportedBpm, startPosition + (double) now * bpm / (60.0 * rate), playing);
            stage.process ((uint64_t) n, 0, freeRate.data());
            auto& out = stage.arpeggiator->output;
            for (const auto& e : out.entries)
                events.push_back ({ now + e.offset, e.note, e.velocity > 0 });
            out.consumeChanges();
            now += n;
            samples -= n;
        }
    }

    std::vector<Event> ons() const
    {
        std::vector<Event> r;
        for (const auto& e : events)
            if (e.on)
                r.push_back (e);
        return r;
    }
};

// 15.625 ms is exact in single precision: steps of exactly 689 samples at 44.1 kHz.
constexpr float stepMs = 15.625f;
constexpr int64_t stepSamples = 689;

std::vector<int> notesOf (const std::vector<Event>& v)
{
    std::vector<int> r;
    for (const auto& e : v)
        r.push_back (e.note);
    return r;
}

std::vector<int64_t> samplesOf (const std::vector<Event>& v)
{
    std::vector<int64_t> r;
    for (const auto& e : v)
        r.push_back (e.sample);
    return r;
}
} // namespace

TEST (ArpPlayback, FreeRateWithHalfGate)
{
    // 250 ms = 11025 samples; gate 50 %: the release comes where the count (including the
    // note-on sample) reaches 5512.5, at sample 5512.
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorGate, 50.0f);
    f.press ({ 60 });
    f.render (11100, 512);
    EXPECT_EQ (f.events, (std::vector<Event> { { 0, 60, true }, { 5512, 60, false }, { 11025, 60, true } }));
}

TEST (ArpPlayback, SyncSixteenthsUpOneOctaveIndependentOfBlockSize)
{
    std::vector<Event> reference;
    for (int64_t block : { 64, 512, 4096, 1000 })
    {
        ArpFixture f;
        f.set (ParameterIndex::ArpeggiatorSyncMode, 1.0f);
        f.set (ParameterIndex::ArpeggiatorSyncRate, 1.0f / 16.0f);
        f.set (ParameterIndex::ArpeggiatorPlayMode, 1.0f); // "Up"
        f.set (ParameterIndex::ArpeggiatorOctaveRange, 1.0f);
        f.render (300, block); // nothing held yet: the clock runs, nothing plays
        f.now = 0;
        f.events.clear();
        f.press ({ 60, 64, 67 });
        f.render (30000, block);
        const auto ons = f.ons();
        EXPECT_EQ (notesOf (ons), (std::vector<int> { 60, 64, 67, 72, 76, 79 })) << block;
        EXPECT_EQ (samplesOf (ons), (std::vector<int64_t> { 0, 5512, 11024, 16536, 22048, 27560 })) << block;
        // Steps of 5512 samples also for the gate: each release at 2755, 5512 + 2755, …
        EXPECT_EQ (f.events[1], (Event { 2755, 60, false })) << block;
        if (reference.empty())
            reference = f.events;
        else
            EXPECT_EQ (f.events, reference) << block;
    }
}

TEST (ArpPlayback, BeatModeLocksToTheHostGrid)
{
    // Transport playing from position 0; the key goes down in the middle of a sixteenth and its
    // first note waits for the next boundary (0.25 beats = 5512.5 samples: at sample 5512).
    std::vector<Event> reference;
    for (int64_t block : { 64, 512, 4096 })
    {
        ArpFixture f;
        f.playing = true;
        f.set (ParameterIndex::ArpeggiatorSyncMode, 2.0f);
        f.set (ParameterIndex::ArpeggiatorSyncRate, 1.0f / 16.0f);
        f.render (2048, block);
        f.press ({ 60, 64 });
        f.render (20000, block);
        const auto ons = f.ons();
        EXPECT_EQ (samplesOf (ons), (std::vector<int64_t> { 5512, 11024, 16537 })) << block;
        EXPECT_EQ (notesOf (ons), (std::vector<int> { 60, 64, 60 })) << block;
        if (reference.empty())
            reference = f.events;
        else
            EXPECT_EQ (f.events, reference) << block;
    }
}

TEST (ArpPlayback, BeatModeRunsFreeWhileStoppedAndReturnsToTheGrid)
{
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorSyncMode, 2.0f);
    f.set (ParameterIndex::ArpeggiatorSyncRate, 1.0f / 16.0f);
    f.playing = false;
    f.press ({ 60 });
    f.render (12000, 512);
    // Stopped: free-running at the sync length (125 ms truncated to 5512 samples).
    EXPECT_EQ (samplesOf (f.ons()), (std::vector<int64_t> { 0, 5512, 11024 }));

    // Transport starts at position 10.1 beats: the next note waits for 10.25.
    f.events.clear();
    f.playing = true;
    f.startPosition = 10.1 - (double) f.now * 120.0 / (60.0 * rate);
    const int64_t startedAt = f.now;
    f.render (12000, 512);
    const auto ons = f.ons();
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons[0].sample - startedAt, 3307); // 0.15 beats = 3307.5 samples
    EXPECT_EQ (ons[1].sample - ons[0].sample, 5512); // 10.5 beats: 8820 samples after 10.1
}

TEST (ArpPlayback, RepeatPlaysEachStepAgainAfterReleasingIt)
{
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorPlayMode, 1.0f);
    f.set (ParameterIndex::ArpeggiatorRepeat, 3.0f);
    f.set (ParameterIndex::ArpeggiatorGate, 100.0f);
    f.freeRate.assign (4096, stepMs);
    f.press ({ 60, 64 });
    f.render (stepSamples * 7, stepSamples);
    EXPECT_EQ (notesOf (f.ons()), (std::vector<int> { 60, 60, 60, 64, 64, 64, 60 }));

    // Gate 100 %: every note is released by its gate on the sample before the next note-on.
    const std::vector<Event> firstTwo (f.events.begin(), f.events.begin() + 4);
    EXPECT_EQ (firstTwo,
               (std::vector<Event> { { 0, 60, true }, { 688, 60, false }, { 689, 60, true }, { 1377, 60, false } }));

    // Within one engine call the released note is still listed when its repeat starts, so the
    // repeat releases it once more before the note-on.
    ArpFixture g;
    g.set (ParameterIndex::ArpeggiatorRepeat, 3.0f);
    g.set (ParameterIndex::ArpeggiatorGate, 100.0f);
    g.freeRate.assign (4096, stepMs);
    g.press ({ 60 });
    g.render (stepSamples + 10, 4096);
    EXPECT_EQ (g.events,
               (std::vector<Event> { { 0, 60, true }, { 688, 60, false }, { 689, 60, false }, { 689, 60, true } }));
}

TEST (ArpPlayback, RepeatZeroAndOnePlayEachStepOnce)
{
    for (float repeat : { 0.0f, 1.0f })
    {
        ArpFixture f;
        f.set (ParameterIndex::ArpeggiatorPlayMode, 1.0f);
        f.set (ParameterIndex::ArpeggiatorRepeat, repeat);
        f.freeRate.assign (4096, stepMs);
        f.press ({ 60, 64, 67 });
        f.render (stepSamples * 4, 512);
        EXPECT_EQ (notesOf (f.ons()), (std::vector<int> { 60, 64, 67, 60 })) << repeat;
    }
}

TEST (ArpPlayback, SecondKeyGrowsThePatternWithoutRestart)
{
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorPlayMode, 1.0f);
    f.freeRate.assign (4096, stepMs);
    f.press ({ 64 });
    f.render (stepSamples * 2, 512);
    f.press ({ 60 });
    f.render (stepSamples * 3, 512);
    // E4 alone played twice (the position wraps onto one step before each advance and ends at
    // 1); with C4 added the position runs on from 1: E4, then C4 E4 again.
    EXPECT_EQ (notesOf (f.ons()), (std::vector<int> { 64, 64, 64, 60, 64 }));
}

TEST (ArpPlayback, ReleasingAllKeysStopsNewNotesAndLetsTheLastOneEnd)
{
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorGate, 50.0f);
    f.press ({ 60 });
    f.render (100, 100);
    f.release ({ 60 });
    f.render (30000, 512);
    EXPECT_EQ (f.events, (std::vector<Event> { { 0, 60, true }, { 5512, 60, false } }));

    // A new key after silence restarts from step 0 at once.
    f.events.clear();
    const int64_t at = f.now;
    f.press ({ 67 });
    f.render (100, 100);
    EXPECT_EQ (f.ons(), (std::vector<Event> { { at, 67, true } }));
}

TEST (ArpPlayback, VelocityAndChannelComeFromTheHeldKey)
{
    ArpFixture f;
    f.held.addNote (60, 33, 5, 0);
    f.notesChanged();
    f.stage.setTransport (120.0, 0.0, false);
    f.stage.process (16, 0, nullptr);
    const auto& out = f.stage.arpeggiator->output.entries;
    ASSERT_EQ (out.size(), 1);
    EXPECT_EQ (out[0].velocity, 33);
    EXPECT_EQ (out[0].channel, 5);
    EXPECT_NE (out[0].stamp, 0u);
}

TEST (ArpPlayback, ReleaseCarriesTheStampOfItsNoteOn)
{
    ArpFixture f;
    f.freeRate.assign (4096, 1.0f); // 44 samples per step, gate 50 %: release at sample 21
    f.press ({ 60 });
    f.stage.setTransport (120.0, 0.0, false);
    f.stage.process (30, 0, f.freeRate.data());
    const auto& out = f.stage.arpeggiator->output.entries;
    ASSERT_EQ (out.size(), 2);
    EXPECT_EQ (out[1].velocity, 0);
    EXPECT_EQ (out[1].offset, 21);
    EXPECT_EQ (out[1].stamp, out[0].stamp);
}

TEST (ArpPlayback, RandomModePicksEveryStepEvenly)
{
    ArpFixture f;
    VornakDSP::RandomGenerator random (3);
    f.stage.setRandomGenerator (&random);
    f.set (ParameterIndex::ArpeggiatorPlayMode, 4.0f); // "Random"
    f.freeRate.assign (4096, 1.0f);
    f.press ({ 60, 62, 64, 65, 67 });
    f.render (44 * 5000, 4096);
    std::vector<int> counts (128, 0);
    for (const auto& e : f.ons())
        ++counts[(size_t) e.note];
    for (int n : { 60, 62, 64, 65, 67 })
        EXPECT_NEAR (counts[(size_t) n], 1000, 120) << n;
}

TEST (ArpPlayback, RandomOtherReshufflesAfterEveryPass)
{
    // Not one of the offered modes: the arpeggiator is given the whole mode list here.
    VornakDSP::Arpeggiator arp (ArpModes::all());
    NotesState held;
    for (int k : { 60, 62, 64, 65 })
        held.addNote (k, 100, 0, 0);
    arp.input = &held;
    arp.modeIndex = 12; // "Random Other"
    arp.buildPattern();
    arp.restart();

    std::vector<float> triggers (256, 0.0f);
    for (size_t i = 0; i < triggers.size(); i += 8)
        triggers[i] = 1.0f;
    std::vector<int> notes;
    for (int call = 0; call < 8; ++call)
    {
        arp.processTriggers (triggers.data(), triggers.size());
        for (const auto& e : arp.output.entries)
            if (e.velocity > 0)
                notes.push_back (e.note);
        arp.output.consumeChanges();
    }
    ASSERT_GE (notes.size(), 200u);
    std::set<std::vector<int>> passes;
    for (size_t p = 0; p + 4 <= 200; p += 4)
    {
        std::vector<int> pass (notes.begin() + (std::ptrdiff_t) p, notes.begin() + (std::ptrdiff_t) p + 4);
        passes.insert (pass);
        std::sort (pass.begin(), pass.end());
        EXPECT_EQ (pass, (std::vector<int> { 60, 62, 64, 65 })); // every pass plays each key once
    }
    EXPECT_GT (passes.size(), 10u); // and passes differ
}

TEST (ArpPlayback, SwitchedOffLeavesNotesAndResumesTheirCount)
{
    ArpFixture f;
    f.press ({ 60 });
    f.render (5000, 500);
    f.stage.on = false;
    f.render (20000, 500);
    EXPECT_EQ (f.events.size(), 1u);
    f.stage.on = true;
    f.render (1000, 500);
    // The stale note resumes counting at 5000 and ends by its gate 513 samples later.
    EXPECT_EQ (f.events, (std::vector<Event> { { 0, 60, true }, { 25512, 60, false } }));
}

TEST (ArpStageMend, PlayModeChangeRebuildsOnTheAudioThreadOnly)
{
    ArpFixture f;
    f.press ({ 67, 60, 64 });
    ASSERT_EQ (f.stage.arpeggiator->pattern[0].note.note, 67); // "Normal": held order

    // Set from another thread: the pattern the player reads does not change there.
    std::thread (
        [&]
        {
            f.set (ParameterIndex::ArpeggiatorPlayMode, 2.0f); // "Down"
            f.set (ParameterIndex::ArpeggiatorOctaveRange, 1.0f);
        })
        .join();
    EXPECT_EQ (f.stage.arpeggiator->pattern.size(), 3);
    EXPECT_EQ (f.stage.arpeggiator->modeIndex, 0);

    // The next engine call takes it over before it plays.
    f.render (64, 64);
    EXPECT_EQ (f.stage.arpeggiator->modeIndex, 2);
    EXPECT_EQ (f.stage.arpeggiator->octaveRange, 1);
    ASSERT_EQ (f.stage.arpeggiator->pattern.size(), 6);
    EXPECT_EQ (f.stage.arpeggiator->pattern[0].note.note, 79);
    EXPECT_EQ (f.ons()[0].note, 79);
}

TEST (ArpStageMend, EmptyPatternNeverReachesTheModulo)
{
    // Keys are held but the pattern was never built for them: the trigger plays nothing.
    ArpFixture f;
    f.held.addNote (60, 100, 0, 0);
    f.stage.arpeggiator->input = &f.held;
    f.stage.restart();
    f.render (30000, 512);
    EXPECT_TRUE (f.events.empty());
    EXPECT_EQ (f.stage.arpeggiator->position, 0);
}

TEST (ArpStageMend, UnusableTempoKeepsTheSyncLength)
{
    for (double bad : { 0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        ArpFixture f;
        f.set (ParameterIndex::ArpeggiatorSyncMode, 1.0f);
        f.reportedBpm = bad;
        f.press ({ 60 });
        f.render (12000, 512);
        EXPECT_EQ (samplesOf (f.ons()), (std::vector<int64_t> { 0, 5512, 11024 })) << bad;
        EXPECT_EQ (f.stage.arpeggiator->stepLength, 5512u) << bad;
    }
    // In "Beat" mode too, while the transport plays.
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorSyncMode, 2.0f);
    f.playing = true;
    f.reportedBpm = 0.0;
    f.press ({ 60 });
    f.render (12000, 512);
    EXPECT_EQ (samplesOf (f.ons()), (std::vector<int64_t> { 0, 5512, 11024 }));
}

TEST (ArpStageMend, SyncRateSwitchesAtOnce)
{
    ArpFixture f;
    f.set (ParameterIndex::ArpeggiatorSyncMode, 1.0f);
    f.set (ParameterIndex::ArpeggiatorSyncRate, 1.0f / 16.0f);
    f.press ({ 60 });
    f.render (5512, 512);
    f.set (ParameterIndex::ArpeggiatorSyncRate, 1.0f / 4.0f);
    f.render (30000, 512);
    // After the change every step is a quarter note (22050 samples), none in between.
    EXPECT_EQ (samplesOf (f.ons()), (std::vector<int64_t> { 0, 5512, 27562 }));

    // Values a fraction cannot take change nothing.
    for (float v : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        f.set (ParameterIndex::ArpeggiatorSyncRate, v);
        EXPECT_EQ (f.stage.syncRatio, 0.25);
    }
}

TEST (ArpStageMend, OutOfRangeSettingsStayInside)
{
    ArpFixture f;
    const float nasty[] = { -5.0f, 1.0e9f, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity() };
    for (float v : nasty)
        for (int index : { ParameterIndex::ArpeggiatorSyncMode, ParameterIndex::ArpeggiatorGate,
                           ParameterIndex::ArpeggiatorPlayMode, ParameterIndex::ArpeggiatorOctaveRange,
                           ParameterIndex::ArpeggiatorRepeat })
            f.set (index, v);
    f.press ({ 60, 100 });
    f.render (30000, 512);
    const auto& a = *f.stage.arpeggiator;
    EXPECT_TRUE (a.modeIndex >= 0 && a.modeIndex < 5);
    EXPECT_TRUE (a.octaveRange >= 0 && a.octaveRange <= 5);
    EXPECT_TRUE (a.gate >= 0.01 && a.gate <= 1.0);
    for (const auto& e : f.events)
        EXPECT_TRUE (e.note >= 0 && e.note <= 127);
}

TEST (ArpStageMend, ExtremeRatesAndTransportStayDefined)
{
    // Run under the sanitizers: step lengths and clock periods from extreme rates and tempos
    // saturate instead of overflowing, and every event stays inside the call.
    const float freeRates[] = { 1.0e-30f, 0.5f, 1.0e30f, std::numeric_limits<float>::infinity() };
    const float ratios[] = { 1.0e-30f, 1.0f / 64.0f, 4.0f, 1.0e30f };
    const double tempos[] = { 1.0e-300, 120.0, 1.0e300 };
    for (float freeRate : freeRates)
        for (float ratio : ratios)
            for (double bpm : tempos)
                for (float mode : { 0.0f, 1.0f, 2.0f })
                {
                    ArpFixture f;
                    f.set (ParameterIndex::ArpeggiatorSyncMode, mode);
                    f.set (ParameterIndex::ArpeggiatorSyncRate, ratio);
                    f.freeRate.assign (4096, freeRate);
                    f.bpm = f.reportedBpm = bpm;
                    f.playing = true;
                    f.press ({ 60, 64 });
                    f.render (1024, 512);
                    for (const auto& e : f.events)
                        ASSERT_TRUE (e.sample >= 0 && e.sample < 1024);
                }
}
