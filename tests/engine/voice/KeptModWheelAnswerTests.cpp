// A voice whose mod wheel routing left its parameter as it was keeps that answer from block to
// block while the wheel holds, the engine hands no buffer over anew and the voice copies neither
// the amount nor the parameter. Whatever changes the answer (the wheel, a knob, the routing's
// row, another routing reaching the parameter) must be heard at once, exactly as by a voice that
// asks afresh in every block.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
// The wheel full up, turning the vibrato amount down from where it rests at the bottom of its
// range: the clamp gives back the parameter's own value, block after block.
void wheelPullingDown (VoiceRig& r)
{
    r.set (P::ModWheelDestination, (float) row (4, "VibratoAmount"));
    r.set (P::ModWheelAmount, -100);
    r.set (P::VibratoAmount, 0);
    r.voices.postModWheel (1.0f);
}
} // namespace

TEST (KeptModWheelAnswer, EveryChangeIsHeardAsByAVoiceAskingAfresh)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&)> setUp;
        std::function<void (VoiceRig&, int call)> events; // call 0 strikes the chord
        // Calls from which to which the full wheel holds every voice's vibrato amount at 0, its
        // range's bottom, whatever the parameter rests at: read by the voices themselves, this
        // shows a kept answer gone stale even where both rigs would keep it alike.
        int pulledDownFrom = 0, pulledDownTo = 0;
    };
    const Story stories[] {
        { "the wheel moved off rest and back",
          [] (VoiceRig& r)
          {
              r.set (P::ModWheelDestination, (float) row (4, "VibratoAmount"));
              r.set (P::ModWheelAmount, 100);
              r.voices.postModWheel (0.0f);
          },
          [] (VoiceRig& r, int call)
          {
              if (call == 12)
                  r.voices.postModWheel (0.5f);
              if (call == 24)
                  r.voices.postModWheel (0.0f);
          } },
        // The wheel's ramp from rest takes the first 15 to 26 calls: what it keeps stands after.
        { "the parameter moved up from the bottom and back", wheelPullingDown,
          [] (VoiceRig& r, int call)
          {
              if (call == 32)
                  r.set (P::VibratoAmount, 50);
              if (call == 44)
                  r.set (P::VibratoAmount, 0);
              if (call == 56)
                  r.set (P::ModWheelAmount, 100);
          },
          28, 56 },
        { "the routing moved to another row and back", wheelPullingDown,
          [] (VoiceRig& r, int call)
          {
              if (call == 32)
                  r.set (P::ModWheelDestination, (float) row (4, "Pitch"));
              if (call == 44)
                  r.set (P::ModWheelDestination, (float) row (4, "VibratoAmount"));
          } },
        { "an LFO routing starts and stops moving the parameter",
          [] (VoiceRig& r)
          {
              wheelPullingDown (r);
              r.set (P::Lfo1FreeRate, 5);
              r.set (P::Lfo1Amount1, 60);
          },
          [] (VoiceRig& r, int call)
          {
              if (call == 32)
                  r.set (P::Lfo1Destination1, (float) row (1, "VibratoAmount"));
              if (call == 48)
                  r.set (P::Lfo1Destination1, 0);
          } },
    };
    for (const auto& story : stories)
        for (const std::size_t block : { 64, 37 })
        {
            const auto name = std::string (story.name) + ", block " + std::to_string (block);
            playKeptAndAfresh (
                name,
                [&] (VoiceRig& r)
                {
                    r.set (P::PolyMode, 1);
                    r.set (P::Osc2Waveform, 0.85f);
                    story.setUp (r);
                },
                [&] (VoiceRig& r, int call)
                {
                    if (call == 0)
                        for (int note : { 48, 55, 60 })
                            r.noteOn (note, 100);
                    story.events (r, call);
                    return block;
                },
                68,
                [&] (VoiceRig& kept, const ChannelParts&, std::size_t n, int call)
                {
                    bool atBottom = true;
                    for (int v = 0; v < 3 && call >= story.pulledDownFrom && call < story.pulledDownTo; ++v)
                    {
                        const float* amount = kept.voiceBuffer (v, P::VibratoAmount);
                        const bool voiceAtBottom = std::all_of (amount, amount + n, [] (float x) { return x == 0.0f; });
                        EXPECT_TRUE (voiceAtBottom) << name << ", call " << call << ", voice " << v;
                        atBottom = atBottom && voiceAtBottom;
                    }
                    return atBottom;
                });
        }
}
