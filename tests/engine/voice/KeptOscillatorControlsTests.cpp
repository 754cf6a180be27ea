// A voice keeps its oscillators' controls from block to block while the engine hands no parameter
// buffer over anew and the voice modulates none of them. Whatever moves them (a knob, a routing
// that starts to reach one, a new note, a glide) must be heard at once, exactly as by a voice that
// reads every control afresh in every block.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
// A chord of saws and pulses (the held reads' path), both channels apart by a stereo-free patch
// with two detuned copies: the shortcuts the kept controls feed are all taken.
void heldChordPatch (VoiceRig& r)
{
    r.set (P::PolyMode, 1);
    r.set (P::UnisonVoiceCount, 2);
    r.set (P::UnisonDetune, 20);
    r.set (P::Osc1Waveform, 0.667f);
    r.set (P::Osc2Waveform, 0.85f);
    r.set (P::Osc2Tune, 7);
}
} // namespace

TEST (KeptOscillatorControls, EveryChangeIsHeardAsByAVoiceReadingAfresh)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&)> setUp;
        std::function<void (VoiceRig&, int call)> events; // call 0 strikes the chord
    };
    const auto chord = [] (VoiceRig& r, int call)
    {
        if (call == 0)
            for (int note : { 48, 55, 60, 64 })
                r.noteOn (note, 100);
    };
    const Story stories[] {
        { "tunings moved while the chord holds", heldChordPatch,
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 12)
                  r.set (P::Osc2Tune, -5);
              if (call == 20)
                  r.set (P::Osc1Octave, 1);
              if (call == 28)
                  r.set (P::Osc2Fine, 30);
              if (call == 36)
                  r.set (P::UnisonDetune, 45);
              if (call == 44)
                  r.set (P::Osc3Octave, -1);
              // Set straight on the voices: no buffer is handed over.
              if (call == 50)
                  r.set (P::UnisonVoiceCount, 3);
              if (call == 54)
                  r.set (P::UnisonVoiceCount, 1);
          } },
        { "morph positions and duty moved", heldChordPatch,
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 12)
                  r.set (P::Osc1Waveform, 0.9f);
              if (call == 20)
                  r.set (P::Osc1SquareDuty, 0.3f);
              if (call == 28)
                  r.set (P::Osc2Waveform, 0.4f);
          } },
        { "mixes and sources brought in and out", heldChordPatch,
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 12)
                  r.set (P::OscMix, 20);
              if (call == 18)
                  r.set (P::RingLevel, 40);
              if (call == 24)
                  r.set (P::Osc3Level, 30);
              if (call == 30)
                  r.set (P::NoiseLevel, 25);
              if (call == 36)
                  r.set (P::OscXMod, 15);
              if (call == 42)
                  r.set (P::Osc1StereoPhase, 0.25f);
              if (call == 48)
                  for (int index : { P::RingLevel, P::Osc3Level, P::NoiseLevel, P::OscXMod, P::Osc1StereoPhase })
                      r.set (index, 0);
          } },
        { "routings reach kept controls from the start, and from and to blocks that keep them",
          [] (VoiceRig& r)
          {
              heldChordPatch (r);
              r.set (P::Lfo1FreeRate, 5);
              r.set (P::Lfo1Amount1, 40);
              r.set (P::Lfo1Destination1, (float) row (1, "OscMix"));
          },
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              // Each reached from a block that kept the controls, and left for one that keeps them.
              const char* destinations[] = { "None", "Osc2Wave", "None", "Osc1Pitch", "None" };
              if (call % 10 == 0 && call >= 10 && call <= 50)
                  r.set (P::Lfo1Destination1, (float) row (1, destinations[call / 10 - 1]));
          } },
        // Each new note after a rest starts its voice's oscillators afresh, the controls still kept:
        // some notes again on the voices that played them, some new.
        { "chords struck on voices at rest",
          [] (VoiceRig& r)
          {
              heldChordPatch (r);
              r.set (P::AmpRelease, 2);
          },
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 8)
                  for (int note : { 48, 55, 60, 64 })
                      r.noteOff (note);
              if (call == 30)
                  for (int note : { 48, 53, 60, 65 })
                      r.noteOn (note, 90);
          } },
        { "one voice taking other notes at once, then gliding to them",
          [] (VoiceRig& r)
          {
              heldChordPatch (r);
              r.set (P::PolyMode, 0);
          },
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  r.noteOn (50, 100);
              if (call == 12)
                  r.noteOn (57, 90);
              if (call == 20)
                  r.noteOff (57);
              if (call == 28)
                  r.set (P::Glide, 150);
              if (call == 30)
                  r.noteOn (45, 110, 5);
              if (call == 44)
                  r.noteOn (52, 110);
          } },
    };
    for (const auto& story : stories)
        for (const std::size_t block : { 64, 37 })
            playKeptAndAfresh (
                std::string (story.name) + ", block " + std::to_string (block), story.setUp,
                [&] (VoiceRig& r, int call)
                {
                    story.events (r, call);
                    return block;
                },
                60, outputSaysAll);
}
