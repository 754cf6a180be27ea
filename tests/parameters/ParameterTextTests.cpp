/*
 * Tests how parameters turn values into display text and back: the formatting rule for each type,
 * independence from the locale's decimal separator, the leading-zero rule for narrow ranges, and
 * the texts of discrete values, fractions and choice lists. The parsing tests tell a real miss
 * (findValueForText returns nullopt) apart from the zero that valueFromText falls back to. Further
 * tests cover index clamping for out-of-range and NaN values, nearestValueIndex, the fraction
 * range builder, smoothing records and the checks that registerParameter makes. The ParameterText
 * fixture wraps a fresh VornakAnalogParameterList; other tests build stand-alone Parameters or a
 * two-slot ParameterList subclass.
 */
#include "CommaLocale.h"
#include "parameters/ParameterList.h"
#include "parameters/SyncRateParameter.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
class ParameterText : public ::testing::Test
{
protected:
    // Dereferences getParameter's result with no null check, so only indices that hold a Parameter
    // may be passed; display slots and out-of-range indices give null.
    const Parameter& entry (int index) const { return *list.getParameter (index); }
    VornakAnalogParameterList list;
};

// One value and its text, used both for formatting and for parsing.
struct TextCase
{
    int index;
    float value;
    const char* text;
};
} // namespace

TEST_F (ParameterText, ValueTextsOfTheTableEntries)
{
    using namespace ParameterIndex;
    // Cases grouped by formatting rule; each group's comment states the rule that the cases
    // exercise.
    const TextCase cases[] = {
        // Decibels, Integer, Percent, Degrees: no decimals.
        { Volume, -3.0f, "-3dB" },
        { Volume, 12.0f, "12dB" },
        { Filter1Resonance, -24.0f, "-24dB" },
        { Osc1Tune, -12.0f, "-12" },
        { Osc1Octave, 2.0f, "2" },
        { OscMix, 50.0f, "50%" },
        { Filter1Envelope, -100.0f, "-100%" },
        { Osc1StereoPhase, -180.0f, "-180\xC2\xB0" },
        // Switches: the rounded value decides.
        { PolyMode, 1.0f, "On" },
        { PolyMode, 0.0f, "Off" },
        { DelayPingPong, 0.6f, "On" },
        { DelayPingPong, 0.4f, "Off" },
        // Plain: one decimal.
        { Osc1Waveform, 0.5f, "0.5" },
        { BitCrusherBitDepth, 8.0f, "8.0" },
        // Seconds: one decimal.
        { ReverbLength, 2.3f, "2.3s" },
        { ReverbLength, 16.0f, "16.0s" },
        // Milliseconds: the unrounded value decides between ms and s.
        { Glide, 250.0f, "250ms" },
        { Glide, 999.6f, "1000ms" },
        { Glide, 1000.0f, "1.0s" },
        { AmpRelease, 1500.0f, "1.5s" },
        { AmpRelease, 16000.0f, "16.0s" },
        { ReverbPreDelay, 10.0f, "10ms" },
        // Rate: a frequency shown as its period.
        { VibratoSpeed, 8.0f, "125ms" },
        { Lfo1FreeRate, 40.0f, "25ms" },
        { Lfo1FreeRate, 1.0f, "1.0s" },
        { Lfo1FreeRate, 0.0625f, "16.0s" },
        { Lfo1FreeRate, 1.0001f, "1000ms" }, // period 999.9 ms
        { TremoloRate, 4.0f, "250ms" },
        // Frequency: one decimal only between -10 and 10 Hz.
        { Filter1Cutoff, 3500.0f, "3500Hz" },
        { Filter1Cutoff, 632.455f, "632Hz" },
        { Filter1Cutoff, 20.0f, "20Hz" },
        { ReverbColor, 18000.0f, "18000Hz" },
        // Choices.
        { MotionSeqStepsPerBeat, 0.0f, "8th" },
        { MotionSeqStepsPerBeat, 1.0f, "8th T." },
        { MotionSeqStepsPerBeat, 3.0f, "16th T." },
        { MotionSeqStepsPerBeat, 4.0f, "32nd" },
        { Lfo1SyncRate, 12.0f, "1/16" },
        { Lfo1SyncRate, 0.0f, "4bars" },
        { Lfo1SyncRate, 2.0f, "1bar" },
        { ArpeggiatorSyncRate, 3.0f, "1/16" },
        { ArpeggiatorSyncRate, 3.4f, "1/16" },
        { ArpeggiatorSyncRate, 2.5f, "1/16" }, // halves round away from zero
        { DelaySyncTime, 12.0f, "1bar" },
        { Lfo2Destination1, 19.0f, "Filter2Res" },
        { EnvDestination2, 21.0f, "Lfo1Rate" },
        { ModWheelDestination, 2.0f, "VibratoAmount" },
    };
    // Each failure message names the entry's ID and the value that was formatted.
    for (const auto& c : cases)
        EXPECT_EQ (entry (c.index).valueToText (c.value), c.text) << entry (c.index).id << " at " << c.value;
}

// Formats decimal values while a decimal-comma locale is active and expects a point every time.
TEST_F (ParameterText, TextsKeepTheirDecimalPointInACommaLocale)
{
    // Hosts show these texts and hand typed ones back; in a host running with a decimal comma
    // a locale-dependent formatter would write "2,3s", which reads back as 2.
    using namespace ParameterIndex;
    // Switches to a decimal-comma locale for this test, and switches back when comma goes out of
    // scope.
    ScopedCommaLocale comma;
    // Without such a locale installed, the checks below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE (comma.active()) << "no decimal-comma locale on this machine: scripts/setup.sh generates de_DE.UTF-8";
    // Confirms that printf really writes a comma under this locale, so the point in the texts
    // below must come from a locale-independent formatter.
    ASSERT_EQ (ScopedCommaLocale::printfHalf(), "0,5") << "a locale-dependent formatter would show a comma here";

    const TextCase cases[] = {
        { ReverbLength, 2.3f, "2.3s" },
        { AmpRelease, 1500.0f, "1.5s" },
        { Osc1Waveform, 0.5f, "0.5" },
        { VibratoSpeed, 0.5f, "2.0s" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (entry (c.index).valueToText (c.value), c.text) << entry (c.index).id;
}

// Ranges that lie inside -1 to 1 drop the zero before the point and show two decimals.
TEST_F (ParameterText, RangesInsideMinusOneToOneDropTheLeadingZero)
{
    const Parameter& detune = entry (ParameterIndex::MasterDetune); // -0.5..0.5
    // 0.25 appears as ".25", and the minus sign stays in front: "-.25".
    EXPECT_EQ (detune.valueToText (0.25f), ".25");
    EXPECT_EQ (detune.valueToText (-0.25f), "-.25");
    EXPECT_EQ (detune.valueToText (0.5f), ".50");
    EXPECT_EQ (detune.formatNumber (0.5f, 1), ".50"); // always two decimals in such a range

    const Parameter& duty = entry (ParameterIndex::Osc1SquareDuty); // 0.01..0.99
    // The duty range 0.01 to 0.99 follows the same rule at both ends.
    EXPECT_EQ (duty.valueToText (0.01f), ".01");
    EXPECT_EQ (duty.valueToText (0.99f), ".99");

    // A range reaching 1 keeps its zero.
    EXPECT_EQ (entry (ParameterIndex::AmpSustain).valueToText (0.5f), "0.5");
    // MotionSeqStep01 spans -1 to 1 and so reaches 1, which means it keeps the zero.
    EXPECT_EQ (entry (ParameterIndex::MotionSeqStep01).valueToText (-0.5f), "-0.5");
}

// Stand-alone entries for the type rules that no table entry reaches.
TEST (ParameterTextByType, EveryTypeRule)
{
    // With RateInHertz, a Rate is shown as a frequency with two decimals instead of as a period.
    const Parameter rateHz (0, "R", 0, 10, 1, ParameterType::Rate, { ParameterFlag::RateInHertz }, 1);
    EXPECT_EQ (rateHz.valueToText (2.5f), "2.50Hz");

    const Parameter lowFrequency (0, "F", -20, 20, 0, ParameterType::Frequency, {}, 1);
    // Inside -10 to 10 Hz one decimal is shown: 9.94 gives "9.9".
    EXPECT_EQ (lowFrequency.valueToText (5.0f), "5.0Hz");
    EXPECT_EQ (lowFrequency.valueToText (9.94f), "9.9Hz");
    // Exactly 10 Hz, or -10 Hz, already falls outside that band and gets no decimal.
    EXPECT_EQ (lowFrequency.valueToText (10.0f), "10Hz");
    EXPECT_EQ (lowFrequency.valueToText (-10.0f), "-10Hz");
    EXPECT_EQ (lowFrequency.valueToText (-5.3f), "-5.3Hz");

    // A type value with no rule of its own falls back to one decimal: 12.34 gives "12.3".
    const Parameter unknown (0, "U", 0, 100, 0, static_cast<ParameterType> (9), {}, 1);
    EXPECT_EQ (unknown.valueToText (12.34f), "12.3");
}

// With discrete values set, the text is the listed value at the given index, written without
// trailing zeros.
TEST (ParameterTextByType, DiscreteValuesReadInTheirShortestForm)
{
    ParameterRange range (0, 3, ParameterType::Integer, {}, 1);
    // The list is deliberately unsorted; the text follows list position, not size.
    range.discreteValues = { 0.5f, 2.0f, 0.125f, 10.0f };
    const Parameter p (0, "D", range, 0, 0);
    EXPECT_EQ (p.valueToText (0), "0.5");
    // 2.0 is written "2", and 0.125 keeps all three of its decimals.
    EXPECT_EQ (p.valueToText (1), "2");
    EXPECT_EQ (p.valueToText (2), "0.125");
    EXPECT_EQ (p.valueToText (3), "10");
}

// A zero numerator reads "Off" whatever the denominator; a denominator of 1 gives bars, plural
// above one.
TEST (SyncRateText, FractionTexts)
{
    const std::pair<Fraction, const char*> cases[] = {
        { { 0, 1 }, "Off" },   { { 0, 16 }, "Off" },  { { 1, 1 }, "1bar" },  { { 2, 1 }, "2bars" },
        { { 4, 1 }, "4bars" }, { { 1, 16 }, "1/16" }, { { 3, 16 }, "3/16" }, { { 1, 64 }, "1/64" },
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ (SyncRateParameter::fractionToText (fraction), text);
}

// Parses texts back to values; the whole-number results make exact float equality valid here.
TEST_F (ParameterText, TextBackToValue)
{
    using namespace ParameterIndex;
    const TextCase cases[] = {
        { Volume, -3.0f, "-3dB" },
        { Osc1Tune, -12.0f, "-12" },
        { PolyMode, 1.0f, "On" },
        { PolyMode, 0.0f, "Off" },
        { Lfo1SyncRate, 12.0f, "1/16" },
        { Lfo1SyncRate, 0.0f, "4bars" },
        { Lfo2SyncRate, 3.0f, "1/2" },
        { ArpeggiatorSyncRate, 3.0f, "1/16" },
        { ArpeggiatorSyncRate, 15.0f, "4bars" },
        { DelaySyncTime, 6.0f, "3/16" },
        { Lfo1Destination1, 22.0f, "Lfo2Rate" },
        { PressureDestination, 0.0f, "None" },
        { MotionSeqStepsPerBeat, 2.0f, "16th" },
        { ArpeggiatorRepeat, 8.0f, "8" },
        { AmpRelease, 1000.0f, "1.0s" }, // only whole values are searched
    };
    for (const auto& c : cases)
        EXPECT_EQ (entry (c.index).valueFromText (c.text), c.value) << entry (c.index).id << " " << c.text;
}

// valueFromText gives 0 for any text that matches nothing, even where 0 lies outside the range.
TEST_F (ParameterText, UnknownTextGivesZeroWhereANumberIsNeeded)
{
    using namespace ParameterIndex;
    // "loud" cannot be parsed as a number, so it yields 0.
    EXPECT_EQ (entry (Volume).valueFromText ("loud"), 0.0f);
    EXPECT_EQ (entry (Volume).valueFromText ("-3"), 0.0f);                  // byte for byte, unit included
    EXPECT_EQ (entry (ArpeggiatorRepeat).valueFromText ("nine"), 0.0f);     // even outside 1..8
    EXPECT_EQ (entry (Lfo1Destination1).valueFromText ("lfo2rate"), 0.0f); // case matters
}

// Reading a preset with a note length this product does not offer must keep the entry's value
// rather than jump to the first (longest) fraction, so the miss is reported as such.
TEST_F (ParameterText, SyncRateTextNotFoundIsReportedAsMissing)
{
    // Lfo1SyncRate's list runs longest first, so position 0 is 4bars.
    const Parameter& lfo = entry (ParameterIndex::Lfo1SyncRate);
    EXPECT_EQ (lfo.findValueForText ("4bars"), std::optional<int> (0)); // a real hit at position 0
    EXPECT_EQ (lfo.findValueForText ("1/7"), std::nullopt);
    EXPECT_EQ (lfo.findValueForText (""), std::nullopt);
    EXPECT_EQ (lfo.findValueForText ("1/64"), std::nullopt); // only the arpeggiator offers 1/64
    EXPECT_EQ (lfo.valueFromText ("1/7"), 0.0f);            // callers that need an index still get 0

    const Parameter& arp = entry (ParameterIndex::ArpeggiatorSyncRate);
    EXPECT_EQ (arp.findValueForText ("1/64"), std::optional<int> (0));
    // The arpeggiator's longest fraction is 4bars, so "8bars" misses.
    EXPECT_EQ (arp.findValueForText ("8bars"), std::nullopt);

    const Parameter& destination = entry (ParameterIndex::EnvDestination1);
    EXPECT_EQ (destination.findValueForText ("Filter1Cutoff"), std::nullopt); // not in this variant
}

// No value, however far outside the range, may read outside a label, fraction, text or
// discrete-value list.
TEST_F (ParameterText, ListLookupsClampTheirIndex)
{
    using namespace ParameterIndex;
    // NaN and infinity are included as values to be clamped.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // The texts expected at the low and high ends of each list.
    struct ClampCase
    {
        int index;
        const char* first;
        const char* last;
    };
    const ClampCase cases[] = {
        { Lfo1Destination1, "None", "Lfo2Rate" },    { Lfo2Destination2, "None", "Filter2Res" },
        { ModWheelDestination, "None", "Lfo1Rate" }, { Lfo1SyncRate, "4bars", "1/32" },
        { DelaySyncTime, "1/32", "1bar" },           { ArpeggiatorSyncRate, "1/64", "4bars" },
        { MotionSeqStepsPerBeat, "8th", "32nd" },
    };
    for (const auto& c : cases)
    {
        const Parameter& p = entry (c.index);
        // Any value below the range, including negative infinity, reads as the first item.
        EXPECT_EQ (p.valueToText (-1.0f), c.first) << p.id;
        EXPECT_EQ (p.valueToText (-1.0e9f), c.first) << p.id;
        EXPECT_EQ (p.valueToText (-inf), c.first) << p.id;
        // NaN also reads as the first item.
        EXPECT_EQ (p.valueToText (nan), c.first) << p.id;
        // Any value above the maximum, including infinity, reads as the last item.
        EXPECT_EQ (p.valueToText (p.maximum + 1.0f), c.last) << p.id;
        EXPECT_EQ (p.valueToText (1.0e9f), c.last) << p.id;
        EXPECT_EQ (p.valueToText (inf), c.last) << p.id;
    }

    // dynamic_cast on a reference throws std::bad_cast if the entry is not a SyncRateParameter.
    const auto& sync = dynamic_cast<const SyncRateParameter&> (entry (Lfo1SyncRate));
    // fractionAt clamps the same way: 100 gives the last LFO fraction, 1/32, and -3 gives the
    // first, 4 bars.
    EXPECT_EQ (sync.fractionAt (100.0f), (Fraction { 1, 32 }));
    EXPECT_EQ (sync.fractionAt (-3.0f), (Fraction { 4, 1 }));

    // A two-item discrete list, which clamps 7 to its last value and -7 to its first.
    ParameterRange range (0, 1, ParameterType::Integer, {}, 1);
    range.discreteValues = { 0.5f, 2.0f };
    const Parameter discrete (0, "D", range, 0, 0);
    EXPECT_EQ (discrete.valueToText (7.0f), "2");
    EXPECT_EQ (discrete.valueToText (-7.0f), "0.5");
}

// nearestValueIndex returns, as a float, the index of the list value nearest x, starting its
// search from the hint index.
TEST (NearestValueIndex, WalksAnAscendingListToTheFirstMinimum)
{
    // Ascending values, as the walk requires.
    const std::vector<float> steps = { 2, 3, 4, 6, 8 };
    struct Case
    {
        float x;
        float hint;
        float expected;
    };
    // Example: x = 5 from hint 0 is 1 away from both 4 and 6; the walk stops at 4, index 2, the
    // first value that does not come closer.
    const Case cases[] = {
        { 4, 2, 2 },   // hint hit
        { 6, 4, 3 },   // exact value away from the hint
        { 5, 0, 2 },   // tie: the walk stops at the first of two equal distances
        { 7, 0, 3 },   //
        { 100, 0, 4 }, // above the list
        { -5, 3, 0 },  // below the list
        { 2.4f, 4, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Parameter::nearestValueIndex (steps, c.x, c.hint), c.expected) << c.x;
}

// makeFractionRange builds an Integer range over a fraction list, with one discrete value per
// fraction equal to its numerator over its denominator.
TEST (ParameterRanges, FractionRangeReversesIntoFinalOrder)
{
    // 1/1, 1/2 and so on down to 1/16: longest first.
    std::vector<Fraction> longestFirst;
    for (int d = 1; d <= 16; ++d)
        longestFirst.push_back ({ 1, d });

    // With reversal the list becomes shortest first, so 1/16 sits at index 0 and 1/1 at index 15;
    // the flags pass through unchanged.
    const auto reversed = makeFractionRange (longestFirst, 1, true, { ParameterFlag::SyncList });
    EXPECT_EQ (reversed.maximum, 15.0f);
    EXPECT_EQ (reversed.minimum, 0.0f);
    EXPECT_EQ (reversed.type, ParameterType::Integer);
    EXPECT_EQ (reversed.flags, ParameterFlag::SyncList);
    EXPECT_EQ (reversed.fractions.front(), (Fraction { 1, 16 }));
    EXPECT_FLOAT_EQ (reversed.discreteValues.front(), 1.0f / 16.0f);
    EXPECT_FLOAT_EQ (reversed.discreteValues.back(), 1.0f);

    // Without reversal the input order is kept, and index 0 stays 1/1.
    const auto kept = makeFractionRange (longestFirst, 0, false, {});
    EXPECT_EQ (kept.fractions.front(), (Fraction { 1, 1 }));
    EXPECT_FLOAT_EQ (kept.discreteValues.front(), 1.0f);
}

// Smoothing records start at 0; the two calls below give the two opposite combinations of smoother
// and integer rounding.
TEST (ParameterRanges, SmoothingRecords)
{
    const auto immediate = createSmoothedParameterValue (false, true);
    EXPECT_EQ (immediate.smoother, nullptr);
    EXPECT_EQ (immediate.value, 0.0f);
    EXPECT_TRUE (immediate.roundToInteger);

    const auto smoothed = createSmoothedParameterValue (true, false);
    EXPECT_NE (smoothed.smoother, nullptr);
    EXPECT_FALSE (smoothed.roundToInteger);
}

namespace
{
// A two-slot list that registers plain 0 to 1 entries, so that registerParameter's checks can be
// tested in isolation.
class SmallList : public ParameterList
{
public:
    SmallList() : ParameterList (2) {}
    void add (int index, const char* id)
    {
        // registerParameter takes the new entry as a unique_ptr; every entry that add registers
        // shares the same range, default and type.
        registerParameter (
            std::make_unique<Parameter> (index, id, 0, 1, 0, ParameterType::Plain, std::initializer_list<int> {}, 1));
    }
};
} // namespace

// Each bad registration must throw and leave the list as it was, so the valid entries registered
// afterwards still succeed.
TEST (ParameterRegistration, BadEntriesAreRejected)
{
    SmallList list;
    // An ID containing ':' is rejected as an invalid argument.
    EXPECT_THROW (list.add (0, "Bad:Id"), std::invalid_argument);
    // With two slots, only indices 0 and 1 are accepted.
    EXPECT_THROW (list.add (2, "Beyond"), std::out_of_range);
    EXPECT_THROW (list.add (-1, "Before"), std::out_of_range);
    list.add (1, "Second");
    // Rejected because index 1 is already taken.
    EXPECT_THROW (list.add (1, "Again"), std::invalid_argument);
    // Rejected because the ID "Second" is already in use, even though slot 0 is free.
    EXPECT_THROW (list.add (0, "Second"), std::invalid_argument);
    // Slot 0 still accepts an entry, so the rejected attempts left nothing behind.
    list.add (0, "First");
    ASSERT_EQ (list.getHostParameters().size(), 2u);
    EXPECT_EQ (list.getHostParameters()[0]->id, "Second"); // registration order, not index order
    // The ID lookup still maps "First" to its index.
    EXPECT_EQ (list.indexOfId ("First"), 0);
}

// Presets store choices as text: every whole value of every choice-like entry must read back to
// itself, which also proves that no two values of an entry share a text.
TEST_F (ParameterText, EveryWholeValueOfEveryChoiceReadsBack)
{
    // Goes through every host entry of the full table.
    for (const Parameter* p : list.getHostParameters())
    {
        // Only Integer and Switch entries are treated as choices; the others take free values.
        if (p->type != ParameterType::Integer && p->type != ParameterType::Switch)
            continue;
        // Every whole value from minimum to maximum, both ends included.
        for (int i = static_cast<int> (p->minimum); i <= static_cast<int> (p->maximum); ++i)
        {
            const std::string text = p->valueToText (static_cast<float> (i));
            // A hit at any other index would mean that two values share this text.
            EXPECT_EQ (p->findValueForText (text), std::optional<int> (i)) << p->id << " " << text;
        }
    }
}
