#include <gtest/gtest.h>

#include "engine/sources/ADSR.h"
#include "ForcedVectorBuild.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using VornakDSP::ADSR;
using VornakDSP::ADSRParameters;

bool holdsOneValue (const float* x, std::size_t n)
{
    return std::all_of (x, x + n, [x] (float v) { return std::memcmp (&v, x, sizeof v) == 0; });
}

// One voice's envelope story over `length` frames: its gate, velocity, retrigger pulses and
// the decay time and sustain knobs, each moving at frames of its own.
struct Story
{
    std::vector<float> gate, velocity, trigger, decayMs, sustain;
    bool retrigger = false;
    std::size_t unreadFrom = 0, unreadTo = 0; // the owner reads none of these frames' output
};

bool towardsSilence (std::size_t voice) { return voice % 6 == 5; }

Story storyOfVoice (std::size_t voice, std::size_t length)
{
    const auto at = [length] (std::size_t frame) { return (std::ptrdiff_t) std::min (frame, length); };
    Story s;
    s.gate.assign (length, 0.0f);
    s.velocity.assign (length, 0.35f + 0.05f * (float) voice);
    s.trigger.assign (length, 0.0f);
    // Two of five decays arrive within tens of ms, the others are walked through many blocks.
    constexpr float decays[] = { 0.5f, 1.0f, 40.0f, 90.0f, 160.0f };
    s.decayMs.assign (length, decays[voice % 5]);
    s.sustain.assign (length, 0.3f + 0.05f * (float) (voice % 7));
    // A note from its own frame, a second from another with another velocity; the attacks
    // (1 to 2 ms) end within a block, so each decay starts at a frame of its own.
    const std::size_t on = 20 + 37 * voice, off = 5200 + 113 * voice, again = off + 400 + 29 * voice;
    std::fill (s.gate.begin() + at (on), s.gate.begin() + at (off), 1.0f);
    std::fill (s.gate.begin() + at (again), s.gate.end(), 1.0f);
    std::fill (s.velocity.begin() + at (again), s.velocity.end(), 0.9f - 0.04f * (float) voice);
    // The sustain knob steps at a frame (one voice: glides) while the note decays, the decay
    // time steps later, the sustain again while it holds.
    const std::size_t sustainMoves = 1800 + 41 * voice, decayMoves = 3100 + 17 * voice;
    const float lower = s.sustain[0] * 0.6f;
    if (voice == 4)
        for (std::size_t i = sustainMoves; i < std::min (length, sustainMoves + 300); ++i)
            s.sustain[i] = s.sustain[0] + (lower - s.sustain[0]) * (float) (i - sustainMoves) / 300.0f;
    std::fill (s.sustain.begin() + at (voice == 4 ? sustainMoves + 300 : sustainMoves), s.sustain.end(), lower);
    std::fill (s.decayMs.begin() + at (decayMoves), s.decayMs.end(), s.decayMs[0] * 3.0f);
    std::fill (s.sustain.begin() + at (4400 + 7 * voice), s.sustain.end(), lower * 1.5f);
    // Two fast decays fall to silence rather than onto a sustain's float.
    if (towardsSilence (voice))
        std::fill (s.sustain.begin(), s.sustain.end(), 0.0f);
    // Half of the voices retrigger under the held gate.
    s.retrigger = voice % 2 == 0;
    if (s.retrigger)
        s.trigger[2600 + 53 * voice] = 1.0f;
    // Every third voice's output goes unread for a while (an envelope routed nowhere).
    if (voice % 3 == 0)
    {
        s.unreadFrom = 1000 + 100 * voice;
        s.unreadTo = s.unreadFrom + 1500;
    }
    return s;
}
} // namespace

TEST (ADSR, AVoiceSetsEnvelopesGiveTheirFrameWalkAtEveryBlockSizeInEveryBuild)
{
    // Twelve voices' envelopes, driven in calls of a host's block sizes as the engine drives
    // them (a block without a note event tells each that its gate and velocity hold, and its
    // knobs hold unless they move in it; the decays share their answer of how long they stay
    // off their targets): each must give the floats and levels it gives walked frame by frame
    // through a plain buffer, through attacks ending mid-block, decays walked over many
    // blocks, sustain and decay-time steps, a glide of the sustain, retriggers, releases, a
    // second note, and output left unread on the way, in every vector build this processor
    // runs.
    constexpr std::size_t voices = 12, length = 8000;
    std::vector<Story> stories;
    for (std::size_t v = 0; v < voices; ++v)
        stories.push_back (storyOfVoice (v, length));

    // Calls of one length, or of lengths that change from call to call as some hosts' do.
    using Calls = std::vector<std::size_t>;
    // Blocks the engine's envelopes took up again from their held decay's inputs alone.
    std::size_t heldDecaysTakenUp = 0;
    const auto render = [&] (double sampleRate, const Calls& calls, bool asTheEngine)
    {
        std::array<ADSR, voices> envelopes;
        ADSR::ClearAnswer answer;
        for (auto& e : envelopes)
        {
            e.prepare (1, sampleRate);
            if (asTheEngine)
                e.shareClearAnswer (&answer);
        }
        std::vector<std::vector<float>> out (voices, std::vector<float> (length)), levels = out;
        for (std::size_t start = 0, call = 0; start < length; start += calls[call++ % calls.size()])
        {
            const auto n = std::min (calls[call % calls.size()], length - start);
            for (std::size_t v = 0; v < voices; ++v)
            {
                const auto& s = stories[v];
                ADSRParameters p;
                p.attack.constant = 1.0f + 0.1f * (float) v;
                p.release.constant = 30.0f;
                p.decay.buffer = s.decayMs.data() + start;
                p.decay.useBuffer = true;
                p.sustain.buffer = s.sustain.data() + start;
                p.sustain.useBuffer = true;
                if (asTheEngine)
                {
                    p.decay.held = holdsOneValue (p.decay.buffer, n);
                    p.sustain.held = holdsOneValue (p.sustain.buffer, n);
                    p.gateHeld = holdsOneValue (s.gate.data() + start, n);
                    p.velocityHeld = holdsOneValue (s.velocity.data() + start, n);
                    if (p.gateHeld)
                        p.knownGate = s.gate[start];
                    p.outputUnread = start >= s.unreadFrom && start + n <= s.unreadTo;
                }
                envelopes[v].setRetrigger (s.retrigger);
                // The engine asks a note held through the block with its slope's inputs first.
                const bool heldNote =
                    p.gateHeld && p.knownGate == 1.0f && p.velocityHeld && ! p.decay.moves() && ! p.sustain.moves();
                if (asTheEngine && heldNote
                    && envelopes[v].continuesHeldDecay (out[v].data() + start, n,
                                                        { s.sustain[start], s.velocity[start], s.decayMs[start], true },
                                                        ! p.outputUnread))
                    ++heldDecaysTakenUp;
                else
                    envelopes[v].process (out[v].data() + start, n, s.gate.data() + start, s.velocity.data() + start,
                                          s.trigger.data() + start, p);
                if (p.outputUnread)
                    std::fill_n (out[v].begin() + (std::ptrdiff_t) start, n, -1.0f);
                levels[v][start + n - 1] = envelopes[v].getLevel();
            }
        }
        return std::make_pair (out, levels);
    };

    const ForcedBuildsOnly restore;
    const auto builds = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (builds.empty());
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        const auto [walked, walkedLevels] = render (sampleRate, { 1 }, false);
        // The stories do what they are for: slow decays still on their way at the sustain
        // steps, fast ones arrived by then (on silence, for two), the second notes heard.
        for (std::size_t v = 0; v < voices; ++v)
        {
            ASSERT_EQ (walked[v][1700] > 0.0f, ! towardsSilence (v)) << "voice " << v;
            ASSERT_EQ (walkedLevels[v][1700] != walkedLevels[v][1701], v % 5 >= 2) << "voice " << v;
            ASSERT_GT (*std::max_element (walked[v].end() - 800, walked[v].end()), 0.0f) << "voice " << v;
        }
        for (const int64_t build : builds)
        {
            forceBuild (build);
            for (const Calls& calls : { Calls { 8 }, Calls { 13 }, Calls { 64 }, Calls { 333 }, Calls { 512 },
                                        Calls { 64, 61, 64, 3, 128, 200 } })
            {
                heldDecaysTakenUp = 0;
                const auto [cut, cutLevels] = render (sampleRate, calls, true);
                if (calls[0] >= 64) // the slow decays' held blocks, on their way for hundreds of frames
                {
                    ASSERT_GT (heldDecaysTakenUp, 10u) << "block " << calls[0];
                }
                std::vector<bool> callEnds (length, false);
                for (std::size_t start = 0, call = 0; start < length; start += calls[call++ % calls.size()])
                    callEnds[std::min (start + calls[call % calls.size()], length) - 1] = true;
                const auto block = calls.size() == 1 ? std::to_string (calls[0]) : std::string ("of changing lengths");
                for (std::size_t v = 0; v < voices; ++v)
                    for (std::size_t i = 0; i < length; ++i)
                    {
                        if (cut[v][i] != -1.0f)
                        {
                            ASSERT_EQ (std::memcmp (&cut[v][i], &walked[v][i], sizeof (float)), 0)
                                << hwy::TargetName (build) << ", " << sampleRate << " Hz, block " << block << ", voice "
                                << v << ", frame " << i << ": " << cut[v][i] << " against " << walked[v][i];
                        }
                        if (callEnds[i])
                        {
                            ASSERT_EQ (cutLevels[v][i], walkedLevels[v][i])
                                << hwy::TargetName (build) << ", " << sampleRate << " Hz, block " << block << ", voice "
                                << v << ", level after frame " << i;
                        }
                    }
            }
        }
    }
}

TEST (ADSR, AHeldDecayTakenUpFromItsInputsAloneGivesWhatProcessGives)
{
    // A held note's envelope the engine asks block after block with its slope's inputs alone
    // (continuesHeldDecay, then process where that declines) against a twin that always takes
    // process: whatever happens between two blocks, the twins must give the same floats and
    // levels, and the one asked alone must not go on decaying past what changed.
    struct Change
    {
        const char* what;
        void (*apply) (ADSR&, float& sustain, float& velocity, float& decayMs, float* trigger);
    };
    const Change changes[] = {
        { "a kill", [] (ADSR& e, float&, float&, float&, float*) { e.kill(); } },
        { "a reset", [] (ADSR& e, float&, float&, float&, float*) { e.reset(); } },
        { "another sample rate", [] (ADSR& e, float&, float&, float&, float*) { e.prepare (1, 96000.0); } },
        { "a retrigger switched on",
          [] (ADSR& e, float&, float&, float&, float* trigger)
          {
              e.setRetrigger (true);
              trigger[5] = 1.0f;
          } },
        { "a sustain step", [] (ADSR&, float& sustain, float&, float&, float*) { sustain = 0.25f; } },
        { "a velocity step", [] (ADSR&, float&, float& velocity, float&, float*) { velocity = 0.5f; } },
        // A NaN matches its own bits: held on, the blocks after it go the short way with it.
        { "a velocity gone NaN",
          [] (ADSR&, float&, float& velocity, float&, float*) { velocity = std::numeric_limits<float>::quiet_NaN(); } },
        { "a decay time step", [] (ADSR&, float&, float&, float& decayMs, float*) { decayMs = 90.0f; } },
    };
    constexpr std::size_t n = 64, blocks = 40, changeAt = 12;
    for (const auto& change : changes)
    {
        std::array<ADSR, 2> twins; // [0] always processed, [1] asked as the engine asks
        for (auto& e : twins)
            e.prepare (1, 48000.0);
        float sustain = 0.4f, velocity = 0.8f, decayMs = 300.0f;
        std::size_t takenUp = 0;
        for (std::size_t b = 0; b < blocks; ++b)
        {
            std::array<float, n> gate {}, trigger {}, velocityFrames {};
            gate.fill (1.0f);
            for (auto& e : twins)
                if (b == changeAt)
                {
                    float s = 0.4f, v = 0.8f, d = 300.0f;
                    change.apply (e, s, v, d, trigger.data());
                    sustain = s;
                    velocity = v;
                    decayMs = d;
                }
            velocityFrames.fill (velocity);
            ADSRParameters p;
            p.attack.constant = 2.0f;
            p.decay.constant = decayMs;
            p.sustain.constant = sustain;
            p.release.constant = 50.0f;
            p.gateHeld = p.velocityHeld = true;
            p.knownGate = 1.0f;
            std::array<std::array<float, n>, 2> out {};
            twins[0].process (out[0].data(), n, gate.data(), velocityFrames.data(), trigger.data(), p);
            if (twins[1].continuesHeldDecay (out[1].data(), n, { sustain, velocity, decayMs, false }, true))
                takenUp += b < changeAt ? 1 : 0;
            else
                twins[1].process (out[1].data(), n, gate.data(), velocityFrames.data(), trigger.data(), p);
            ASSERT_EQ (std::memcmp (out[0].data(), out[1].data(), sizeof (out[0])), 0) << change.what << ", block " << b;
            ASSERT_EQ (twins[0].getLevel(), twins[1].getLevel()) << change.what << ", block " << b;
            ASSERT_EQ (twins[0].getState(), twins[1].getState()) << change.what << ", block " << b;
        }
        // Every block after the attack's first few went the short way until the change.
        EXPECT_GE (takenUp, changeAt - 3) << change.what;
    }
}
