/*
 * A test harness around the product kernel. The constructor prepares it at a given rate with two
 * channels and a 20 ms ramp, and gives it two 4096-frame output buffers. set() posts parameter
 * changes and midi() hands over three-byte events. process() and run() render one call into those
 * buffers.
 */
#pragma once

#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/VornakAnalogParameterList.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace ImmediateTest
{
// The product engine rendering stereo into its own buffers, prepared as the processor does it.
struct Engine
{
    explicit Engine (double rate = 44100.0)
    {
        // 20 ms of frames rounded down, through the float 0.02: at 44100 Hz this gives 881 frames.
        const auto ramp = (uint64_t) std::floor (rate * (double) 0.02f);
        kernel.sampleRate = rate;
        kernel.channels = 2;
        kernel.rampSamples = ramp;
        // The parameter list keeps its own ramp length, which must match the kernel's.
        kernel.getParameterList().rampSamples = (int64_t) ramp;
        kernel.prepare();
        // Each call renders at most 4096 frames, the size of these buffers.
        for (int c = 0; c < 2; ++c)
            data.emplace_back (4096, 0.0f);
        pointers[0] = data[0].data();
        pointers[1] = data[1].data();
    }

    void midi (int status, int d1, int d2)
    {
        const uint8_t b[3] = { (uint8_t) status, (uint8_t) d1, (uint8_t) d2 };
        kernel.handleMidiEvent (b, 3, 0, 0);
    }

    void set (int index, float plain) { kernel.setParameter (index, plain, 0); }

    void process (uint64_t n)
    {
        kernel.outputs = pointers;
        kernel.process (n, 0, 0);
        // The output pointers are attached only for the duration of a call.
        kernel.outputs = nullptr;
    }

    // Renders n frames; returns the left channel of the call.
    std::vector<float> run (uint64_t n)
    {
        process (n);
        return { data[0].begin(), data[0].begin() + (long) n };
    }

    VornakAnalogDSPKernel kernel;
    std::vector<std::vector<float>> data;
    float* pointers[2] {};
};
} // namespace ImmediateTest
