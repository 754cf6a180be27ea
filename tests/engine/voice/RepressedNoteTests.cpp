#include "benchmarks/EngineScenarios.h"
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
