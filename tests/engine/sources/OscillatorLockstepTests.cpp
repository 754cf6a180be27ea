/*
 * These tests check that a MultiWaveOscillator slot or oscillator that takes phases or output from
 * a twin ends up bit for bit the same as one that did all the work itself. Each test runs a
 * borrowing setup beside a reference setup that never borrows. It then compares the rendered
 * samples with sameBits and compares the master phases with EXPECT_EQ. Three ways of borrowing are
 * tested: twinSlot within one oscillator, twinOscillator across oscillators, and repeatTwin. In
 * every block the twin renders first, so its state is the current block's by the time the borrower
 * asks for it.
 */
#include <gtest/gtest.h>

#include "engine/sources/MultiWaveOscillator.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// A slot that takes its twin's phases must sound exactly as if it had summed them itself, and a
// twin that started elsewhere or ran a different length must not be copied.
namespace
{
constexpr double sampleRate = 48000.0;

// Rig holds one oscillator with two slots and its input buffers. The waveform and stereo phase
// stay fixed, and only the frequency varies.
struct Rig
{
    MultiWaveOscillator osc;
    std::vector<float> frequency, waveform, stereo, out;

    explicit Rig (std::size_t frames)
        : frequency (frames), waveform (frames, 0.5f), stereo (frames, 0.25f), out (frames)
    {
        // Two slots let slot 1 name slot 0 as its twin inside the same oscillator.
        osc.prepare (2, sampleRate);
        // The frequency sweeps, so the per-frame increments differ. A borrowed block only matches
        // when it reproduces each frame's own sum, not a single repeated step.
        for (std::size_t i = 0; i < frames; ++i)
            frequency[i] = 110.0f + 40.0f * std::sin (0.01f * (float) i); // a sweep: increments vary
    }

    // Renders frames of one slot, with an optional twin slot, into the shared out buffer. It
    // returns a copy, because the next call overwrites out.
    std::vector<float> run (std::size_t slot, std::size_t twin, std::size_t frames)
    {
        MultiWaveOscillatorInputs in;
        in.frequency = frequency.data();
        in.waveform = waveform.data();
        in.stereoPhase = stereo.data();
        in.twinSlot = twin;
        osc.render (out.data(), frames, slot, in, nullptr);
        return { out.begin(), out.begin() + (std::ptrdiff_t) frames };
    }
};

// Compares bit patterns rather than using ==, so a difference between 0 and -0 or between NaN
// payloads also fails. It checks the sizes first, which keeps memcmp within both buffers.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// noTwin makes a slot sum its own phases.
constexpr auto none = MultiWaveOscillatorInputs::noTwin;
} // namespace

TEST (OscillatorLockstep, ATwinSlotSoundsAsIfItSummedItsOwnPhases)
{
    // shared lets slot 1 borrow from slot 0, while alone has both slots sum independently. Four
    // blocks check that borrowed state carries correctly into the next block.
    Rig shared (512), alone (512);
    for (int block = 0; block < 4; ++block)
    {
        shared.run (0, none, 512);
        alone.run (0, none, 512);
        const auto copied = shared.run (1, 0, 512);
        const auto summed = alone.run (1, none, 512);
        ASSERT_TRUE (sameBits (copied, summed)) << "block " << block;
        // The master phases must match too, otherwise the next block would start from a different
        // phase.
        EXPECT_EQ (shared.osc.getMasterPhase (1), alone.osc.getMasterPhase (1));
    }
}

TEST (OscillatorLockstep, ATwinOutOfStepOrOfAnotherLengthIsNotCopied)
{
    struct Case
    {
        const char* name;
        std::size_t firstFrames, secondFrames;
        bool offsetSecond;
    };
    // In the first case, slot 1 gets an extra 37-frame block, so its phase differs from slot 0's.
    // In the second case, slot 0 renders 256 frames while slot 1 asks for 512. Either way slot 1
    // must still come out as if it had summed its own phases.
    for (const Case c :
         { Case { "different start phase", 512, 512, true }, Case { "different length", 256, 512, false } })
    {
        Rig shared (512), alone (512);
        if (c.offsetSecond)
        {
            // One extra short block on slot 1 only puts it out of step with slot 0.
            shared.run (1, none, 37);
            alone.run (1, none, 37);
        }
        shared.run (0, none, c.firstFrames);
        alone.run (0, none, c.firstFrames);
        const auto result = shared.run (1, 0, c.secondFrames);
        const auto summed = alone.run (1, none, c.secondFrames);
        EXPECT_TRUE (sameBits (result, summed)) << c.name;
    }
}

// Oscillator 2 tuned as oscillator 1 takes osc 1's phases of the same slot: it must sound as if it
// summed them itself, in step or (after a block of its own) out of step with osc 1.
TEST (OscillatorLockstep, AnotherOscillatorAtTheSameFrequenciesLendsItsPhases)
{
    for (const bool outOfStep : { false, true })
    {
        // first lends its phases, lent borrows them, and alone is the reference that never
        // borrows.
        MultiWaveOscillator first, lent, alone;
        for (auto* osc : { &first, &lent, &alone })
            osc->prepare (2, sampleRate);
        std::vector<float> frequency (512, 261.6256f), waveform (512, 1.0f), out (512), reference (512);
        MultiWaveOscillatorInputs in;
        in.frequency = frequency.data();
        in.frequencyHeld = true;
        in.waveform = waveform.data();
        // Only lent and alone get the 37-frame lead, so first's slot 1 starts at a different phase
        // from theirs.
        if (outOfStep)
            for (auto* osc : { &lent, &alone })
                osc->render (out.data(), 37, 1, in, nullptr);
        for (int block = 0; block < 4; ++block)
        {
            first.render (out.data(), 512, 1, in, nullptr);
            MultiWaveOscillatorInputs borrowing = in;
            borrowing.twinOscillator = &first;
            borrowing.twinSlot = 1;
            // lent writes into out over first's output, so the comparison below sees only lent's
            // samples.
            lent.render (out.data(), 512, 1, borrowing, nullptr);
            alone.render (reference.data(), 512, 1, in, nullptr);
            ASSERT_TRUE (sameBits (out, reference)) << (outOfStep ? "out of step" : "in step") << ", block " << block;
            EXPECT_EQ (lent.getMasterPhase (1), alone.getMasterPhase (1));
        }
    }
}

// Oscillator 2 may stand on oscillator 1's output outright when it would render the very same
// block: it must then sound, block after block, as if it had rendered itself, and it must decline
// whenever anything it would shape differently differs.
TEST (OscillatorLockstep, AnOscillatorRepeatsAnotherOnlyWhenItWouldSoundAlike)
{
    struct Case
    {
        const char* name;
        std::size_t slot;
        bool otherWaveform;
        float secondDuty, secondOffset, frequencyFactor;
        bool secondHeld;
        // These are the expected return values of repeatTwin, one for each waveform of the first
        // oscillator. For example, "another duty" expects true under saw but false under pulse,
        // because only the pulse reads duty.
        bool repeatsUnderSaw, repeatsUnderPulse; // the first oscillator's waveform
    };
    const Case cases[] {
        { "alike, first slot", 0, false, 0.5f, 0.25f, 1.0f, true, true, true },
        { "alike, offset slot", 1, false, 0.5f, 0.25f, 1.0f, true, true, true },
        { "another waveform", 1, true, 0.5f, 0.25f, 1.0f, true, false, false },
        { "another duty (read by the pulse only)", 1, false, 0.3f, 0.25f, 1.0f, true, true, false },
        { "another offset on the first slot (unread)", 0, false, 0.5f, -0.25f, 1.0f, true, true, true },
        { "another offset", 1, false, 0.5f, -0.25f, 1.0f, true, false, false },
        { "another frequency", 1, false, 0.5f, 0.25f, 2.0f, true, false, false },
        { "frequency not known to hold", 1, false, 0.5f, 0.25f, 1.0f, false, false, false },
    };
    // saw and pulse are the two waveform positions the test names; f is the shared frequency.
    constexpr float saw = 0.6666667f, pulse = 1.0f, f = 261.6256f;
    for (const float firstWaveform : { saw, pulse })
        for (const auto& c : cases)
        {
            const bool expected = firstWaveform == saw ? c.repeatsUnderSaw : c.repeatsUnderPulse;
            // With otherWaveform set, the second oscillator takes whichever of saw or pulse the
            // first one is not using.
            const float secondWaveform = c.otherWaveform ? (firstWaveform == saw ? pulse : saw) : firstWaveform;
            const auto name = std::string (c.name) + (firstWaveform == saw ? " (saw)" : " (pulse)");

            MultiWaveOscillator first, second, alone;
            for (auto* osc : { &first, &second, &alone })
                osc->prepare (2, sampleRate);
            std::vector<float> frequency (512, f), waveform (512, firstWaveform), duty (512, 0.5f), offset (512, 0.25f);
            std::vector<float> frequency2 (512, f * c.frequencyFactor), waveform2 (512, secondWaveform);
            std::vector<float> duty2 (512, c.secondDuty), offset2 (512, c.secondOffset);
            std::vector<float> out (512), reference (512);
            MultiWaveOscillatorInputs in;
            in.frequency = frequency.data();
            in.frequencyHeld = true;
            in.waveform = waveform.data();
            in.waveformHeld = true;
            in.duty = duty.data();
            in.stereoPhase = offset.data();
            in.stereoPhaseHeld = true;
            MultiWaveOscillatorInputs in2 = in;
            in2.frequency = frequency2.data();
            in2.frequencyHeld = c.secondHeld;
            in2.waveform = waveform2.data();
            in2.duty = duty2.data();
            in2.stereoPhase = offset2.data();
            for (int block = 0; block < 3; ++block)
            {
                // first renders into out. If second repeats it, out is left holding first's
                // samples, and those must then equal alone's reference.
                first.render (out.data(), 512, c.slot, in, nullptr);
                alone.render (reference.data(), 512, c.slot, in2, nullptr);
                MultiWaveOscillatorInputs borrowing = in2;
                borrowing.twinOscillator = &first;
                borrowing.twinSlot = c.slot;
                // repeatTwin receives second's own inputs, with first named as its twin, and also
                // first's inputs. From these it decides whether the block would sound the same.
                const bool repeated = second.repeatTwin (512, c.slot, borrowing, in);
                EXPECT_EQ (repeated, expected) << name << ", block " << block;
                if (! repeated)
                    second.render (out.data(), 512, c.slot, in2, nullptr);
                ASSERT_TRUE (sameBits (out, reference)) << name << ", block " << block;
                // The phase is compared even when the block was repeated, so a repeat must also
                // move second's phase to where rendering would have left it.
                EXPECT_EQ (second.getMasterPhase (c.slot), alone.getMasterPhase (c.slot)) << name;
            }
        }
}
