/*
 * Checks the kernel's preset randomiser: `randomiseParameters()` returns parameter and value pairs
 * drawn from `randomiseRandom`, and `drawnValues` folds one such draw into a map keyed by
 * parameter index. The tests reseed that generator before each draw so that every result can be
 * reproduced. They then check the draws against the parameter list's skip list, ranges and types,
 * a set of narrowed ranges, and the cutoffs that depend on filter type and on the arpeggiator.
 * They also check that applying the values and then requesting a reset silences the voice without
 * touching skip-listed values. A last test checks the table that maps stored parameter IDs onto
 * current ones.
 */
#include "ImmediateRig.h"

#include "engine/voice/PolyAnalog.h"
#include "parameters/Parameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

using ImmediateTest::Engine;
namespace P = ParameterIndex;

namespace
{
// Each call consumes draws from `randomiseRandom`, so two maps are only comparable when each is
// taken straight after the same seed. A duplicate index is reported, but the later value still
// overwrites the earlier one in the map.
std::map<int, float> drawnValues (VornakAnalogDSPKernel& kernel)
{
    std::map<int, float> drawn;
    for (const auto& [p, v] : kernel.randomiseParameters())
    {
        EXPECT_EQ (drawn.count (p->index), 0u) << p->id << " drawn twice";
        drawn[p->index] = v;
    }
    return drawn;
}

// Inclusive bounds, narrower than the parameter's own minimum and maximum, that every draw must
// stay within.
struct Range
{
    int index;
    float low, high;
};
} // namespace

TEST (Randomise, ThousandSeededDrawsKeepTheSkipListTheTunesAndEveryNarrowedRange)
{
    Engine e;
    const auto& list = e.kernel.getParameterList();
    const auto skip = list.randomiseSkipList();

    // These are checked after the full-range checks below, so a value must lie both within the
    // parameter's own limits and within these limits.
    const Range narrowed[] = {
        { P::ArpeggiatorGate, 50, 100 }, { P::NoiseLevel, 0, 20 },          { P::PreFilter1Drive, 0, 10 },
        { P::PreFilter2Drive, 0, 10 },   { P::Filter1Type, 0, 1 },          { P::Filter2Type, 0, 1 },
        { P::Filter1Resonance, -10, 3 }, { P::Filter2Resonance, -10, 3 },   { P::AmpAttack, 2, 2000 },
        { P::AmpRelease, 2, 2500 },      { P::BitCrusherBitDepth, 12, 16 }, { P::BitCrusherRate, 80, 100 },
    };

    // Reseeding on every pass makes each iteration independent of the previous one. A failure is
    // tagged with its seed through `SCOPED_TRACE`, so it can be replayed with only that seed.
    for (uint64_t seed = 1; seed <= 1000; ++seed)
    {
        SCOPED_TRACE (seed);
        e.kernel.randomiseRandom.seed (seed);
        const auto drawn = drawnValues (e.kernel);

        for (auto* p : list.getHostParameters())
        {
            // The skip list holds `int64_t` values, so the index is cast before the search. A
            // skipped parameter must be missing from the draw, and every other parameter must
            // appear exactly once.
            const bool skipped = std::find (skip.begin(), skip.end(), (int64_t) p->index) != skip.end();
            ASSERT_EQ (drawn.count (p->index), skipped ? 0u : 1u) << p->id;
            if (skipped)
                continue;

            const float v = drawn.at (p->index);
            ASSERT_TRUE (std::isfinite (v)) << p->id;
            // A Switch must land on exactly 0 or 1, and an Integer must be a whole number. Both
            // must also stay within minimum and maximum, like every other type.
            if (p->type == ParameterType::Switch)
            {
                ASSERT_TRUE (v == 0.0f || v == 1.0f) << p->id << " " << v;
            }
            if (p->type == ParameterType::Integer)
            {
                ASSERT_EQ (v, std::round (v)) << p->id;
            }
            ASSERT_GE (v, p->minimum) << p->id;
            ASSERT_LE (v, p->maximum) << p->id;
        }

        // Exact equality: the tunes are never randomised away from 0, whatever the seed.
        EXPECT_EQ (drawn.at (P::Osc1Tune), 0.0f);
        EXPECT_EQ (drawn.at (P::Osc2Tune), 0.0f);
        for (const auto& r : narrowed)
        {
            EXPECT_GE (drawn.at (r.index), r.low) << list.getEntry (r.index).id;
            EXPECT_LE (drawn.at (r.index), r.high) << list.getEntry (r.index).id;
        }

        // The cutoff follows the type drawn just before it.
        for (const auto& [type, cutoff] :
             { std::pair { P::Filter1Type, P::Filter1Cutoff }, std::pair { P::Filter2Type, P::Filter2Cutoff } })
        {
            // Filter type 1 restricts the cutoff to 20 to 300 Hz. Any other type restricts it to
            // 1500 to 20000 Hz.
            const float hz = drawn.at (cutoff);
            if (drawn.at (type) == 1.0f)
            {
                EXPECT_GE (hz, 20.0f);
                EXPECT_LE (hz, 300.0f);
            }
            else
            {
                EXPECT_GE (hz, 1500.0f);
                EXPECT_LE (hz, 20000.0f);
            }
        }
    }
}

TEST (Randomise, EqualSeedsDrawEqualSoundsAndTheAudioThreadsGeneratorIsLeftAlone)
{
    // Engine `b` differs from `a` only in having its audio-thread generator `random` seeded as
    // well. The randomiser therefore has to depend on `randomiseRandom` alone for the two maps to
    // match.
    Engine a, b;
    a.kernel.randomiseRandom.seed (77);
    b.kernel.randomiseRandom.seed (77);
    b.kernel.random.seed (5);
    // A fresh generator with the same seed 5 yields the first value `b.kernel.random` would give
    // if nothing had consumed it.
    const int audioDrawBefore = [&]
    {
        VornakDSP::RandomGenerator g (5);
        return g.next();
    }();
    EXPECT_EQ (drawnValues (a.kernel), drawnValues (b.kernel));
    // If the randomiser had drawn from `random`, this next value would be a later one in the
    // sequence and would differ.
    EXPECT_EQ (b.kernel.random.next(), audioDrawBefore);
}

TEST (Randomise, AmpAttackStaysWithinHalfTheFreeRateWhenTheArpeggiatorIsDrawnOn)
{
    Engine e;
    // The `run` call lets the free rate of 250 reach the kernel before drawing, so the attack cap
    // can be derived from it: 250 / 2 = 125.
    e.set (P::ArpeggiatorFreeRate, 250);
    e.run (64);

    int drawnOn = 0, drawnOff = 0, longAttacksWhenOff = 0;
    for (uint64_t seed = 1; seed <= 1000; ++seed)
    {
        e.kernel.randomiseRandom.seed (seed);
        const auto drawn = drawnValues (e.kernel);
        const float attack = drawn.at (P::AmpAttack);
        if (drawn.at (P::ArpeggiatorState) != 0.0f)
        {
            ++drawnOn;
            EXPECT_GE (attack, 2.0f) << seed;
            EXPECT_LE (attack, 125.0f) << seed;
        }
        else
        {
            ++drawnOff;
            longAttacksWhenOff += attack > 125.0f ? 1 : 0;
        }
    }
    // Over 1000 seeds, each arpeggiator state must appear more than 300 times. When it is off,
    // more than half the attacks must exceed 125, which shows that the cap applies only while the
    // arpeggiator is drawn on.
    EXPECT_GT (drawnOn, 300);
    EXPECT_GT (drawnOff, 300);
    EXPECT_GT (longAttacksWhenOff, drawnOff / 2);
}

TEST (Randomise, AppliedValuesLeaveTheSkipListAloneAndTheNextCallClearsTheSound)
{
    Engine e;
    // Values moved away from where a fresh engine starts, so that restoring them to those starting
    // values would show up in the comparison at the end.
    e.set (P::Volume, -9);
    e.set (P::PitchBend, 7);
    e.set (P::MasterDetune, 30);
    e.set (P::ModWheelAmount, 40);
    e.set (P::ModWheelDestination, 2);
    e.run (64);
    e.midi (0x90, 57, 110);
    for (int b = 0; b < 4; ++b)
        e.run (512);
    // Released, so that only the reset can silence the voice: a held key would be dealt out
    // again when the new values change the poly mode.
    e.midi (0x80, 57, 0);
    e.run (64);
    // The released note is still in its tail here, so the silence checked below can only come from
    // the reset.
    ASSERT_FALSE (e.kernel.voices->getVoice (0).isSilent());

    const auto skip = e.kernel.getParameterList().randomiseSkipList();
    std::map<int64_t, float> before;
    for (auto index : skip)
        before[index] = e.kernel.getParameter ((int) index);

    // As the processor does: every drawn value comes back through setParameter(), and only
    // then is the reset requested.
    e.kernel.randomiseRandom.seed (3);
    // At this point the values have been drawn but not yet applied to the kernel.
    const auto values = e.kernel.randomiseParameters();
    EXPECT_FALSE (e.kernel.resetRequested.load()) << "the caller requests the reset after the values";
    for (const auto& [p, v] : values)
        e.set (p->index, v);
    e.kernel.resetRequested = true;
    // One process call of a single sample is enough to consume the flag and silence voice 0.
    e.process (1);
    EXPECT_FALSE (e.kernel.resetRequested.load());
    EXPECT_TRUE (e.kernel.voices->getVoice (0).isSilent());

    e.run (512);
    // After applying every drawn value and rendering on, each skip-listed parameter must still
    // hold what it held before the draw.
    for (auto [index, value] : before)
        EXPECT_EQ (e.kernel.getParameter ((int) index), value) << e.kernel.getParameterList().getEntry ((int) index).id;
}

TEST (ParameterIdTranslation, OlderIdsMapOntoCurrentOnesExactly)
{
    VornakAnalogDSPKernel kernel;
    const std::pair<const char*, const char*> aliases[] = {
        { "Osc1Pitch", "Osc1Tune" },          { "Osc1Wave", "Osc1Waveform" }, { "Osc1PW", "Osc1SquareDuty" },
        { "Osc2Pitch", "Osc2Tune" },          { "Osc2Wave", "Osc2Waveform" }, { "Osc2PW", "Osc2SquareDuty" },
        { "Lfo2Rate", "Lfo2FreeRate" },       { "Lfo1Rate", "Lfo1FreeRate" }, { "Filter1Res", "Filter1Resonance" },
        { "Filter2Res", "Filter2Resonance" },
    };
    for (const auto& [stored, current] : aliases)
    {
        // Only exact matches translate: case, padding and spelling must agree with a stored ID in
        // the table.
        EXPECT_EQ (kernel.translateParameterId (stored), current);
        // Every current ID is a parameter of the table.
        bool found = false;
        for (auto* p : kernel.getParameterList().getHostParameters())
            found = found || p->id == current;
        EXPECT_TRUE (found) << current;
    }

    // Any ID not in the alias table comes back unchanged. This includes differently cased or
    // padded forms, current IDs and unknown IDs.
    for (const char* unchanged : { "osc1pw", "Osc1Tune", "OSC1PITCH", "Osc1Pitch ", "", "Filter1Resonance", "Lfo3Rate" })
        EXPECT_EQ (kernel.translateParameterId (unchanged), unchanged);
}
