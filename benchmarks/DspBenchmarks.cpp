#include <benchmark/benchmark.h>

#include "engine/sources/ADSR.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/fx/Effects.h"
#include "parameters/VornakAnalogParameterList.h"
#include "engine/sources/Lfo.h"
#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/PhaseSum.h"

#include <cmath>
#include <vector>

// Costs of the per-voice sound sources and filter for one 512-frame block at 48 kHz.
namespace
{
constexpr std::size_t frames = 512;
}

static void oscillatorMorphBlock (benchmark::State& state)
{
    MultiWaveOscillator osc;
    osc.prepare (1, 48000.0);
    std::vector<float> frequency (frames, 220.0f), waveform (frames, 0.5f), out (frames);
    MultiWaveOscillatorInputs in;
    in.frequency = frequency.data();
    in.waveform = waveform.data();
    for (auto _ : state)
    {
        osc.render (out.data(), frames, 0, in, nullptr);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) frames);
}
BENCHMARK (oscillatorMorphBlock);

// One pure waveform per run (sine, triangle, saw, pulse) on a slot that takes a stereo offset,
// as every unison copy but the first does: a held 220 Hz note, told held as the voice tells it.
static void renderWaveformBlocks (benchmark::State& state, float hz)
{
    MultiWaveOscillator osc;
    osc.prepare (2, 48000.0);
    const float position = (float) state.range (0) / 3.0f;
    std::vector<float> frequency (frames, hz), waveform (frames, position), offset (frames, 0.25f), out (frames);
    MultiWaveOscillatorInputs in;
    in.frequency = frequency.data();
    in.waveform = waveform.data();
    in.waveformHeld = true;
    in.frequencyHeld = true;
    in.stereoPhase = offset.data();
    in.stereoPhaseHeld = true;
    for (auto _ : state)
    {
        osc.render (out.data(), frames, 1, in, nullptr);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) frames);
}
static void oscillatorWaveformBlock (benchmark::State& state) { renderWaveformBlocks (state, 220.0f); }
BENCHMARK (oscillatorWaveformBlock)->DenseRange (0, 3);

// The same at 55 Hz, where the table reads of a vector lie close together.
static void oscillatorLowWaveformBlock (benchmark::State& state) { renderWaveformBlocks (state, 55.0f); }
BENCHMARK (oscillatorLowWaveformBlock)->DenseRange (2, 3);

// At 1760 Hz a vector's reads spread over about 100 entries (the widest window of vectors), at
// 3520 Hz over more than any window holds.
static void oscillatorHighWaveformBlock (benchmark::State& state) { renderWaveformBlocks (state, 1760.0f); }
BENCHMARK (oscillatorHighWaveformBlock)->DenseRange (2, 3);
static void oscillatorTopWaveformBlock (benchmark::State& state) { renderWaveformBlocks (state, 3520.0f); }
BENCHMARK (oscillatorTopWaveformBlock)->DenseRange (2, 3);

// A chord's held phases side by side (12 or 24 chains, one a lane, every phase kept): the serial
// sums wait on each frame's step, so what a step costs in waiting shows here.
static void phaseSumsOfHeldChains (benchmark::State& state)
{
    const auto count = (std::size_t) state.range (0);
    std::vector<float> phase (count), frequency (count);
    std::vector<std::vector<float>> phases (count, std::vector<float> (frames));
    std::vector<float*> out (count);
    for (std::size_t c = 0; c < count; ++c)
    {
        phase[c] = 0.1f * (float) c;
        frequency[c] = 65.0f * std::pow (1.06f, (float) c);
        out[c] = phases[c].data();
    }
    for (auto _ : state)
    {
        PhaseSum::sumsOfHeldBlocks (phase.data(), frequency.data(), 48000.0, out.data(), count, frames);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) (frames * count));
}
BENCHMARK (phaseSumsOfHeldChains)->Arg (12)->Arg (24);

static void biquadModulatedBlock (benchmark::State& state)
{
    BiquadFilter filter (BiquadType::lowPass);
    filter.prepare (1, 48000.0);
    filter.setSubBlockLength (32);
    std::vector<float> audio (frames, 0.25f), cutoff (frames), resonance (frames, 6.0f);
    for (std::size_t i = 0; i < frames; ++i)
        cutoff[i] = 500.0f + 4.0f * (float) i;
    BiquadFilterParameters p;
    p.cutoffBuffer = cutoff.data();
    p.hasCutoffBuffer = true;
    p.resonanceBuffer = resonance.data();
    p.hasResonanceBuffer = true;
    for (auto _ : state)
    {
        filter.process (audio.data(), frames, 0, p);
        benchmark::DoNotOptimize (audio.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) frames);
}
BENCHMARK (biquadModulatedBlock);

// The voice's filter, cutoff moving every sample, coefficients taken every 32.
static void stateVariableModulatedBlock (benchmark::State& state)
{
    StateVariableFilter filter (BiquadType::lowPass);
    filter.prepare (1, 48000.0);
    filter.setSubBlockLength (32);
    std::vector<float> audio (frames, 0.25f), cutoff (frames), resonance (frames, 6.0f);
    for (std::size_t i = 0; i < frames; ++i)
        cutoff[i] = 500.0f + 4.0f * (float) i;
    BiquadFilterParameters p;
    p.cutoffBuffer = cutoff.data();
    p.hasCutoffBuffer = true;
    p.resonanceBuffer = resonance.data();
    p.hasResonanceBuffer = true;
    std::uint64_t position = 0;
    for (auto _ : state)
    {
        filter.process (audio.data(), frames, 0, p, position);
        position += frames;
        benchmark::DoNotOptimize (audio.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) frames);
}
BENCHMARK (stateVariableModulatedBlock);

static void envelopeBlock (benchmark::State& state)
{
    VornakDSP::ADSR env;
    env.prepare (1, 48000.0);
    std::vector<float> gate (frames, 1.0f), velocity (frames, 1.0f), out (frames);
    VornakDSP::ADSRParameters p;
    p.attack.constant = 5.0f;
    p.decay.constant = 200.0f;
    p.sustain.constant = 0.5f;
    p.release.constant = 300.0f;
    for (auto _ : state)
    {
        env.process (out.data(), frames, gate.data(), velocity.data(), nullptr, p);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) frames);
}
BENCHMARK (envelopeBlock);

// Notes as the voices play them at 48 kHz (velocity 100): every `callsPerNote` calls of
// `length` frames the envelope starts afresh, its gate up for the first `heldCalls` calls and
// down after; range(0) = 1: no one reads the output.
static void runEnvelopeNotes (benchmark::State& state, float attack, float decay, float sustain, float release,
                              std::size_t length, int64_t callsPerNote, int64_t heldCalls)
{
    VornakDSP::ADSR env;
    env.prepare (1, 48000.0);
    std::vector<float> up (length, 1.0f), down (length, 0.0f), out (length);
    const float velocity = 100.0f / 127.0f;
    VornakDSP::ADSRParameters p;
    p.attack.constant = attack;
    p.decay.constant = decay;
    p.sustain.constant = sustain;
    p.release.constant = release;
    p.gateHeld = p.velocityHeld = true;
    p.outputUnread = state.range (0) == 1;
    int64_t calls = 0;
    for (auto _ : state)
    {
        const auto call = calls++ % callsPerNote;
        if (call == 0)
            env.reset();
        env.process (out.data(), length, call < heldCalls ? up.data() : down.data(), &velocity, nullptr, p);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) length);
}

// A held note's decay (attack 1 ms, decay 450 ms towards 0.8), struck again every 1.5 s;
// range(1): the call length (61: calls that never line up with the decay's eight-frame steps).
static void envelopeDecayBlock (benchmark::State& state)
{
    const auto length = (std::size_t) state.range (1);
    runEnvelopeNotes (state, 1.0f, 450.0f, 0.8f, 90.0f, length, (int64_t) (72000 / length), 72000);
}
BENCHMARK (envelopeDecayBlock)->Args ({ 0, 512 })->Args ({ 1, 512 })->Args ({ 0, 61 });

// A note's release (the mod envelope's 500 ms) from its held level, struck again every 0.5 s.
static void envelopeReleaseBlock (benchmark::State& state)
{
    runEnvelopeNotes (state, 0.0f, 1.0f, 0.5f, 500.0f, frames, 47, 1);
}
BENCHMARK (envelopeReleaseBlock)->Arg (0)->Arg (1);

// A free sine LFO, its random generator drawn from as it runs.
static void runLfoBlock (benchmark::State& state, float hz, bool smoothed, std::size_t length)
{
    Lfo lfo;
    lfo.prepare (1, 48000.0);
    lfo.seedOwnRandom (1);
    lfo.setSmoothing (smoothed);
    std::vector<float> rate (length, hz), out (length);
    LfoParameters p;
    p.rate = rate.data();
    for (auto _ : state)
    {
        lfo.process (out.data(), length, 0, p, nullptr);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) length);
}

// range(0): the call length.
static void lfoBlock (benchmark::State& state) { runLfoBlock (state, 1.0f, false, (std::size_t) state.range (0)); }
BENCHMARK (lfoBlock)->Arg (512)->Arg (64);

static void lfoSmoothedBlock (benchmark::State& state) { runLfoBlock (state, 3.0f, true, frames); }
BENCHMARK (lfoSmoothedBlock);

// The effect chain after the voice sum on a stereo chord at 48 kHz, every parameter at its
// default (no buffer list), block length range(0): drive, ping-pong delay and reverb as the
// chord scenarios play them, and with range(1) = 1 the bit crusher and tremolo as well; in one
// call, as the engine runs them.
static void effectsChainBlock (benchmark::State& state)
{
    namespace P = ParameterIndex;
    const auto block = (std::size_t) state.range (0);
    Effects effects (nullptr);
    effects.prepare (2, 48000.0);
    effects.setImmediateParameter (P::DriveState, 1.0f);
    effects.setImmediateParameter (P::DelayState, 1.0f);
    effects.setImmediateParameter (P::ReverbState, 1.0f);
    effects.setImmediateParameter (P::DelayPingPong, 1.0f);
    effects.setImmediateParameter (P::BitCrusherState, (float) state.range (1));
    effects.setImmediateParameter (P::TremoloState, (float) state.range (1));

    // One second of a twelve-note chord of naive saws, the right channel a little detuned.
    constexpr std::size_t length = 48000;
    std::vector<float> chord[2] { std::vector<float> (length), std::vector<float> (length) };
    for (std::size_t c = 0; c < 2; ++c)
        for (int note = 0; note < 12; ++note)
        {
            const double hz = 65.4 * std::pow (2.0, (double) (note * 5 % 24) / 12.0) * (c == 0 ? 1.0 : 1.003);
            for (std::size_t i = 0; i < length; ++i)
            {
                const double phase = std::fmod (hz * (double) i / 48000.0, 1.0);
                chord[c][i] += (float) (0.05 * (2.0 * phase - 1.0));
            }
        }

    std::vector<float> left (block), right (block);
    std::size_t position = 0;
    for (auto _ : state)
    {
        if (position + block > length)
            position = 0;
        std::copy (chord[0].begin() + (std::ptrdiff_t) position, chord[0].begin() + (std::ptrdiff_t) (position + block),
                   left.begin());
        std::copy (chord[1].begin() + (std::ptrdiff_t) position, chord[1].begin() + (std::ptrdiff_t) (position + block),
                   right.begin());
        position += block;
        effects.processChain (left.data(), right.data(), block);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) block);
}
BENCHMARK (effectsChainBlock)->Args ({ 64, 0 })->Args ({ 512, 0 })->Args ({ 64, 1 });
