// A voice keeps its filters' drives and resonances from block to block while the engine hands no
// parameter buffer over anew and the voice modulates none of them. Whatever moves them (a knob, a
// filter switched on or off, a routing that starts or stops reaching a resonance) must be heard at
// once, exactly as by a voice that reads them afresh in every block, and a voice whose controls
// stand must not sound as one that took the first change.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
// A held chord through both filters, driven and resonant enough that a step in either is heard.
void heldChordPatch (VoiceRig& r)
{
    r.set (P::PolyMode, 1);
    r.set (P::Osc1Waveform, 0.667f);
    r.set (P::Filter1Cutoff, 1200.0f);
    r.set (P::Filter1Resonance, 6.0f);
    r.set (P::PreFilter1Drive, 9.0f);
    r.set (P::Filter2Cutoff, 3000.0f);
    r.set (P::Filter2Resonance, 3.0f);
    r.set (P::PreFilter2Drive, 4.0f);
}

// Plays a story (call 0 strikes the chord) in blocks of 64 and 37 frames on a voice set that
// keeps its answers and on one that asks afresh, which must sound alike throughout; its first
// change, at call `firstChange`, must be heard against the chord played alone.
void playFromFirstChange (const std::string& name, const std::function<void (VoiceRig&)>& setUp,
                          const std::function<void (VoiceRig&, int call)>& events, int firstChange)
{
    for (const std::size_t block : { 64, 37 })
    {
        VoiceRig still (48000.0, 2);
        still.buffersKept = still.buffersSayHeld = true;
        setUp (still);
        events (still, 0);
        playKeptAndAfresh (
            name + ", block " + std::to_string (block), setUp,
            [&] (VoiceRig& r, int call)
            {
                events (r, call);
                return block;
            },
            48,
            [&] (const VoiceRig&, const ChannelParts& kept, std::size_t n, int call)
            {
                const auto chordAlone = still.renderChannels (n, n);
                if (call != firstChange)
                    return true;
                const bool heard = ! sameChannels (kept, chordAlone);
                EXPECT_TRUE (heard) << name << ", block " << block << ": the first change unheard";
                return heard;
            });
    }
}
} // namespace

TEST (KeptFilterControls, EveryChangeIsHeardAsByAVoiceReadingAfresh)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&)> setUp;
        std::function<void (VoiceRig&, int call)> events; // call 0 strikes the chord
        int firstChange;                                  // the call of the first event after the chord
    };
    const auto chord = [] (VoiceRig& r, int call)
    {
        if (call == 0)
            for (int note : { 48, 55, 60, 64 })
                r.noteOn (note, 100);
    };
    const Story stories[] {
        { "resonances and drives moved while the chord holds", heldChordPatch,
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 12)
                  r.set (P::PreFilter1Drive, 2.0f);
              if (call == 18)
                  r.set (P::Filter1Resonance, 15.0f);
              if (call == 24)
                  r.set (P::Filter2State, 1);
              if (call == 30)
                  r.set (P::Filter2Resonance, 12.0f);
              if (call == 36)
                  r.set (P::PreFilter2Drive, 12.0f);
          },
          12 },
        // Switched straight on the voices: no buffer is handed over.
        { "filters switched on and off while the chord holds", heldChordPatch,
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 12)
                  r.set (P::Filter2State, 1);
              if (call == 20)
                  r.set (P::Filter1State, 0);
              if (call == 28)
                  r.set (P::Filter1State, 1);
              if (call == 36)
                  r.set (P::Filter2State, 0);
          },
          12 },
        { "a routing reaches the resonances from blocks that keep them, and leaves them",
          [] (VoiceRig& r)
          {
              heldChordPatch (r);
              r.set (P::Filter2State, 1);
              r.set (P::Lfo1FreeRate, 5);
              r.set (P::Lfo1Amount1, 60);
          },
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              const char* destinations[] = { "Filter1Res", "None", "Filter2Res", "None" };
              if (call % 10 == 0 && call >= 10 && call <= 40)
                  r.set (P::Lfo1Destination1, (float) row (1, destinations[call / 10 - 1]));
          },
          10 },
    };
    for (const auto& story : stories)
        playFromFirstChange (story.name, story.setUp, story.events, story.firstChange);
}

// The filters' envelope amounts are kept likewise, with whether each rests at +0 (which leaves
// the cutoffs unread and uncopied). No routing reaches them: a voice's own copy of one is written
// here straight into the list (`beforeVoices`), as a routing would, with the amounts made per voice.
TEST (KeptFilterControls, EnvelopeAmountsFollowEveryChangeAsReadAfresh)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&, int call)> events; // call 0 strikes the chord
        int firstChange;
    };
    const auto setUp = [] (VoiceRig& r)
    {
        heldChordPatch (r);
        r.set (P::Filter2State, 1);
        r.set (P::FilterDecay, 400);
        r.set (P::FilterSustain, 60);
        for (int index : { P::Filter1Envelope, P::Filter2Envelope })
            r.buffers.makePerVoice (index, PolyAnalog::kVoices);
    };
    const auto chord = [] (VoiceRig& r, int call)
    {
        if (call == 0)
            for (int note : { 48, 55, 60, 64 })
                r.noteOn (note, 100);
    };
    // Each voice's copies of the amounts hold `amount` for the call.
    const auto modulated = [] (float amount)
    {
        return [amount] (VoiceRig& r)
        {
            for (int v = 0; v < PolyAnalog::kVoices; ++v)
                for (int index : { P::Filter1Envelope, P::Filter2Envelope })
                    std::fill_n (r.buffers.getBuffer (v, index), ParameterBufferList::kFrames, amount);
        };
    };
    const Story stories[] {
        { "amounts moved off +0, to -0 and back",
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 10)
                  r.set (P::Filter1Envelope, 40);
              if (call == 16)
                  r.set (P::Filter1Envelope, -0.0f);
              if (call == 22)
                  r.set (P::Filter2Envelope, -50);
              if (call == 28)
                  r.set (P::Filter1Envelope, 0);
              if (call == 34)
                  r.set (P::Filter2Envelope, 0);
          },
          10 },
        { "amounts moved among buffers handed over in every call, and standing after",
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call >= 8 && call < 30)
                  r.set (P::Filter1Cutoff, 1200.0f + 10.0f * (float) call);
              if (call == 12)
                  r.set (P::Filter2Envelope, 30);
              if (call == 20)
                  r.set (P::Filter2Envelope, 0);
              if (call == 26)
                  r.set (P::Filter1Envelope, -20);
              if (call == 36)
                  r.set (P::Filter1Envelope, 0);
          },
          8 },
        { "the voices' own copies modulated for a few calls, then left",
          [chord, modulated] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 10)
                  r.beforeVoices = modulated (35);
              if (call == 14)
                  r.beforeVoices = modulated (-0.0f);
              if (call == 18)
                  r.beforeVoices = nullptr;
              if (call == 24)
                  r.set (P::Filter1Envelope, 25);
              if (call == 30)
                  r.beforeVoices = modulated (0);
              if (call == 36)
                  r.beforeVoices = nullptr;
          },
          10 },
        // Voice 1's copies alone are modulated; the first two voices then swap their places in
        // the list, so that the voice that kept its amounts reads the copies of its new place.
        { "voices attached anew under each other's index",
          [chord] (VoiceRig& r, int call)
          {
              chord (r, call);
              if (call == 10)
                  r.beforeVoices = [] (VoiceRig& rig)
                  {
                      for (int index : { P::Filter1Envelope, P::Filter2Envelope })
                          std::fill_n (rig.buffers.getBuffer (1, index), ParameterBufferList::kFrames, 45.0f);
                  };
              if (call == 20)
                  for (int v : { 0, 1 })
                      r.voice (v).attach (1 - v, &r.buffers);
          },
          10 },
    };
    for (const auto& story : stories)
        playFromFirstChange (story.name, setUp, story.events, story.firstChange);
}
