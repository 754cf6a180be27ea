/*
 * Checks the shared modulation destination tables, one per variant: which rows each of the five
 * variants holds and in what order, each row's amount scale, kind flags and clamp range, and the
 * choice range built over a table. Lookups outside 0..4 must throw. Concurrent first calls must
 * all get one table per variant. Binding a shared table records parameter indices, which must stay
 * usable after the list that bound them is destroyed. A separately built copy takes its ranges and
 * mapping from the parameter it is bound to.
 */
#include "parameters/ModulationDestinationTable.h"
#include "parameters/ParameterMappings.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The sixteen rows every variant starts with, in order; a row's index is its place in this list,
// so "VibratoAmount" is 2.
const std::vector<std::string> baseRows = { "None",      "Pitch",     "VibratoAmount", "Volume",
                                            "Pan",       "Osc1Pitch", "Osc1Wave",      "Osc1PW",
                                            "Osc2Pitch", "Osc2Wave",  "Osc2PW",        "RingLevel",
                                            "OscXMod",   "Osc3Level", "OscMix",        "NoiseLevel" };

// Returns `rows` with `more` appended in order; `rows` is taken by value, so the caller's vector
// is left as it was.
std::vector<std::string> withRows (std::vector<std::string> rows, std::initializer_list<const char*> more)
{
    for (const char* r : more)
        rows.push_back (r);
    return rows;
}

// Older IDs still used as row names, as the engine translates them.
std::string translateOlderIds (const std::string& name)
{
    // Five row names map to parameter IDs; any other name, such as "None" or "Pitch", comes back
    // unchanged, so whether it binds depends only on the list having a parameter with that ID.
    if (name == "Filter1Res")
        return "Filter1Resonance";
    if (name == "Filter2Res")
        return "Filter2Resonance";
    if (name == "Lfo1Rate")
        return "Lfo1FreeRate";
    if (name == "Lfo2Rate")
        return "Lfo2FreeRate";
    if (name == "Osc1Wave")
        return "Osc1Waveform";
    return name;
}
} // namespace

TEST (ModulationDestinationTables, FiveVariantsWithTheirRows)
{
    const auto filters = { "Filter1Cutoff", "Filter1Res", "Filter2Cutoff", "Filter2Res" };
    const auto lfo2 = { "Lfo2Amount1", "Lfo2Amount2", "Lfo2Rate" };
    const auto lfo1 = { "Lfo1Amount1", "Lfo1Amount2", "Lfo1Rate" };

    // Variants differ only in which groups follow the base rows and in their order: 0 adds the
    // filters, 1 the filters then LFO 2, 2 LFO 2 then LFO 1 with no filters, 3 and 4 all three
    // groups.
    const auto variant0 = withRows (baseRows, filters);
    const auto variant1 = withRows (variant0, lfo2);
    const auto variant2 = withRows (withRows (baseRows, lfo2), lfo1);
    const auto variant34 = withRows (variant1, lfo1);

    const std::vector<std::string> expected[] = { variant0, variant1, variant2, variant34, variant34 };
    // Sizes follow from the groups: 16 base rows plus 4 filter rows is 20, plus 3 LFO 2 rows is
    // 23; 16 + 3 + 3 is 22; and 23 + 3 is 26.
    const int sizes[] = { 20, 23, 22, 26, 26 };
    for (int v = 0; v < 5; ++v)
    {
        const auto& table = getModulationDestinationTable (v);
        EXPECT_EQ (table.size(), sizes[v]) << "variant " << v;
        EXPECT_EQ (table.names(), expected[v]) << "variant " << v;
    }

    // Variant 0 offers no LFO row, variant 1 no LFO 1 row, variant 2 no filter row.
    EXPECT_EQ (getModulationDestinationTable (0).indexOf ("Lfo2Rate"), -1);
    EXPECT_EQ (getModulationDestinationTable (1).indexOf ("Lfo1Amount1"), -1);
    EXPECT_EQ (getModulationDestinationTable (2).indexOf ("Filter1Cutoff"), -1);
    // Indices count from 0 over the row names, so VibratoAmount, third in the base rows, is 2 in
    // variant 4 as in every variant.
    EXPECT_EQ (getModulationDestinationTable (4).indexOf ("VibratoAmount"), 2);
}

TEST (ModulationDestinationTables, RowScalesKindsAndClampRanges)
{
    struct RowCase
    {
        int variant;
        const char* name;
        float amountScale;
        bool noteScale;
        bool centred;
        float minimum;
        float maximum;
    };
    // Each case names a variant, so a row that only some variants hold is looked up where it
    // exists, and one name can carry a different scale per variant, as Lfo2Amount1 at 1.0 in
    // variant 1 and 0.5 in variant 3.
    const RowCase cases[] = {
        { 0, "None", 0.0f, false, false, 0, 1 },
        { 0, "Pitch", 0.12f, false, false, 0, 1000 },
        { 0, "VibratoAmount", 0.005f, false, false, 0, 1 },
        { 0, "Volume", 0.01f, false, true, 0, 2 },
        { 0, "Pan", 0.01f, false, true, -1, 1 },
        { 0, "Osc1Pitch", 0.12f, false, false, -96, 96 },
        { 0, "Osc2PW", 1.0f, false, false, 0, 1 },
        { 0, "NoiseLevel", 1.0f, false, false, 0, 1 },
        { 0, "Filter1Cutoff", 0.6f, false, false, 15, 135 },
        { 0, "Filter2Res", 0.18f, false, false, -48, 48 },
        { 1, "Lfo2Amount1", 1.0f, false, false, 0, 100 }, // LFO 1 on LFO 2's depth: full scale
        { 1, "Lfo2Rate", 0.32f, true, false, 0.0625f, 40 },
        { 2, "Lfo2Amount2", 0.5f, false, false, 0, 100 },
        { 3, "Lfo2Amount1", 0.5f, false, false, 0, 100 },
        { 4, "Lfo1Amount2", 0.5f, false, false, 0, 100 },
        { 4, "Lfo1Rate", 0.32f, true, false, 0.0625f, 40 },
    };
    for (const auto& c : cases)
    {
        const auto& table = getModulationDestinationTable (c.variant);
        const int row = table.indexOf (c.name);
        // ASSERT returns from the test on a missing row, so a -1 from indexOf is never cast to
        // size_t and used to index destinations.
        ASSERT_GE (row, 0) << c.name;
        const auto& d = table.destinations[static_cast<size_t> (row)];
        SCOPED_TRACE (c.name);
        EXPECT_FLOAT_EQ (d.amountScale, c.amountScale);
        EXPECT_EQ (d.noteScale, c.noteScale);
        EXPECT_EQ (d.centred, c.centred);
        EXPECT_FLOAT_EQ (d.minimum, c.minimum);
        EXPECT_FLOAT_EQ (d.maximum, c.maximum);
        // Every row checked in a freshly built shared table is per voice and holds neither a
        // buffer nor a buffer list.
        EXPECT_TRUE (d.perVoice);
        EXPECT_EQ (d.buffer, nullptr);
        EXPECT_EQ (d.bufferList, nullptr);
    }
}

TEST (ModulationDestinationTables, ChoiceRangeOverATable)
{
    const auto& table = getModulationDestinationTable (3);
    // The choice range runs over row indices, 0 to size - 1, so variant 3's 26 rows give a maximum
    // of 25 and labels equal to the row names in order.
    const auto range = makeDestinationChoiceRange (table);
    EXPECT_EQ (range.minimum, 0.0f);
    EXPECT_EQ (range.maximum, 25.0f);
    EXPECT_EQ (range.type, ParameterType::Integer);
    EXPECT_EQ (range.flags, 0xA);
    EXPECT_EQ (range.labels, table.names());
    EXPECT_EQ (range.destinationTable, &table);
    EXPECT_TRUE (range.discreteValues.empty());
    EXPECT_EQ (range.fromNormalised, nullptr);
    // A variant number outside 0..4 throws std::out_of_range instead of returning a table.
    EXPECT_THROW (getModulationDestinationTable (5), std::out_of_range);
    EXPECT_THROW (getModulationDestinationTable (-1), std::out_of_range);
}

// Several plug-in instances may start at once: each variant must be built exactly once and every
// caller must get that one table.
TEST (ModulationDestinationTables, SharedTablesAreBuiltOnceAcrossThreads)
{
    constexpr int threadCount = 8;
    std::vector<std::array<const ModulationDestinationTable*, 5>> seen (threadCount);
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back (
            [&, t]
            {
                // Each thread spins until `go` is set, so their first calls start as close
                // together as possible.
                while (! go.load())
                    std::this_thread::yield();
                // Threads ask for variants from 4 down to 0, so several may reach a variant's
                // first build at the same moment.
                for (int v = 4; v >= 0; --v)
                    seen[static_cast<size_t> (t)][static_cast<size_t> (v)] = &getModulationDestinationTable (v);
            });
    go = true;
    for (auto& th : threads)
        th.join();

    // After every join, each thread's pointer for a variant must equal the address the main thread
    // gets; a table built twice would show up as a second address.
    for (int v = 0; v < 5; ++v)
        for (int t = 0; t < threadCount; ++t)
            EXPECT_EQ (seen[static_cast<size_t> (t)][static_cast<size_t> (v)], &getModulationDestinationTable (v));
}

// A shared row records its parameter by index: destroying the instance that bound it leaves the
// row valid for every other instance.
TEST (ModulationDestinationTables, SharedRowsBindByIndexAndOutliveTheBindingInstance)
{
    // `first` is on the heap so it can be destroyed part-way through, while `second` lives to the
    // end of the test.
    auto first = std::make_unique<VornakAnalogParameterList>();
    VornakAnalogParameterList second;

    const auto& table = getModulationDestinationTable (4);
    // Binding is called through a const reference to the shared table; resetting `first` right
    // after means the checks below pass only if the row holds an index and nothing tied to
    // `first`.
    table.bindParameterIndices (*first, translateOlderIds);
    first.reset();

    // The row is looked up by its table name "Filter1Res" but carries the index of
    // "Filter1Resonance", the ID translateOlderIds gives it.
    const auto& row = table.destinations[static_cast<size_t> (table.indexOf ("Filter1Res"))];
    ASSERT_TRUE (row.hasParameter());
    EXPECT_EQ (row.parameterIndex(), ParameterIndex::Filter1Resonance);
    // The index is resolved against `second`, a different list, and still names the same parameter
    // ID, which lets one shared row serve every instance.
    EXPECT_EQ (second.getParameter (row.parameterIndex())->id, "Filter1Resonance");

    // A second instance's binding finds the same indices.
    table.bindParameterIndices (second, translateOlderIds);
    // Binding again from `second` leaves the same index in place.
    EXPECT_EQ (row.parameterIndex(), ParameterIndex::Filter1Resonance);

    struct Bound
    {
        const char* row;
        int index;
    };
    // Rows whose names already are parameter IDs bind directly; Osc1Wave and Lfo1Rate bind to the
    // IDs they are translated to.
    const Bound bound[] = {
        { "VibratoAmount", ParameterIndex::VibratoAmount },
        { "Osc1Wave", ParameterIndex::Osc1Waveform },
        { "Lfo1Rate", ParameterIndex::Lfo1FreeRate },
        { "Filter2Cutoff", ParameterIndex::Filter2Cutoff },
        { "Volume", ParameterIndex::Volume },
    };
    for (const auto& b : bound)
        EXPECT_EQ (table.destinations[static_cast<size_t> (table.indexOf (b.row))].parameterIndex(), b.index) << b.row;

    // Names that match no parameter stay unbound.
    for (const char* name : { "None", "Pitch", "Pan" })
        EXPECT_FALSE (table.destinations[static_cast<size_t> (table.indexOf (name))].hasParameter()) << name;
}

TEST (ModulationDestinationTables, VoiceCopyBindsRangesFromItsParameter)
{
    VornakAnalogParameterList list;
    ModulationDestinationTable copy;
    // Built into a caller-owned table instead of fetched shared, so binding can rewrite its rows
    // without reaching the shared variant 3 table.
    buildModulationDestinationTable (copy, 3);
    ASSERT_EQ (copy.size(), 26);

    const float factor = ModulationDestinationTable::modulationAmountFactor;

    // A frequency entry modulated on the note scale takes its mapping pair and scaled range.
    copy.bindParameter (*list.getParameter (ParameterIndex::Filter2Cutoff), "Filter2Cutoff");
    const auto& cutoff = copy.destinations[static_cast<size_t> (copy.indexOf ("Filter2Cutoff"))];
    EXPECT_EQ (cutoff.parameterIndex(), ParameterIndex::Filter2Cutoff);
    EXPECT_FLOAT_EQ (cutoff.minimum, 20.0f);
    EXPECT_FLOAT_EQ (cutoff.maximum, 20000.0f);
    // The amount scale is the bound range's span times the factor, 20000 - 20 = 19980, and the
    // clamp range becomes the parameter's 20..20000 Hz in place of the shared row's 15..135.
    EXPECT_FLOAT_EQ (cutoff.amountScale, 19980.0f * factor);
    EXPECT_TRUE (cutoff.frequency);
    EXPECT_FALSE (cutoff.discrete);
    EXPECT_EQ (cutoff.fromNormalised, &mapFrequencyFromNormalised);

    // A percentage with a scale: the clamp range is in engine units.
    copy.bindParameter (*list.getParameter (ParameterIndex::VibratoAmount), "VibratoAmount");
    // VibratoAmount is row 2 in every variant, so the copy is indexed directly.
    const auto& vibrato = copy.destinations[2];
    EXPECT_FLOAT_EQ (vibrato.minimum, 0.0f);
    EXPECT_FLOAT_EQ (vibrato.maximum, 1.0f);
    // A 0..1 range spans 1, so the amount scale is the factor alone.
    EXPECT_FLOAT_EQ (vibrato.amountScale, factor);

    // An integer entry is discrete and keeps its plain range.
    ModulationDestinationTable other;
    // `other` starts empty, so the added row is its only one and back() reaches it; the scale and
    // range given here are replaced by the binding.
    other.addLinear ("Osc1Octave", 1.0f, 0, 1);
    other.bindParameter (*list.getParameter (ParameterIndex::Osc1Octave), "Osc1Octave");
    EXPECT_TRUE (other.destinations.back().discrete);
    EXPECT_FLOAT_EQ (other.destinations.back().minimum, -2.0f);
    // As with the cutoff, the scale is the span times the factor, so a scale of 4 times the factor
    // means a span of 4 from the minimum of -2.
    EXPECT_FLOAT_EQ (other.destinations.back().amountScale, 4.0f * factor);

    // The shared table is untouched by a voice's binding.
    const auto& shared = getModulationDestinationTable (3);
    // The shared row still has 15, the clamp minimum it was built with, after the copy's binding
    // changed the copy's row to 20.
    EXPECT_FLOAT_EQ (shared.destinations[static_cast<size_t> (shared.indexOf ("Filter2Cutoff"))].minimum, 15.0f);
}
