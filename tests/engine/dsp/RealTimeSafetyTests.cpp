/*
 * Checks that a set of DSP units, once prepared, can run twenty blocks of 512 frames without a
 * single heap allocation. Every unit reads from and writes to a few shared buffers inside one
 * lambda. One block runs before counting starts, and a scoped counter must read zero after the
 * twenty counted blocks.
 */
#include <gtest/gtest.h>

#include "engine/sources/ADSR.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/dsp/DryWet.h"
#include "engine/dsp/Gain.h"
#include "engine/sources/Lfo.h"
#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/Noise.h"
#include "engine/dsp/PeakMeter.h"
#include "processor/AllocationCounter.h"

#include <vector>

// After prepare, no unit's per-block work may allocate: it runs on the audio thread.
TEST (RealTimeSafety, DspUnitsDoNotAllocateWhileProcessing)
{
    // All buffers hold 512 frames, so each unit's process call covers a whole buffer.
    constexpr std::size_t n = 512;
    // The values are constant: audio 0.25, wet 0.5, control 50, gate 1 (held open), and out
    // starting at zero.
    std::vector<float> audio (n, 0.25f), wet (n, 0.5f), control (n, 50.0f), gate (n, 1.0f), out (n);

    Gain gain;
    VornakDSP::DryWet mix;
    PeakMeter meter;
    StateVariableFilter filter (BiquadType::lowPass);
    EffectsFilter effectsFilter (BiquadType::peaking);
    MultiWaveOscillator master, slave;
    VornakDSP::ADSR env;
    VornakDSP::Noise noise;
    Lfo lfo;
    // Gain, DryWet and the ADSR are prepared for one channel and the rest for two, which covers
    // the channels 0 and 1 that the loop inside block visits.
    gain.prepare (1, 48000.0);
    mix.prepare (1, 48000.0);
    meter.prepare (2, 48000.0);
    filter.prepare (2, 48000.0);
    effectsFilter.prepare (2, 48000.0);
    master.prepare (2, 48000.0);
    slave.prepare (2, 48000.0);
    env.prepare (1, 48000.0);
    lfo.prepare (2, 48000.0);
    lfo.setSmoothing (true);

    // The parameter structs point into the same few buffers with their buffer flags set, so the
    // per-sample control paths are the ones measured, not only the constant ones.
    GainParameters gp;
    gp.gainBuffer = control.data();
    gp.hasBuffer = true;
    BiquadFilterParameters bp;
    bp.cutoffBuffer = control.data();
    bp.hasCutoffBuffer = true;
    bp.resonanceBuffer = wet.data();
    bp.hasResonanceBuffer = true;
    MultiWaveOscillatorInputs oi;
    oi.frequency = control.data();
    oi.waveform = wet.data();
    oi.duty = wet.data();
    oi.stereoPhase = wet.data();
    VornakDSP::ADSRParameters ap;
    ap.attack.constant = 5.0f;
    ap.decay.buffer = control.data();
    ap.decay.useBuffer = true;
    ap.sustain.constant = 0.5f;
    ap.release.constant = 100.0f;
    LfoParameters lp;
    lp.rate = wet.data();
    lp.amount = control.data();
    lp.stereoPhase = wet.data();

    // Captured by reference, so every call reuses the same units and buffers and each unit's state
    // carries from one block to the next.
    auto block = [&]
    {
        gain.process (audio.data(), n, gp);
        mix.process (audio.data(), wet.data(), audio.data(), n, control.data());
        for (std::size_t c = 0; c < 2; ++c)
        {
            meter.process (audio.data(), n, c, {});
            filter.process (audio.data(), n, c, bp, 0);
            effectsFilter.process (audio.data(), n, c, 2000.0f, 3.0f, 6.0f);
            master.render (out.data(), n, c, oi, nullptr);
            // The slave renders with the master passed in, after the master has rendered the same
            // channel.
            slave.render (out.data(), n, c, oi, &master);
            lfo.process (out.data(), n, c, lp, gate.data());
        }
        env.process (out.data(), n, gate.data(), wet.data(), gate.data(), ap);
        noise.generate (out.data(), n);
    };

    block(); // warm-up: the wavetables and any lazily built state
    // The counter is built only after the warm-up block, so whatever the first block allocates is
    // excluded and only the twenty blocks after it are counted.
    AllocationCounter::ScopedCount count;
    for (int i = 0; i < 20; ++i)
        block();
    EXPECT_EQ (count.allocations(), 0u);
}
