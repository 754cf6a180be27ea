/*
 * Checks PexisDesign's control descriptions against the VornakAnalogParameterList table and
 * against the design's pages and rules. The DescriptionTest fixture builds the table, the design
 * and the map of descriptions, keyed by parameter index, for each test. The tests pin the count of
 * descriptions per type code and which indices have none. They also check linked parameters, label
 * texts against each parameter's values, and the connector stubs that pair each menu with the knob
 * beside it. The last test requires that every slot and rule names a described control, and that
 * each shown index has exactly one slot.
 */
#include "editor/design/DesignTestSupport.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <set>

// The control descriptions checked against the parameter table they describe and against the
// sections and rules that name them.

using namespace ParameterIndex;

namespace
{
struct DescriptionTest : ::testing::Test
{
    // Returns null when the entry at index is not a Parameter; callers assert before use or
    // dereference it directly.
    const Parameter* parameter (int index) const { return dynamic_cast<const Parameter*> (&list.getEntry (index)); }

    // Members initialise in declaration order, so descriptions is filled only after design exists.
    // Declaring descriptions above design would read an unconstructed design.
    const VornakAnalogParameterList list;
    const PexisDesign design;
    const std::map<int, ControlDescription> descriptions = design.getControlDescriptions();
};

// Steps through each integer value from the truncated minimum to the maximum inclusive. For a
// minimum of 0 and a maximum of 3 it gives four texts; if the maximum is below the minimum, it
// gives none.
std::vector<std::string> valueTexts (const Parameter& p)
{
    std::vector<std::string> texts;
    for (int v = (int) p.minimum; v <= (int) p.maximum; ++v)
        texts.push_back (p.valueToText ((float) v));
    return texts;
}
}

TEST_F (DescriptionTest, TypeCountsAndTheUndescribedIndicesCoverTheWholeTable)
{
    EXPECT_EQ (descriptions.size(), 129u);

    std::map<int, int> perCode;
    for (const auto& [index, d] : descriptions)
    {
        ++perCode[d.type];
        SCOPED_TRACE (list.getEntry (index).id);
        EXPECT_TRUE (d.values.empty());
        EXPECT_EQ (d.colour, juce::Colour (0xff000000));
        EXPECT_EQ (d.prebuilt, nullptr);
        EXPECT_EQ (d.connectors.size(), 2u);
    }
    // The per-type counts sum to 129, matching the total described above.
    EXPECT_EQ (perCode,
               (std::map<int, int> {
                   { 2, 78 }, { 3, 3 }, { 4, 16 }, { 11, 2 }, { 13, 11 }, { 14, 4 }, { 16, 11 }, { 20, 1 }, { 24, 3 } }));

    // The size of 26 holds only if MotionSeqStep02 to MotionSeqStep16 add 15 indices that are not
    // among the eleven listed.
    std::set<int> undescribed { 45, 50, 53, 54, 55, 57, 58, 59, 81, 82, 83 };
    for (int step = MotionSeqStep02; step <= MotionSeqStep16; ++step)
        undescribed.insert (step);
    ASSERT_EQ (undescribed.size(), 26u);

    for (int index = 0; index < ParameterIndex::count; ++index)
        EXPECT_NE (descriptions.count (index) == 1, undescribed.count (index) == 1) << list.getEntry (index).id;
    EXPECT_EQ (descriptions.rbegin()->first, ParameterIndex::count - 1);
}

TEST_F (DescriptionTest, EachControlBindsTheEntriesItShowsAndTheFirstStepLinksTheOtherFifteen)
{
    struct Case
    {
        int index;
        std::vector<int> linked;
    };
    std::vector<int> steps;
    for (int step = MotionSeqStep02; step <= MotionSeqStep16; ++step)
        steps.push_back (step);
    const Case cases[] = {
        { Filter1Cutoff, { Filter1Resonance } },
        { Filter2Cutoff, { Filter2Resonance } },
        { FilterAttack, { FilterDecay, FilterSustain, FilterRelease } },
        { AmpAttack, { AmpDecay, AmpSustain, AmpRelease } },
        { EnvAttack, { EnvDecay, EnvSustain, EnvRelease } },
        { MotionSeqStep01, steps },
    };

    // Requiring this count to equal the number of cases means that no control outside the cases
    // has any links.
    size_t withLinks = 0;
    for (const auto& [index, d] : descriptions)
        withLinks += d.linkedParameters.empty() ? 0 : 1;
    EXPECT_EQ (withLinks, std::size (cases));

    for (const auto& c : cases)
        EXPECT_EQ (descriptions.at (c.index).linkedParameters, c.linked) << list.getEntry (c.index).id;
}

TEST_F (DescriptionTest, ChoiceTextsMatchTheParametersTheyShow)
{
    for (const auto& [index, d] : descriptions)
    {
        SCOPED_TRACE (list.getEntry (index).id);
        // Type codes are compared as plain numbers. A type-13 control has one label per integer
        // value, so a parameter ranging from 0 to 2 needs three labels.
        if (d.type == 13)
        {
            // One button per value.
            const auto* p = parameter (index);
            ASSERT_NE (p, nullptr);
            EXPECT_EQ ((int) d.labels.size(), (int) (p->maximum - p->minimum) + 1);
        }
        if (d.type == 16)
        {
            EXPECT_TRUE (d.labels.empty()) << "a menu takes its items from the parameter";
        }
        if (d.type == 3)
        {
            EXPECT_EQ (d.labels, (std::vector<std::string> { "waveform" }));
        }
    }

    // A rate or step knob shows the texts the parameter itself gives its values.
    for (const int index : { ArpeggiatorSyncRate, Lfo1SyncRate, Lfo2SyncRate, DelaySyncTime, MotionSeqStepsPerBeat })
    {
        SCOPED_TRACE (list.getEntry (index).id);
        EXPECT_EQ (descriptions.at (index).labels, valueTexts (*parameter (index)));
    }
}

TEST_F (DescriptionTest, ChosenLabelsAndTheFacingStubsOfEveryModulationPair)
{
    const std::pair<int, const char*> labels[] = {
        { RingLevel, "+/\xc3\x97" },
        { MotionSeqAmount1, "AMOUNT 1" },
        { MotionSeqAmount2, "AMOUNT 2" },
        { MotionSeqCurrentStep, "PEAK" },
        { MotionSeqStep01, "Sequencer" },
        { Peak, "" },
        { Filter1Cutoff, "" },
        { MasterDetune, "MASTER DETUNE" },
        { DriveShape, "H. SHAPE" },
        { ModWheelDestination, "MOD. WHEEL" },
        { TimbreDestination, "SLIDE" },
    };
    for (const auto& [index, label] : labels)
        EXPECT_EQ (descriptions.at (index).label, label) << list.getEntry (index).id;

    // Every menu sits in the strip left of an amount knob at the same height: the menu's stub on
    // its right edge meets the knob's on its left.
    const std::vector<bool> none { false, false }, left { true, false }, right { false, true };
    int pairs = 0;
    for (auto* page : design.getPages())
        for (const auto& entry : page->entries)
        {
            const auto& columns = entry.section->columns;
            for (size_t c = 0; c < columns.size(); ++c)
            {
                // top gains each item's gap before the item and its height after it, so at the
                // check it is the item's upper edge in units. For a gap of 1 with a height of 2,
                // followed by a gap of 0, the tops are 1 and 3.
                float top = 0.0f;
                for (const auto& item : columns[c].items)
                {
                    top += item.gapUnits;
                    const auto& d = descriptions.at (item.parameterIndex);
                    SCOPED_TRACE (list.getEntry (item.parameterIndex).id);
                    if (d.type == 16)
                    {
                        EXPECT_EQ (d.connectors, right);
                        // A menu in the last column would have no column to its right to pair
                        // with.
                        ASSERT_LT (c + 1, columns.size());
                        float neighbourTop = 0.0f;
                        const SectionItem* facing = nullptr;
                        for (const auto& other : columns[c + 1].items)
                        {
                            neighbourTop += other.gapUnits;
                            // The facing knob is found by an exact float match of its upper edge
                            // in the next column.
                            if (neighbourTop == top)
                                facing = &other;
                            neighbourTop += other.heightUnits;
                        }
                        ASSERT_NE (facing, nullptr);
                        EXPECT_EQ (descriptions.at (facing->parameterIndex).type, 2);
                        EXPECT_EQ (descriptions.at (facing->parameterIndex).connectors, left);
                        ++pairs;
                    }
                    else if (d.connectors != none)
                    {
                        EXPECT_EQ (d.type, 2);
                        EXPECT_EQ (d.connectors, left);
                    }
                    top += item.heightUnits;
                }
            }
        }
    EXPECT_EQ (pairs, 11);
}

TEST_F (DescriptionTest, EverySlotAndRuleNamesABuiltControlAndEachShownIndexHasOneSlot)
{
    // An index counts as built only if it has a description whose type is non-negative.
    const auto mustHaveControl = [this] (int index, const char* where)
    {
        const auto found = descriptions.find (index);
        EXPECT_TRUE (found != descriptions.end() && found->second.type >= 0) << where << " names " << index;
    };

    std::map<int, int> slotsPerIndex;
    for (auto* page : design.getPages())
        for (const auto& entry : page->entries)
        {
            const auto& s = *entry.section;
            // A negative index means the section has no header switch.
            if (s.headerSwitchParameter >= 0)
                mustHaveControl (s.headerSwitchParameter, "a header switch");
            for (const auto& column : s.columns)
                for (const auto& item : column.items)
                {
                    mustHaveControl (item.parameterIndex, "a slot");
                    // Alternatives share an item's slot but are counted as slots of their own, so
                    // each must appear only once in the design.
                    ++slotsPerIndex[item.parameterIndex];
                    for (const int alternative : item.alternatives)
                    {
                        mustHaveControl (alternative, "an alternative");
                        ++slotsPerIndex[alternative];
                    }
                }
            if (s.headerRule != nullptr)
                for (const int target : s.headerRule->targets)
                    mustHaveControl (target, "a header rule");
        }

    for (auto* rule : design.getActivationRules())
    {
        for (const auto& condition : rule->conditions)
            mustHaveControl (condition.parameterIndex, "a condition");
        for (const int target : rule->targets)
            mustHaveControl (target, "an activation rule");
    }
    for (auto* rule : design.getSwitchRules())
    {
        mustHaveControl (rule->parameterIndex, "a switch rule");
        for (const auto& set : rule->sets)
            for (const int index : set)
                mustHaveControl (index, "a switch rule's set");
    }

    // 128 placed indices against 129 descriptions leave exactly one described index unplaced,
    // which the last check names.
    EXPECT_EQ (slotsPerIndex.size(), 128u);
    for (const auto& [index, count] : slotsPerIndex)
        EXPECT_EQ (count, 1) << list.getEntry (index).id;

    // Described but shown nowhere: only the current step's meter.
    std::vector<int> unplaced;
    for (const auto& [index, d] : descriptions)
        if (slotsPerIndex.count (index) == 0)
            unplaced.push_back (index);
    EXPECT_EQ (unplaced, std::vector<int> { MotionSeqCurrentStep });
}
