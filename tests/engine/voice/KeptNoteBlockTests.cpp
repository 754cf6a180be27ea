// A held note's block with no note event, whose channel's expression rests, is left as the last
// such block made it: the expression sources, gate, velocity and pitch. Whatever moves any of
// them (a pressure, timbre or bend posted to a note's channel, a note starting or ending, a note
// waiting beyond the call, a reset, another block length) must be heard at once, exactly as by
// voices that take every block afresh.

#include "VoiceRig.h"

#include "foundation/FloatBits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace VoiceTest;

namespace
{
// One note a channel (1 to 4), as a per-note controller plays them.
void chord (VoiceRig& r)
{
    int channel = 1;
    for (int note : { 48, 55, 60, 64 })
        r.noteOn (note, 100, 0, channel++);
}

enum class Kind
{
    bend,
    pressure,
    timbre
};

// Posts `value` to the chord's channels (each its own step of it), the others at rest.
void post (VoiceRig& r, Kind kind, float value)
{
    float values[16] {};
    for (int ch = 1; ch <= 4; ++ch)
        values[ch] = value * (float) ch;
    auto& bank = r.voices.getMpeChannelBank();
    switch (kind)
    {
        case Kind::bend: bank.postPitchBends (values); break;
        case Kind::pressure: bank.postPressures (values); break;
        case Kind::timbre: bank.postTimbres (values); break;
    }
}

::testing::AssertionResult sameFrames (const float* a, const float* b, std::size_t n, const char* what)
{
    if ((a == nullptr) != (b == nullptr))
        return ::testing::AssertionFailure() << what << ": one null";
    for (std::size_t i = 0; a != nullptr && i < n; ++i)
        if (! sameBits (a[i], b[i]))
            return ::testing::AssertionFailure() << what << ", frame " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (KeptNoteBlock, EveryChangeIsHeardAsByVoicesTakingEveryBlockAfresh)
{
    using Events = std::function<std::size_t (VoiceRig&, int call)>;
    // Moves `kind` at call 10 and again at 30, resting between (its ramp runs out in between).
    const auto moving = [] (Kind kind) -> Events
    {
        return [kind] (VoiceRig& r, int call)
        {
            if (call == 0)
                chord (r);
            if (call == 10)
                post (r, kind, 0.25f);
            if (call == 30)
                post (r, kind, -0.125f);
            return std::size_t { 64 };
        };
    };
    const RigStory stories[] {
        { "a held chord", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              return std::size_t { 64 };
          } },
        { "a bend per note moving, then resting", true, moving (Kind::bend) },
        { "a pressure per note moving, then resting", true, moving (Kind::pressure) },
        { "a timbre per note moving, then resting", true, moving (Kind::timbre) },
        { "a pressure on one voice alone", false, moving (Kind::pressure) },
        { "notes starting and ending under held ones", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              if (call == 10)
                  r.noteOn (67, 90, 17, 5);
              if (call == 20)
                  r.noteOff (55);
              if (call == 25)
                  r.noteOn (55, 40, 63, 2); // on the call's last frame
              return std::size_t { 64 };
          } },
        { "a note waiting beyond the call", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              if (call == 10)
                  r.noteOn (71, 100, 150, 6);
              return std::size_t { 64 };
          } },
        { "the call length changing", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0)
                  chord (r);
              const std::size_t lengths[] = { 64, 37, 64, 512, 1, 64 };
              return lengths[(std::size_t) call / 8];
          } },
        { "a reset under a held chord", true,
          [] (VoiceRig& r, int call)
          {
              if (call == 0 || call == 24)
                  chord (r);
              if (call == 12)
                  post (r, Kind::pressure, 0.5f);
              if (call == 20)
              {
                  r.voices.reset();
                  r.voices.getMpeChannelBank().clearBendsAndPressures();
              }
              return std::size_t { 64 };
          } },
    };
    for (const auto& story : stories)
        playOnBothRigs (
            story, &MonoSynth::ShortcutCounts::keptNoteBlocks, [] (MonoAnalog& v) { v.setPlainNoteBlocks (true); },
            [&story] (VoiceRig& kept, VoiceRig& afresh, std::size_t n, int call)
            {
                for (int v = 0; v < PolyAnalog::kVoices; ++v)
                {
                    const auto& a = kept.voice (v);
                    const auto& b = afresh.voice (v);
                    if (! b.active)
                        continue; // a resting voice's blocks are its last ones, on either rig
                    const auto where = [&] {
                        return std::string (story.name) + ", call " + std::to_string (call) + ", voice "
                               + std::to_string (v);
                    };
                    ASSERT_TRUE (sameFrames (a.getPitch(), b.getPitch(), n, "pitch")) << where();
                    ASSERT_TRUE (sameFrames (a.getPressure(), b.getPressure(), n, "pressure")) << where();
                    ASSERT_TRUE (sameFrames (a.getTimbre(), b.getTimbre(), n, "timbre")) << where();
                    ASSERT_TRUE (sameFrames (a.getGate(), b.getGate(), n, "gate")) << where();
                    for (std::size_t i = 0; i < n; ++i)
                        ASSERT_TRUE (sameBits (a.getVelocity (i), b.getVelocity (i))) << where() << ", frame " << i;
                }
            });
}
