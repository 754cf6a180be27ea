/*
 * Tests the arpeggiator's mode table and pattern building. It checks the ordered list of 26 mode
 * definitions and the five offered ones, the index orders each rule type produces from a step
 * count through orderSteps, and the note patterns buildPattern makes from held keys plus octave
 * copies. orderFor reads a raw index order into a large buffer. PatternFixture fills a NotesState,
 * points the arpeggiator's input at it, then selects a mode by name, sets the octave range and
 * rebuilds. The random modes are checked for uniformity and for reproducibility from seeded
 * generators. The fullest held set checks that every mode's pattern fits maxPatternLength.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/seq/ArpModeDefinition.h"
#include "engine/seq/Arpeggiator.h"

namespace
{
// Values twelve apart are one octave apart in the expected patterns, e.g. C4 = 60 and its first
// octave copy C5 = 72.
enum Note
{
    C4 = 60,
    E4 = 64,
    G4 = 67,
    C5 = 72,
    E5 = 76,
    G5 = 79,
    C6 = 84,
    G6 = 91,
    C7 = 96
};

// orderSteps writes at most the given capacity and returns how many indices it wrote, so only that
// prefix is kept; 4096 exceeds every order checked here, the longest being 15 entries.
std::vector<int> orderFor (const ArpModeDefinition& mode, int n)
{
    std::vector<int32_t> order (4096);
    const int count = mode.orderSteps (n, order.data(), (int) order.size());
    return std::vector<int> (order.begin(), order.begin() + count);
}

// An arpeggiator over the whole mode list, playing the keys pressed in the given order.
struct PatternFixture
{
    NotesState held;
    // Built over the whole mode list, so build can select modes that are not among the offered
    // five.
    VornakDSP::Arpeggiator arp { ArpModes::all() };

    explicit PatternFixture (std::vector<int> keys, int velocity = 100)
    {
        for (int k : keys)
            held.addNote (k, velocity, 0, 0);
        arp.input = &held;
    }

    // A name with no match leaves modeIndex at its previous value; on a match the pattern is
    // rebuilt and only its note numbers are returned.
    std::vector<int> build (const std::string& modeName, int octaves)
    {
        const auto& all = ArpModes::all();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == modeName)
                arp.modeIndex = (int32_t) i;
        arp.octaveRange = octaves;
        arp.buildPattern();
        std::vector<int> notes;
        for (int i = 0; i < arp.pattern.size(); ++i)
            notes.push_back (arp.pattern[i].note.note);
        return notes;
    }
};
} // namespace

// A mode's position in this list is the index modeIndex selects, so both the order and the type,
// flags and param of every row are checked.
TEST (ArpModes, TheTwentySixModesInOrder)
{
    struct Row
    {
        const char* name;
        int type, flags, param;
    };
    const Row rows[] = {
        { "Normal", 0, 0, 0 },        { "Reversed", 0, 1, 0 },           { "Up", 1, 0, 0 },
        { "Down", 1, 1, 0 },          { "Up & Down", 1, 2, 0 },          { "Down & Up", 1, 3, 0 },
        { "Walk Up", 3, 0, 0 },       { "Climb Up", 4, 0, 0 },           { "Converge", 2, 0, 0 },
        { "Diverge", 2, 1, 0 },       { "Converge & Diverge", 2, 2, 0 }, { "Random", 15, 0, 0 },
        { "Random Other", 16, 0, 0 }, { "Random Once", 17, 0, 0 },       { "Pinky", 5, 0, 0 },
        { "Thumb", 6, 0, 0 },         { "Trance 3", 7, 0, 2 },           { "Trance 4", 7, 0, 3 },
        { "Trance 3 Up", 8, 0, 2 },   { "Trance 4 Up", 8, 0, 3 },        { "Tollomi", 9, 0, 0 },
        { "Ostrane", 10, 0, 0 },      { "Continue", 11, 0, 0 },          { "Brenvik", 12, 0, 0 },
        { "Gratitude", 13, 0, 0 },    { "Ternarium", 14, 0, 0 },
    };
    const auto& all = ArpModes::all();
    ASSERT_EQ (all.size(), 26u);
    for (size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ (all[i].name, rows[i].name);
        EXPECT_EQ (all[i].type, rows[i].type) << rows[i].name;
        EXPECT_EQ (all[i].flags, rows[i].flags) << rows[i].name;
        EXPECT_EQ (all[i].param, rows[i].param) << rows[i].name;
    }

    // The offered modes keep the relative order they have in the full list.
    const auto offered = ArpModes::offered();
    std::vector<std::string> names;
    for (const auto& m : offered)
        names.push_back (m.name);
    EXPECT_EQ (names, (std::vector<std::string> { "Normal", "Up", "Down", "Up & Down", "Random" }));
}

// Definitions are built from type and param only, with flags left at default, so type 1 gives the
// plain ascending order here and the random types 15 to 17 also give the identity order. For
// example type 2 alternates ends (0, 5, 1, 4, 2, 3), and type 8 with param 2 plays 0 and then a
// pair that moves up one index each time: 0 1 2, 0 2 3, 0 3 4, 0 4 5.
TEST (ArpModes, EveryRuleAtSixSteps)
{
    struct Row
    {
        int type, param;
        std::vector<int> expected;
    };
    const Row rows[] = {
        { 0, 0, { 0, 1, 2, 3, 4, 5 } },
        { 1, 0, { 0, 1, 2, 3, 4, 5 } },
        { 2, 0, { 0, 5, 1, 4, 2, 3 } },
        { 3, 0, { 0, 2, 1, 3, 2, 4, 3, 5 } },
        { 4, 0, { 0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5 } },
        { 5, 0, { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5 } },
        { 6, 0, { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5 } },
        { 7, 2, { 0, 1, 2, 0, 1, 3, 0, 1, 4, 0, 1, 5 } },
        { 7, 3, { 0, 1, 2, 3, 0, 1, 2, 4, 0, 1, 2, 5 } },
        { 8, 2, { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5 } },
        { 8, 3, { 0, 2, 3, 4, 0, 4, 5 } },
        { 9, 0, { 2, 3, 1, 0, 3, 4, 2, 1, 4, 5, 3, 2 } },
        { 10, 0, { 0, 1, 0, 1, 3, 1, 4, 2, 5, 3 } },
        { 11, 0, { 0, 2, 4, 1, 3, 5 } },
        { 12, 0, { 0, 5, 2, 5, 1, 5, 3, 5, 2, 5, 4, 5, 3, 5 } },
        { 13, 0, { 1, 3, 4, 1, 2, 0, 2, 4, 5, 2, 3, 1, 3, 5 } },
        { 14, 0, { 0, 1, 4, 3, 2, 4, 1, 2, 5, 4, 3, 5, 2, 3 } },
        { 15, 0, { 0, 1, 2, 3, 4, 5 } },
        { 16, 0, { 0, 1, 2, 3, 4, 5 } },
        { 17, 0, { 0, 1, 2, 3, 4, 5 } },
    };
    for (const auto& r : rows)
        EXPECT_EQ (orderFor (ArpModeDefinition (r.type, "", {}, r.param), 6), r.expected)
            << "type " << r.type << " param " << r.param;
}

// Edge cases of the same rules: one to five steps, parameters a rule cannot use, and zero steps,
// which gives an empty order.
TEST (ArpModes, SmallPatternsFollowTheSameRules)
{
    struct Row
    {
        int type, param, n;
        std::vector<int> expected;
    };
    const Row rows[] = {
        { 3, 0, 1, { 0 } },
        { 3, 0, 2, { 0 } },
        { 3, 0, 3, { 0, 2 } },
        { 11, 0, 4, { 0, 2 } },
        { 10, 0, 1, { 0, 0 } },
        { 10, 0, 2, { 0, 1, 1 } },
        { 10, 0, 3, { 0, 1, 0, 2, 0 } },
        { 9, 0, 1, { 0, 0, 0, 0 } },
        { 12, 0, 2, { 0, 1 } },
        { 4, 0, 1, { 0 } },
        { 4, 0, 2, { 0, 1 } },
        { 2, 0, 5, { 0, 4, 1, 3, 2 } },
        { 14, 0, 1, { 0 } },
        { 13, 0, 2, { 1 } },
        // Rules that need more steps than there are leave the order unchanged.
        { 5, 0, 1, { 0 } },
        { 6, 0, 1, { 0 } },
        { 12, 0, 1, { 0 } },
        { 13, 0, 1, { 0 } },
        { 7, 2, 2, { 0, 1 } },
        { 7, 3, 3, { 0, 1, 2 } },
        { 8, 3, 3, { 0, 1, 2 } },
        // A parameter the rule cannot use does the same (never an endless walk).
        { 8, 1, 6, { 0, 1, 2, 3, 4, 5 } },
        { 8, 0, 6, { 0, 1, 2, 3, 4, 5 } },
        { 7, 0, 3, { 0, 1, 2 } },
        { 1, 0, 0, {} },
        { 13, 0, 0, {} },
    };
    for (const auto& r : rows)
        EXPECT_EQ (orderFor (ArpModeDefinition (r.type, "", {}, r.param), r.n), r.expected)
            << "type " << r.type << " param " << r.param << " n " << r.n;
}

TEST (ArpModes, OrderNeverWritesPastCapacity)
{
    // The sentinel -7 in the buffer's slot 16 shows that no mode writes past the capacity of 16 it
    // was given, even with 1000 steps requested.
    std::vector<int32_t> order (20, -7);
    for (const auto& m : ArpModes::all())
    {
        std::fill (order.begin(), order.end(), -7);
        const int count = m.orderSteps (1000, order.data(), 16);
        EXPECT_LE (count, 16) << m.name;
        EXPECT_EQ (order[16], -7) << m.name;
        // Every written entry must be a valid index into the n = 1000 steps.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE (order[(size_t) i] >= 0 && order[(size_t) i] < 1000) << m.name;
    }
}

// For "Normal" the held order is the base order. Each octave adds a copy of the base 12 semitones
// higher, appended after the previous octave.
TEST (ArpPattern, OfferedModesOnThreeKeys)
{
    struct Row
    {
        const char* mode;
        int octaves;
        std::vector<int> keysPressed;
        std::vector<int> expected;
    };
    const Row rows[] = {
        { "Normal", 0, { G4, C4, E4 }, { G4, C4, E4 } },
        { "Up", 0, { G4, C4, E4 }, { C4, E4, G4 } },
        { "Down", 0, { G4, C4, E4 }, { G4, E4, C4 } },
        { "Up & Down", 0, { G4, C4, E4 }, { C4, E4, G4, E4 } },
        { "Normal", 1, { G4, C4, E4 }, { G4, C4, E4, G4 + 12, C5, E5 } },
        { "Up & Down", 1, { C4, E4, G4 }, { C4, E4, G4, C5, E5, G5, E5, C5, G4, E4 } },
        { "Down", 1, { C4, E4, G4 }, { G5, E5, C5, G4, E4, C4 } },
        { "Up", 2, { C4, G4 }, { C4, G4, C5, G5, C6, G6 } },
        { "Up & Down", 2, { C4, G4 }, { C4, G4, C5, G5, C6, G6, C6, G5, C5, G4 } },
        // Octave copies follow the base order; they are not re-sorted.
        { "Up", 1, { C4, C6 }, { C4, C6, C5, C7 } },
        // There-and-back needs at least two steps.
        { "Up & Down", 0, { E4 }, { E4 } },
        // The same key held twice is two steps.
        { "Up", 0, { C4, C4 + 0 }, { C4, C4 } },
        // A selection of the other modes on C E G (n = 3 or 6).
        { "Converge", 1, { C4, E4, G4 }, { C4, G5, E4, E5, G4, C5 } },
        { "Down & Up", 0, { C4, E4, G4 }, { G4, E4, C4, E4 } },
        { "Pinky", 0, { C4, E4, G4 }, { C4, G4, E4, G4 } },
        { "Thumb", 0, { G4, C4, E4 }, { C4, E4, C4, G4 } },
        { "Trance 3", 1, { C4, E4, G4 }, { C4, E4, G4, C4, E4, C5, C4, E4, E5, C4, E4, G5 } },
        { "Walk Up", 0, { C4, E4, G4 }, { C4, G4 } },
        { "Reversed", 0, { G4, C4, E4 }, { E4, C4, G4 } },
    };
    for (const auto& r : rows)
    {
        std::vector<int> keys = r.keysPressed;
        // "the same key twice": distinct velocities, so both entries stay.
        PatternFixture f ({});
        int velocity = 90;
        for (int k : keys)
            f.held.addNote (k, velocity++, 0, 0);
        EXPECT_EQ (f.build (r.mode, r.octaves), r.expected) << r.mode << " octaves " << r.octaves;
    }
}

TEST (ArpPattern, EmptyOrMissingInputGivesEmptyPattern)
{
    PatternFixture f ({ C4, E4 });
    // Two keys and one octave give 2 × 2 = 4 steps.
    EXPECT_EQ (f.build ("Up", 1).size(), 4u);
    f.held.releaseNote (C4, false);
    f.held.releaseNote (E4, false);
    // Releasing every key empties the held set, and a null input also gives an empty pattern.
    EXPECT_TRUE (f.build ("Up", 1).empty());
    f.arp.input = nullptr;
    EXPECT_TRUE (f.build ("Up", 1).empty());
}

TEST (ArpPattern, OctaveCopiesCarryOffsetAndStampZero)
{
    // One key with two octaves gives the base entry plus two copies. Only the base entry carries a
    // non-zero stamp.
    PatternFixture f ({ E4 });
    f.build ("Up", 2);
    ASSERT_EQ (f.arp.pattern.size(), 3);
    EXPECT_NE (f.arp.pattern[0].note.stamp, 0u);
    for (int i = 1; i < 3; ++i)
    {
        const auto& e = f.arp.pattern[i].note;
        EXPECT_EQ (e.stamp, 0u);
        EXPECT_EQ (e.offset, 0);
        EXPECT_EQ (e.velocity, 100);
        // keyPosition stays that of the held key.
        EXPECT_FLOAT_EQ (e.keyPosition, f.arp.pattern[0].note.keyPosition);
    }
}

TEST (ArpPatternMend, OctaveCopiesAbove127AreLeftOut)
{
    // 100 + 12 × 5 = 160 cannot index a 128-entry table: such copies are dropped.
    PatternFixture f ({ C4, 100 });
    // Traced: octave 0 gives 60 and 100; octave 1 gives 72 and 112; octave 2 gives 84 and 124;
    // octaves 3 to 5 give only 96, 108 and 120, because 136 and above are dropped. The downward
    // half then runs back without repeating 120 or 60.
    const auto notes = f.build ("Up & Down", 5);
    for (int n : notes)
        EXPECT_LE (n, 127);
    EXPECT_EQ (notes, (std::vector<int> { C4, 100, C5, 112, C6, 124, 96, 108, 120, 108, 96, 124, C6, 112, C5, 100 }));

    PatternFixture top ({ 127 });
    // Any octave above 127 exceeds 127, so only the key itself remains.
    EXPECT_EQ (top.build ("Up", 5), (std::vector<int> { 127 }));
}

TEST (ArpPatternMend, ShuffledModesAreUniform)
{
    // Four keys, 24 orders. Chi-square with 23 degrees of freedom: the 0.999 quantile is 49.7.
    for (const char* mode : { "Random Other", "Random Once" })
    {
        PatternFixture f ({ C4, E4, G4, C5 });
        // A fixed seed makes the statistic the same on every run.
        VornakDSP::RandomGenerator random (12345);
        f.arp.setRandomGenerator (&random);
        std::map<std::vector<int>, int> counts;
        const int draws = 24000;
        // 24000 draws over 4! = 24 orders expect 1000 of each.
        for (int i = 0; i < draws; ++i)
            ++counts[f.build (mode, 0)];
        // Every permutation must appear before the spread is measured.
        ASSERT_EQ (counts.size(), 24u) << mode;
        double chi2 = 0.0;
        const double expected = draws / 24.0;
        for (const auto& [order, c] : counts)
            chi2 += (c - expected) * (c - expected) / expected;
        EXPECT_LT (chi2, 49.7) << mode;
    }
}

TEST (ArpPatternMend, ShufflesDrawFromTheEngineGenerator)
{
    // Equal seeds give equal shuffles: the order comes from the generator the engine hands over,
    // not from a fresh operating-system seed per rebuild.
    PatternFixture a ({ C4, E4, G4, C5, E5, G5 }), b ({ C4, E4, G4, C5, E5, G5 });
    // Equal seeds on separate fixtures: all 20 rebuilds must match, so each rebuild advances its
    // own generator in the same way.
    VornakDSP::RandomGenerator ra (99), rb (99);
    a.arp.setRandomGenerator (&ra);
    b.arp.setRandomGenerator (&rb);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (a.build ("Random Once", 1), b.build ("Random Once", 1));
}

TEST (ArpPatternMend, LongestPatternsFitTheirStorage)
{
    // Every held entry (the note state's limit), five octaves and the longest rules: the pattern
    // is built completely in the storage allocated at construction.
    PatternFixture f ({});
    for (int i = 0; i < NoteEntryList::capacity; ++i)
        f.held.addNote (i % 68, 1 + i / 68, i % 16, 0);
    for (const auto& m : ArpModes::all())
    {
        const auto notes = f.build (m.name, 5);
        EXPECT_FALSE (notes.empty()) << m.name;
        // The pattern may never exceed the storage the arpeggiator reserves.
        EXPECT_LE ((int) notes.size(), VornakDSP::Arpeggiator::maxPatternLength);
    }
    // The longest walk: type 14 plays about six indices per step, and nothing is cut short.
    const auto ternarium = f.build ("Ternarium", 5);
    // With six copies of each held entry the rule works on 6 × capacity indices. The bound of 25 ×
    // capacity therefore needs more than four notes per index, which holds only if the walk is not
    // truncated.
    EXPECT_GT (ternarium.size(), 5u * NoteEntryList::capacity * 5u);
}
