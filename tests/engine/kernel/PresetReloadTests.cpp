#include "testing/EngineScenarios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace enginescenarios;

namespace
{
// A host's state restore in the middle of the default preset's phrase: at block 60 the given
// preset is loaded (every value posted, then the reset), at block 120 the default preset again.
// Without the reset, the values arrive as a host's automation of every parameter would post them.
// Each block's two channels, one after the other.
struct LoadCase
{
    const char* preset;
    uint64_t block;
    bool reset = true;
};

// What a play through the loads rendered, and how often the shortcuts a load may take ran.
struct Played
{
    std::vector<float> out;
    uint64_t valuesSkipped = 0, buffersKept = 0, voicesLeft = 0;
};

Played playThroughLoads (const LoadCase& c, bool plain)
{
    EngineRig rig (48000.0);
    if (plain)
    {
        rig.kernel.voices->setSkipsRepeats (false);
        rig.kernel.setKeepsRestingBuffers (false);
        rig.kernel.setSkipsRepeatedValues (false);
    }
    EXPECT_TRUE (rig.loadFactoryPreset (bassSequenceEntry));
    rig.setPlaying (true);
    PhrasePlayer player (48000.0, c.block);
    Played played;
    auto& out = played.out;
    for (int b = 0; b < 180; ++b)
    {
        if (b == 60 || b == 120)
        {
            EXPECT_TRUE (rig.loadFactoryPreset (b == 60 ? c.preset : bassSequenceEntry));
            if (! c.reset)
                rig.kernel.resetRequested = false;
        }
        player.renderNext (rig);
        out.insert (out.end(), rig.left.begin(), rig.left.begin() + (long) c.block);
        out.insert (out.end(), rig.right.begin(), rig.right.begin() + (long) c.block);
    }
    played.valuesSkipped = rig.kernel.getShortcutCounts().repeatedValuesSkipped;
    played.buffersKept = rig.kernel.getShortcutCounts().restingBuffersKept;
    played.voicesLeft = rig.kernel.voices->getShortcutCounts().voicesLeftAtReset;
    return played;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

// Values a load posts equal to what the engine took last reach no setter, a voice re-keeps only
// the routings that changed, and a smoother resting at the value it snaps to keeps its buffer;
// the sound must be what it is when every value reaches every setter and voice and every smoother
// writes and hands over its buffer afresh: a load of the same preset (nothing changes), and of
// presets whose routings, LFO settings, filters and sync differ (the values that do change must
// still reach every voice, and the ones that return to earlier values at the second load too),
// with and without the reset (a load while a key is held must keep its note sounding).
TEST (PresetReload, ALoadSoundsAsWhenEveryValueReachesEveryVoice)
{
    const LoadCase cases[] = {
        { bassSequenceEntry, 64 },
        { bassSequenceEntry, 512 },
        { "Presets/BANK A/Sync Scream.pexset", 64 },
        { "Presets/BANK A/Sync Scream.pexset", 100 },
        { "Presets/BANK A/Reese Growl.pexset", 512 },
        { "Presets/BANK A/Pulse Arp.pexset", 37 },
        { "Presets/BANK A/Gated Chords.pexset", 64 },
        { bassSequenceEntry, 64, false },
        { "Presets/BANK A/Pulse Arp.pexset", 37, false },
        { "Presets/BANK A/Gated Chords.pexset", 100, false },
    };
    for (const auto& c : cases)
    {
        const auto skippingPlay = playThroughLoads (c, false);
        const auto plainPlay = playThroughLoads (c, true);
        const auto& skipping = skippingPlay.out;
        const auto where = ::testing::Message() << c.preset << " at block " << c.block << (c.reset ? "" : ", no reset");
        EXPECT_TRUE (sameBits (skipping, plainPlay.out)) << where;
        float peak = 0.0f;
        for (std::size_t i = skipping.size() / 2; i < skipping.size(); ++i)
            peak = std::max (peak, std::abs (skipping[i]));
        EXPECT_GT (peak, 1.0e-3f) << c.preset << ": the phrase must sound after the loads";
        // The shortcuts ran where the loads let them, and the plain path took none: repeated
        // values skipped at every load; with the reset, smoothers resting where it snaps them kept
        // their buffers and voices with nothing to clear were left alone.
        EXPECT_GT (skippingPlay.valuesSkipped, 0u) << where;
        EXPECT_EQ (plainPlay.valuesSkipped, 0u) << where;
        if (c.reset)
        {
            EXPECT_GT (skippingPlay.buffersKept, 0u) << where;
            EXPECT_GT (skippingPlay.voicesLeft, 0u) << where;
        }
        EXPECT_EQ (plainPlay.buffersKept, 0u) << where;
        EXPECT_EQ (plainPlay.voicesLeft, 0u) << where;
    }
}

// A load while the phrase sounds fades the sound it clears out over kResetFadeSeconds instead of
// cutting it; once the fade is over the engine plays exactly what it plays after a cut, as a
// reset leaves it. The phrase's own presets use no free-running modulation whose phase the frames
// rendered ahead for the fade would move on.
TEST (PresetReload, ALoadFadesTheClearedSoundOutAndThenPlaysAsAfterACut)
{
    const auto play = [] (bool fades, uint64_t block, const char* preset)
    {
        EngineRig rig (48000.0);
        rig.kernel.setFadesOutOnReset (fades);
        EXPECT_TRUE (rig.loadFactoryPreset (bassSequenceEntry));
        rig.setPlaying (true);
        PhrasePlayer player (48000.0, block);
        std::vector<float> left;
        const auto loadAt = (uint64_t) (0.3 * 48000.0) / block;
        for (uint64_t b = 0; b * block < (uint64_t) 48000; ++b)
        {
            if (b == loadAt)
            {
                EXPECT_TRUE (rig.loadFactoryPreset (preset));
            }
            player.renderNext (rig);
            left.insert (left.end(), rig.left.begin(), rig.left.begin() + (long) block);
        }
        return std::make_pair (left, (std::size_t) (loadAt * block));
    };

    const auto fadeFrames = (std::size_t) (48000.0 * VornakAnalogDSPKernel::kResetFadeSeconds);
    for (const auto block : { 1, 64, 333 })
        for (const char* preset : { bassSequenceEntry, "Presets/BANK A/Round Sub.pexset" })
        {
            const auto [faded, loadFrame] = play (true, (uint64_t) block, preset);
            const auto [cut, cutFrame] = play (false, (uint64_t) block, preset);
            ASSERT_EQ (faded.size(), cut.size());
            ASSERT_GT (std::abs (cut[loadFrame - 1]), 1.0e-3f) << "the phrase sounds when the preset loads";

            // Through the fade, the faded sound leaves with steps no larger than the sound had.
            double steady = 0.0, atLoad = 0.0;
            for (std::size_t i = loadFrame - 2400; i < loadFrame; ++i)
                steady = std::max (steady, (double) std::abs (faded[i] - faded[i - 1]));
            for (std::size_t i = loadFrame; i < loadFrame + fadeFrames; ++i)
                atLoad = std::max (atLoad, (double) std::abs (faded[i] - faded[i - 1]));
            EXPECT_LE (atLoad, steady) << preset << " in blocks of " << block;

            EXPECT_TRUE (std::equal (faded.begin() + (long) (loadFrame + fadeFrames), faded.end(),
                                     cut.begin() + (long) (loadFrame + fadeFrames)))
                << preset << " in blocks of " << block << ": after the fade the engine plays as after a cut";
        }
}

namespace
{
// Amplitude of the sine at `hz` in x[from, from + length), through a Blackman-Harris window.
double toneAmplitude (const std::vector<float>& x, std::size_t from, std::size_t length, double hz, double rate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / rate;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double a = 2.0 * juce::MathConstants<double>::pi * (double) i / (double) (length - 1);
        const double window = 0.35875 - 0.48829 * std::cos (a) + 0.14128 * std::cos (2 * a) - 0.01168 * std::cos (3 * a);
        re += x[from + i] * window * std::cos (w * (double) i);
        im -= x[from + i] * window * std::sin (w * (double) i);
        windowSum += window;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

double hzOf (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }
} // namespace

// A preset load clears the sound but not the player's hands: keys held through it take voices
// again at once, in poly and in mono, whether or not the load posted the mode, and in poly the
// next note played adds itself without bringing them in again with new attacks.
TEST (PresetReload, KeysHeldThroughALoadSoundOnAtOnceAndTheNextNoteLeavesThem)
{
    namespace P = ParameterIndex;
    for (const bool poly : { true, false })
    {
        SCOPED_TRACE (poly ? "poly" : "mono");
        EngineRig rig (48000.0);
        rig.set (P::PolyMode, poly ? 1.0f : 0.0f);
        rig.set (P::Osc1Waveform, 0.0f);
        rig.set (P::OscMix, 0.0f);
        rig.set (P::Filter1State, 0.0f);
        for (const int p : { P::DelayState, P::ReverbState, P::DriveState, P::ArpeggiatorState, P::MotionSeqState })
            rig.set (p, 0.0f);
        rig.renderBlock (64);
        const int held[] { 48, 55, 62 };
        for (const int key : held)
            rig.noteOn (key);
        rig.renderSeconds (0.5, 512);

        // The load: the sound cleared, no value posted (as when it changes none of them).
        rig.kernel.resetRequested = true;
        std::vector<float> out;
        const auto render = [&] (double seconds)
        {
            for (int b = 0; b < (int) std::ceil (seconds * 48000.0 / 512.0); ++b)
            {
                rig.renderBlock (512);
                out.insert (out.end(), rig.left.begin(), rig.left.begin() + 512);
            }
        };
        render (0.5);
        rig.noteOn (69);
        const std::size_t played = out.size();
        render (0.5);

        const auto amplitude = [&] (std::size_t from, int key)
        { return toneAmplitude (out, from, 8192, hzOf (key), 48000.0); };
        for (const int key : held)
        {
            const bool sounds = poly || key == 62; // mono plays the newest key
            const double before = amplitude (played - 8192, key);
            EXPECT_EQ (before > 0.02, sounds) << key << " held through the load: " << before;
            // Mono's voice moves on to the next note.
            if (poly)
                EXPECT_NEAR (amplitude (played + 8192, key) / before, 1.0, 0.01) << key << " beside the next note";
            else
                EXPECT_LT (amplitude (played + 8192, key), 1e-4) << key;
        }
        EXPECT_GT (amplitude (played + 8192, 69), 0.02) << "the next note sounds";
    }
}
