// A voice whose sequencer routings added nothing (a switched-off sequencer's, block after block)
// keeps that answer while the block's length, the sequencer's silence and every buffer the
// routings read stand. Whatever changes the answer (the sequencer switched on, an amount, the
// routing's row, a longer block reaching further into a moving amount) must be heard at once,
// exactly as by a voice that asks afresh in every block.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
int sequencerRow (const char* name) { return getModulationDestinationTable (3).indexOf (name); }

const std::vector<float> silentSequencer (VoiceRig::kFrames, 0.0f);
const std::vector<float> sequencerAtOne (VoiceRig::kFrames, 1.0f);

// Both routings at work on parameters at rest inside their rows' ranges, their sequencer off.
void switchedOff (VoiceRig& r)
{
    r.voices.setSharedSequencer (silentSequencer.data(), true);
    r.set (P::MotionSeqDestination1, (float) sequencerRow ("Filter2Cutoff"));
    r.set (P::MotionSeqDestination2, (float) sequencerRow ("OscMix"));
    r.set (P::MotionSeqAmount1, 50);
    r.set (P::MotionSeqAmount2, -40);
}
} // namespace

TEST (KeptSequencerRoutings, EveryChangeIsHeardAsByAVoiceAskingAfresh)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&)> setUp;
        // Plays the call's events and answers its length (call 0 strikes the chord).
        std::function<std::size_t (VoiceRig&, int call)> events;
        bool buffersSayHeld = true;
        // From call `movedFrom` to `movedTo` every voice's copy of `moved` holds `movedTo`'s
        // value, in note numbers: read by the voices themselves, this shows a kept answer gone
        // stale even where both rigs would keep it alike.
        int moved = -1, movedFrom = 0, movedTo = 0;
        float movedValue = 0.0f;
    };
    const Story stories[] {
        // 100 Hz (43.35) + 1 × 50 × 2 × 0.6.
        { "the sequencer switched on and off again", switchedOff,
          [] (VoiceRig& r, int call)
          {
              if (call == 24)
                  r.voices.setSharedSequencer (sequencerAtOne.data());
              if (call == 40)
                  r.voices.setSharedSequencer (silentSequencer.data(), true);
              return std::size_t { 64 };
          },
          true, P::Filter2Cutoff, 24, 40, 103.35f },
        // 3500 Hz (104.9) + 1 × 30 × 2 × 0.6, clamped at the row's top.
        { "an amount moved off zero and back under a running sequencer",
          [] (VoiceRig& r)
          {
              switchedOff (r);
              r.voices.setSharedSequencer (sequencerAtOne.data());
              r.set (P::MotionSeqDestination2, (float) sequencerRow ("Filter1Cutoff"));
              r.set (P::MotionSeqAmount1, 0);
              r.set (P::MotionSeqAmount2, 0);
          },
          [] (VoiceRig& r, int call)
          {
              if (call == 24)
                  r.set (P::MotionSeqAmount2, 30);
              if (call == 40)
                  r.set (P::MotionSeqAmount2, 0);
              return std::size_t { 64 };
          },
          true, P::Filter1Cutoff, 24, 40, 135.0f },
        // At 20 kHz (135.08) the first cutoff rests above its row's range: routed there, the
        // routing's clamp moves it even while it adds zeros.
        { "a routing moved to a parameter beyond its row's range and back",
          [] (VoiceRig& r)
          {
              switchedOff (r);
              r.set (P::Filter1Cutoff, 20000);
          },
          [] (VoiceRig& r, int call)
          {
              if (call == 24)
                  r.set (P::MotionSeqDestination1, (float) sequencerRow ("Filter1Cutoff"));
              if (call == 40)
                  r.set (P::MotionSeqDestination1, (float) sequencerRow ("Filter2Cutoff"));
              return std::size_t { 64 };
          },
          true, P::Filter1Cutoff, 24, 40, 135.0f },
        // The amount is zero but in a 64-frame call's last frame: a shorter call reads zeros
        // alone, a call of 64 the step. The level rests without a parameter, so nothing need say
        // its buffers hold.
        { "a longer call reaching into an amount that moves at its end",
          [] (VoiceRig& r)
          {
              r.voices.setSharedSequencer (sequencerAtOne.data());
              r.set (P::MotionSeqDestination1, (float) sequencerRow ("Volume"));
              r.setMovingAtTheEnd (P::MotionSeqAmount1, 0, 80, 64);
          },
          [] (VoiceRig&, int call) { return call < 16 || call >= 32 ? std::size_t { 37 } : std::size_t { 64 }; }, false },
    };
    for (const auto& story : stories)
        playKeptAndAfresh (
            story.name,
            [&] (VoiceRig& r)
            {
                r.set (P::PolyMode, 1);
                story.setUp (r);
            },
            [&] (VoiceRig& r, int call)
            {
                if (call == 0)
                    for (int note : { 48, 55, 60 })
                        r.noteOn (note, 100);
                return story.events (r, call);
            },
            56,
            [&] (VoiceRig& kept, const ChannelParts&, std::size_t, int call)
            {
                bool moved = true;
                for (int v = 0; v < 3 && story.moved >= 0 && call >= story.movedFrom && call < story.movedTo; ++v)
                {
                    const float value = kept.voiceBuffer (v, story.moved)[0];
                    const bool voiceMoved = std::abs (value - story.movedValue) < 1.0e-3f;
                    EXPECT_TRUE (voiceMoved) << story.name << ", call " << call << ", voice " << v << ": " << value;
                    moved = moved && voiceMoved;
                }
                return moved;
            },
            story.buffersSayHeld);
}
