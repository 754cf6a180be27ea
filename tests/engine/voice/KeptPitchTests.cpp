// A held note's pitch frames are left as the last block wrote them while the note, the bend and the
// block length hold and nothing else wrote them since. Whatever moves them (a bend, a glide, a
// vibrato, a routing, the master pitch, another block length, a reset) must be heard at once,
// exactly as by voices that form their pitch afresh in every block.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
void chord (VoiceRig& r)
{
    for (int note : { 48, 55, 60, 64 })
        r.noteOn (note, 100);
}

// Only the first of the 16 slots is given `semitones`; the other fifteen are posted as 0, so every
// call also sets those back to rest.
void bend (VoiceRig& r, float semitones)
{
    float bends[16] {};
    bends[0] = semitones;
    r.voices.getMpeChannelBank().postPitchBends (bends);
}
} // namespace

TEST (KeptPitch, EveryChangeIsHeardAsByVoicesFormingTheirPitchAfresh)
{
    // Each story's events function returns the frame count of that call. The boolean is handed to
    // playOnBothRigs unchanged.
    const RigStory stories[] {
        { "a held chord", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              return std::size_t { 64 };
          } },
        { "a bend moving, then holding at another value", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              if (call == 10)
                  bend (r, 1.5f);
              if (call == 30)
                  bend (r, -0.5f);
              if (call == 45)
                  r.voices.postMasterBend (0.25f);
              return std::size_t { 64 };
          } },
        { "a glide running, then arriving", false,
          [] (VoiceRig& r, int call)
          {
              // Glide is set before the first note, so note 50 starts the glide path with no
              // earlier pitch to slide from.
              if (call == 0)
                  r.set (P::Glide, 20);
              if (call == 0)
                  r.noteOn (50, 100);
              // The third argument is the frame within the call, so this note begins at frame 5 of
              // call 10 and not at a block boundary.
              if (call == 10)
                  r.noteOn (57, 100, 5);
              if (call == 40)
                  r.noteOn (45, 100, 63); // on the call's last frame
              return std::size_t { 64 };
          } },
        { "vibrato on and off", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              if (call == 10)
                  r.set (P::VibratoAmount, 3);
              if (call == 20)
                  r.set (P::VibratoAmount, 0);
              return std::size_t { 64 };
          } },
        { "a routing into the pitch on and off", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
              {
                  r.set (P::Lfo1FreeRate, 5);
                  r.set (P::Lfo1Amount1, 40);
                  chord (r);
              }
              // The LFO's rate and amount are already set from call 0, so routing it to Pitch is
              // the only change that reaches the pitch frames here.
              if (call == 10)
                  r.set (P::Lfo1Destination1, (float) row (1, "Pitch"));
              if (call == 20)
                  r.set (P::Lfo1Destination1, (float) row (1, "None"));
              return std::size_t { 64 };
          } },
        { "master detune on and off", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              if (call == 10)
                  r.set (P::MasterDetune, 20);
              if (call == 20)
                  r.set (P::MasterDetune, 0);
              return std::size_t { 64 };
          } },
        { "the call length changing", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              const std::size_t lengths[] = { 64, 37, 64, 512, 1, 64 };
              // Every eight calls share a length, for example call 27 gives 27 / 8 = 3, so it is
              // 512 frames long, and calls 32 to 39 are one frame each.
              return lengths[(std::size_t) call / 8];
          } },
        { "a reset under a held chord", true,
          [] (VoiceRig& r, int call)
          {
              // The chord is struck again at call 24, so calls 20 to 23 run with the voices reset
              // and no notes held, before fresh notes start once more.
              if (call == 0 || call == 24)
                  chord (r);
              if (call == 20)
                  r.voices.reset();
              return std::size_t { 64 };
          } },
    };
    // Each story runs through playOnBothRigs with the keptPitchBlocks counter and a setup that
    // calls setPlainGlide (true) on a MonoAnalog. The check below then compares the two rigs after
    // every call.
    for (const auto& story : stories)
        playOnBothRigs (
            story, &MonoSynth::ShortcutCounts::keptPitchBlocks, [] (MonoAnalog& v) { v.setPlainGlide (true); },
            [&story] (VoiceRig& kept, VoiceRig& afresh, std::size_t n, int call)
            {
                // Every voice is compared, active or not. ASSERT_EQ compares floats with ==, so +0
                // and -0 pass as equal here. It also stops the lambda at the first frame that
                // differs.
                for (int v = 0; v < PolyAnalog::kVoices; ++v)
                    for (std::size_t i = 0; i < n; ++i)
                        ASSERT_EQ (kept.voice (v).getPitch()[i], afresh.voice (v).getPitch()[i])
                            << story.name << ", call " << call << ", voice " << v << ", frame " << i;
            });
}
