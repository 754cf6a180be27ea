#pragma once

#include "engine/midi/NotesState.h"
#include "engine/kernel/ParameterBufferList.h"
#include "engine/voice/PolyAnalog.h"
#include "foundation/RandomGenerator.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace VoiceTest
{
// The parameter buffers the engine would fill, held constant at chosen plain values: each host
// parameter's block buffer carries its engine value (plain × scale, the discrete value, or the
// note number of a logarithmic frequency); immediate parameters go through the voice set's setters.
class VoiceRig
{
public:
    static constexpr int kFrames = 4096;

    // `alsoPerVoice`: parameters given voice copies beyond the engine's own, which the voices
    // then read each for itself (to hear those paths against the shared ones).
    explicit VoiceRig (double rate = 44100.0, int channelCount = 1, const std::vector<int>& alsoPerVoice = {})
        : voices (&buffers, &parameters, translate), sampleRate (rate), channels (channelCount)
    {
        values.resize ((std::size_t) parameters.size());
        buffers.ensureEntry (parameters.size() - 1);
        for (int index :
             { 10, 19, 20, 21, 22, 24, 25, 26, 27, 28, 30, 34, 36, 37, 38, 39, 44, 45, 49, 50, 63, 65, 67, 73, 75, 77 })
            buffers.makePerVoice (index, PolyAnalog::kVoices);
        for (int index : alsoPerVoice)
            buffers.makePerVoice (index, PolyAnalog::kVoices);

        for (auto* p : parameters.getHostParameters())
            set (p->index, p->defaultValue);

        // A fixed seed keeps random LFO shapes, and so every figure a test reads, repeatable.
        voices.setRandomGenerator (&random);
        voices.prepare (channels, sampleRate);
    }

    static std::string translate (const std::string& id)
    {
        return VornakAnalogDSPKernel::translateOlderParameterId (id);
    }

    static float engineValue (const Parameter& p, float x)
    {
        if (! p.discreteValues.empty())
        {
            const auto k = (std::size_t) std::clamp (std::round (x), 0.0f, (float) p.discreteValues.size() - 1);
            return p.discreteValues[k];
        }
        if (p.type == ParameterType::Frequency && ! p.hasFlag (ParameterFlag::LinearFrequency))
            return 17.31234f * std::log (0.1223122f * std::clamp (x, p.minimum, p.maximum));
        return std::clamp (x * p.scale, p.minimum * p.scale, p.maximum * p.scale);
    }

    // A plain value, as the host would set it.
    void set (int index, float plain)
    {
        auto* p = parameters.getParameter (index);
        if (p == nullptr)
            return;
        if (p->isImmediate())
        {
            voices.applyParameter (index, plain);
            return;
        }
        values[(std::size_t) index].assign (kFrames, engineValue (*p, plain));
        setSinceCall.push_back (index);
    }

    // A plain value for every frame of a call but its last `lastFrames`, which take `last`: every
    // call of n frames then reads a buffer that moves only where the call ends.
    void setMovingAtTheEnd (int index, float plain, float last, std::size_t n, std::size_t lastFrames = 1)
    {
        set (index, plain);
        if (auto* p = parameters.getParameter (index); p != nullptr && ! p->isImmediate())
            std::fill_n (values[(std::size_t) index].begin() + (long) (n - lastFrames), lastFrames,
                         engineValue (*p, last));
    }

    void noteOn (int note, int velocity = 127, int offset = 0, int channel = 0)
    {
        notes.addNote (note, velocity, channel, offset);
    }
    void noteOff (int note) { notes.releaseNote (note, false); }

    // Whether the buffers tell the voices they hold one value, as the engine's smoothers at rest do
    // (the shortcuts that trust it run only then).
    bool buffersSayHeld = false;
    // Whether a call hands over only the buffers set since the last call, vouching that the others
    // hold what they held, as the engine does while its smoothers rest (what the voices keep from
    // call to call is kept only then). Every buffer the first call.
    bool buffersKept = false;
    // Called in each call once the buffers are handed over, before the voices run: writes what a
    // voice's own modulation would write into its copies, for a parameter no routing reaches.
    std::function<void (VoiceRig&)> beforeVoices;

    // One engine call of n frames: allocation, parameter buffers, voice work, per-channel sum.
    void block (std::size_t n, float* const* out)
    {
        const bool keeps = buffersKept && handedOver;
        buffers.beginCall ((int64_t) n, keeps);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (! values[i].empty()
                && (! keeps || std::find (setSinceCall.begin(), setSinceCall.end(), (int) i) != setSinceCall.end()))
                buffers.setBlockBuffer ((int) i, values[i].data(), true, buffersSayHeld);
        handedOver = true;
        setSinceCall.clear();
        voices.allocateVoices (notes);
        if (beforeVoices)
            beforeVoices (*this);
        voices.process (n);
        for (int c = 0; c < channels; ++c)
            voices.renderChannel (out[c], n, c);
    }

    // Renders `frames` frames of channel 0 in calls of `blockSize`.
    std::vector<float> render (std::size_t frames, std::size_t blockSize = 256)
    {
        return renderChannels (frames, blockSize)[0];
    }

    std::vector<std::vector<float>> renderChannels (std::size_t frames, std::size_t blockSize = 256)
    {
        std::vector<std::vector<float>> result ((std::size_t) channels, std::vector<float> (frames));
        std::vector<float*> out ((std::size_t) channels);
        for (std::size_t pos = 0; pos < frames; pos += blockSize)
        {
            const std::size_t n = std::min (blockSize, frames - pos);
            for (int c = 0; c < channels; ++c)
                out[(std::size_t) c] = result[(std::size_t) c].data() + pos;
            block (n, out.data());
        }
        return result;
    }

    MonoAnalog& voice (int i = 0) { return voices.getVoice (i); }
    // How often the voices took one of their shortcuts, all of them together (see
    // MonoSynth::ShortcutCounts): a test of a shortcut against its plain path asks it to know the
    // shortcut ran in the case it played.
    uint64_t voicesTook (uint64_t MonoSynth::ShortcutCounts::*shortcut)
    {
        uint64_t count = 0;
        for (int i = 0; i < PolyAnalog::kVoices; ++i)
            count += voices.getVoice (i).getShortcutCounts().*shortcut;
        return count;
    }
    // The voice's copy of a per-voice parameter in the last call (or the shared buffer).
    const float* voiceBuffer (int voiceIndex, int parameter) { return buffers.getBuffer (voiceIndex, parameter); }

    int soundingVoices()
    {
        int count = 0;
        for (int i = 0; i < PolyAnalog::kVoices; ++i)
            if (! voices.getVoice (i).isSilent())
                ++count;
        return count;
    }

    VornakAnalogParameterList parameters;
    ParameterBufferList buffers;
    VornakDSP::RandomGenerator random { 20261213 };
    PolyAnalog voices;
    NotesState notes;
    double sampleRate;
    int channels;

private:
    std::vector<std::vector<float>> values;
    std::vector<int> setSinceCall; // indices whose values set wrote since the last call
    bool handedOver = false;
};

// The row `name` of a routing's destination table `variant` (the value its destination takes).
inline int row (int variant, const char* name) { return getModulationDestinationTable (variant).indexOf (name); }

// Both channels of a rig's renders, the parts joined in order.
using ChannelParts = std::vector<std::vector<float>>;

// Plays one story on each of two rigs, `story (rig, keep)` handing each render to `keep`: what
// two ways of rendering the same thing made, for comparing them bit for bit (sameChannels).
template <typename Story>
std::array<ChannelParts, 2> renderBoth (VoiceRig& first, VoiceRig& second, Story&& story)
{
    std::array<ChannelParts, 2> outputs;
    for (std::size_t r = 0; r < 2; ++r)
    {
        auto& joined = outputs[r];
        const auto keep = [&joined] (const ChannelParts& part)
        {
            joined.resize (part.size());
            for (std::size_t ch = 0; ch < part.size(); ++ch)
                joined[ch].insert (joined[ch].end(), part[ch].begin(), part[ch].end());
        };
        story (r == 0 ? first : second, keep);
    }
    return outputs;
}

inline ::testing::AssertionResult sameChannels (const ChannelParts& a, const ChannelParts& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " channels against " << b.size();
    for (std::size_t ch = 0; ch < a.size(); ++ch)
        for (std::size_t i = 0; i < std::min (a[ch].size(), b[ch].size()); ++i)
            if (! (a[ch][i] == b[ch][i]))
                return ::testing::AssertionFailure()
                       << "channel " << ch << ", frame " << i << ": " << a[ch][i] << " against " << b[ch][i];
    return ::testing::AssertionSuccess();
}

// Plays calls on a rig whose voices keep what the buffer list lets them keep (buffersKept) and
// on one that is handed every buffer anew, both rendering two channels: `setUp (rig)` once on
// each, `events (rig, call)` before each call, answering the call's length, and
// `check (kept, keptOutput, n, call)` after each, for what the output alone cannot show (it
// answers whether that held). The story ends at its first difference, which says it all.
template <class SetUp, class Events, class Check>
void playKeptAndAfresh (const std::string& name, SetUp&& setUp, Events&& events, int calls, Check&& check,
                        bool buffersSayHeld = true)
{
    VoiceRig kept (48000.0, 2), afresh (48000.0, 2);
    kept.buffersKept = true;
    for (auto* r : { &kept, &afresh })
    {
        r->buffersSayHeld = buffersSayHeld;
        setUp (*r);
    }
    for (int call = 0; call < calls; ++call)
    {
        std::size_t n = 0;
        for (auto* r : { &kept, &afresh })
            n = events (*r, call);
        const auto a = kept.renderChannels (n, n);
        const auto same = sameChannels (a, afresh.renderChannels (n, n));
        EXPECT_TRUE (same) << name << ", call " << call;
        if (! (check (kept, a, n, call) && same))
            break;
    }
}

// For stories whose output says all.
inline bool outputSaysAll (VoiceRig&, const ChannelParts&, std::size_t, int) { return true; }

inline float rms (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return (float) std::sqrt (sum / (double) std::max<std::size_t> (1, to - from));
}

inline float peak (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float p = 0.0f;
    for (std::size_t i = from; i < to; ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

// Frequency from rising zero crossings, interpolated between samples.
inline double zeroCrossingFrequency (const std::vector<float>& x, std::size_t from, std::size_t to, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) -x[i - 1] / (double) (x[i] - x[i - 1]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? rate * crossings / (last - first) : 0.0;
}
// A story of calls told to two rigs alike: `events` plays a call's events on a rig and answers
// the call's length.
struct RigStory
{
    const char* name;
    bool poly;
    std::function<std::size_t (VoiceRig&, int call)> events;
};

// Plays `story` for `calls` calls on a rig whose voices take their shortcuts and on one whose
// voices `plain` sets on the plain path, both told their buffers hold (as the engine's resting
// smoothers tell them), in the story's poly mode: the same output every call, and `check`
// (kept, afresh, the call's length, the call) asked after each. The voices of the first must
// have taken `shortcut` in the story, those of the second never.
template <class Plain, class Check>
void playOnBothRigs (const RigStory& story, uint64_t MonoSynth::ShortcutCounts::*shortcut, Plain&& plain, Check&& check,
                     int calls = 48)
{
    VoiceRig kept, afresh;
    for (auto* r : { &kept, &afresh })
    {
        r->buffersSayHeld = true;
        r->set (ParameterIndex::PolyMode, story.poly ? 1.0f : 0.0f);
    }
    for (int v = 0; v < PolyAnalog::kVoices; ++v)
        plain (afresh.voice (v));
    for (int call = 0; call < calls && ! ::testing::Test::HasFatalFailure(); ++call)
    {
        story.events (kept, call);
        const std::size_t n = story.events (afresh, call);
        ASSERT_EQ (kept.render (n, n), afresh.render (n, n)) << story.name << ", call " << call;
        check (kept, afresh, n, call);
    }
    EXPECT_GT (kept.voicesTook (shortcut), 0u) << story.name << ": the shortcut never ran";
    EXPECT_EQ (afresh.voicesTook (shortcut), 0u) << story.name << ": the plain path took the shortcut";
}

} // namespace VoiceTest
