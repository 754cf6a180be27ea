#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/VornakAnalogParameterList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The whole engine at 48 kHz in blocks of 512 with 1, 6 or 12 held voices (poly mode, default
// sound, effects as the table sets them). "realTimeFactor" is seconds of audio rendered per
// second of processing: above 1 the engine keeps up with real time on one core.
// range(1) shapes the oscillators: 0 the default sines, 1 both saws, 2 both saws in a ring
// product at full level, 3 both saws with oscillator 2 hard-synced, 4 both saws with oscillator 2
// hard-synced in a ring product at full level.
static void engineHeldVoices (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr uint64_t block = 512;
    const int voiceCount = (int) state.range (0);

    VornakAnalogDSPKernel kernel;
    kernel.sampleRate = rate;
    kernel.channels = 2;
    kernel.rampSamples = (uint64_t) std::floor (rate * (double) 0.02f);
    kernel.getParameterList().rampSamples = (int64_t) kernel.rampSamples.load();
    kernel.prepare();
    kernel.setParameter (ParameterIndex::PolyMode, 1, 0);
    if (state.range (1) >= 1)
    {
        kernel.setParameter (ParameterIndex::Osc1Waveform, 2.0f / 3.0f, 0);
        kernel.setParameter (ParameterIndex::Osc2Waveform, 2.0f / 3.0f, 0);
        kernel.setParameter (ParameterIndex::Osc2Octave, 1, 0);
    }
    if (state.range (1) == 2 || state.range (1) == 4)
        kernel.setParameter (ParameterIndex::RingLevel, 100, 0);
    if (state.range (1) >= 3)
        kernel.setParameter (ParameterIndex::OscHardSync, 1, 0);

    std::vector<float> left (block), right (block);
    float* channels[2] = { left.data(), right.data() };
    kernel.outputs = channels;
    kernel.process (block, 0, 0);

    for (int v = 0; v < voiceCount; ++v)
    {
        const uint8_t noteOn[3] = { 0x90, (uint8_t) (48 + 3 * v), 100 };
        kernel.handleMidiEvent (noteOn, 3, 0, 0);
    }
    for (int b = 0; b < 20; ++b)
        kernel.process (block, 0, 0);

    for (auto _ : state)
    {
        kernel.process (block, 0, 0);
        benchmark::DoNotOptimize (left.data());
    }
    kernel.outputs = nullptr;

    state.counters["realTimeFactor"] =
        benchmark::Counter ((double) state.iterations() * (double) block / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (engineHeldVoices)->ArgsProduct ({ { 1, 6, 12 }, { 0, 1, 2, 3, 4 } })->Unit (benchmark::kMicrosecond);
