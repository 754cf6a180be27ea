#include "benchmarks/EngineScenarios.h"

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

std::vector<float> playThroughLoads (const LoadCase& c, bool plain)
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
    std::vector<float> out;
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
    return out;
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
        const auto skipping = playThroughLoads (c, false);
        const auto plain = playThroughLoads (c, true);
        EXPECT_TRUE (sameBits (skipping, plain)) << c.preset << " at block " << c.block << (c.reset ? "" : ", no reset");
        float peak = 0.0f;
        for (std::size_t i = skipping.size() / 2; i < skipping.size(); ++i)
            peak = std::max (peak, std::abs (skipping[i]));
        EXPECT_GT (peak, 1.0e-3f) << c.preset << ": the phrase must sound after the loads";
    }
}

// A load while the phrase sounds fades the sound it clears out over kResetFadeSeconds instead of
// cutting it; once the fade is over the engine plays exactly what it plays after a cut, as a
// reset leaves it. The phrase's own presets use no free-running modulation whose phase the frames
// rendered ahead for the fade would move on.
TEST (PresetReload, ALoadFadesTheClearedSoundOutAndThenPlaysAsAfterACut)
{
    const auto play = [] (bool fades, uint64_t block, const char* preset) {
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

            EXPECT_TRUE (std::equal (faded.begin() + (long) (loadFrame + fadeFrames), faded.end(), cut.begin() + (long) (loadFrame + fadeFrames)))
                << preset << " in blocks of " << block << ": after the fade the engine plays as after a cut";
        }
}
