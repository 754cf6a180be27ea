// Control work the voice set does once for all its voices must leave each voice what it would
// have worked out alone: a voice whose values differ from the others' (its own envelope, its
// own MPE channel, its own LFO, a knob moving inside the block) keeps its own.

#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VoiceTest;
namespace P = ParameterIndex;

// Three stories, each in blocks of 64, 37 and 512, run in two rigs that differ only in whether the
// voice set converts cutoffs together. After each of 60 calls the test compares both channels and
// the frame-0 cutoff of every sounding voice's enabled filter, bit for bit.
TEST (SharedControlWork, CutoffsConvertedTogetherAreEachVoicesOwn)
{
    struct Story
    {
        const char* name;
        std::function<void (VoiceRig&)> setUp;
        // Called before each render with the call index and the block size, so both rigs take the
        // same events at the same frames.
        std::function<void (VoiceRig&, int call, std::size_t block)> events;
    };
    const Story stories[] {
        { "filter envelopes of notes struck apart, velocity to the filters",
          [] (VoiceRig& r)
          {
              r.set (P::Filter2State, 1);
              r.set (P::Filter1Envelope, 70);
              r.set (P::Filter2Envelope, -45);
              r.set (P::FilterDecay, 300);
              r.set (P::FilterSustain, 0.2f);
              r.set (P::VelocityFiltersLevel, 100);
          },
          [] (VoiceRig& r, int call, std::size_t block)
          {
              if (call % 5 == 0 && call < 40)
                  r.noteOn (40 + call, 30 + 2 * call, (int) ((std::size_t) (7 * call) % block));
              // Key 45, struck at call 5, is released here, so one voice's filter envelope
              // releases while the others still hold.
              if (call == 30)
                  r.noteOff (45);
          } },
        { "timbre on one voice's channel only, routed to the cutoff",
          [] (VoiceRig& r)
          {
              r.set (P::Filter2State, 1);
              r.set (P::TimbreDestination, (float) row (4, "Filter1Cutoff"));
              r.set (P::TimbreAmount, 80);
          },
          [] (VoiceRig& r, int call, std::size_t)
          {
              if (call == 0)
                  for (int k = 0; k < 6; ++k)
                      r.noteOn (48 + 3 * k, 100, 0, k == 2 ? 1 : 0);
              float timbre[16] {};
              // Channel 1's timbre cycles 0, 1/7, … 6/7 over the calls, so this voice's cutoff
              // moves apart from the rest.
              timbre[1] = (float) (call % 7) / 7.0f;
              r.voices.getMpeChannelBank().postTimbres (timbre);
          } },
        { "each voice's own LFO on filter 2, the cutoff knob moving at each call's end",
          [] (VoiceRig& r)
          {
              r.set (P::Filter2State, 1);
              r.set (P::Lfo1SyncMode, 2);
              r.set (P::Lfo1FreeRate, 7);
              r.set (P::Lfo1Destination1, (float) row (1, "Filter2Cutoff"));
              r.set (P::Lfo1Amount1, 60);
          },
          [] (VoiceRig& r, int call, std::size_t block)
          {
              if (call < 8)
                  r.noteOn (36 + 5 * call, 100, (int) ((std::size_t) (11 * call) % block));
              r.setMovingAtTheEnd (P::Filter1Cutoff, 800.0f + 50.0f * (float) (call % 4), 3000.0f, block, 3);
          } },
    };
    for (const auto& story : stories)
        for (const std::size_t block : { 64, 37, 512 })
        {
            VoiceRig together (48000.0, 2), alone (48000.0, 2);
            // Here each voice converts its own cutoffs, which makes `alone` the reference.
            alone.voices.setConvertsCutoffsTogether (false);
            for (auto* r : { &together, &alone })
            {
                r->buffersSayHeld = true;
                r->set (P::PolyMode, 1);
                story.setUp (*r);
            }
            // Guards against a story whose voices all share one cutoff, which would pass the
            // comparison without testing anything.
            bool differed = false;
            for (int call = 0; call < 60; ++call)
            {
                story.events (together, call, block);
                story.events (alone, call, block);
                const auto a = together.renderChannels (block, block);
                const auto b = alone.renderChannels (block, block);
                ASSERT_TRUE (sameChannels (a, b)) << story.name << ", block " << block << ", call " << call;
                for (int v = 0; v < PolyAnalog::kVoices; ++v)
                    for (int k = 0; k < 2; ++k)
                    {
                        // Only cutoffs that can shape the output are compared.
                        if (! together.voice (v).isSounding() || ! together.voice (v).isFilterEnabled (k))
                            continue;
                        ASSERT_EQ (together.voice (v).getCutoff (k, 0), alone.voice (v).getCutoff (k, 0))
                            << story.name << ", block " << block << ", call " << call << ", voice " << v;
                        differed =
                            differed || together.voice (v).getCutoff (k, 0) != together.voice (0).getCutoff (k, 0);
                    }
            }
            EXPECT_TRUE (differed) << story.name << ": the voices' cutoffs must differ for the story to show anything";
            // The counters show the shared conversion ran in `together` and never in `alone`.
            EXPECT_GT (together.voices.getShortcutCounts().cutoffPointsTogether, 0u)
                << story.name << ", block " << block;
            EXPECT_EQ (alone.voices.getShortcutCounts().cutoffPointsTogether, 0u) << story.name << ", block " << block;
        }
}
