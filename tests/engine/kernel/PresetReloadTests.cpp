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
