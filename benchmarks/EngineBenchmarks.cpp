#include <benchmark/benchmark.h>

static void emptyLoop (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (state.iterations());
}
BENCHMARK (emptyLoop);

BENCHMARK_MAIN();
