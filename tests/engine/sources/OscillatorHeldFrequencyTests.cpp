#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"
#include "foundation/VectorOps.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <algorithm>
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
    const Block blocks[] { { 220.0f, 48000.0 },  { 220.0f, 48000.0 },         { 4186.0f, 48000.0 }, { 27.5f, 48000.0 },
                           { 27.5f, 48000.0 },   { std::nanf (""), 48000.0 }, { 220.0f, 48000.0 },  { 220.0f, 32000.0 },
                           { 2093.0f, 32000.0 }, { 2093.0f, 96000.0 } };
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
// full band, a ring read, a quadrature read and hard-synced, the morph must give the bits of reading the saw and
// the pulse apart and adding their weighted outputs, as a frequency that moves does.
TEST (OscillatorHeldFrequency, SawAndPulseMorphReadOnceGivesTheBitsOfTwoReadsInEveryBuild)
{
    const ForcedBuildsOnly restore;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rows change where 22050 / f crosses an even number: 220.5 Hz reads row 100, a hair below
    // it row 98; 11025 Hz row 2, below it row 1.
    const float frequencies[] {
        220.5f, std::nextafter (220.5f, 0.0f), 11025.0f, std::nextafter (11025.0f, 0.0f), 27.5f, 1318.5f, 4186.0f
    };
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
                            const auto expectSame = [&] (const char* what)
                            {
                                ASSERT_EQ (std::memcmp (a.data(), b.data(), frames * sizeof (float)), 0)
                                    << build << ", " << what << ": position " << position << ", " << hz << " Hz, "
                                    << frames << " frames, duty " << withDuty << ", block " << block;
                            };
                            // [0]: alone, with its ring reads; [1]: synced to a source.
                            together[0].render (a.data(), frames, slot, togetherIn, nullptr);
                            apart[0].render (b.data(), frames, slot, apartIn, nullptr);
                            expectSame ("full band");
                            const std::vector<float> limits (frames, 9000.0f);
                            together[0].renderRingRead (a.data(), frames, slot, togetherIn, nullptr, limits.data(),
                                                        false);
                            apart[0].renderRingRead (b.data(), frames, slot, apartIn, nullptr, limits.data(), false);
                            expectSame ("ring band");
                            together[0].renderRingRead (a.data(), frames, slot, togetherIn, nullptr, nullptr, true);
                            apart[0].renderRingRead (b.data(), frames, slot, apartIn, nullptr, nullptr, true);
                            expectSame ("quadrature");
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

// A voice lists its oscillators' held blocks (listHeldReads) and makes all their reads in one call.
// Block after block, with phases summed ahead or not, a frequency that changes, a second slot
// that names the first as its twin, a morph or duty that changes, the reads listed into one list
// for two oscillators must write the bits and leave the phases that render gives; a block the list does not take (the sine, a
// moving morph, a stereo offset, a full list) must change nothing, for render to take it.
TEST (OscillatorHeldFrequency, HeldReadsListedTogetherSoundAsRenders)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr std::size_t frames = 67; // a vector's tail in every build
    struct Case
    {
        float position, hz;
        bool listed; // taken by the list
    };
    const Case cases[] { { 1.0f / 3.0f, 220.0f, true }, { 0.5f, 110.0f, true },   { 2.0f / 3.0f, 4186.0f, true },
                         { 0.9f, 27.5f, true },         { 1.0f, 23000.0f, true }, { 0.7f, 0.0f, true },
                         { 1.0f, nan, true },           { 0.0f, 220.0f, false },  { 0.1f, 220.0f, false } };
    for (const auto& c : cases)
        for (const bool withDuty : { false, true })
            for (const bool ahead : { false, true })
            {
                std::array<MultiWaveOscillator, 2> listed, rendered;
                for (auto& osc : listed)
                    osc.prepare (2, 48000.0);
                for (auto& osc : rendered)
                    osc.prepare (2, 48000.0);
                std::vector<float> waveform (frames, c.position), duty (frames, 0.3f);
                std::array<std::vector<float>, 4> a, b;
                for (auto& v : a)
                    v.assign (frames, 7.0f);
                for (auto& v : b)
                    v.assign (frames, 7.0f);
                for (int block = 0; block < 4; ++block)
                {
                    // The second oscillator a fifth above; the third block moves both; the
                    // last moves a listed morph to another listed one, and the duty to another
                    // buffer: no read a slot listed before may stand for it.
                    const float f1 = block == 2 ? c.hz * 1.01f : c.hz, f2 = f1 * 1.5f;
                    if (block == 3 && c.listed)
                        std::fill (waveform.begin(), waveform.end(), (c.position + 1.0f) / 2.0f);
                    std::vector<float> otherDuty (frames, 0.6f);
                    if (ahead)
                    {
                        const std::array<MultiWaveOscillator::HeldSum, 2> sums { { { &listed[0], 0, f1 },
                                                                                   { &listed[1], 0, f2 } } };
                        MultiWaveOscillator::sumHeldAhead (sums.data(), sums.size(), frames);
                    }
                    MultiWaveOscillatorInputs in;
                    in.frequencyHeld = true;
                    in.waveform = waveform.data();
                    in.waveformHeld = true;
                    in.duty = withDuty ? (block == 3 ? otherDuty.data() : duty.data()) : nullptr;
                    // Slot 1 follows slot 0 as its twin, as a voice's second channel does.
                    std::array<MultiWaveOscillatorInputs, 4> inputs { in, in, in, in };
                    inputs[0].frequency = inputs[1].frequency = &f1;
                    inputs[2].frequency = inputs[3].frequency = &f2;
                    inputs[1].twinSlot = inputs[3].twinSlot = 0;
                    MultiWaveOscillator::HeldReads reads;
                    for (std::size_t k = 0; k < 4; ++k)
                    {
                        auto& osc = listed[k / 2];
                        const float before = osc.getMasterPhase (k % 2);
                        const bool taken = osc.listHeldReads (a[k].data(), frames, k % 2, inputs[k], reads);
                        ASSERT_EQ (taken, c.listed) << c.position << " " << c.hz;
                        if (! taken)
                        {
                            const float after = osc.getMasterPhase (k % 2);
                            ASSERT_EQ (std::memcmp (&before, &after, sizeof before), 0);
                            osc.render (a[k].data(), frames, k % 2, inputs[k], nullptr);
                        }
                        rendered[k / 2].render (b[k].data(), frames, k % 2, inputs[k], nullptr);
                    }
                    reads.make();
                    for (std::size_t k = 0; k < 4; ++k)
                    {
                        ASSERT_EQ (std::memcmp (a[k].data(), b[k].data(), frames * sizeof (float)), 0)
                            << "position " << c.position << ", " << c.hz << " Hz, duty " << withDuty << ", ahead "
                            << ahead << ", block " << block << ", read " << k;
                        const float pa = listed[k / 2].getMasterPhase (k % 2),
                                    pb = rendered[k / 2].getMasterPhase (k % 2);
                        ASSERT_EQ (std::memcmp (&pa, &pb, sizeof pa), 0) << c.position << " " << c.hz << " " << k;
                    }
                }
            }

    // Blocks the list leaves to render: a moving morph, a stereo offset on slot 1, a full list.
    MultiWaveOscillator osc;
    osc.prepare (2, 48000.0);
    const float hz = 220.0f;
    std::vector<float> moving (frames, 0.5f), offset (frames, 0.25f), out (frames);
    moving[40] = 0.8f;
    MultiWaveOscillatorInputs in;
    in.frequency = &hz;
    in.frequencyHeld = true;
    in.waveform = moving.data();
    MultiWaveOscillator::HeldReads reads;
    EXPECT_FALSE (osc.listHeldReads (out.data(), frames, 0, in, reads));
    in.waveformHeld = true;
    in.stereoPhase = offset.data();
    EXPECT_FALSE (osc.listHeldReads (out.data(), frames, 1, in, reads));
    EXPECT_TRUE (osc.listHeldReads (out.data(), frames, 0, in, reads)); // slot 0 takes no offset
    reads.count = MultiWaveOscillator::HeldReads::most - 1;
    EXPECT_FALSE (osc.listHeldReads (out.data(), frames, 0, in, reads));
    EXPECT_EQ (osc.getMasterPhase (1), 0.0f);
}

// A held chord lists the very same reads block after block, and a slot whose block repeats the one
// it listed last takes that list again without forming it; a new frequency of the same shape (a
// note's next block after a bend, the voice's next note after a reset) takes it with the rows
// formed anew. Only those may: the block after a listed one, with its phases summed ahead for it,
// changes one thing at a time (and the first case nothing), and every slot must sound and end its
// phase as render leaves it.
TEST (OscillatorHeldFrequency, AHeldBlockTakesItsListedReadsAgainOnlyWhereItRepeats)
{
    constexpr std::size_t frames = 67;
    // What the second block hands over; the first hands over the defaults.
    struct Block
    {
        float hz = 220.0f; // oscillator 1's, a fifth below oscillator 2's
        float summedHz = 0.0f; // the frequency summed ahead when not hz (0: hz)
        bool summed = true; // summed ahead at all
        float position = 0.9f; // saw and pulse: the duty is heard
        bool otherDuty = false; // the duty in another buffer, of another value
        bool otherOut = false; // written into other buffers
        bool twin = false; // slot 1 names slot 0 as its twin
        bool offset = false; // a stereo offset, which slot 1 takes
        bool reset = false; // both oscillators reset before it
    };
    struct Case
    {
        const char* name;
        Block second;
    };
    const auto with = [] (auto change)
    {
        Block b;
        change (b);
        return b;
    };
    const Case cases[] {
        { "the same block", {} },
        { "a glide's step within the row", with ([] (Block& b) { b.hz = 220.5f; }) },
        { "a bend across a row boundary", with ([] (Block& b) { b.hz = 466.0f; }) },
        { "summed ahead at another frequency", with ([] (Block& b) { b.summedHz = 233.0f; }) },
        { "not summed ahead", with ([] (Block& b) { b.summed = false; }) },
        { "another morph position", with ([] (Block& b) { b.position = 0.75f; }) },
        { "a position past the end that clamps to another", with ([] (Block& b) { b.position = 1.5f; }) },
        { "the duty in another buffer", with ([] (Block& b) { b.otherDuty = true; }) },
        { "other output buffers", with ([] (Block& b) { b.otherOut = true; }) },
        { "a twin named", with ([] (Block& b) { b.twin = true; }) },
        // Slot 1 then reads slot 0's phases, its own buffer holding the first block's.
        { "a twin named, nothing summed ahead", with (
                                                    [] (Block& b)
                                                    {
                                                        b.twin = true;
                                                        b.summed = false;
                                                    }) },
        { "a stereo offset", with ([] (Block& b) { b.offset = true; }) },
        { "a reset between", with ([] (Block& b) { b.reset = true; }) },
        { "a reset and a new note in the same row", with (
                                                        [] (Block& b)
                                                        {
                                                            b.reset = true;
                                                            b.hz = 219.0f;
                                                        }) },
        { "a reset and a new note in another row", with (
                                                       [] (Block& b)
                                                       {
                                                           b.reset = true;
                                                           b.hz = 330.0f;
                                                       }) },
    };
    for (const auto& c : cases)
    {
        // Two oscillators of two slots each: enough held sums for them to be summed ahead.
        std::array<MultiWaveOscillator, 2> listed, rendered;
        for (auto* set : { &listed, &rendered })
            for (auto& osc : *set)
                osc.prepare (2, 48000.0);
        std::vector<float> duty (frames, 0.3f), otherDuty (frames, 0.6f), offset (frames, 0.25f);
        std::array<std::array<std::vector<float>, 4>, 2> a, b; // [other output][oscillator × 2 + slot]
        for (auto* outs : { &a, &b })
            for (auto& set : *outs)
                for (auto& v : set)
                    v.assign (frames, 7.0f);
        for (int block = 0; block < 3; ++block)
        {
            // The third block is the same as the second: listed anew, then taken again.
            const Block k = block == 0 ? Block {} : c.second;
            if (block == 1 && k.reset)
                for (auto* set : { &listed, &rendered })
                    for (auto& osc : *set)
                        osc.reset();
            const std::array<float, 2> hz { k.hz, k.hz * 1.5f };
            const float summedHz = k.summedHz > 0.0f ? k.summedHz : k.hz;
            if (k.summed)
            {
                const std::array<MultiWaveOscillator::HeldSum, 4> sums { {
                    { &listed[0], 0, summedHz },
                    { &listed[0], 1, summedHz },
                    { &listed[1], 0, summedHz * 1.5f },
                    { &listed[1], 1, summedHz * 1.5f },
                } };
                MultiWaveOscillator::sumHeldAhead (sums.data(), sums.size(), frames);
            }
            const std::vector<float> waveform (frames, k.position);
            auto& outA = a[k.otherOut ? 1 : 0];
            auto& outB = b[k.otherOut ? 1 : 0];
            MultiWaveOscillator::HeldReads reads;
            for (std::size_t j = 0; j < 4; ++j)
            {
                const std::size_t slot = j % 2;
                MultiWaveOscillatorInputs in;
                in.frequency = &hz[j / 2];
                in.frequencyHeld = true;
                in.waveform = waveform.data();
                in.waveformHeld = true;
                in.duty = k.otherDuty ? otherDuty.data() : duty.data();
                in.stereoPhase = k.offset ? offset.data() : nullptr;
                in.stereoPhaseHeld = k.offset;
                if (k.twin && slot == 1)
                    in.twinSlot = 0;
                auto& osc = listed[j / 2];
                if (! osc.listHeldReads (outA[j].data(), frames, slot, in, reads))
                    osc.render (outA[j].data(), frames, slot, in, nullptr);
                rendered[j / 2].render (outB[j].data(), frames, slot, in, nullptr);
            }
            reads.make();
            for (std::size_t j = 0; j < 4; ++j)
            {
                ASSERT_EQ (std::memcmp (outA[j].data(), outB[j].data(), frames * sizeof (float)), 0)
                    << c.name << ", block " << block << ", oscillator " << j / 2 + 1 << " slot " << j % 2;
                const float pa = listed[j / 2].getMasterPhase (j % 2), pb = rendered[j / 2].getMasterPhase (j % 2);
                ASSERT_EQ (std::memcmp (&pa, &pb, sizeof pa), 0) << c.name << ", block " << block << ", " << j;
            }
        }
    }
}
