#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// An oscillator told that its frequency holds through the block reads only the first one and
// takes one table row, its phase sum's setup and its pulse in one pass. Whatever the frequency
// (beyond the band limit, 0, negative, infinite, NaN), waveform and duty (clamped, NaN), it must
// sound bit for bit as one that reads every frame.
TEST (OscillatorHeldFrequency, SoundsAsReadingEveryFrameForEveryWaveformAndFrequency)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    constexpr std::size_t frames = 517; // odd, so that every build has a tail
    std::vector<float> duty (frames);
    const float awkwardDuties[] { 0.5f, 0.0f, -3.0f, 0.01f, 0.2f, 0.99f, 1.5f, nan, 0.73f };
    for (std::size_t i = 0; i < frames; ++i)
        duty[i] = awkwardDuties[i % 9];

    for (const float position : { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.5f, 0.9f })
        for (const float hz : { 220.0f, 27.5f, 110.0f, 4186.0f, 23000.0f, 0.0f, -110.0f, inf, nan })
            for (const bool withDuty : { false, true })
                for (const bool shifted : { false, true })
                {
                    MultiWaveOscillator held, everyFrame;
                    held.prepare (2, 44100.0);
                    everyFrame.prepare (2, 44100.0);
                    std::vector<float> frequency (frames, hz), waveform (frames, position), offset (frames, 0.3f);
                    std::vector<float> a (frames), b (frames);
                    MultiWaveOscillatorInputs in;
                    in.frequency = frequency.data();
                    in.waveform = waveform.data();
                    in.waveformHeld = true;
                    in.duty = withDuty ? duty.data() : nullptr;
                    in.stereoPhase = shifted ? offset.data() : nullptr;
                    MultiWaveOscillatorInputs told = in;
                    told.frequencyHeld = true;
                    told.stereoPhaseHeld = shifted;
                    for (int block = 0; block < 3; ++block)
                    {
                        held.render (a.data(), frames, 1, told, nullptr);
                        everyFrame.render (b.data(), frames, 1, in, nullptr);
                        ASSERT_EQ (std::memcmp (a.data(), b.data(), frames * sizeof (float)), 0)
                            << "position " << position << ", " << hz << " Hz, duty " << withDuty << ", shifted "
                            << shifted << ", block " << block;
                        const float pa = held.getMasterPhase (1), pb = everyFrame.getMasterPhase (1);
                        ASSERT_EQ (std::memcmp (&pa, &pb, sizeof pa), 0) << position << " " << hz;
                    }
                }
}

// A held note's table row is kept from one block to the next. A new held frequency, or a new sample
// rate (a new band limit), must take its own row at once: block after block the held oscillator
// sounds as one that reads every frame.
TEST (OscillatorHeldFrequency, ANewHeldFrequencyOrSampleRateTakesItsOwnRowAtOnce)
{
    struct Block
    {
        float hz;
        double rate; // prepared anew when it changes
    };
    const Block blocks[] { { 220.0f, 48000.0 },  { 220.0f, 48000.0 }, { 4186.0f, 48000.0 }, { 27.5f, 48000.0 },
                           { 27.5f, 48000.0 },   { std::nanf (""), 48000.0 }, { 220.0f, 48000.0 },
                           { 220.0f, 32000.0 },  { 2093.0f, 32000.0 }, { 2093.0f, 96000.0 } };
    constexpr std::size_t frames = 203;
    for (const float position : { 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.9f })
    {
        MultiWaveOscillator held, everyFrame;
        double rate = 0.0;
        std::vector<float> waveform (frames, position), duty (frames, 0.3f), a (frames), b (frames);
        for (const auto& block : blocks)
        {
            if (block.rate != rate)
            {
                rate = block.rate;
                held.prepare (1, rate);
                everyFrame.prepare (1, rate);
            }
            std::vector<float> frequency (frames, block.hz);
            MultiWaveOscillatorInputs in;
            in.frequency = frequency.data();
            in.waveform = waveform.data();
            in.waveformHeld = true;
            in.duty = duty.data();
            MultiWaveOscillatorInputs told = in;
            told.frequencyHeld = true;
            held.render (a.data(), frames, 0, told, nullptr);
            everyFrame.render (b.data(), frames, 0, in, nullptr);
            ASSERT_EQ (std::memcmp (a.data(), b.data(), frames * sizeof (float)), 0)
                << "position " << position << ", " << block.hz << " Hz at " << rate << " Hz";
        }
    }
}
