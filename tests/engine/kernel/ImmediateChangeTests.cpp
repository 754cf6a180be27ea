#include "ImmediateRig.h"

#include "engine/seq/ArpStage.h"
#include "engine/seq/Arpeggiator.h"
#include "engine/fx/Effects.h"
#include "engine/seq/MotionSequencerStage.h"
#include "engine/voice/PolyAnalog.h"
#include "engine/fx/SimpleCrusher.h"
#include "engine/fx/SimpleDelay.h"
#include "engine/fx/SimpleDrive.h"
#include "engine/fx/SimpleReverb.h"
#include "engine/fx/SimpleTremolo.h"
#include "parameters/ModulationDestinationTable.h"
#include "tests/processor/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using ImmediateTest::Engine;
namespace P = ParameterIndex;

TEST (ImmediateChanges, SettingsFromAnyThreadReachTheUnitsAtTheStartOfTheNextCall)
{
    // Each case: the parameter, a plain value that differs from the default, and what the
    // engine shows of it. Between setParameter() and the next call nothing may move, since the
    // caller may be the message thread while the audio thread renders.
    struct Case
    {
        const char* name;
        int index;
        float value;
        std::function<double (VornakAnalogDSPKernel&)> probe;
        double expected;
    };
    const Case cases[] = {
        { "PolyMode", P::PolyMode, 1, [] (auto& k) { return (double) k.voices->isPoly(); }, 1 },
        { "PitchBend", P::PitchBend, 7, [] (auto& k) { return (double) k.voices->getBendRange(); }, 7 },
        { "UnisonVoiceCount", P::UnisonVoiceCount, 5,
          [] (auto& k) { return (double) k.voices->getVoice (3).getUnisonCount(); }, 5 },
        { "Filter2State", P::Filter2State, 1,
          [] (auto& k) { return (double) k.voices->getVoice (11).isFilterEnabled (1); }, 1 },
        { "Lfo1SyncMode", P::Lfo1SyncMode, 2, [] (auto& k) { return (double) k.voices->getLfoSyncMode (0); }, 2 },
        { "Lfo2Destination1", P::Lfo2Destination1, 3,
          [] (auto& k) { return (double) k.voices->getVoice (7).getDestination (MonoAnalog::lfo2Slot1); }, 3 },
        { "EnvDestination2", P::EnvDestination2, 2,
          [] (auto& k) { return (double) k.voices->getVoice (0).getDestination (MonoAnalog::envSlot2); }, 2 },
        { "DelayState", P::DelayState, 1, [] (auto& k) { return (double) k.effects->getDelay().isOn(); }, 1 },
        { "ReverbState", P::ReverbState, 1, [] (auto& k) { return (double) k.effects->getReverb().isOn(); }, 1 },
        { "DriveState", P::DriveState, 1, [] (auto& k) { return (double) k.effects->getDrive().on; }, 1 },
        { "BitCrusherState", P::BitCrusherState, 1, [] (auto& k) { return (double) k.effects->getCrusher().on; }, 1 },
        { "TremoloState", P::TremoloState, 1, [] (auto& k) { return (double) k.effects->getTremolo().on; }, 1 },
        { "ArpeggiatorState", P::ArpeggiatorState, 1, [] (auto& k) { return (double) k.arpStage->on; }, 1 },
        { "ArpeggiatorOctaveRange", P::ArpeggiatorOctaveRange, 3,
          [] (auto& k) { return (double) k.arpStage->arpeggiator->octaveRange; }, 3 },
        { "MotionSeqState", P::MotionSeqState, 1, [] (auto& k) { return (double) k.motionStage->on; }, 1 },
        { "MotionSeqStep05", P::MotionSeqStep01 + 4, 0.75f,
          [] (auto& k) { return (double) k.motionStage->sequencer->values[4]; }, 0.75 },
        // Ramped in the table, yet a glide would walk the stage through the choices in between:
        // both switch at once. Sync rate 0 is the shortest, 1/64 of a whole note; grid 4 is 8 steps.
        { "ArpeggiatorSyncRate", P::ArpeggiatorSyncRate, 0, [] (auto& k) { return k.arpStage->syncRatio; }, 1.0 / 64.0 },
        { "MotionSeqStepsPerBeat", P::MotionSeqStepsPerBeat, 4, [] (auto& k) { return k.motionStage->stepsPerBeat; }, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Engine e;
        e.run (64);
        const double before = c.probe (e.kernel);
        ASSERT_NE (before, c.expected);

        e.set (c.index, c.value);
        EXPECT_EQ (c.probe (e.kernel), before);

        e.run (64);
        EXPECT_DOUBLE_EQ (c.probe (e.kernel), c.expected);
    }
}

TEST (ImmediateChanges, LeavingPolyModeWithFourNotesReleasesVoicesOneToElevenAndKeepsVoiceZeroSounding)
{
    Engine e;
    e.set (P::PolyMode, 1);
    e.run (64);
    const int keys[] = { 60, 64, 67, 71 };
    for (int key : keys)
        e.midi (0x90, key, 100);
    e.run (512);

    auto& voices = *e.kernel.voices;
    for (int i = 0; i < 4; ++i)
        ASSERT_GT (voices.getVoice (i).currentNote.velocity, 0) << i;
    const auto releasesBefore = voices.getReleaseCounter();

    e.set (P::PolyMode, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_GT (voices.getVoice (i).currentNote.velocity, 0) << "released before the call, voice " << i;

    e.run (512);
    EXPECT_FALSE (voices.isPoly());
    for (int i = 1; i < PolyAnalog::kVoices; ++i)
        EXPECT_EQ (voices.getVoice (i).currentNote.velocity, 0) << i;
    // The three sounding voices each took a release number; the silent ones none.
    EXPECT_EQ (voices.getReleaseCounter() - releasesBefore, 3u);
    // Voice 0 is never released: in mono it goes on with the newest held key.
    EXPECT_GT (voices.getVoice (0).currentNote.velocity, 0);
    EXPECT_EQ (voices.getVoice (0).currentNote.note, 71);
    EXPECT_FALSE (voices.getVoice (0).isSilent());
}

TEST (ImmediateChanges, ARepeatedFilterTypeLeavesTheSoundUntouchedAndANewOneChangesIt)
{
    // Two identical engines play the same note; one receives the filter types it already has,
    // as automation that repeats a value sends them. Clearing the filters would show as a
    // difference (a click) in the very next call.
    Engine plain, repeated, changed;
    for (auto* e : { &plain, &repeated, &changed })
    {
        e->set (P::Filter2State, 1);
        e->set (P::Filter1Resonance, 6);
        e->run (64);
        e->midi (0x90, 45, 110);
        for (int b = 0; b < 6; ++b)
            e->run (512);
    }
    ASSERT_EQ (plain.run (512), repeated.run (512));
    changed.run (512);

    repeated.set (P::Filter1Type, repeated.kernel.getParameter (P::Filter1Type));
    repeated.set (P::Filter2Type, repeated.kernel.getParameter (P::Filter2Type));
    changed.set (P::Filter1Type, 2);

    for (int b = 0; b < 3; ++b)
    {
        const auto reference = plain.run (512);
        EXPECT_EQ (repeated.run (512), reference) << "block " << b;
        EXPECT_NE (changed.run (512), reference) << "block " << b;
    }
}

TEST (ImmediateChanges, ARepeatedFilterOnLeavesTheSoundUntouchedAndOffThenOnClearsTheFilter)
{
    // As with the types: automation that repeats "On" must not clear filters that are running.
    // Switching a filter off and on again does clear it, so it comes back without old ringing.
    Engine plain, repeated, cycled;
    for (auto* e : { &plain, &repeated, &cycled })
    {
        e->set (P::Filter2State, 1);
        e->set (P::Filter1Resonance, 6);
        e->run (64);
        e->midi (0x90, 45, 110);
        for (int b = 0; b < 6; ++b)
            e->run (512);
    }
    ASSERT_EQ (plain.run (512), repeated.run (512));
    cycled.run (512);

    repeated.set (P::Filter1State, 1);
    repeated.set (P::Filter2State, 1);
    cycled.set (P::Filter2State, 0);
    cycled.run (1);
    plain.run (1);
    repeated.run (1);
    cycled.set (P::Filter2State, 1);

    for (int b = 0; b < 3; ++b)
    {
        const auto reference = plain.run (512);
        EXPECT_EQ (repeated.run (512), reference) << "block " << b;
        EXPECT_NE (cycled.run (512), reference) << "block " << b;
    }
}

TEST (ImmediateChanges, TrigModeWithNoteDispatchInPolyGivesEachVoiceItsOwnStep)
{
    // "Trig" with "Notes" dispatch in poly mode: every new note takes the sequencer's value at
    // its own start, so two notes started in two calls sit on two different steps. Routed to
    // "Pitch" with amount 50, step value v raises a note by v × 12 semitones.
    Engine e;
    e.set (P::PolyMode, 1);
    e.set (P::MotionSeqState, 1);
    e.set (P::MotionSeqMode, 1);
    e.set (P::MotionSeqStep01, 0.0f);
    e.set (P::MotionSeqStep02, 1.0f);
    e.set (P::MotionSeqDestination1, 1); // "Pitch"
    e.set (P::MotionSeqAmount1, 50);
    e.run (64);

    // Dispatch and mode arrive together; the flags follow in the same call.
    e.set (P::MotionSeqDispatch, 1);
    e.set (P::MotionSeqMode, 0);
    e.run (64);
    e.midi (0x90, 60, 100);
    e.run (512);
    e.midi (0x90, 48, 100);
    for (int b = 0; b < 4; ++b)
        e.run (512);

    auto& voices = *e.kernel.voices;
    ASSERT_EQ (voices.getVoice (0).currentNote.note, 60);
    ASSERT_EQ (voices.getVoice (1).currentNote.note, 48);
    EXPECT_NEAR (voices.getVoice (0).getPitch()[100], 60.0f, 1e-3f);
    EXPECT_NEAR (voices.getVoice (1).getPitch()[100], 60.0f, 1e-3f);
}

TEST (ImmediateChanges, ASequencerSwitchedOffMovesNothingItIsRoutedTo)
{
    // Switched off, the sequencer writes zeros, and the voices skip its routings: the sound must
    // be the very one of a zero amount. Switched on (every step at 0.8), the routing is heard.
    for (const char* destination : { "Volume", "Pan", "Filter1Cutoff", "Pitch" })
    {
        const auto render = [destination] (float amount, bool on)
        {
            Engine e (48000.0);
            e.set (P::PolyMode, 1);
            e.set (P::MotionSeqState, on ? 1.0f : 0.0f);
            for (int step = 0; step < 16; ++step)
                e.set (P::MotionSeqStep01 + step, 0.8f);
            e.set (P::MotionSeqDestination2, (float) getModulationDestinationTable (3).indexOf (destination));
            e.set (P::MotionSeqAmount2, amount);
            e.run (64);
            e.midi (0x90, 60, 100);
            e.midi (0x90, 67, 100);
            for (int b = 0; b < 30; ++b) // past every knob's ramp: the amount at rest
                e.process (64);
            std::vector<float> out;
            for (int b = 0; b < 20; ++b)
            {
                e.process (64);
                for (int c = 0; c < 2; ++c)
                    out.insert (out.end(), e.data[(std::size_t) c].begin(), e.data[(std::size_t) c].begin() + 64);
            }
            return out;
        };
        ASSERT_GE (getModulationDestinationTable (3).indexOf (destination), 0) << destination;
        const auto plain = render (0.0f, false);
        EXPECT_TRUE (render (30.0f, false) == plain) << destination << ": off";
        EXPECT_FALSE (render (30.0f, true) == render (0.0f, true)) << destination << ": on";
    }
}

TEST (ImmediateChanges, ProcessAllocatesNothingWithTheArpeggiatorSequencerAndChangesRunning)
{
    Engine e;
    e.set (P::PolyMode, 1);
    e.set (P::ArpeggiatorState, 1);
    e.set (P::ArpeggiatorFreeRate, 40);
    e.set (P::MotionSeqState, 1);
    e.set (P::MotionSeqMode, 1);
    e.set (P::MotionSeqDestination1, 1);
    e.set (P::MotionSeqAmount1, 30);
    e.kernel.playState.playing = true;
    e.midi (0x90, 60, 100);
    e.midi (0x90, 64, 100);
    for (int b = 0; b < 8; ++b)
        e.run (512);

    AllocationCounter::ScopedCount count;
    for (int round = 0; round < 40; ++round)
    {
        e.set (P::ArpeggiatorPlayMode, (float) (round % 4));
        e.set (P::ArpeggiatorOctaveRange, (float) (round % 3));
        e.set (P::ArpeggiatorSyncRate, (float) (round % 16));
        e.set (P::MotionSeqStepsPerBeat, (float) (round % 5));
        e.set (P::Filter1Type, (float) (round % 4));
        e.set (P::Lfo1Waveform, (float) (round % 6));
        e.set (P::Lfo1Destination1, (float) (round % 5));
        e.set (P::DelayState, (float) (round % 2));
        e.set (P::Filter1Cutoff, 400.0f + 50.0f * (float) round);
        e.midi (0x90, 67 + round % 5, 90);
        e.process (512);
        e.midi (0x80, 67 + round % 5, 0);
        e.process (300);
        e.kernel.tempoInfo.positionInQuarterNotes += 1.7;
    }
    EXPECT_EQ (count.allocations(), 0u);
}
