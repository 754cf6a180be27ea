#include "testing/EngineScenarios.h"
#include "parameters/ModulationDestinationTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <type_traits>
#include <vector>

/*
    Whole-engine scenarios at 48 kHz, single-threaded, in host blocks of 512 and 64 frames.

    Each iteration renders one host block; its time is the thread's CPU time (so other work on a
    shared machine does not count against the engine) less the cost of reading that clock, fed
    to the library as manual time, so the "Time" column is the mean CPU time per block. Counters:
      - realTimeFactor: seconds of audio per CPU second (50 = the engine uses 2 % of a core);
      - worstOverMean: the slowest measured block over the mean block;
      - p999OverMean: the block at the 99.9th percentile over the mean (on a shared machine the
        single worst block often carries a preemption or interrupt the thread was charged for);
    The scenarioSpikes benchmarks repeat a short story several times and keep each block's
    fastest time, which leaves the engine's own spikes and little of the machine's noise.
    Every scenario renders a warm-up second before it measures.
    scenarioSpikes6ChordChanges also reports what starting and ending a note costs: the blocks
    where a chord starts (or is released), less the block before each, per note.

    Run: build/benchmarks/pexis_bench --benchmark_filter=scenario
*/
namespace
{
using namespace enginescenarios;

double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// What reading the thread clock around nothing costs (a system call, about a microsecond: a few
// per cent of a 64-frame block). Taken off every measured block, as it is not the engine's.
double clockOverhead() noexcept
{
    static const double overhead = []
    {
        double least = 1.0;
        for (int i = 0; i < 2000; ++i)
        {
            const double start = threadSeconds();
            least = std::min (least, threadSeconds() - start);
        }
        return least;
    }();
    return overhead;
}

double elapsedSince (double start) noexcept { return std::max (0.0, threadSeconds() - start - clockOverhead()); }

// Every measured block runs through this one call, kept out of line, so that an instruction
// counter can count the measured blocks alone (scripts/bench-instructions.sh runs the scenarios
// under callgrind with --toggle-collect on it): the warm-up, the set-up and the timing around a
// block are not the engine's cost.
#if defined(_MSC_VER)
#define PEXIS_NEVER_INLINE __declspec (noinline)
#else
#define PEXIS_NEVER_INLINE __attribute__ ((noinline))
#endif
PEXIS_NEVER_INLINE void measuredBlock (void (*render) (void*), void* context) { render (context); }

struct BlockTimes
{
    BlockTimes() { samples.reserve (1 << 20); }

    double total = 0.0, worst = 0.0;
    uint64_t blocks = 0;
    std::vector<double> samples; // every block's time, for the percentile

    template <typename Render>
    double time (Render&& render)
    {
        const double start = threadSeconds();
        measuredBlock ([] (void* r) { (*static_cast<std::remove_reference_t<Render>*> (r))(); }, &render);
        const double elapsed = elapsedSince (start);
        total += elapsed;
        worst = std::max (worst, elapsed);
        ++blocks;
        if (samples.size() < samples.capacity())
            samples.push_back (elapsed);
        return elapsed;
    }

    double mean() const noexcept { return blocks > 0 ? total / (double) blocks : 0.0; }

    double percentile (double fraction)
    {
        if (samples.empty())
            return 0.0;
        const auto k = std::min (samples.size() - 1, (std::size_t) (fraction * (double) samples.size()));
        std::nth_element (samples.begin(), samples.begin() + (std::ptrdiff_t) k, samples.end());
        return samples[k];
    }
};

void report (benchmark::State& state, BlockTimes& times, uint64_t block, double rate)
{
    const double audio = (double) times.blocks * (double) block / rate;
    state.counters["realTimeFactor"] = times.total > 0.0 ? audio / times.total : 0.0;
    state.counters["worstOverMean"] = times.mean() > 0.0 ? times.worst / times.mean() : 0.0;
    state.counters["p999OverMean"] = times.mean() > 0.0 ? times.percentile (0.999) / times.mean() : 0.0;
}

template <typename Render>
void measureBlocks (benchmark::State& state, EngineRig& rig, uint64_t block, Render&& render)
{
    BlockTimes times;
    for (auto _ : state)
        state.SetIterationTime (times.time ([&] { render(); }));
    report (state, times, block, rig.sampleRate);
}

constexpr double rate = 48000.0;

// PEXIS_BENCH_BLOCKS=n fixes how many blocks a scenario measures (the library otherwise picks the
// count from the time it measures, which under an instruction counter differs from run to run and
// binary to binary, and a phrase's blocks differ in cost).
void blocksFromEnvironment (benchmark::internal::Benchmark* b)
{
    if (const char* text = std::getenv ("PEXIS_BENCH_BLOCKS"))
        if (const auto blocks = std::strtoll (text, nullptr, 10); blocks > 0)
            b->Iterations ((benchmark::IterationCount) blocks);
}

void scenario1Idle (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    rig.renderSeconds (1.0, block);
    measureBlocks (state, rig, block, [&] { rig.renderBlock (block); });
}

void scenario2BassSequence (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    if (! rig.loadFactoryPreset (bassSequenceEntry))
    {
        state.SkipWithError ("factory preset missing");
        return;
    }
    rig.setPlaying (true);
    PhrasePlayer player (rate, block);
    for (std::size_t b = 0; b < player.blocksPerPhrase(); ++b) // one phrase of warm-up
        player.renderNext (rig);
    measureBlocks (state, rig, block, [&] { player.renderNext (rig); });
}

template <typename SetUp>
void measureHeldChord (benchmark::State& state, SetUp&& setUp)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    if (! setUp (rig))
    {
        state.SkipWithError ("factory preset missing");
        return;
    }
    rig.renderBlock (block);
    holdChord (rig);
    rig.renderSeconds (1.0, block);
    measureBlocks (state, rig, block, [&] { rig.renderBlock (block); });
}

// On the parameter table's defaults.
void scenario3Chord (benchmark::State& state)
{
    measureHeldChord (state,
                      [] (EngineRig& rig)
                      {
                          setUpChordSound (rig);
                          return true;
                      });
}

// On the default preset as a host starts the plug-in (scenario 6's sound).
void scenario3ChordDefaultPreset (benchmark::State& state) { measureHeldChord (state, setUpChordChanges); }

// Scenario 6's sound with both LFOs each voice's own ("Trig"), on the filters' cutoffs: twelve
// voices' LFOs instead of one shared pair.
bool setUpChordOwnLfos (EngineRig& rig)
{
    namespace P = ParameterIndex;
    if (! setUpChordChanges (rig))
        return false;
    const auto row = [&rig] (int choice, const char* name)
    {
        const auto* p = rig.kernel.getParameterList().getParameter (choice);
        return p != nullptr && p->destinationTable != nullptr ? (float) p->destinationTable->indexOf (name) : 0.0f;
    };
    rig.set (P::Lfo1SyncMode, 2);
    rig.set (P::Lfo2SyncMode, 2);
    rig.set (P::Lfo1Destination1, row (P::Lfo1Destination1, "Filter1Cutoff"));
    rig.set (P::Lfo1Amount1, 30);
    rig.set (P::Lfo2Destination1, row (P::Lfo2Destination1, "Filter2Cutoff"));
    rig.set (P::Lfo2Amount1, 30);
    return true;
}

void scenario3ChordOwnLfos (benchmark::State& state) { measureHeldChord (state, setUpChordOwnLfos); }

// A hard-sync lead: oscillator 2 synced two octaves and a fifth up, swept by an LFO a few
// semitones either way (its ratio seldom a whole number: its restarts fade), played as four
// voices high on the keyboard, where the synced oscillator nears and passes half the rate and
// its restarts' fades are longest; scenario 3's filters, drive, delay and reverb on.
constexpr std::array<int, 4> syncLeadNotes { 84, 91, 96, 103 };

void scenarioSyncLead (benchmark::State& state)
{
    namespace P = ParameterIndex;
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    setUpChordSound (rig);
    const auto* lfoDestination = rig.kernel.getParameterList().getParameter (P::Lfo1Destination1);
    if (lfoDestination == nullptr || lfoDestination->destinationTable == nullptr)
    {
        state.SkipWithError ("no LFO destination table");
        return;
    }
    rig.set (P::OscHardSync, 1);
    rig.set (P::Osc2Octave, 2);
    rig.set (P::Osc2Tune, 7);
    rig.set (P::OscMix, 70);
    rig.set (P::Lfo1Destination1, (float) lfoDestination->destinationTable->indexOf ("Osc2Pitch"));
    rig.set (P::Lfo1Amount1, 50);
    rig.renderBlock (block);
    for (const int note : syncLeadNotes)
        rig.noteOn (note);
    rig.renderSeconds (1.0, block);
    measureBlocks (state, rig, block, [&] { rig.renderBlock (block); });
}

// Scenario 3's chord in blocks of 512 under a master pitch bend that moves every `spacing`
// frames (the argument): the processor cuts its blocks at the bends, at most once per the
// engine's controller spacing (16 frames at 48 kHz; denser bends go in batches), so this is
// what a controller sent that often costs beside scenario 3 at 512 (512: one move a block).
void scenarioChordUnderBend (benchmark::State& state)
{
    constexpr uint64_t block = 512;
    const auto spacing = (uint64_t) state.range (0);
    EngineRig rig (rate);
    setUpChordSound (rig);
    rig.renderBlock (block);
    holdChord (rig);
    rig.renderSeconds (1.0, block);
    const auto cuts = std::max (spacing, rig.kernel.controllerSpacing());
    int moves = 0;
    measureBlocks (state, rig, block,
                   [&]
                   {
                       for (uint64_t start = 0; start < block; start += cuts)
                       {
                           const auto end = std::min (start + cuts, block);
                           for (uint64_t at = start; at < end; at += spacing)
                           {
                               const int value = 0x2000 + (moves++ * 37) % 512 - 256; // within +-1/32 of the range
                               rig.midi (0xe0, (uint8_t) (value & 0x7f), (uint8_t) (value >> 7));
                           }
                           rig.kernel.process (end - start, start, 0);
                       }
                       rig.framesRendered += block;
                   });
}

void scenario4WorstCase (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    setUpWorstCase (rig);
    rig.renderBlock (block);
    holdChord (rig);
    rig.renderSeconds (1.0, block);
    measureBlocks (state, rig, block, [&] { rig.renderBlock (block); });
}

// One iteration is the whole story: the chord held for 2 s (its last second measured), released,
// then 12 s rendered. Blocks while any voice is still active count as the tail, blocks after 10 s
// of silence as idle. Compared with the held chord and with scenario 1 measured alongside.
void scenario5ReleaseTail (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    BlockTimes held, tail, idle, baseline;
    double tailSeconds = 0.0;

    for (auto _ : state)
    {
        EngineRig rig (rate);
        setUpChordSound (rig);
        rig.renderBlock (block);
        holdChord (rig);
        rig.renderSeconds (1.0, block);
        const auto secondBlocks = (uint64_t) (rate / (double) block);
        for (uint64_t b = 0; b < secondBlocks; ++b)
            held.time ([&] { rig.renderBlock (block); });

        releaseChord (rig);
        double iterationTime = 0.0;
        const auto totalBlocks = (uint64_t) (12.0 * rate / (double) block);
        const auto idleFrom = (uint64_t) (10.0 * rate / (double) block);
        bool voicesIdle = false;
        for (uint64_t b = 0; b < totalBlocks; ++b)
        {
            voicesIdle = voicesIdle || ! rig.anyVoiceActive();
            if (! voicesIdle)
            {
                iterationTime += tail.time ([&] { rig.renderBlock (block); });
                tailSeconds = (double) (b + 1) * (double) block / rate;
            }
            else if (b >= idleFrom)
                iterationTime += idle.time ([&] { rig.renderBlock (block); });
            else
                rig.renderBlock (block);
        }

        EngineRig idleRig (rate);
        idleRig.renderSeconds (1.0, block);
        for (uint64_t b = 0; b < 2 * secondBlocks; ++b)
            baseline.time ([&] { idleRig.renderBlock (block); });

        state.SetIterationTime (iterationTime);
    }

    state.counters["tailOverHeld"] = held.mean() > 0.0 ? tail.mean() / held.mean() : 0.0;
    state.counters["tailWorstOverMean"] = tail.mean() > 0.0 ? tail.worst / tail.mean() : 0.0;
    state.counters["voicesIdleAfterSeconds"] = tailSeconds;
    state.counters["idleOverScenario1"] = baseline.mean() > 0.0 ? idle.mean() / baseline.mean() : 0.0;
    state.counters["idleRealTimeFactor"] =
        idle.total > 0.0 ? (double) idle.blocks * (double) block / rate / idle.total : 0.0;
    state.counters["idleWorstOverMean"] = idle.mean() > 0.0 ? idle.worst / idle.mean() : 0.0;
    state.counters["measuredBlocks"] = (double) (held.blocks + tail.blocks + idle.blocks + baseline.blocks);
}

// Spikes the engine makes, told apart from a shared machine's noise. A deterministic story
// (a warm-up second, then note-ons, releases, steals or a preset load at fixed blocks) is
// rendered `runs` times from scratch, and every block keeps its fastest time: preemption and
// cache theft only ever add time, while a spike of the engine's own is there in every run.
// Counters: worstOverMean of those fastest times, and the block where it fell.
// `post` runs before each block outside the timing: what a host's message thread would do
// (parsing a preset, posting its values); `step` renders the block and is timed.
template <typename SetUp, typename Post, typename Step>
void measureSpikes (benchmark::State& state, SetUp&& setUp, Post&& post, Step&& step)
{
    const auto block = (uint64_t) state.range (0);
    const auto blocks = (uint64_t) (3.0 * rate / (double) block);
    constexpr int runs = 7;
    std::vector<double> fastest (blocks, 1.0e30);
    double total = 0.0;
    for (auto _ : state)
    {
        for (int r = 0; r < runs; ++r)
        {
            EngineRig rig (rate);
            setUp (rig, block);
            rig.renderSeconds (1.0, block);
            for (uint64_t b = 0; b < blocks; ++b)
            {
                post (rig, b);
                const double start = threadSeconds();
                step (rig, b, block);
                const double elapsed = elapsedSince (start);
                fastest[b] = std::min (fastest[b], elapsed);
                total += elapsed;
            }
        }
        state.SetIterationTime (total);
        total = 0.0;
    }
    double sum = 0.0, worst = 0.0;
    uint64_t worstBlock = 0;
    for (uint64_t b = 0; b < blocks; ++b)
    {
        sum += fastest[b];
        if (fastest[b] > worst)
        {
            worst = fastest[b];
            worstBlock = b;
        }
    }
    state.counters["worstOverMean"] = worst / (sum / (double) blocks);
    state.counters["worstBlock"] = (double) worstBlock;
}

// The chord changes played round and round, one block per iteration.
void scenario6ChordChanges (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    if (! setUpChordChanges (rig))
    {
        state.SkipWithError ("factory preset missing");
        return;
    }
    PhrasePlayer player (chordChangesStory (rate), chordChangesLength (rate), block);
    for (uint64_t b = 0; b < (uint64_t) (rate / (double) block); ++b) // a warm-up second
        player.renderNext (rig);
    measureBlocks (state, rig, block, [&] { player.renderNext (rig); });
}

// Scenario 2's phrase (note-ons every eighth) with the preset loaded again at block 100: its
// values posted as a host's state restore posts them, the block after renders the change.
void scenarioSpikes2BassSequence (benchmark::State& state)
{
    std::unique_ptr<PhrasePlayer> player;
    measureSpikes (
        state,
        [&] (EngineRig& rig, uint64_t block)
        {
            rig.loadFactoryPreset (bassSequenceEntry);
            rig.setPlaying (true);
            player = std::make_unique<PhrasePlayer> (rate, block);
        },
        [] (EngineRig& rig, uint64_t b)
        {
            if (b == 100)
                rig.loadFactoryPreset (bassSequenceEntry);
        },
        [&] (EngineRig& rig, uint64_t, uint64_t) { player->renderNext (rig); });
}

// The chord struck at block 10, released at block 120 and struck again at block 160 while it
// still rings, over a given sound.
template <typename SetUp>
void measureChordSpikes (benchmark::State& state, SetUp&& setUp)
{
    measureSpikes (
        state, [&setUp] (EngineRig& rig, uint64_t) { setUp (rig); }, [] (EngineRig&, uint64_t) {},
        [] (EngineRig& rig, uint64_t b, uint64_t block)
        {
            if (b == 10 || b == 160)
                holdChord (rig);
            if (b == 120)
                releaseChord (rig);
            rig.renderBlock (block);
        });
}

void scenarioSpikes3Chord (benchmark::State& state) { measureChordSpikes (state, setUpChordSound); }
void scenarioSpikes3ChordDefaultPreset (benchmark::State& state)
{
    measureChordSpikes (state, [] (EngineRig& rig) { setUpChordChanges (rig); });
}

// The whole chord-changes story, rendered `runs` times from scratch after a warm-up second, with
// every block keeping its fastest time, as in measureSpikes. A note's start costs what the block a
// chord starts in takes beyond the block before it, over the chord's twelve notes; a note's end
// likewise at releases. worstBlock says where the worst block fell (a chord starts every
// 1.5 s: at block 1125 × k at 64 frames, near 140.6 × k at 512). The story's first chord in the
// very first block of a freshly built engine (the preset's reset in the same block, every cache
// cold) is a spike of another kind, reported on its own as coldStartOverMean. The first chord after
// the silent warm-up still finds the voices' code, their table rows and the effects' sounding path
// gone cold, as a song's first chord after a rest does; afterFirstChordOverMean is the worst block
// once the engine has played, every chord then following a released one.
// noteOnMicros counts from a block in which every voice rests, so it holds what a sounding voice's
// block costs as well as what its note's start adds; noteStartOverHeldMicros counts from a block
// of the held chord a few blocks on (its twelve voices sounding, none of them new), per note:
// what the start itself costs (the attack's first steps, the allocation, the voices' code, table
// rows and state fetched again after the rest, a host block cut in two at a start within it).
void scenarioSpikes6ChordChanges (benchmark::State& state)
{
    // The held block compared with: past the filters' and envelopes' first changes of the note.
    constexpr int heldBlocksLater = 4;
    const auto block = (uint64_t) state.range (0);
    const auto length = chordChangesLength (rate);
    constexpr int runs = 5;
    std::vector<double> fastest ((std::size_t) ((length + block - 1) / block), 1.0e30);
    double coldStart = 1.0e30;
    for (auto _ : state)
    {
        double total = 0.0;
        for (int r = 0; r < runs; ++r)
        {
            {
                EngineRig cold (rate);
                if (! setUpChordChanges (cold))
                {
                    state.SkipWithError ("factory preset missing");
                    return;
                }
                PhrasePlayer player (chordChangesStory (rate), length, block);
                const double start = threadSeconds();
                player.renderNext (cold);
                coldStart = std::min (coldStart, elapsedSince (start));
            }
            EngineRig rig (rate);
            setUpChordChanges (rig);
            rig.renderSeconds (1.0, block);
            PhrasePlayer player (chordChangesStory (rate), length, block);
            for (auto& f : fastest)
            {
                const double start = threadSeconds();
                player.renderNext (rig);
                const double elapsed = elapsedSince (start);
                f = std::min (f, elapsed);
                total += elapsed;
            }
        }
        state.SetIterationTime (total);
    }

    double sum = 0.0, worst = 0.0, worstLater = 0.0;
    std::size_t worstBlock = 0;
    for (std::size_t b = 0; b < fastest.size(); ++b)
    {
        sum += fastest[b];
        if (fastest[b] > worst)
        {
            worst = fastest[b];
            worstBlock = b;
        }
        if (b > 0)
            worstLater = std::max (worstLater, fastest[b]);
    }
    // `against`: the block compared with, counted from the one the chord's event falls in.
    const auto perNote = [&] (uint64_t (*frameOf) (double, int), int against)
    {
        double extra = 0.0;
        for (int c = 1; c < chordChangeCount; ++c)
        {
            const auto b = (std::size_t) (frameOf (rate, c) / block);
            extra += fastest[b] - fastest[(std::size_t) ((int64_t) b + against)];
        }
        return extra / (double) ((chordChangeCount - 1) * (int) chordNotes.size()) * 1.0e6;
    };
    const double mean = sum / (double) fastest.size();
    state.counters["worstOverMean"] = worst / mean;
    state.counters["worstBlock"] = (double) worstBlock;
    state.counters["coldStartOverMean"] = coldStart / mean;
    state.counters["afterFirstChordOverMean"] = worstLater / mean;
    state.counters["realTimeFactor"] = (double) length / rate / sum;
    state.counters["noteOnMicros"] = perNote (chordChangeStart, -1);
    state.counters["noteOffMicros"] = perNote (chordChangeRelease, -1);
    state.counters["noteStartOverHeldMicros"] = perNote (chordChangeStart, heldBlocksLater);
}

// With unison 6 the allocation steals as it goes.
void scenarioSpikes4WorstCase (benchmark::State& state) { measureChordSpikes (state, setUpWorstCase); }
} // namespace

BENCHMARK (scenario1Idle)->Arg (512)->Arg (64)->UseManualTime()->Apply (blocksFromEnvironment)->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario2BassSequence)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario3Chord)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario3ChordDefaultPreset)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario3ChordOwnLfos)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioSyncLead)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario4WorstCase)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioChordUnderBend)
    ->Arg (512)
    ->Arg (64)
    ->Arg (16)
    ->Arg (1)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario6ChordChanges)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Apply (blocksFromEnvironment)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario5ReleaseTail)->Arg (512)->Arg (64)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);

BENCHMARK (scenarioSpikes2BassSequence)->Arg (512)->Arg (64)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (scenarioSpikes3Chord)->Arg (512)->Arg (64)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (scenarioSpikes3ChordDefaultPreset)
    ->Arg (512)
    ->Arg (64)
    ->UseManualTime()
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (scenarioSpikes4WorstCase)->Arg (512)->Arg (64)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (scenarioSpikes6ChordChanges)->Arg (512)->Arg (64)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
