#include "testing/EngineScenarios.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/*
    A key pressed again while its own note is still releasing returns to its voice and restarts
    the envelope from where the release had got to. A softer press than the first must then settle
    at its own velocity's level, as a fresh note of that velocity would, not stay at the loud
    level it took over.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

void velocitySensitivePoly (EngineRig& rig)
{
    rig.set (P::PolyMode, 1.0f);
    rig.set (P::VelocityAmpLevel, 100.0f);
    rig.set (P::AmpAttack, 5.0f);
    rig.set (P::AmpDecay, 60.0f);
    rig.set (P::AmpSustain, 0.8f);
    rig.set (P::AmpRelease, 3000.0f);
    rig.renderBlock (512);
}

// RMS of channel 0 over `seconds`, from now.
float rmsOver (EngineRig& rig, double seconds)
{
    std::vector<float> x;
    while ((double) x.size() < seconds * rig.sampleRate)
    {
        rig.renderBlock (512);
        x.insert (x.end(), rig.left.begin(), rig.left.begin() + 512);
    }
    return VoiceTest::rms (x, 0, x.size());
}
} // namespace

TEST (RepressedNote, ASoftPressDuringALoudReleaseSettlesAtItsOwnLevel)
{
    EngineRig fresh (48000.0);
    velocitySensitivePoly (fresh);
    fresh.noteOn (60, 12);
    fresh.renderSeconds (1.0, 512); // past attack and decay
    const float soft = rmsOver (fresh, 0.5);
    ASSERT_GT (soft, 1.0e-4f);

    EngineRig rig (48000.0);
    velocitySensitivePoly (rig);
    rig.noteOn (60, 127);
    rig.renderSeconds (0.5, 512);
    rig.noteOff (60);
    rig.renderSeconds (0.2, 512); // still loud: the release lasts 3 s
    rig.noteOn (60, 12);
    rig.renderSeconds (1.0, 512);
    const float repressed = rmsOver (rig, 0.5);

    EXPECT_NEAR (20.0 * std::log10 (repressed / soft), 0.0, 0.5)
        << "re-pressed softly: " << repressed << ", a fresh soft note: " << soft;
}

TEST (FreshNote, ANoteAfterSilenceStartsAsOnAFreshVoiceWhateverTheBlocks)
{
    // The default preset without its sequencer: a first note, released; its 90 ms release ends
    // at frame 10320, inside the host block (of 4096) that brings the next note at 12000. That
    // note must start exactly as the same note on a fresh engine: phases from 0, empty filters,
    // envelopes from 0.
    const auto patch = [] (EngineRig& rig)
    {
        rig.loadFactoryPreset (bassSequenceEntry);
        rig.set (P::MotionSeqState, 0.0f);
    };
    const auto play = [] (EngineRig& rig, uint64_t block, const std::vector<NoteAt>& notes, uint64_t frames)
    {
        std::vector<float> out;
        for (uint64_t start = 0; start < frames; start += block)
        {
            std::vector<NoteAt> inBlock;
            for (auto e : notes)
                if (e.frame >= start && e.frame < start + block)
                    inBlock.push_back ({ e.frame - start, e.note, e.velocity });
            rig.renderBlock (block, inBlock.data(), (int) inBlock.size());
            out.insert (out.end(), rig.left.begin(), rig.left.begin() + (long) block);
        }
        return out;
    };

    for (const uint64_t block : { 4096, 512, 64 })
    {
        EngineRig fresh (48000.0), used (48000.0);
        patch (fresh);
        patch (used);
        const auto alone = play (fresh, block, { { 0, 43, 100 } }, 24576);
        const auto after = play (used, block, { { 0, 36, 100 }, { 6000, 36, 0 }, { 12000, 43, 100 } }, 36864);
        ASSERT_GT (VoiceTest::rms (alone, 0, 12000), 0.01f);
        for (std::size_t i = 0; i < 12000; ++i)
            ASSERT_EQ (after[12000 + i], alone[i]) << "blocks of " << block << ", frame " << i << " of the note";
    }
}
