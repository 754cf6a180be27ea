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

constexpr float none = -1.0f;

// One envelope's story: what came before, then a block of `frames` in which a note starts (the
// gate up from `gateFrom`), then the note held in blocks of `nextFrames` and released. What
// happens within a block (a gate falling, a velocity step, a retrigger, a knob moving, output
// going unread) happens in block `changeBlock`: 0 is the start, 1 the block after it.
struct Story
{
    const char* name = "";
    double sampleRate = 48000.0;
    std::size_t frames = 64, nextFrames = 64;
    float attackMs = 1.0f, decayMs = 2.0f, sustain = 0.4f, velocity = 0.8f, releaseMs = 20.0f;
    bool decayBuffered = true;
    Before before = Before::rest;
    std::size_t gateFrom = 0; // in the start block
    std::size_t changeBlock = 0;
    std::size_t startAt = 8;        // the start block's index
    std::size_t gateFallsAt = 0;    // up again at the next block; 0: none
    bool gateDown = false;          // through the block, up again at the next
    std::size_t velocityStepAt = 0; // 0: none
    std::size_t triggerAt = 0;      // a retrigger; 0: none
    bool attackMoves = false, decayMoves = false, sustainMoves = false; // each steps half way through
    bool outputUnread = false;
    // From the block after the start on: another held velocity, decay time or sustain (none:
    // the same), the decay time given as a constant, a kill before it.
    float nextVelocity = none, nextDecayMs = none, nextSustain = none;
    bool nextDecayConstant = false, killedBeforeNext = false, preparedBeforeNext = false;
};

constexpr std::size_t heldBlocks = 24, releasedBlocks = 24;

struct Heard
{
    std::vector<float> out;
    std::vector<double> levels; // after each block
    std::vector<int> states;
};

// The story's input buffers over its whole length, and its blocks' first frames.
struct Inputs
{
    std::vector<float> gate, velocity, trigger, attack, decay, sustain, release;
    std::size_t start = 0, next = 0, length = 0, killAt = 0, nextKillAt = 0;
    std::vector<std::size_t> blocks;
};

Inputs inputsOf (const Story& s)
{
    Inputs in;
    in.start = s.startAt * s.frames;
    in.next = in.start + s.frames;
    in.length = in.next + (heldBlocks + releasedBlocks) * s.nextFrames;
    for (std::size_t at = 0; at < in.length; at += at < in.next ? s.frames : s.nextFrames)
        in.blocks.push_back (at);
    const auto all = [&in] (float v) { return std::vector<float> (in.length, v); };
    in.gate = all (0.0f);
    in.velocity = all (s.velocity);
    in.trigger = all (0.0f);
    in.attack = all (s.attackMs);
    in.decay = all (s.decayMs);
    in.sustain = all (s.sustain);
    in.release = all (s.releaseMs);
    const auto from = [] (std::size_t frame) { return (std::ptrdiff_t) frame; };
    if (s.before == Before::releasing)
        std::fill (in.gate.begin(), in.gate.begin() + from (in.start - 3 * s.frames), 1.0f);
    if (s.before == Before::killedHeld)
    {
        std::fill (in.gate.begin(), in.gate.begin() + from (in.start), 1.0f);
        in.killAt = 2 * s.frames;
    }
    if (s.killedBeforeNext)
        in.nextKillAt = in.next;
    std::fill (in.gate.begin() + from (in.start + s.gateFrom), in.gate.end() - from (releasedBlocks * s.nextFrames),
               1.0f);
    if (s.nextVelocity != none)
        std::fill (in.velocity.begin() + from (in.next), in.velocity.end(), s.nextVelocity);
    if (s.nextDecayMs != none)
        std::fill (in.decay.begin() + from (in.next), in.decay.end(), s.nextDecayMs);
    if (s.nextSustain != none)
        std::fill (in.sustain.begin() + from (in.next), in.sustain.end(), s.nextSustain);
    const std::size_t block = s.changeBlock == 0 ? in.start : in.next;
    const std::size_t frames = s.changeBlock == 0 ? s.frames : s.nextFrames, half = block + frames / 2;
    if (s.gateDown)
        std::fill_n (in.gate.begin() + from (block), frames, 0.0f);
    if (s.gateFallsAt != 0)
        std::fill_n (in.gate.begin() + from (block + s.gateFallsAt), frames - s.gateFallsAt, 0.0f);
    if (s.velocityStepAt != 0)
        std::fill (in.velocity.begin() + from (block + s.velocityStepAt), in.velocity.end(), s.velocity * 0.5f);
    if (s.triggerAt != 0)
        in.trigger[block + s.triggerAt] = 1.0f;
    if (s.attackMoves)
        std::fill (in.attack.begin() + from (half), in.attack.end(), s.attackMs * 3.0f);
    if (s.decayMoves)
        std::fill (in.decay.begin() + from (half), in.decay.end(), in.decay[half] * 3.0f);
    if (s.sustainMoves)
        std::fill (in.sustain.begin() + from (half), in.sustain.end(), in.sustain[half] * 0.5f);
    return in;
}

// The stories' envelopes together in calls as the engine makes them (each call told what holds
// in it), sharing `shared`, block by block in the order the blocks start (a story before the
// next at the same frame); or one story's alone (`shared` null) frame by frame through buffers,
// told nothing.
std::vector<Heard> play (const std::vector<Story>& stories, ADSR::ClearAnswer* shared)
{
    const bool plain = shared == nullptr;
    const std::size_t count = stories.size();
    std::vector<Inputs> ins;
    std::vector<ADSR> envelopes (count);
    std::vector<Heard> heard (count);
    std::vector<std::size_t> cursor (count, 0);
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto& s = stories[k];
        ins.push_back (inputsOf (s));
        envelopes[k].prepare (1, s.sampleRate);
        envelopes[k].setRetrigger (s.triggerAt != 0 && s.changeBlock == 0);
        if (! plain)
            envelopes[k].shareClearAnswer (shared);
        heard[k].out.assign (ins[k].length, 0.0f);
    }
    for (;;)
    {
        std::size_t k = count;
        for (std::size_t j = 0; j < count; ++j)
            if (cursor[j] < ins[j].blocks.size() && (k == count || ins[j].blocks[cursor[j]] < ins[k].blocks[cursor[k]]))
                k = j;
        if (k == count)
            break;
        const auto& s = stories[k];
        const auto& in = ins[k];
        auto& e = envelopes[k];
        const std::size_t block = in.blocks[cursor[k]];
        const std::size_t end = ++cursor[k] < in.blocks.size() ? in.blocks[cursor[k]] : in.length;
        for (std::size_t at = block; at < end; at += plain ? 1 : end - block)
        {
            const std::size_t n = plain ? 1 : end - block;
            if ((in.killAt != 0 && at == in.killAt) || (in.nextKillAt != 0 && at == in.nextKillAt))
                e.kill();
            if (at == in.next && s.triggerAt != 0 && s.changeBlock == 1) // the setting turned on in between
                e.setRetrigger (true);
            if (at == in.next && s.preparedBeforeNext)
                e.prepare (1, s.sampleRate);
            const auto signal = [at, plain, n] (const std::vector<float>& v)
            {
                ParameterSignal p;
                p.buffer = v.data() + at;
                p.useBuffer = true;
                p.held = ! plain && holdsOneValue (p.buffer, n);
                return p;
            };
            ADSRParameters p;
            p.attack = signal (in.attack);
            p.decay = signal (in.decay);
            if (! s.decayBuffered || (s.nextDecayConstant && at >= in.next))
                p.decay = { in.decay[at], nullptr, false, false };
            p.sustain = signal (in.sustain);
            p.release = signal (in.release);
            if (! plain)
            {
                p.gateHeld = holdsOneValue (in.gate.data() + at, n);
                p.knownGate = p.gateHeld ? in.gate[at] : -1.0f;
                p.velocityHeld = holdsOneValue (in.velocity.data() + at, n);
                p.outputUnread = s.outputUnread && at == (s.changeBlock == 0 ? in.start : in.next);
            }
            e.process (heard[k].out.data() + at, n, in.gate.data() + at, in.velocity.data() + at,
                       in.trigger.data() + at, p);
        }
        heard[k].levels.push_back (e.getLevel());
        heard[k].states.push_back (e.getState());
    }
    for (std::size_t k = 0; k < count; ++k)
        if (stories[k].outputUnread) // nobody reads that block: neither run's frames there count
        {
            const auto& in = ins[k];
            const auto from = stories[k].changeBlock == 0 ? in.start : in.next;
            const auto frames = stories[k].changeBlock == 0 ? stories[k].frames : stories[k].nextFrames;
            std::fill_n (heard[k].out.begin() + (std::ptrdiff_t) from, frames, -1.0f);
        }
    return heard;
}

Heard walked (const Story& s) { return play ({ s }, nullptr)[0]; }

// Whether the story differs from its start's in the block after it, and the story with those
// differences taken out.
bool changesNext (const Story& s)
{
    return s.changeBlock == 1 || s.nextVelocity != none || s.nextDecayMs != none || s.nextSustain != none
           || s.nextDecayConstant || s.killedBeforeNext || s.preparedBeforeNext || s.nextFrames != s.frames;
}

Story startOf (Story s)
{
    s.nextVelocity = s.nextDecayMs = s.nextSustain = none;
    s.nextDecayConstant = s.killedBeforeNext = s.preparedBeforeNext = false;
    s.nextFrames = s.frames;
    if (s.changeBlock == 1)
    {
        s.changeBlock = s.gateFallsAt = s.velocityStepAt = s.triggerAt = 0;
        s.decayMoves = s.sustainMoves = s.outputUnread = s.gateDown = false;
    }
    return s;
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
    // A chord's first note walks its start block and the block after it and keeps both; the
    // others, from rest with the same inputs, take them. Each story below plays beside a first
    // note of the base story sharing the same answer (block by block, the first note's first),
    // and must give, frame by frame and through its held and released blocks, what it gives
    // walked alone frame by frame: the base story itself (which takes both kept blocks), and one
    // story for each thing that would make either block walk otherwise.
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

    const auto with = [&base] (const char* name, auto change)
    {
        Story s = base;
        s.name = name;
        change (s);
        return s;
    };
    const std::string unreadStart = "output read after an unread start",
                      unreadNext = "output read after an unread next block";
    const std::vector<Story> stories {
        base,
        // The start block.
        with ("another velocity", [] (Story& s) { s.velocity = 0.6f; }),
        with ("another attack time", [] (Story& s) { s.attackMs = 0.5f; }),
        with ("the shortest attack", [] (Story& s) { s.attackMs = 0.01f; }),
        with ("another decay time", [] (Story& s) { s.decayMs = 3.0f; }),
        with ("another sustain", [] (Story& s) { s.sustain = 0.3f; }),
        with ("another sample rate", [] (Story& s) { s.sampleRate = 44100.0; }),
        with ("shorter blocks", [] (Story& s) { s.frames = s.nextFrames = 32; }),
        with (unreadStart.c_str(), [] (Story&) {}), // the first note's start goes unread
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
        with ("a decay arriving in the block",
              [] (Story& s)
              {
                  s.attackMs = 0.01f;
                  s.decayMs = 0.05f;
              }),
        with ("a decay to silence", [] (Story& s) { s.sustain = 0.0f; }),
        with ("blocks longer than a kept start", [] (Story& s) { s.frames = s.nextFrames = ADSR::startFramesKept * 2; }),
        // The block after it.
        with ("another velocity next", [] (Story& s) { s.nextVelocity = 0.6f; }),
        with ("another decay time next", [] (Story& s) { s.nextDecayMs = 3.0f; }),
        with ("another sustain next", [] (Story& s) { s.nextSustain = 0.3f; }),
        with ("the decay time a constant next",
              [splitDecay] (Story& s)
              {
                  s.decayMs = splitDecay;
                  s.nextDecayConstant = true;
              }),
        with ("a shorter block next", [] (Story& s) { s.nextFrames = 32; }),
        with ("a next block longer than kept", [] (Story& s) { s.nextFrames = ADSR::startFramesKept * 2; }),
        with ("next blocks longer than kept after each", [] (Story& s) { s.nextFrames = ADSR::startFramesKept * 2; }),
        with (unreadNext.c_str(), [] (Story&) {}), // the first note's next block goes unread
        with ("a kill before the next block", [] (Story& s) { s.killedBeforeNext = true; }),
        with ("prepared again before the next block", [] (Story& s) { s.preparedBeforeNext = true; }),
        with ("an unread next block, then read",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.outputUnread = true;
              }),
        with ("the gate falling next",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.gateFallsAt = 40;
              }),
        with ("the gate down through the next block",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.gateDown = true;
              }),
        with ("the velocity changing next",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.velocityStepAt = 40;
              }),
        with ("a retrigger next",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.triggerAt = 30;
              }),
        with ("the decay time moving next",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.decayMoves = true;
              }),
        with ("the sustain moving next",
              [] (Story& s)
              {
                  s.changeBlock = 1;
                  s.sustainMoves = true;
              }),
        with ("a long attack still rising next",
              [] (Story& s)
              {
                  s.attackMs = 500.0f;
                  s.nextVelocity = 0.6f;
              }),
    };
    for (const auto& s : stories)
    {
        const auto alone = walked (s);
        // The first note: the base story, its start or next block unread for two stories, with a
        // decay time given as a constant when the story gives it through a buffer (or the other
        // way round), and with the story's block lengths.
        for (const bool splitRates : { false, true })
        {
            // A story that differs in the block after its start only follows a first note
            // that starts as it does.
            Story first = changesNext (s) ? startOf (s) : base;
            first.name = "the first note";
            first.outputUnread = s.name == unreadStart || s.name == unreadNext;
            first.changeBlock = s.name == unreadNext ? 1 : 0;
            if (s.frames > ADSR::startFramesKept)
                first.frames = s.frames;
            if (s.name == std::string ("next blocks longer than kept after each"))
                first.nextFrames = s.nextFrames;
            Story second = s;
            if (splitRates)
            {
                first.decayMs = second.decayMs = splitDecay;
                first.decayBuffered = false;
            }
            // What lies after the shared answer: a block too long to keep must leave it alone.
            struct
            {
                ADSR::ClearAnswer answer;
                std::array<float, 4 * ADSR::startFramesKept> after;
            } shared;
            shared.after.fill (-2.0f);
            const auto got = play ({ first, second }, &shared.answer);
            ASSERT_TRUE (holdsOneValue (shared.after.data(), shared.after.size()) && shared.after[0] == -2.0f) << s.name;
            const std::string what = std::string (s.name) + (splitRates ? ", after a constant decay time" : "");
            expectSameAs (got[0], walked (first), what + ": the first note");
            expectSameAs (got[1], splitRates ? walked (second) : alone, what);
        }
    }

    // The stories do what they are for: the base story's start reaches its sustain's decay
    // within the block, the long attack does not, and the killed note rests at 0 under its gate.
    const auto named = [&stories] (const std::string& name)
    { return *std::find_if (stories.begin(), stories.end(), [&name] (const Story& s) { return s.name == name; }); };
    EXPECT_EQ (walked (base).states[base.startAt], ADSR::decay);
    EXPECT_EQ (walked (named ("a long attack")).states[base.startAt + 1], ADSR::attack);
    const auto killed = walked (named ("a note killed under its gate"));
    EXPECT_EQ (killed.levels[base.startAt - 1], 0.0);
    EXPECT_EQ (killed.states[base.startAt - 1], ADSR::killed);
}

TEST (ADSR, ANextBlockIsTakenOnlyByTheEnvelopesOfTheStartItFollows)
{
    // Two notes start alike and a third, softer, after them in the same block: the third's start
    // is kept in place of theirs. In the block after, the first two walk (what is kept no longer
    // follows their start), and the third must not take what the first of them gave.
    Story loud, soft;
    soft.velocity = 0.5f;
    ADSR::ClearAnswer shared;
    const auto got = play ({ loud, loud, soft }, &shared);
    expectSameAs (got[1], walked (loud), "the second loud note");
    expectSameAs (got[2], walked (soft), "the soft note");

    // A soft note starting a block later, its velocity then as loud as the first note's: the
    // first's next block, kept before that start, is no block after it.
    Story later = soft;
    later.startAt = loud.startAt + 1;
    later.nextVelocity = loud.velocity;
    ADSR::ClearAnswer again;
    const auto both = play ({ loud, later }, &again);
    expectSameAs (both[1], walked (later), "the later soft note");
}

TEST (ADSR, AnEnvelopeSharingAnotherAnswerTakesNoBlockAfterAStartKeptInTheFirst)
{
    // An envelope that took a start from one shared answer and is then given another must not
    // take the next block kept there after another start (its count of starts may read the same).
    const auto block = [] (ADSR& e, float attackMs, std::vector<float>& out, std::size_t at)
    {
        const std::vector<float> gate (64, 1.0f), velocity (64, 0.8f), trigger (64, 0.0f);
        ADSRParameters p;
        p.attack.constant = attackMs;
        p.decay.constant = 2.0f;
        p.sustain.constant = 0.4f;
        p.release.constant = 20.0f;
        p.gateHeld = p.velocityHeld = true;
        p.knownGate = 1.0f;
        e.process (out.data() + at, 64, gate.data(), velocity.data(), trigger.data(), p);
    };
    const auto story = [&block] (ADSR::ClearAnswer* first, ADSR::ClearAnswer* then, float attackMs)
    {
        ADSR e;
        e.prepare (1, 48000.0);
        std::vector<float> out (64 * 4);
        if (first != nullptr)
            e.shareClearAnswer (first);
        block (e, attackMs, out, 0);
        if (then != nullptr)
            e.shareClearAnswer (then);
        for (std::size_t b = 1; b < 4; ++b)
            block (e, attackMs, out, 64 * b);
        return out;
    };
    ADSR::ClearAnswer one, other;
    story (&other, &other, 0.5f); // a start and its next block kept in the other answer
    const auto got = story (&one, &other, 1.0f);
    const auto alone = story (nullptr, nullptr, 1.0f);
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ (std::memcmp (&got[i], &alone[i], sizeof (float)), 0) << "frame " << i;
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

    // Nor does it read its buffers, not even an envelope that holds a kept start's state.
    ADSR third;
    third.prepare (1, 48000.0);
    third.shareClearAnswer (&shared);
    float block[64];
    const std::vector<float> gates (64, 1.0f), velocities (64, 0.8f), triggers (64, 0.0f);
    third.process (block, 64, gates.data(), velocities.data(), triggers.data(), p);
    p.knownGate = -1.0f;
    third.process (&out, 0, nullptr, nullptr, nullptr, p);
    EXPECT_EQ (out, -1.0f);
}
