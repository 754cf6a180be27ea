/*
 * Tests the motion sequencer stage, which outputs a per-step value that advances either on note
 * triggers (mode 0) or on the transport's beat grid (mode 1). A fixture drives the stage as the
 * engine does: it hands over tempo, position and play state before each call, places a note
 * trigger at one frame, processes, then clears the triggers. The tests check the output values,
 * the published display step and the sequencer's current step. They cover note counting, grid
 * timing across block sizes, wrapping, stopping, switching off, randomness, arpeggiator resets,
 * and out-of-range or extreme settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/seq/MotionSequencerStage.h"
#include "parameters/VornakAnalogParameterList.h"

namespace
{
constexpr double rate = 44100.0;

// The stage as the engine drives it: transport at every call, note triggers from the engine.
struct MotionFixture
{
    MotionSequencerStage stage;
    // Sized for the largest call in these tests (4096 frames), so any `frames` up to that fits
    // both buffers.
    std::vector<float> noteTriggers = std::vector<float> (4096, 0.0f);
    std::vector<float> out = std::vector<float> (4096, 0.0f);

    MotionFixture()
    {
        stage.prepare (rate);
        // Switches the sequencer on; tests that need it off set the state back to 0 themselves.
        stage.applyParameter (ParameterIndex::MotionSeqState, 1.0f);
    }

    void setValues (std::initializer_list<float> values)
    {
        uint64_t step = 0;
        for (float v : values)
            stage.setStepValue (step++, v);
    }

    // One engine call with a note starting at `noteAt` (or none).
    float call (uint64_t frames, int noteAt = -1, double bpm = 120.0, double position = 0.0, bool playing = false)
    {
        // Transport is set on every call, so even note-driven tests send a stopped transport at
        // 120 BPM unless told otherwise.
        stage.setTransport (bpm, position, playing);
        if (noteAt >= 0)
            noteTriggers[(size_t) noteAt] = 1.0f;
        stage.process (frames, 0, noteTriggers.data(), out.data());
        // Clearing the whole buffer afterwards means a note set in one call never leaks into the
        // next.
        std::fill (noteTriggers.begin(), noteTriggers.end(), 0.0f);
        // Returns the last frame, i.e. the value held at the end of the call; callers read `out`
        // directly for earlier frames.
        return out[frames - 1];
    }
};
} // namespace

TEST (MotionSequencer, TrigModeStepsThroughTheLengthOnSuccessiveNotes)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqLength, 4.0f);
    f.setValues ({ 0.1f, 0.2f, 0.3f, 0.4f, 0.5f });

    // Before the first note: output 0, published step −1.
    EXPECT_EQ (f.call (256), 0.0f);
    std::vector<float> published { f.stage.displayStep() };
    std::vector<float> values;
    for (int note = 0; note < 5; ++note)
    {
        values.push_back (f.call (256, 10));
        published.push_back (f.stage.displayStep());
    }
    EXPECT_EQ (values, (std::vector<float> { 0.1f, 0.2f, 0.3f, 0.4f, 0.1f }));
    // The display step trails the values by one note: −1 before any note, then 0 to 3, wrapping to
    // 0 on the fifth note because the length is 4.
    EXPECT_EQ (published, (std::vector<float> { -1, 0, 1, 2, 3, 0 }));

    // The value changes at the note's sample and holds until the next note, across calls.
    f.call (256, 100);
    EXPECT_FLOAT_EQ (f.out[99], 0.1f);
    EXPECT_FLOAT_EQ (f.out[100], 0.2f);
    EXPECT_FLOAT_EQ (f.call (256), 0.2f);
}

TEST (MotionSequencer, TrigsPerStepCountsNotesBeforeAdvancing)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqTrigForSteps, 2.0f);
    f.setValues ({ 0.5f, -0.5f });

    // With two notes per step, the first note only counts; step 0 and its value arrive on the
    // second.
    EXPECT_EQ (f.call (64, 0), 0.0f); // first note: still step −1
    EXPECT_EQ (f.stage.displayStep(), -1.0f);
    EXPECT_EQ (f.call (64, 0), 0.5f); // second note starts step 0
    EXPECT_EQ (f.call (64, 0), 0.5f);
    EXPECT_EQ (f.call (64, 0), -0.5f);
}

TEST (MotionSequencer, BeatModeFollowsTheGrid)
{
    // 120 BPM, 4 steps per beat, transport from 0: step k starts where the 1/16 grid fires
    // (0, 5512, 11024, 16537, 22049, …), step 0 again at 4 beats with length 16.
    for (uint64_t block : { 64u, 512u, 4096u })
    {
        MotionFixture f;
        f.stage.applyParameter (ParameterIndex::MotionSeqMode, 1.0f);
        for (uint64_t s = 0; s < 16; ++s)
            f.stage.setStepValue (s, (float) s / 16.0f);

        std::vector<int> stepAt;
        std::vector<std::pair<int64_t, int>> changes;
        // Starts at −2 so that the first recorded step, which may be 0, still counts as a change.
        int last = -2;
        // Four beats at 120 BPM are 4 × 22050 = 88200 samples; the extra 100 reach just past the
        // wrap back to step 0.
        const int64_t total = 4 * 22050 + 100;
        for (int64_t start = 0; start < total; start += (int64_t) block)
        {
            const uint64_t n = (uint64_t) std::min<int64_t> ((int64_t) block, total - start);
            f.call (n, -1, 120.0, (double) start * 120.0 / (60.0 * rate), true);
            for (uint64_t i = 0; i < n; ++i)
            {
                // The step values are s/16, so multiplying the output by 16 and rounding recovers
                // the step number.
                const int step = (int) std::lround (f.out[i] * 16.0f);
                // Frames before the first grid trigger (currentStep −1) are skipped so that the
                // initial zero output is not taken for step 0.
                if (f.stage.sequencer->currentStep >= 0 && step != last)
                {
                    changes.push_back ({ start + (int64_t) i, step });
                    last = step;
                }
            }
        }
        // Sixteen steps plus the return to step 0 at the end of the bar give 17 changes.
        ASSERT_EQ (changes.size(), 17u) << block;
        const std::pair<int64_t, int> expectedStart[] = {
            { 0, 0 }, { 5512, 1 }, { 11024, 2 }, { 16537, 3 }, { 22049, 4 }
        };
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ (changes[k], expectedStart[k]) << block;
        EXPECT_EQ (changes[15].second, 15);
        // Step 16 falls at 4 beats; like the other boundaries it lands on the sample before the
        // exact position, 88199 rather than 88200.
        EXPECT_EQ (changes[16], (std::pair<int64_t, int> { 88199, 0 })) << block;
    }
}

TEST (MotionSequencer, BeatModeLengthWrapsRegardlessOfBars)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 1.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqLength, 3.0f);
    std::vector<int> steps;
    // Start each call on a sixteenth boundary: the step is floor(4 × position) rem 3.
    for (int k = 0; k < 7; ++k)
    {
        // Each call starts exactly on a sixteenth, so with k = 0..6 the step is k rem 3:
        // 0,1,2,0,1,2,0.
        f.call (16, -1, 120.0, 0.25 * k, true);
        steps.push_back (f.stage.sequencer->currentStep);
    }
    EXPECT_EQ (steps, (std::vector<int> { 0, 1, 2, 0, 1, 2, 0 }));
}

TEST (MotionSequencer, BeatModeHoldsWhileStopped)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 1.0f);
    f.setValues ({ 0.7f });
    EXPECT_FLOAT_EQ (f.call (512, -1, 120.0, 0.0, true), 0.7f);
    // The position jumps by a beat per call while stopped, yet the value stays at step 0's.
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ (f.call (512, -1, 120.0, 0.3 + i, false), 0.7f);
}

TEST (MotionSequencer, OffOutputsZeroAndKeepsItsStep)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    f.setValues ({ 0.3f, 0.6f });
    f.call (64, 0);
    f.stage.applyParameter (ParameterIndex::MotionSeqState, 0.0f);
    // While off, a note neither produces output nor advances the step, which stays at 0.
    EXPECT_EQ (f.call (64, 0), 0.0f);
    EXPECT_EQ (f.stage.displayStep(), 0.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqState, 1.0f);
    // Back on, the next note moves to step 1 (0.6), so the step held while off was kept, not
    // reset.
    EXPECT_FLOAT_EQ (f.call (64, 0), 0.6f);
}

TEST (MotionSequencer, RandomnessSpreadsUniformlyAroundTheStep)
{
    MotionFixture f;
    VornakDSP::RandomGenerator random (5);
    f.stage.setRandomGenerator (&random);
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    // Length 1 keeps every note on the same step, so only the randomness varies the output.
    f.stage.applyParameter (ParameterIndex::MotionSeqLength, 1.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqRandomness, 100.0f);
    f.setValues ({ 0.5f });
    double lo = 10, hi = -10, sum = 0;
    const int notes = 4000;
    for (int i = 0; i < notes; ++i)
    {
        const double v = f.call (4, 0);
        lo = std::min (lo, v);
        hi = std::max (hi, v);
        sum += v;
    }
    // At randomness 100 the value spreads up to ±1 around the step's 0.5, giving bounds −0.5 and
    // 1.5; the next checks require both edges nearly reached and a mean close to the step value.
    EXPECT_GE (lo, -0.5);
    EXPECT_LE (hi, 1.5);
    EXPECT_LT (lo, -0.45);
    EXPECT_GT (hi, 1.45);
    EXPECT_NEAR (sum / notes, 0.5, 0.03);
}

TEST (MotionSequencer, ArpResetRestartsOnlyWhenSet)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    f.setValues ({ 0.1f, 0.2f, 0.3f });
    f.call (8, 0);
    f.call (8, 0);
    EXPECT_EQ (f.stage.displayStep(), 1.0f);

    // Without MotionSeqArpReset set, an arpeggiator restart leaves the step alone.
    f.stage.arpeggiatorRestarted();
    EXPECT_EQ (f.stage.displayStep(), 1.0f);

    f.stage.applyParameter (ParameterIndex::MotionSeqArpReset, 1.0f);
    f.stage.arpeggiatorRestarted();
    // With the reset on, the step returns to −1, so the next note starts again at step 0 (0.1).
    EXPECT_EQ (f.stage.displayStep(), -1.0f);
    EXPECT_FLOAT_EQ (f.call (8, 0), 0.1f);
}

TEST (MotionSequencerMend, PreRollNeverPublishesANegativeStep)
{
    // The host counts in from −1 beat: the steps before position 0 wrap onto the length, so the
    // display slot always shows a step of the sequence.
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 1.0f);
    for (uint64_t s = 0; s < 16; ++s)
        f.stage.setStepValue (s, (float) s / 16.0f);

    std::vector<int> steps;
    for (int k = 0; k < 5; ++k)
    {
        // Positions −1, −0.75, −0.5, −0.25 and 0 at 4 steps per beat give floor(4p) = −4..0, which
        // wrapped onto length 16 become 12..15 and then 0.
        f.call (16, -1, 120.0, -1.0 + 0.25 * k, true);
        EXPECT_GE (f.stage.displayStep(), 0.0f);
        steps.push_back ((int) f.stage.displayStep());
        EXPECT_FLOAT_EQ (f.out[15], (float) steps.back() / 16.0f);
    }
    EXPECT_EQ (steps, (std::vector<int> { 12, 13, 14, 15, 0 }));
}

TEST (MotionSequencerMend, StepsPerBeatSwitchesAtOnce)
{
    // From 1/8 (plain 0) to 1/32 (plain 4): the next call already runs on the 1/32 grid, with no
    // gliding through the grids in between.
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 1.0f);
    f.stage.applyParameter (ParameterIndex::MotionSeqStepsPerBeat, 0.0f);
    // Plain choice 0 maps to 2 steps per beat (1/8) and choice 4 to 8 (1/32).
    EXPECT_EQ (f.stage.stepsPerBeat, 2.0);
    f.stage.applyParameter (ParameterIndex::MotionSeqStepsPerBeat, 4.0f);
    EXPECT_EQ (f.stage.stepsPerBeat, 8.0);

    // 1/32 at 120 BPM: 2756.25 samples per step.
    std::vector<int64_t> starts;
    int last = -1;
    // A 512-frame call is shorter than a 2756.25-sample step, so each call holds at most one step
    // change and the step read after the call belongs to the trigger found in it.
    for (int64_t start = 0; start < 12000; start += 512)
    {
        f.call (512, -1, 120.0, (double) start * 120.0 / (60.0 * rate), true);
        EXPECT_EQ (f.stage.clock->stepsPerBeat, 8.0);
        for (int64_t i = 0; i < 512; ++i)
            if (f.stage.sequencer->currentStep != last && f.stage.triggers[(size_t) i] > 0.0f)
            {
                starts.push_back (start + i);
                last = f.stage.sequencer->currentStep;
            }
    }
    EXPECT_EQ (std::vector<int64_t> (starts.begin(), starts.begin() + 4),
               (std::vector<int64_t> { 0, 2756, 5512, 8268 }));

    // Fractions round to the nearest choice (2.4 → 4 steps), values below range clamp to the
    // coarsest grid, and values above or infinite clamp to the finest.
    const float choices[] = { 0, 1, 2, 3, 4, 2.4f, -3, 9, std::numeric_limits<float>::infinity() };
    const double grids[] = { 2, 3, 4, 6, 8, 4, 2, 8, 8 };
    for (size_t k = 0; k < std::size (choices); ++k)
        EXPECT_EQ (MotionSequencerStage::stepsPerBeatForChoice (choices[k]), grids[k]) << choices[k];
    // A NaN changes nothing.
    f.stage.applyParameter (ParameterIndex::MotionSeqStepsPerBeat, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (f.stage.stepsPerBeat, 8.0);
}

TEST (MotionSequencerMend, OutOfRangeSettingsKeepIndicesInside)
{
    MotionFixture f;
    f.stage.applyParameter (ParameterIndex::MotionSeqMode, 0.0f);
    // Only indices 0 to 15 are valid step slots.
    f.stage.setStepValue (16, 5.0f);   // ignored, no write past the 16 values
    f.stage.setStepValue (1000, 5.0f); // ignored
    for (float length : { 0.0f, -4.0f, 40.0f, std::numeric_limits<float>::infinity() })
    {
        // Lengths of 0, negative, above 16 or infinite must all keep the current step inside the
        // 16 slots while notes keep arriving.
        f.stage.applyParameter (ParameterIndex::MotionSeqLength, length);
        for (int i = 0; i < 40; ++i)
        {
            f.call (4, 0);
            ASSERT_GE (f.stage.sequencer->currentStep, 0);
            ASSERT_LT (f.stage.sequencer->currentStep, 16);
        }
    }
    // Written straight into the sequencer, a length of 0 still plays step 0.
    f.stage.sequencer->length = 0;
    f.call (4, 0);
    EXPECT_EQ (f.stage.sequencer->currentStep, 0);
}

TEST (MotionSequencerMend, ExtremeTransportStaysDefined)
{
    // Run under the sanitizers: no tempo or position may overflow a conversion or a sum.
    const double tempos[] = { 0.0, -1.0, 1.0e-300, 1.0e300, std::numeric_limits<double>::quiet_NaN() };
    // Paired with tempos of zero, negative, tiny, huge or NaN; each combination is tried in both
    // modes, with a note at frame 7 for trigger mode.
    const double positions[] = { -1.0e300, -7.3, 1.0e18, 1.0e300, std::numeric_limits<double>::infinity() };
    for (double t : tempos)
        for (double p : positions)
            for (float mode : { 0.0f, 1.0f })
            {
                MotionFixture f;
                f.stage.applyParameter (ParameterIndex::MotionSeqMode, mode);
                f.stage.applyParameter (ParameterIndex::MotionSeqLength, 5.0f);
                for (int call = 0; call < 3; ++call)
                {
                    f.call (300, 7, t, p, true);
                    // −1 remains possible because in beat mode these transports may never produce
                    // a grid trigger.
                    ASSERT_GE (f.stage.sequencer->currentStep, -1); // −1: no trigger yet
                    ASSERT_LT (f.stage.sequencer->currentStep, 5);
                    ASSERT_TRUE (std::isfinite (f.out[299]));
                }
            }
}
