#include "testing/EngineScenarios.h"
#include "tests/processor/AllocationCounter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The speed scenarios as the audio thread lives them, counted for heap allocations: note-ons,
// steals, releases, tails, a preset's values arriving mid-phrase with the reset they bring, in
// blocks of 512 and 64. Set-up (building the engine, parsing the preset) happens outside.
namespace
{
using namespace enginescenarios;

// The factory preset's values by parameter index, parsed before counting starts.
std::vector<std::pair<int, float>> presetValues()
{
    EngineRig parsed (48000.0);
    parsed.loadFactoryPreset (bassSequenceEntry);
    std::vector<std::pair<int, float>> values;
    for (const auto* p : parsed.kernel.getParameterList().getHostParameters())
        if (p->smoothedValue.smoother != nullptr)
            values.emplace_back (p->index, p->smoothedValue.smoother->getTarget());
    return values;
}
} // namespace

TEST (EngineScenarioAllocations, NoScenarioAllocatesWhileRendering)
{
    const auto preset = presetValues();
    ASSERT_FALSE (preset.empty());

    for (const uint64_t block : { 512u, 64u })
    {
        {
            EngineRig rig (48000.0);
            rig.loadFactoryPreset (bassSequenceEntry);
            rig.setPlaying (true);
            PhrasePlayer player (rig.sampleRate, block);
            player.renderNext (rig);

            AllocationCounter::ScopedCount count;
            for (std::size_t b = 0; b < 2 * player.blocksPerPhrase(); ++b)
            {
                if (b == player.blocksPerPhrase() / 2)
                {
                    for (const auto& [index, value] : preset)
                        rig.set (index, value);
                    rig.kernel.resetRequested = true;
                }
                player.renderNext (rig);
            }
            EXPECT_EQ (count.allocations(), 0u) << "scenario 2, block " << block;
        }
        for (const int scenario : { 3, 4 })
        {
            EngineRig rig (48000.0);
            if (scenario == 3)
                setUpChordSound (rig);
            else
                setUpWorstCase (rig);
            rig.renderBlock (block);

            AllocationCounter::ScopedCount count;
            holdChord (rig);
            rig.renderSeconds (1.0, block);
            releaseChord (rig); // then the tail, a reset while the delay and reverb still ring,
            rig.renderSeconds (0.5, block); // and silence once they have died away
            rig.kernel.resetRequested = true;
            rig.renderSeconds (3.0, block);
            holdChord (rig);
            rig.renderSeconds (0.5, block);
            EXPECT_EQ (count.allocations(), 0u) << "scenario " << scenario << ", block " << block;
        }
        {
            // Chords changing: every chord starts twelve voices while the last twelve release.
            EngineRig rig (48000.0);
            ASSERT_TRUE (setUpChordChanges (rig));
            PhrasePlayer player (chordChangesStory (rig.sampleRate), chordChangesLength (rig.sampleRate), block);
            player.renderNext (rig);

            AllocationCounter::ScopedCount count;
            for (std::size_t b = 1; b < player.blocksPerPhrase(); ++b)
                player.renderNext (rig);
            EXPECT_EQ (count.allocations(), 0u) << "chord changes, block " << block;
        }
    }
}
