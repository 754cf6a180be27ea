#include <gtest/gtest.h>

#include "engine/fx/Effects.h"
#include "processor/AllocationCounter.h"
#include "engine/kernel/ParameterBufferList.h"
#include "parameters/VornakAnalogParameterList.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace P = ParameterIndex;

namespace
{
// An effect chain whose parameter buffers hold constant engine values, as the engine's
// smoothers would after settling.
class ChainFixture
{
public:
    explicit ChainFixture (std::map<int, float> values) : effects (&buffers)
    {
        for (const auto& [index, value] : values)
        {
            auto& storage = constants[index];
            storage.assign (4096, value);
            buffers.ensureEntry (index);
            buffers.setBlockBuffer (index, storage.data(), false);
        }
    }

    void prepare (int channels, double rate) { effects.prepare (channels, rate); }

    void switchAll (bool on)
    {
        for (int index : { P::BitCrusherState, P::TremoloState, P::DriveState, P::DelayState, P::ReverbState })
            effects.setImmediateParameter (index, on ? 1.0f : 0.0f);
    }

    void process (float* left, float* right, std::size_t frames)
    {
        buffers.beginCall (static_cast<int64_t> (frames));
        effects.process (left, frames, 0);
        effects.process (right, frames, 1);
        effects.processReverb (left, right, frames);
    }

    // Both channels in one call, then the reverb.
    void processStereo (float* left, float* right, std::size_t frames)
    {
        buffers.beginCall (static_cast<int64_t> (frames));
        effects.processStereo (left, right, frames);
        effects.processReverb (left, right, frames);
    }

    // The whole chain in one call, as the engine runs it.
    void processChain (float* left, float* right, std::size_t frames)
    {
        buffers.beginCall (static_cast<int64_t> (frames));
        effects.processChain (left, right, frames);
    }

    // The buffer behind a setting, for tests that move it.
    float* knob (int index) { return const_cast<float*> (buffers.getBuffer (0, index)); }

    ParameterBufferList buffers;
    Effects effects;

private:
    std::map<int, std::vector<float>> constants;
};

// Every setting at the top of its range (the crusher's top is its bypass).
std::map<int, float> maximumSettings()
{
    return { { P::DriveGain, 36.0f },        { P::DriveMix, 100.0f },          { P::DriveHighTone, 12.0f },
             { P::DriveLowTone, 12.0f },     { P::BitCrusherBitDepth, 16.0f }, { P::BitCrusherRate, 100.0f },
             { P::TremoloRate, 20.0f },      { P::TremoloAmount, 100.0f },     { P::DelayFeedback, 1.0f },
             { P::DelayMix, 100.0f },        { P::DelayFreeTime, 2000.0f },    { P::DelayLowPass, 20000.0f },
             { P::DelayHighPass, 20000.0f }, { P::DelayStereo, 1.0f },         { P::ReverbPreDelay, 200.0f },
             { P::ReverbLowCut, 4000.0f },   { P::ReverbLength, 16.0f },       { P::ReverbMix, 100.0f },
             { P::ReverbColor, 18000.0f } };
}

// The loop at its most dangerous: full feedback through the widest passband at the shortest
// time, the longest reverb with the least low cut, a crusher that adds broadband steps.
std::map<int, float> loopStressSettings()
{
    auto s = maximumSettings();
    s[P::BitCrusherBitDepth] = 4.0f;
    s[P::BitCrusherRate] = 0.0f;
    s[P::DelayFreeTime] = 10.0f;
    s[P::DelayHighPass] = 20.0f;
    s[P::DelayLowPass] = 20000.0f;
    s[P::DelayStereo] = 0.0f;
    s[P::ReverbPreDelay] = 10.0f;
    s[P::ReverbLowCut] = 20.0f;
    s[P::ReverbColor] = 800.0f;
    return s;
}
} // namespace

TEST (Effects, ImmediateSettingsReachTheirEffects)
{
    ChainFixture chain ({});
    auto& fx = chain.effects;
    struct Case
    {
        int index;
        float value;
        std::function<bool()> check;
    };
    const Case cases[] = {
        { P::BitCrusherState, 0.0f, [&] { return ! fx.getCrusher().on; } },
        { P::TremoloState, 0.0f, [&] { return ! fx.getTremolo().on; } },
        { P::DriveState, 0.0f, [&] { return ! fx.getDrive().on; } },
        { P::DriveShape, 0.0f, [&] { return ! fx.getDrive().hardShape; } },
        { P::DelayState, 0.0f, [&] { return ! fx.getDelay().isOn(); } },
        { P::DelayPingPong, 0.0f, [&] { return ! fx.getDelay().pingPong; } },
        { P::DelaySyncMode, 0.0f, [&] { return ! fx.getDelay().sync; } },
        { P::DelaySyncTime, 0.1875f, [&] { return fx.getDelay().syncFraction == 0.1875f; } },
        { P::ReverbState, 0.0f, [&] { return ! fx.getReverb().isOn(); } },
        { P::DriveShape, 1.0f, [&] { return fx.getDrive().hardShape.load(); } },
        { P::DelayState, 0.5f, [&] { return fx.getDelay().isOn(); } },   // any non-zero value is on
        { P::DelaySyncTime, 0.25f, [&] { return fx.getDelay().syncFraction == 0.25f; } },
        { P::DelaySyncTime, 0.0f, [&] { return fx.getDelay().syncFraction == 0.25f; } },   // unusable: kept
        { P::DelaySyncTime, NAN, [&] { return fx.getDelay().syncFraction == 0.25f; } },
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (fx.setImmediateParameter (c.index, c.value)) << c.index;
        EXPECT_TRUE (c.check()) << c.index << " = " << c.value;
    }
    EXPECT_FALSE (fx.setImmediateParameter (P::ReverbMix, 1.0f));
}

TEST (Effects, AllSwitchedOffPassesTheSignalUnchanged)
{
    ChainFixture chain (maximumSettings());
    chain.prepare (2, 48000.0);
    chain.switchAll (false);
    std::vector<float> left (512), right (512);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = std::sin (static_cast<float> (i) * 0.05f);
    const auto original = left;
    chain.process (left.data(), right.data(), left.size());
    EXPECT_EQ (left, original);
    EXPECT_EQ (right, original);
}

TEST (Effects, MissingParameterBuffersPlayAtTheirDefaults)
{
    ChainFixture chain ({});   // no buffers at all
    chain.prepare (2, 44100.0);
    chain.switchAll (true);
    std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
    left[0] = right[0] = 1.0f;
    chain.process (left.data(), right.data(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
}

// Thirty seconds of a loud square wave through every effect at full tilt: the output stays
// finite and under a fixed ceiling at the low and high ends of the supported sample rates.
TEST (Effects, SoakAtFullFeedbackStaysFiniteAndBounded)
{
    // About +18 dBFS: the loop saturates towards 2, the tremolo doubles at most, and the reverb
    // adds its build-up; measured peaks stay under 2.
    constexpr float ceiling = 8.0f;
    for (double rate : { 22050.0, 32000.0, 96000.0, 192000.0 })
        for (int settings : { 0, 1 })
        {
            ChainFixture chain (settings == 0 ? maximumSettings() : loopStressSettings());
            chain.prepare (2, rate);
            chain.switchAll (true);
            chain.effects.setImmediateParameter (P::DelaySyncMode, 0.0f);

            const std::size_t block = 512;
            const auto total = static_cast<std::size_t> (rate * 30.0);
            std::vector<float> left (block), right (block);
            const auto period = static_cast<std::size_t> (rate / 110.0);
            float peak = 0.0f;
            for (std::size_t start = 0; start < total; start += block)
            {
                for (std::size_t i = 0; i < block; ++i)
                {
                    const auto k = start + i;
                    left[i] = (k % period) < period / 2 ? 1.0f : -1.0f;
                    right[i] = -left[i];
                }
                chain.process (left.data(), right.data(), block);
                for (std::size_t i = 0; i < block; ++i)
                {
                    if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                        FAIL() << rate << " Hz, settings " << settings << ": not finite at frame " << start + i;
                    peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
                }
            }
            RecordProperty ("peak_" + std::to_string (static_cast<int> (rate)) + "_" + std::to_string (settings),
                            std::to_string (peak));
            EXPECT_LT (peak, ceiling) << rate << " Hz, settings " << settings;
            // Something must come through (at the top of their ranges the filters leave little).
            EXPECT_GT (peak, settings == 0 ? 1.0e-3f : 0.5f) << rate << " Hz, settings " << settings;
        }
}

// Extreme, out-of-range and non-finite settings, changed every block: the chain's output stays
// finite. A NaN from upstream may pass through for a moment but never settles in a loop.
TEST (Effects, HostileSettingsAndInputsNeverProduceNonFiniteOutput)
{
    std::mt19937 random (1234);
    const float hostile[] = { -1.0e6f, -1.0f,    0.0f,   0.5f, 1.0f,     16.0f,
                              100.0f,  20000.0f, 1.0e6f, NAN,  INFINITY, -INFINITY };
    const auto pick = [&]
    { return hostile[std::uniform_int_distribution<std::size_t> (0, std::size (hostile) - 1) (random)]; };

    for (double rate : { 22050.0, 192000.0 })
    {
        auto settings = maximumSettings();
        ChainFixture chain (settings);
        chain.prepare (2, rate);
        std::vector<float*> knobs;
        for (auto& [index, value] : settings)
            knobs.push_back (const_cast<float*> (chain.buffers.getBuffer (0, index)));

        const std::size_t block = 256;
        // The pre-delay (at most 200 ms) and the crusher's hold pass a NaN on once, later.
        const auto poisoned = 100;
        const auto clean = poisoned + static_cast<int> (rate * 0.25 / block) + 1;
        std::vector<float> left (block), right (block);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        for (int b = 0; b < clean + 200; ++b)
        {
            for (float* knob : knobs)
                std::fill (knob, knob + 4096, pick());
            for (int index : { P::BitCrusherState, P::TremoloState, P::DriveState, P::DriveShape, P::DelayState,
                               P::DelayPingPong, P::DelaySyncMode, P::DelaySyncTime, P::ReverbState })
                chain.effects.setImmediateParameter (index, pick());
            chain.effects.setTempo (pick());

            for (std::size_t i = 0; i < block; ++i)
                left[i] = right[i] = noise (random);
            if (b == poisoned)
                left[17] = NAN;
            chain.process (left.data(), right.data(), block);
            if (b >= poisoned && b < clean)
                continue;
            for (std::size_t i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]))
                    << rate << " Hz, block " << b << ", frame " << i;
        }
    }
}

// Processing, switching and resetting after the first blocks never touch the heap.
TEST (Effects, ProcessingDoesNotAllocate)
{
    ChainFixture chain (loopStressSettings());
    chain.prepare (2, 44100.0);
    chain.switchAll (true);
    std::vector<float> left (4096, 0.25f), right (4096, -0.25f);
    chain.process (left.data(), right.data(), left.size());

    AllocationCounter::ScopedCount count;
    for (int block = 0; block < 20; ++block)
    {
        chain.effects.setImmediateParameter (P::DelayState, block % 3 == 0 ? 0.0f : 1.0f);
        chain.effects.setImmediateParameter (P::ReverbState, block % 4 == 0 ? 0.0f : 1.0f);
        chain.effects.setImmediateParameter (P::DelayPingPong, block % 2 == 0 ? 0.0f : 1.0f);
        if (block == 10)
            chain.effects.reset();
        chain.process (left.data(), right.data(), left.size() - static_cast<std::size_t> (block));
    }
    EXPECT_EQ (count.allocations(), 0u);
}

// Without buffers the chain must sound exactly as with the table's defaults.
TEST (Effects, MissingBuffersMatchTheParameterTableDefaults)
{
    VornakAnalogParameterList table;
    std::map<int, float> defaults;
    for (const auto& [index, value] : maximumSettings())
    {
        const auto* parameter = table.getParameter (index);
        ASSERT_NE (parameter, nullptr);
        defaults[index] = parameter->defaultValue * parameter->scale;
    }

    ChainFixture withDefaults (defaults), withoutBuffers ({});
    std::vector<float> outputs[2][2];
    ChainFixture* chains[] = { &withDefaults, &withoutBuffers };
    for (int k = 0; k < 2; ++k)
    {
        chains[k]->prepare (2, 48000.0);
        chains[k]->switchAll (true);
        auto& left = outputs[k][0];
        auto& right = outputs[k][1];
        left.assign (48000, 0.0f);
        right.assign (48000, 0.0f);
        for (std::size_t i = 0; i < 4800; ++i)
            left[i] = right[i] = std::sin (static_cast<float> (i) * 0.03f) * 0.8f;
        for (std::size_t start = 0; start < left.size(); start += 480)
            chains[k]->process (left.data() + start, right.data() + start, 480);
    }
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < outputs[0][c].size(); ++i)
            ASSERT_EQ (outputs[0][c][i], outputs[1][c][i]) << "channel " << c << " frame " << i;
}

// The engine hands both channels to the chain in one call, which steps their filters together.
// That must sound exactly as the channels taken one at a time: with sound on both, on one and on
// neither (the silence shortcuts then differ between the channels), with settings moving inside
// the block, switches flipping, a level that drives the loop filters into their ceiling, a NaN,
// block lengths around the delay's 64-frame steps, and a host without a right channel. The same
// holds for the whole chain in one call, where the delay's loop filters may run in the reverb's.
TEST (Effects, BothChannelsAtOnceMatchOneAtATime)
{
    struct Case
    {
        double rate;
        std::size_t block;
        int channels;
        bool rightMissing;
    };
    const Case cases[] = { { 48000.0, 64, 2, false },   { 44100.0, 100, 2, false }, { 96000.0, 512, 2, false },
                           { 48000.0, 4096, 2, false }, { 48000.0, 37, 2, true },   { 48000.0, 256, 1, false } };
    for (const auto& c : cases)
    {
        ChainFixture apart (maximumSettings()), together (maximumSettings()), chained (maximumSettings());
        ChainFixture* chains[] = { &apart, &together, &chained };
        for (auto* chain : chains)
        {
            chain->prepare (c.channels, c.rate);
            chain->switchAll (true);
        }

        std::mt19937 random (99);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> input[2], outputs[3][2];
        for (auto& v : input)
            v.resize (c.block);
        for (auto& pair : outputs)
            for (auto& v : pair)
                v.resize (c.block);

        const auto blocks = static_cast<int> (c.rate * 3.0 / static_cast<double> (c.block)) + 1;
        for (int b = 0; b < blocks; ++b)
        {
            // Four phases of sound: both channels, left only, right only, neither.
            const int phase = (b * 8 / blocks) % 4;
            for (std::size_t i = 0; i < c.block; ++i)
            {
                input[0][i] = (phase == 0 || phase == 1) ? noise (random) : 0.0f;
                input[1][i] = (phase == 0 || phase == 2) ? noise (random) : 0.0f;
            }
            if (b == blocks / 16)
                input[0][c.block / 2] = input[1][c.block / 3] = 3.0e5f;   // beyond the loop filters' ceiling
            if (b == blocks / 5)
                input[1][c.block / 2] = NAN;

            for (auto* chain : chains)
            {
                // Settings that move inside the block, the same in both chains.
                const float t = static_cast<float> (b % 50) / 50.0f;
                for (std::size_t i = 0; i < 4096; ++i)
                {
                    const float u = t + static_cast<float> (i) * 1.0e-4f;
                    chain->knob (P::DriveGain)[i] = 30.0f * u;
                    chain->knob (P::DriveMix)[i] = 100.0f * (1.0f - u);
                    chain->knob (P::DelayFreeTime)[i] = 20.0f + 300.0f * u;
                    chain->knob (P::DelayFeedback)[i] = 0.9f * u;
                    chain->knob (P::DelayStereo)[i] = 2.0f * u - 1.0f;
                    chain->knob (P::DelayLowPass)[i] = 500.0f + 15000.0f * u;
                    chain->knob (P::DelayHighPass)[i] = 20.0f + 500.0f * u;
                }
                chain->effects.setImmediateParameter (P::DriveShape, (b / 7) % 2 == 0 ? 1.0f : 0.0f);
                chain->effects.setImmediateParameter (P::DelayPingPong, (b / 11) % 2 == 0 ? 1.0f : 0.0f);
                chain->effects.setImmediateParameter (P::DelaySyncMode, (b / 13) % 3 == 0 ? 1.0f : 0.0f);
            }

            for (int k = 0; k < 3; ++k)
            {
                auto& left = outputs[k][0];
                auto& right = outputs[k][1];
                left = input[0];
                right = input[1];
                float* r = c.rightMissing ? nullptr : right.data();
                if (k == 0)
                {
                    apart.buffers.beginCall (static_cast<int64_t> (c.block));
                    apart.effects.process (left.data(), c.block, 0);
                    if (r != nullptr)
                        apart.effects.process (r, c.block, 1);
                    apart.effects.processReverb (left.data(), r, c.block);
                }
                else if (k == 1)
                {
                    together.processStereo (left.data(), r, c.block);
                }
                else
                {
                    chained.processChain (left.data(), r, c.block);
                }
            }
            for (int k = 1; k < 3; ++k)
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (std::memcmp (outputs[0][ch].data(), outputs[k][ch].data(), c.block * sizeof (float)), 0)
                        << (k == 1 ? "both channels" : "whole chain") << ", " << c.rate << " Hz, block " << c.block
                        << ", " << c.channels << " channels, block " << b << ", channel " << ch;
        }
    }
}

// The chain keeps the settings it looked up while the list hands nothing over anew. Each story
// changes what a look-up would answer, after calls that kept them, in a way the list tells of:
// a buffer handed over anew, a call that vouches for no buffer (a setting then moves in place),
// voice 0's own copy of a setting made per voice (the engine's settings have none), before the
// story or between its calls. The kept chain must sound as one that looks its settings up in
// every call, over the same list story.
TEST (Effects, KeptSettingsFollowEveryChangeTheListTellsOf)
{
    struct Chain
    {
        ParameterBufferList list;
        std::map<int, std::vector<float>> storage;
        std::vector<float> spare; // a buffer handed over before, left where it was
        std::unique_ptr<Effects> effects;
        std::vector<float> out[2];
    };
    struct Story
    {
        const char* name;
        bool perVoiceMix;
        bool keepsNoneAtChange; // the call of the change vouches for no buffer
        // In the call of the change (first) and every call after it, once the call began.
        std::function<void (Chain&, bool first)> change;
    };
    const Story stories[] = {
        { "a buffer handed over anew", false, false,
          [] (Chain& chain, bool first)
          {
              if (! first)
                  return;
              auto& mix = chain.storage[P::DelayMix];
              chain.spare.assign (ParameterBufferList::kFrames, 100.0f);
              mix.swap (chain.spare);
              chain.list.setBlockBuffer (P::DelayMix, mix.data(), true, true);
          } },
        { "a time moving in place after a call keeping no buffer", false, true,
          [] (Chain& chain, bool first)
          {
              auto& time = chain.storage[P::DelayFreeTime];
              if (first)
                  for (std::size_t i = 0; i < time.size(); ++i)
                      time[i] = 5.0f + 0.05f * static_cast<float> (i);
          } },
        { "voice 0 modulating its own copy", true, false,
          [] (Chain& chain, bool)
          {
              float* copy = chain.list.getBuffer (0, P::DelayMix);
              std::fill (copy, copy + ParameterBufferList::kFrames, 100.0f);
          } },
        // The marks made before know of no copy of the mix; after the call, the copy is left
        // behind with the modulated values in it.
        { "the mix made per voice and modulated in that call alone", false, false,
          [] (Chain& chain, bool first)
          {
              if (! first)
                  return;
              chain.list.makePerVoice (P::DelayMix, 2);
              float* copy = chain.list.getBuffer (0, P::DelayMix);
              std::fill (copy, copy + ParameterBufferList::kFrames, 100.0f);
          } },
    };

    constexpr std::size_t frames = 64;
    constexpr int changeAt = 10;
    for (const auto& story : stories)
    {
        Chain kept, fresh;
        for (auto* chain : { &kept, &fresh })
        {
            // Delay time and mix change what is heard at once, so a stale look-up shows.
            for (const auto& [index, value] : std::map<int, float> { { P::DelayFreeTime, 5.0f },
                                                                     { P::DelayMix, 50.0f },
                                                                     { P::DelayFeedback, 0.5f },
                                                                     { P::ReverbMix, 30.0f } })
            {
                chain->storage[index].assign (ParameterBufferList::kFrames, value);
                chain->list.ensureEntry (index);
                chain->list.setBlockBuffer (index, chain->storage[index].data(), true, true);
            }
            if (story.perVoiceMix)
                chain->list.makePerVoice (P::DelayMix, 2);
            chain->effects = std::make_unique<Effects> (&chain->list);
            chain->effects->prepare (2, 48000.0);
            for (int index : { P::DelayState, P::ReverbState })
                chain->effects->setImmediateParameter (index, 1.0f);
            chain->effects->setImmediateParameter (P::DelaySyncMode, 0.0f); // the free time is heard
        }
        fresh.effects->setKeepsSettings (false);

        std::mt19937 random (5);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        std::vector<float> input (frames);
        for (int b = 0; b < 3 * changeAt; ++b)
        {
            for (auto& x : input)
                x = noise (random);
            for (auto* chain : { &kept, &fresh })
            {
                chain->list.beginCall (frames, ! (b == changeAt && story.keepsNoneAtChange));
                if (b >= changeAt)
                    story.change (*chain, b == changeAt);
                chain->out[0] = chain->out[1] = input;
                chain->effects->processChain (chain->out[0].data(), chain->out[1].data(), frames);
            }
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (std::memcmp (kept.out[ch].data(), fresh.out[ch].data(), frames * sizeof (float)), 0)
                    << story.name << ", block " << b << ", channel " << ch;
        }
    }
}
