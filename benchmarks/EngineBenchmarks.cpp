#include "EngineScenarios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

/*
    Whole-engine scenarios at 48 kHz, single-threaded, in host blocks of 512 and 64 frames.

    Each iteration renders one host block; its time is the thread's CPU time (so other work on a
    shared machine does not count against the engine), fed to the library as manual time, so the
    "Time" column is the mean CPU time per block. Counters:
      - realTimeFactor: seconds of audio per CPU second (50 = the engine uses 2 % of a core);
      - worstOverMean: the slowest measured block over the mean block;
      - p999OverMean: the block at the 99.9th percentile over the mean (on a shared machine the
        single worst block often carries a preemption or interrupt the thread was charged for);
    Every scenario renders a warm-up second before it measures.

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
        render();
        const double elapsed = threadSeconds() - start;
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

void scenario3Chord (benchmark::State& state)
{
    const auto block = (uint64_t) state.range (0);
    EngineRig rig (rate);
    setUpChordSound (rig);
    rig.renderBlock (block);
    holdChord (rig);
    rig.renderSeconds (1.0, block);
    measureBlocks (state, rig, block, [&] { rig.renderBlock (block); });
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
    state.counters["idleRealTimeFactor"] = idle.total > 0.0 ? (double) idle.blocks * (double) block / rate / idle.total : 0.0;
    state.counters["idleWorstOverMean"] = idle.mean() > 0.0 ? idle.worst / idle.mean() : 0.0;
}
} // namespace

BENCHMARK (scenario1Idle)->Arg (512)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario2BassSequence)->Arg (512)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario3Chord)->Arg (512)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario4WorstCase)->Arg (512)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (scenario5ReleaseTail)->Arg (512)->Arg (64)->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
