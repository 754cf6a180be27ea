#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"
#include "foundation/VectorOps.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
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

// Between the saw and the pulse a held note reads the saw's row once a frame for both (the pulse
// is the saw half a cycle or the duty on, less the saw). In every vector build, for blocks with
// and without a vector's tail, frequencies either side of a row's boundary, a moving duty, in the
// full band, the ring band and hard-synced, the morph must give the bits of reading the saw and
// the pulse apart and adding their weighted outputs, as a frequency that moves does.
TEST (OscillatorHeldFrequency, SawAndPulseMorphReadOnceGivesTheBitsOfTwoReadsInEveryBuild)
{
    const ForcedBuildsOnly restore;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rows change where 22050 / f crosses an even number: 220.5 Hz reads row 100, a hair below
    // it row 98; 11025 Hz row 2, below it row 1.
    const float frequencies[] { 220.5f, std::nextafter (220.5f, 0.0f), 11025.0f, std::nextafter (11025.0f, 0.0f),
                                27.5f, 1318.5f, 4186.0f };
    const std::size_t blockLengths[] { 1, 5, 64, 333 };
    const float awkwardDuties[] { 0.5f, 0.0f, 0.01f, 0.2f, 0.99f, 1.5f, nan, 0.73f, 0.31f };
    constexpr std::size_t slot = 1; // a slot that takes the stereo offset
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (target);
        const std::string build = VornakDSP::Vec::activeBuild();
        for (const float position : { 0.7f, 0.9f, 0.995f })
            for (const float hz : frequencies)
                for (const std::size_t frames : blockLengths)
                    for (const bool withDuty : { false, true })
                    {
                        // The saw and pulse read together (told the frequency holds) and apart.
                        std::array<MultiWaveOscillator, 2> together, apart, sources;
                        for (auto* oscillators : { &together, &apart, &sources })
                            for (auto& osc : *oscillators)
                                osc.prepare (2, 48000.0);
                        std::vector<float> frequency (frames, hz), sourceFrequency (frames, hz * 0.61f);
                        std::vector<float> waveform (frames, position), offset (frames, 0.3f), duty (frames);
                        std::vector<float> a (frames), b (frames);
                        MultiWaveOscillatorInputs apartIn;
                        apartIn.frequency = frequency.data();
                        apartIn.waveform = waveform.data();
                        apartIn.waveformHeld = true;
                        apartIn.duty = withDuty ? duty.data() : nullptr;
                        apartIn.stereoPhase = offset.data();
                        apartIn.stereoPhaseHeld = true;
                        MultiWaveOscillatorInputs togetherIn = apartIn, sourceIn = apartIn;
                        togetherIn.frequencyHeld = true;
                        sourceIn.frequency = sourceFrequency.data();
                        sourceIn.frequencyHeld = true;
                        for (std::size_t block = 0; block < 4; ++block)
                        {
                            for (std::size_t i = 0; i < frames; ++i)
                                duty[i] = awkwardDuties[(i + block) % 9];
                            const auto expectSame = [&] (const char* what) {
                                ASSERT_EQ (std::memcmp (a.data(), b.data(), frames * sizeof (float)), 0)
                                    << build << ", " << what << ": position " << position << ", " << hz << " Hz, "
                                    << frames << " frames, duty " << withDuty << ", block " << block;
                            };
                            // [0]: alone, with its ring band; [1]: synced to a source.
                            together[0].render (a.data(), frames, slot, togetherIn, nullptr);
                            apart[0].render (b.data(), frames, slot, apartIn, nullptr);
                            expectSame ("full band");
                            together[0].renderRingBand (a.data(), frames, slot, togetherIn, false, nullptr);
                            apart[0].renderRingBand (b.data(), frames, slot, apartIn, false, nullptr);
                            expectSame ("ring band");
                            std::vector<float> sourceOut (frames);
                            sources[0].render (sourceOut.data(), frames, slot, sourceIn, nullptr);
                            sources[1].render (sourceOut.data(), frames, slot, sourceIn, nullptr);
                            together[1].render (a.data(), frames, slot, togetherIn, &sources[0]);
                            apart[1].render (b.data(), frames, slot, apartIn, &sources[1]);
                            expectSame ("synced");
                        }
                    }
    }
}
