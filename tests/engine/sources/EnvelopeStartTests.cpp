#include <gtest/gtest.h>

#include "engine/sources/ADSR.h"

#include <algorithm>
#include <array>
#include <cstring>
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

// What came before the block a note starts in.
enum class Before
{
    rest,       // a fresh envelope
    releasing,  // a note released a few blocks earlier, its level still above 0
    killedHeld, // a note killed under its held gate, faded to 0 with the gate still up
};

// One envelope's story: what came before, then a block of `frames` in which a note starts (the
// gate up from `gateFrom`), then the note held and released, in blocks of `frames`.
struct Story
{
    const char* name = "";
    double sampleRate = 48000.0;
    std::size_t frames = 64;
    float attackMs = 1.0f, decayMs = 2.0f, sustain = 0.4f, velocity = 0.8f, releaseMs = 20.0f;
    bool decayBuffered = true;
    Before before = Before::rest;
    std::size_t gateFrom = 0;               // in the start block
    std::size_t gateFallsAt = 0;            // in the start block, up again at the next; 0: none
    std::size_t velocityStepAt = 0;         // in the start block; 0: none
    std::size_t triggerAt = 0;              // a retrigger in the start block; 0: none
    bool attackMoves = false, decayMoves = false, sustainMoves = false; // step half way through it
    bool outputUnread = false;              // in the start block
};

constexpr std::size_t startBlock = 8, heldBlocks = 24, releasedBlocks = 24;

struct Heard
{
    std::vector<float> out;
    std::vector<double> levels; // after each block
    std::vector<int> states;
};

// The story's input buffers over its whole length.
struct Inputs
{
    std::vector<float> gate, velocity, trigger, attack, decay, sustain, release;
    std::size_t start = 0, length = 0, killAt = 0;
};

Inputs inputsOf (const Story& s)
{
    Inputs in;
    in.start = startBlock * s.frames;
    in.length = in.start + (1 + heldBlocks + releasedBlocks) * s.frames;
    const auto all = [&in] (float v) { return std::vector<float> (in.length, v); };
    in.gate = all (0.0f);
    in.velocity = all (s.velocity);
    in.trigger = all (0.0f);
    in.attack = all (s.attackMs);
    in.decay = all (s.decayMs);
    in.sustain = all (s.sustain);
    in.release = all (s.releaseMs);
    const auto from = [&in] (std::size_t frame) { return (std::ptrdiff_t) frame; };
    if (s.before == Before::releasing)
        std::fill (in.gate.begin(), in.gate.begin() + from (in.start - 3 * s.frames), 1.0f);
    if (s.before == Before::killedHeld)
    {
        std::fill (in.gate.begin(), in.gate.begin() + from (in.start), 1.0f);
        in.killAt = 2 * s.frames;
    }
    std::fill (in.gate.begin() + from (in.start + s.gateFrom), in.gate.end() - from (releasedBlocks * s.frames), 1.0f);
    if (s.gateFallsAt != 0)
        std::fill_n (in.gate.begin() + from (in.start + s.gateFallsAt), s.frames - s.gateFallsAt, 0.0f);
    const std::size_t half = in.start + s.frames / 2;
    if (s.velocityStepAt != 0)
        std::fill (in.velocity.begin() + from (in.start + s.velocityStepAt), in.velocity.end(), s.velocity * 0.5f);
    if (s.triggerAt != 0)
        in.trigger[in.start + s.triggerAt] = 1.0f;
    if (s.attackMoves)
        std::fill (in.attack.begin() + from (half), in.attack.end(), s.attackMs * 3.0f);
    if (s.decayMoves)
        std::fill (in.decay.begin() + from (half), in.decay.end(), s.decayMs * 3.0f);
    if (s.sustainMoves)
        std::fill (in.sustain.begin() + from (half), in.sustain.end(), s.sustain * 0.5f);
    return in;
}

// The story in calls of `frames` as the engine makes them (each call told what holds in it),
// its envelope sharing `shared`; or with `plain`, frame by frame through buffers, told nothing.
Heard play (const Story& s, ADSR::ClearAnswer* shared, bool plain)
{
    const auto in = inputsOf (s);
    ADSR e;
    e.prepare (1, s.sampleRate);
    e.setRetrigger (s.triggerAt != 0);
    if (shared != nullptr)
        e.shareClearAnswer (shared);
    Heard h;
    h.out.assign (in.length, 0.0f);
    const std::size_t step = plain ? 1 : s.frames;
    for (std::size_t at = 0; at < in.length; at += step)
    {
        if (in.killAt != 0 && at == in.killAt)
            e.kill();
        const auto signal = [at, plain, step] (const std::vector<float>& v) {
            ParameterSignal p;
            p.buffer = v.data() + at;
            p.useBuffer = true;
            p.held = ! plain && holdsOneValue (p.buffer, step);
            return p;
        };
        ADSRParameters p;
        p.attack = signal (in.attack);
        p.decay = signal (in.decay);
        if (! s.decayBuffered)
            p.decay = { s.decayMs, nullptr, false, false };
        p.sustain = signal (in.sustain);
        p.release = signal (in.release);
        if (! plain)
        {
            p.gateHeld = holdsOneValue (in.gate.data() + at, step);
            p.knownGate = p.gateHeld ? in.gate[at] : -1.0f;
            p.velocityHeld = holdsOneValue (in.velocity.data() + at, step);
            p.outputUnread = s.outputUnread && at == in.start;
        }
        e.process (h.out.data() + at, step, in.gate.data() + at, in.velocity.data() + at, in.trigger.data() + at, p);
        if ((at + step) % s.frames == 0)
        {
            h.levels.push_back (e.getLevel());
            h.states.push_back (e.getState());
        }
    }
    if (s.outputUnread) // nobody reads the start block: neither run's frames there count
        std::fill_n (h.out.begin() + (std::ptrdiff_t) in.start, s.frames, -1.0f);
    return h;
}

void expectSameAs (const Heard& got, const Heard& walked, const std::string& what)
{
    ASSERT_EQ (got.out.size(), walked.out.size());
    for (std::size_t i = 0; i < got.out.size(); ++i)
        ASSERT_EQ (std::memcmp (&got.out[i], &walked.out[i], sizeof (float)), 0)
            << what << ", frame " << i << ": " << got.out[i] << " against " << walked.out[i];
    ASSERT_EQ (got.levels, walked.levels) << what;
    ASSERT_EQ (got.states, walked.states) << what;
}
} // namespace

TEST (ADSR, ANoteStartingFromRestTakesWhatAnotherStartGaveOnlyWhenItWouldWalkTheSame)
{
    // A chord's first note walks its start block and keeps it; the others, from rest with the
    // same inputs, take it. Each story below plays after a first note of the base story shared
    // the same answer, and must give, frame by frame and through its held and released blocks,
    // what it gives walked alone frame by frame: the base story itself (which takes the kept
    // start), and one story for each thing that would make a start walk otherwise.
    const Story base { "the same start" };
    // A decay time whose rate a buffer gives apart from the same time given as a constant (the
    // two work it out in float and in double).
    float splitDecay = 2.0f;
    for (float ms = 2.0f; ms < 3.0f; ms += 0.001f)
        if ((float) (1000.0 / ((double) ms * 48000.0)) != 1000.0f / (ms * 48000.0f))
        {
            splitDecay = ms;
            break;
        }
    ASSERT_NE (splitDecay, 2.0f) << "no decay time found whose two rates differ";

    const auto with = [&base] (const char* name, auto change) {
        Story s = base;
        s.name = name;
        change (s);
        return s;
    };
    const std::vector<Story> stories {
        base,
        with ("another velocity", [] (Story& s) { s.velocity = 0.6f; }),
        with ("another attack time", [] (Story& s) { s.attackMs = 0.5f; }),
        with ("the shortest attack", [] (Story& s) { s.attackMs = 0.01f; }),
        with ("another decay time", [] (Story& s) { s.decayMs = 3.0f; }),
        with ("another sustain", [] (Story& s) { s.sustain = 0.3f; }),
        with ("another sample rate", [] (Story& s) { s.sampleRate = 44100.0; }),
        with ("shorter blocks", [] (Story& s) { s.frames = 32; }),
        with ("output read after an unread start", [] (Story&) {}), // the first note's start goes unread
        with ("a note still releasing", [] (Story& s) { s.before = Before::releasing; }),
        with ("a note killed under its gate", [] (Story& s) { s.before = Before::killedHeld; }),
        with ("the gate rising mid-block", [] (Story& s) { s.gateFrom = 20; }),
        with ("the gate falling mid-block", [] (Story& s) { s.gateFallsAt = 40; }),
        with ("the velocity changing mid-block", [] (Story& s) { s.velocityStepAt = 40; }),
        with ("a retrigger mid-block", [] (Story& s) { s.triggerAt = 60; }),
        with ("the attack time moving after the start", [] (Story& s) { s.attackMoves = true; }),
        with ("the decay time moving", [] (Story& s) { s.decayMoves = true; }),
        with ("the sustain moving", [] (Story& s) { s.sustainMoves = true; }),
        with ("a long attack", [] (Story& s) { s.attackMs = 500.0f; }),
        with ("a decay arriving in the block", [] (Story& s) {
            s.attackMs = 0.01f;
            s.decayMs = 0.05f;
        }),
        with ("a decay to silence", [] (Story& s) { s.sustain = 0.0f; }),
        with ("blocks longer than a kept start", [] (Story& s) { s.frames = ADSR::startFramesKept * 2; }),
    };
    const std::string unreadStart = "output read after an unread start";
    for (const auto& s : stories)
    {
        const auto walked = play (s, nullptr, true);
        // The first note: the base story, its start unread for one story, with a decay time
        // given as a constant when the story gives it through a buffer (or the other way).
        for (const bool splitRates : { false, true })
        {
            Story first = base;
            first.outputUnread = s.name == unreadStart;
            first.frames = s.frames > ADSR::startFramesKept ? s.frames : base.frames;
            Story second = s;
            if (splitRates)
            {
                first.decayMs = second.decayMs = splitDecay;
                first.decayBuffered = false;
            }
            // What lies after the shared answer: a start too long to keep must leave it alone.
            struct
            {
                ADSR::ClearAnswer answer;
                std::array<float, 4 * ADSR::startFramesKept> after;
            } shared;
            shared.after.fill (-2.0f);
            play (first, &shared.answer, false);
            const auto got = play (second, &shared.answer, false);
            ASSERT_TRUE (holdsOneValue (shared.after.data(), shared.after.size()) && shared.after[0] == -2.0f) << s.name;
            expectSameAs (got, splitRates ? play (second, nullptr, true) : walked,
                          std::string (s.name) + (splitRates ? ", after a constant decay time" : ""));
        }
    }

    // The stories do what they are for: the base story's start reaches its sustain's decay
    // within the block, the long attack does not, and the killed note rests at 0 under its gate.
    const auto named = [&stories] (const std::string& name) {
        return *std::find_if (stories.begin(), stories.end(), [&name] (const Story& s) { return s.name == name; });
    };
    const auto walkedBase = play (base, nullptr, true);
    EXPECT_EQ (walkedBase.states[startBlock], ADSR::decay);
    EXPECT_EQ (play (named ("a long attack"), nullptr, true).states[startBlock], ADSR::attack);
    const auto killed = play (named ("a note killed under its gate"), nullptr, true);
    EXPECT_EQ (killed.levels[startBlock - 1], 0.0);
    EXPECT_EQ (killed.states[startBlock - 1], ADSR::killed);
}

TEST (ADSR, AnEmptyCallTakesNoKeptStart)
{
    // A call of no frames walks nothing: an envelope killed at rest stays killed, whatever
    // another envelope's empty call kept.
    ADSR::ClearAnswer shared;
    ADSR first, second;
    for (auto* e : { &first, &second })
    {
        e->prepare (1, 48000.0);
        e->shareClearAnswer (&shared);
    }
    second.kill();
    const float gate = 1.0f, velocity = 0.8f, trigger = 0.0f;
    float out = -1.0f;
    ADSRParameters p;
    p.attack.constant = p.decay.constant = p.release.constant = 1.0f;
    p.sustain.constant = 0.5f;
    p.gateHeld = p.velocityHeld = true;
    p.knownGate = 1.0f;
    first.process (&out, 0, &gate, &velocity, &trigger, p);
    second.process (&out, 0, &gate, &velocity, &trigger, p);
    EXPECT_EQ (second.getState(), ADSR::killed);
    EXPECT_EQ (out, -1.0f);
}
