#include "testing/EngineScenarios.h"
#include "parameters/ModulationDestinationTable.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/*
    A member channel's pitch bend and pressure belong to the keys played on it. Once all notes
    are off, or the engine is reset (a preset load), a note played on that channel again must
    sound at its own pitch and level, not bent or swollen by what the last player left there.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

// A plain sine (oscillator 1 alone, no filter) whose level follows channel pressure.
void sineWithPressureOnVolume (EngineRig& rig)
{
    rig.set (P::PolyMode, 1.0f);
    rig.set (P::Osc1Waveform, 0.0f);
    rig.set (P::OscMix, 0.0f);
    rig.set (P::Filter1State, 0.0f);
    const auto* choice = rig.kernel.getParameterList().getParameter (P::PressureDestination);
    rig.set (P::PressureDestination, (float) choice->destinationTable->indexOf ("Volume"));
    rig.set (P::PressureAmount, 25.0f); // level 0.5 without pressure, 1.5 at full pressure
}

struct Heard
{
    double hz;
    float rms;
};

// Note 69 on MIDI channel 3 (a member channel), half a second of it measured from 0.2 s on.
Heard playOnChannel3 (EngineRig& rig)
{
    rig.midi (0x92, 69, 100);
    std::vector<float> left;
    for (int b = 0; b < 36; ++b) // 0.77 s
    {
        rig.renderBlock (1024);
        left.insert (left.end(), rig.left.begin(), rig.left.begin() + 1024);
    }
    rig.midi (0x82, 69, 0);
    rig.renderSeconds (1.0, 1024);
    const auto from = (std::size_t) (0.2 * rig.sampleRate), to = (std::size_t) (0.7 * rig.sampleRate);
    return { VoiceTest::zeroCrossingFrequency (left, from, to, rig.sampleRate), VoiceTest::rms (left, from, to) };
}
} // namespace

TEST (ExpressionAfterReset, AllNotesOffAndResetClearAMemberChannelsBendAndPressure)
{
    EngineRig reference (48000.0);
    sineWithPressureOnVolume (reference);
    reference.renderBlock (64);
    const Heard plain = playOnChannel3 (reference);
    ASSERT_NEAR (plain.hz, 440.0, 1.0) << plain.rms;

    const std::function<void (EngineRig&)> clears[] {
        [] (EngineRig& rig) { rig.kernel.allNotesOff(); },
        [] (EngineRig& rig) { rig.kernel.resetRequested = true; },
    };
    for (std::size_t k = 0; k < std::size (clears); ++k)
    {
        EngineRig rig (48000.0);
        sineWithPressureOnVolume (rig);
        rig.renderBlock (64);

        // A player bends channel 3 up 12 semitones and presses hard, then lets go of the key
        // with the bend and pressure still standing.
        rig.midi (0x92, 69, 100);
        rig.midi (0xE2, 0, 0x50); // (0x50 × 128 / 16384 − 0.5) × 96 = +12 semitones
        rig.midi (0xD2, 127, 0);
        rig.renderSeconds (0.3, 1024);
        rig.midi (0x82, 69, 0);
        rig.renderSeconds (1.0, 1024);

        clears[k](rig);
        rig.renderBlock (1024);
        const Heard again = playOnChannel3 (rig);
        EXPECT_NEAR (again.hz, plain.hz, 1.0) << (k == 0 ? "all notes off" : "reset");
        EXPECT_NEAR (again.rms, plain.rms, plain.rms * 0.01f) << (k == 0 ? "all notes off" : "reset");
    }
}
