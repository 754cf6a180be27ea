/*
 * Checks LinearSmoother's ramps and its buffer handover. setTarget only posts a value and ramp
 * length; startPendingRamp takes the post over; each fillBlock then hands back a buffer of n
 * floats and sets a flag saying whether the buffer was rewritten. The cases cover a ramp landing
 * on an exact frame, identical floats however the blocks are divided, a restart from mid-ramp,
 * rounded targets, and when a snap or settledAt leaves the buffer and its flags as they are.
 */
#include <gtest/gtest.h>

#include "foundation/LinearSmoother.h"

#include <cstring>

namespace
{
    // Renders `frames` in blocks of `blockSize` after taking over any posted target.
std::vector<float> render (LinearSmoother& s, uint64_t frames, uint64_t blockSize, uint64_t defaultRamp = 0)
{
    std::vector<float> out;
    // The posted target starts only here, once, before any block; defaultRamp is the engine's own
    // ramp length, and the longer of it and the posted length is used, as the 40-against-10 case
    // below checks.
    s.startPendingRamp (defaultRamp);
    while (out.size() < frames)
    {
        // The last block is cut short so exactly `frames` samples come out: 4000 frames in calls
        // of 333 give twelve full calls and one of 4.
        const auto n = std::min<uint64_t> (blockSize, frames - out.size());
        bool changed = false;
        // The changed flag is not needed here; only the n floats behind the pointer are copied.
        const float* b = s.fillBlock (n, changed);
        out.insert (out.end(), b, b + n);
    }
    return out;
}
}

TEST (LinearSmoother, RampOf881FramesSettlesExactlyAtFrame881)
{
    LinearSmoother s (0.0f);
    s.setTarget (1.0f, 881, false);
    const auto v = render (s, 2048, 512);

    // Frame i of an 881-frame ramp from 0 holds about i/881, so frame 880 sits just below 1 and
    // frame 881 is the target itself.
    EXPECT_FLOAT_EQ (v[0], 0.0f);
    EXPECT_LT (v[880], 1.0f);
    EXPECT_NEAR (v[880], 880.0f / 881.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (v[881], 1.0f);
    EXPECT_FLOAT_EQ (v[2047], 1.0f);
    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_GE (v[i], v[i - 1]) << "ramp must be monotonic, frame " << i;
}

TEST (LinearSmoother, ARampGivesTheSameFloatsHoweverTheCallsDivideIt)
{
    const auto ramp = [] (uint64_t block)
    {
        LinearSmoother s (0.3f);
        s.setTarget (-7.25f, 3001, false);
        return render (s, 4000, block);
    };
    // Vectors compare float by float with exact equality, so the block size may not move a single
    // value; calls of 4096 cover all 4000 frames in one call.
    const auto reference = ramp (512);
    for (uint64_t block : { 1, 7, 64, 333, 4096 })
        EXPECT_EQ (ramp (block), reference) << "calls of " << block;
}

TEST (LinearSmoother, InterruptedRampRestartsFromItsCurrentValue)
{
    LinearSmoother s (0.0f);
    s.setTarget (1.0f, 1000, false);
    const auto first = render (s, 500, 500);
    // The last rendered frame, 499, holds 499/1000; the ramp stands one step further on, at
    // 500/1000, when the new target arrives.
    const float reached = first.back() + 1.0f / 1000.0f; // value at frame 500

    s.setTarget (-1.0f, 100, false);
    const auto second = render (s, 200, 200);

    EXPECT_NEAR (second[0], reached, 1.0e-5f) << "no jump back to the old start or on to the old end";
    // Halfway through the 100-frame ramp from 0.5 to -1: 0.5 - 50 × 1.5 / 100 = -0.25.
    EXPECT_NEAR (second[50], reached - 50.0f * (reached + 1.0f) / 100.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (second[100], -1.0f);
}

TEST (LinearSmoother, PostedTargetWaitsForTheNextCallAndUsesTheLongerRamp)
{
    LinearSmoother s (0.0f);
    s.setTarget (2.0f, 10, false);
    EXPECT_FLOAT_EQ (s.getTarget(), 2.0f);
    // setTarget alone moves only the target, never the value the ramp has reached.
    EXPECT_FLOAT_EQ (s.getCurrentValue(), 0.0f) << "the ramp itself belongs to the audio thread";

    const auto v = render (s, 100, 100, 40); // engine default ramp 40 > posted 10
    EXPECT_LT (v[39], 2.0f);
    EXPECT_FLOAT_EQ (v[40], 2.0f);
}

TEST (LinearSmoother, RoundedTargetEndsOnAWholeNumberButKeepsTheGivenTarget)
{
    LinearSmoother s (0.0f);
    // A zero-length ramp with rounding: 2.4 ends on the whole number 2 from frame 0, while
    // getTarget still reports 2.4.
    s.setTarget (2.4f, 0, true);
    const auto v = render (s, 8, 8);
    EXPECT_FLOAT_EQ (v[0], 2.0f);
    EXPECT_FLOAT_EQ (s.getTarget(), 2.4f);
}

TEST (LinearSmoother, SettledBufferIsRewrittenOnlyWhenTheLengthChanges)
{
    LinearSmoother s (3.0f);
    bool changed = false;
    // The first fill of a resting smoother writes its buffer; the same length again needs no
    // rewrite, while a new length (128) does.
    s.fillBlock (256, changed);
    EXPECT_TRUE (changed);
    s.fillBlock (256, changed);
    EXPECT_FALSE (changed);
    s.fillBlock (128, changed);
    EXPECT_TRUE (changed);

    s.setTarget (5.0f, 0, false);
    s.startPendingRamp (0);
    const float* b = s.fillBlock (128, changed);
    EXPECT_TRUE (changed) << "a switch without ramp must still refresh the buffer";
    EXPECT_FLOAT_EQ (b[0], 5.0f);
}

TEST (LinearSmoother, SnapTakesThePostedValueWithoutRamp)
{
    LinearSmoother s (0.0f);
    s.setTarget (7.0f, 881, false);
    // The snap clears the post, so the 881-frame default ramp passed to render has nothing left to
    // start and frame 0 is already 7.
    s.snapToTarget();
    EXPECT_FALSE (s.hasPendingTarget());
    const auto v = render (s, 4, 4, 881);
    EXPECT_FLOAT_EQ (v[0], 7.0f);
}

// A snap to the value a resting buffer already holds keeps the buffer instead of writing it
// again (a preset load posts every value). Whatever the snap, the buffer and its flags must be
// what a smoother that comes to the same value from elsewhere hands over.
TEST (LinearSmoother, SnapOntoTheHeldValueHandsOverWhatAFreshSnapDoes)
{
    struct Case
    {
        float held, snapped;
        uint64_t before, after; // block lengths before and after the snap
        bool midRamp;           // a ramp still runs when the snap comes
    };
    const Case cases[] = {
        { 0.25f, 0.25f, 64, 64, false }, { 0.25f, 0.25f, 64, 512, false }, { 0.25f, 0.25f, 512, 37, false },
        { 0.0f, -0.0f, 64, 64, false },  { -0.0f, 0.0f, 64, 64, false },   { 3.0f, 3.0f, 64, 64, true },
        { 3.0f, 4.0f, 64, 64, false },
    };
    for (const auto& c : cases)
    {
        // In the mid-ramp case the smoother starts at -5 and heads for `held` over 1000 frames, so
        // after two blocks of 64 it is still moving when the snap arrives.
        LinearSmoother s (c.midRamp ? -5.0f : c.held);
        if (c.midRamp)
        {
            s.setTarget (c.held, 1000, false);
            s.startPendingRamp (0);
        }
        bool changed = false;
        s.fillBlock (c.before, changed);
        s.fillBlock (c.before, changed);

        // A reference that starts from 99, far from every snapped value, so its snap always
        // rewrites the buffer.
        LinearSmoother fresh (99.0f);
        fresh.fillBlock (c.before, changed);

        for (auto* t : { &s, &fresh })
            t->setTarget (c.snapped, 881, false);
        // Bits are compared, so 0 and -0 count as different values and force a rewrite; a running
        // ramp never counts as keeping.
        const bool keeps = ! c.midRamp && std::memcmp (&c.held, &c.snapped, sizeof (float)) == 0;
        EXPECT_EQ (s.snapToTarget(), ! keeps) << "a snap reports whether the buffer moves";
        EXPECT_TRUE (fresh.snapToTarget());
        for (int call = 0; call < 2; ++call)
        {
            const float* a = s.fillBlock (c.after, changed);
            const float* b = fresh.fillBlock (c.after, changed);
            EXPECT_EQ (std::memcmp (a, b, c.after * sizeof (float)), 0)
                << c.held << " -> " << c.snapped << ", call " << call;
            EXPECT_EQ (s.isFlat(), fresh.isFlat());
            EXPECT_EQ (s.rests(), fresh.rests());
            EXPECT_EQ (s.restsOver (c.after), fresh.restsOver (c.after));
        }
    }
}

// settledAt answers yes only where posting the value without ramp and snapping to it would leave
// the smoother as it is: then the buffer, its flags and the next ramp must be what they would be
// after that post and snap.
TEST (LinearSmoother, SettledAtOnlyWhereAPostAndSnapWouldChangeNothing)
{
    enum Setup
    {
        fresh,
        snapped,
        pendingPost,
        midRamp,
        rampDone,
        roundedPost
    };
    struct Case
    {
        Setup setup;
        float start, value;
        bool settled;
    };
    // Each case gives whether settledAt should say yes: signed zeros differ from each other, a
    // pending post or a running ramp is unsettled, a 100-frame ramp has finished within the two
    // blocks of 64, and a rounded post holds 0 while its target is 0.3.
    const Case cases[] = {
        { fresh, 0.0f, 0.0f, true },    { fresh, -0.0f, 0.0f, false },  { fresh, 0.0f, -0.0f, false },
        { fresh, 2.0f, 0.0f, false },   { snapped, 0.0f, 0.0f, true },  { pendingPost, 0.0f, 0.0f, false },
        { midRamp, 0.0f, 0.0f, false }, { rampDone, 0.0f, 0.0f, true }, { roundedPost, 0.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        LinearSmoother a (c.start), b (c.start);
        bool changed = false;
        for (auto* s : { &a, &b })
        {
            switch (c.setup)
            {
                case fresh: break;
                case snapped:
                    s->setTarget (5.0f, 0, false);
                    s->snapToTarget();
                    s->setTarget (c.value, 0, false);
                    s->snapToTarget();
                    break;
                case pendingPost: s->setTarget (c.value, 0, false); break;
                case midRamp:
                    s->setTarget (3.0f, 0, false);
                    s->snapToTarget();
                    s->setTarget (c.value, 500, false);
                    s->startPendingRamp (0);
                    break;
                case rampDone:
                    s->setTarget (3.0f, 0, false);
                    s->snapToTarget();
                    s->setTarget (c.value, 100, false);
                    s->startPendingRamp (0);
                    break;
                case roundedPost:
                    s->setTarget (0.3f, 0, true);
                    s->snapToTarget();
                    break; // the value 0, the target 0.3
            }
            s->fillBlock (64, changed);
            s->fillBlock (64, changed);
        }
        EXPECT_EQ (a.settledAt (c.value), c.settled) << "case " << (int) c.setup << ", " << c.start << " at " << c.value;

        // b takes the post and snap; a skips them where it says it is settled.
        if (! a.settledAt (c.value))
        {
            a.setTarget (c.value, 0, false);
            a.snapToTarget();
        }
        b.setTarget (c.value, 0, false);
        b.snapToTarget();
        for (int call = 0; call < 2; ++call)
        {
            const float* x = a.fillBlock (64, changed);
            const float* y = b.fillBlock (64, changed);
            EXPECT_EQ (std::memcmp (x, y, 64 * sizeof (float)), 0) << "case " << (int) c.setup;
            EXPECT_EQ (a.isFlat(), b.isFlat());
            EXPECT_EQ (a.getTarget(), b.getTarget());
        }
        // The next ramp starts from the same place in both.
        for (auto* s : { &a, &b })
        {
            // A fresh 10-frame ramp exposes any hidden difference in where the two ramps start.
            s->setTarget (1.0f, 10, false);
            s->startPendingRamp (0);
        }
        const float* x = a.fillBlock (16, changed);
        const float* y = b.fillBlock (16, changed);
        EXPECT_EQ (std::memcmp (x, y, 16 * sizeof (float)), 0) << "case " << (int) c.setup;
    }
}
