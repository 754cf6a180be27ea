/*
 * Tests NotesState, a list of held-note entries plus an ascending set of held keys. addNote
 * appends an entry with a fresh nonzero stamp, a key position and a clamped offset. releaseNote
 * removes every entry of a key; under the pedal it only marks them, and setSustain(false) removes
 * them later. The changed flag records what a consumer must see and consumeChanges resets it; on
 * the arpeggiator output subclass that call also empties the list. Stamps rise across instances
 * and threads, and a full list drops its oldest entries along with keys no longer held.
 */
#include <gtest/gtest.h>

#include "engine/midi/NotesState.h"

#include <set>
#include <thread>
#include <vector>

namespace
{
// Copies heldKeys in its own iteration order, which the tests expect to be ascending.
std::vector<int32_t> keysOf (const NotesState& s) { return { s.heldKeys.begin(), s.heldKeys.end() }; }

// Notes in list order, with repeats kept.
std::vector<int32_t> notesOf (const NotesState& s)
{
    std::vector<int32_t> notes;
    for (const auto& e : s.entries)
        notes.push_back (e.note);
    return notes;
}

// Every held key has an entry and every entry's key is held.
void expectKeysMatchEntries (const NotesState& s)
{
    // A set drops repeated notes and sorts them, so this also checks that heldKeys holds each key
    // once, in ascending order.
    std::set<int32_t> fromEntries;
    for (const auto& e : s.entries)
        fromEntries.insert (e.note);
    EXPECT_EQ (keysOf (s), std::vector<int32_t> (fromEntries.begin(), fromEntries.end()));
}
} // namespace

TEST (NotesState, NewEntryCarriesItsKeyData)
{
    NotesState s;
    s.addNote (64, 100, 3, 17);

    ASSERT_EQ (s.entries.size(), 1);
    const auto& e = s.entries[0];
    EXPECT_EQ (e.note, 64);
    EXPECT_EQ (e.velocity, 100);
    EXPECT_EQ (e.channel, 3);
    EXPECT_EQ (e.offset, 17);
    // Key position is (note − 60) / 60, so note 64 gives 4 / 60.
    EXPECT_FLOAT_EQ (e.keyPosition, 4.0f / 60.0f);
    EXPECT_EQ (e.auxValue, 0.0f);
    EXPECT_GT (e.stamp, 0u);
    EXPECT_FALSE (e.releasedBySustain);
    EXPECT_TRUE (s.changed);
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 64 }));
}

TEST (NotesState, KeyPositionAndOffsetClamp)
{
    struct Case
    {
        int32_t note;
        float keyPosition;
    };
    // Key position is not bounded at the top: note 0 gives −1, but note 127 gives 67 / 60.
    for (auto c : { Case { 60, 0.0f }, Case { 0, -1.0f }, Case { 127, 67.0f / 60.0f }, Case { 90, 0.5f } })
    {
        NotesState s;
        s.addNote (c.note, 1, 0, 0);
        EXPECT_FLOAT_EQ (s.entries[0].keyPosition, c.keyPosition) << "note " << c.note;
    }

    // Offsets index 4096-frame call buffers, so they stay inside 0..4095.
    struct OffsetCase
    {
        int32_t in;
        int32_t stored;
    };
    // Offsets below 0 become 0 and those past 4095 become 4095, as with −5 and 9000.
    for (auto c : { OffsetCase { -5, 0 }, OffsetCase { 0, 0 }, OffsetCase { 100, 100 }, OffsetCase { 4095, 4095 },
                    OffsetCase { 4096, 4095 }, OffsetCase { 9000, 4095 } })
    {
        NotesState s;
        s.addNote (60, 1, 0, c.in);
        EXPECT_EQ (s.entries[0].offset, c.stored) << "offset " << c.in;
    }
}

TEST (NotesState, HeldKeysAscendAndEntriesKeepKeyDownOrder)
{
    NotesState s;
    int velocity = 90;
    // Keys go in below, between and above the held ones, and again at the bottom and the top.
    for (int n : { 67, 60, 72, 64, 60, 72 })
        s.addNote (n, velocity++, 0, 0);

    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 67, 60, 72, 64, 60, 72 }));
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 60, 64, 67, 72 }));

    s.releaseNote (64, false);
    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 67, 60, 72, 60, 72 }));
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 60, 67, 72 }));
}

TEST (NotesState, ExactRepeatReplacesOldEntry)
{
    NotesState s;
    s.addNote (60, 100, 0, 0);
    s.addNote (62, 100, 0, 0);
    const auto firstStamp = s.entries[0].stamp;
    // This has the same note, velocity, channel and offset as the first entry, so that entry is
    // removed and a new one with a later stamp goes to the end, giving 62, 60.
    s.addNote (60, 100, 0, 0);

    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 62, 60 }));
    EXPECT_GT (s.entries[1].stamp, firstStamp);

    // Any difference (velocity, channel, offset as passed) keeps both.
    s.addNote (60, 101, 0, 0);
    s.addNote (60, 100, 1, 0);
    s.addNote (60, 100, 0, 5);
    EXPECT_EQ (s.entries.size(), 5);
}

TEST (NotesState, OneReleaseRemovesEveryEntryOfTheNoteOnEveryChannel)
{
    NotesState s;
    s.addNote (60, 100, 0, 0);
    s.addNote (64, 100, 2, 0);
    s.addNote (60, 50, 0, 0);
    s.addNote (60, 100, 5, 0);
    s.addNote (62, 100, 5, 0);
    ASSERT_EQ (s.entries.size(), 5);

    // Resetting changed here means the later check sees only what the release set.
    s.consumeChanges();
    s.releaseNote (60, false);
    // The others keep their order, and each its own fields.
    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 64, 62 }));
    EXPECT_EQ (s.entries[0].channel, 2);
    EXPECT_EQ (s.entries[1].channel, 5);
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 62, 64 }));
    EXPECT_TRUE (s.changed);
}

TEST (NotesState, ReleasingAnUnheldNoteOnlySetsChanged)
{
    NotesState s;
    s.addNote (60, 100, 0, 0);
    s.consumeChanges();
    // Key 61 has no entry, so the list is untouched, yet changed is still set.
    s.releaseNote (61, false);
    EXPECT_TRUE (s.changed);
    EXPECT_EQ (s.entries.size(), 1);
    EXPECT_EQ (s.lastReleasedNote, 60); // untouched default
}

TEST (NotesState, LastReleasedFieldsFollowTheEntryThatEmptiedTheList)
{
    NotesState s;
    EXPECT_EQ (s.lastReleasedNote, 60);
    EXPECT_EQ (s.lastReleasedChannel, 0);

    s.addNote (50, 100, 4, 0);
    s.addNote (70, 100, 9, 0);
    // The last-released fields move only when a release empties the list, and here 70 is still
    // held.
    s.releaseNote (50, false);
    EXPECT_EQ (s.lastReleasedNote, 60); // the list is not empty yet

    s.releaseNote (70, false);
    EXPECT_EQ (s.lastReleasedNote, 70);
    EXPECT_EQ (s.lastReleasedChannel, 9);

    s.addNote (40, 100, 2, 0);
    s.setSustain (true);
    // clear resets entries, keys and pedal and sets changed, but keeps the last-released note and
    // channel.
    s.clear();
    EXPECT_TRUE (s.entries.empty());
    EXPECT_TRUE (s.heldKeys.empty());
    EXPECT_FALSE (s.sustain);
    EXPECT_TRUE (s.changed);
    EXPECT_EQ (s.lastReleasedNote, 70);
    EXPECT_EQ (s.lastReleasedChannel, 9);

    // A note held on two channels and released last: the channel of its later entry.
    s.addNote (55, 100, 0, 0);
    s.addNote (66, 100, 7, 0);
    s.addNote (66, 90, 3, 0);
    s.releaseNote (55, false);
    // Both entries of 66 go at once, and the channel recorded is 3, from the entry added later.
    s.releaseNote (66, false);
    EXPECT_EQ (s.lastReleasedNote, 66);
    EXPECT_EQ (s.lastReleasedChannel, 3);
}

TEST (NotesState, PedalHoldsReleasedKeysUntilItLifts)
{
    NotesState s;
    s.addNote (60, 100, 0, 0);
    s.addNote (64, 100, 0, 0);
    s.setSustain (true);
    s.consumeChanges();

    // With the pedal down, an unforced release only marks the entry releasedBySustain; the key
    // stays held and changed stays false.
    s.releaseNote (60, false);
    EXPECT_FALSE (s.changed);
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 60, 64 }));
    ASSERT_EQ (s.entries.size(), 2);
    EXPECT_TRUE (s.entries[0].releasedBySustain);
    EXPECT_FALSE (s.entries[1].releasedBySustain);

    // Pressing the pedal again changes nothing a consumer sees.
    s.setSustain (true);
    EXPECT_FALSE (s.changed);

    // Lifting the pedal removes the marked entry with its key and sets changed.
    s.setSustain (false);
    EXPECT_TRUE (s.changed);
    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 64 }));
    EXPECT_EQ (keysOf (s), std::vector<int32_t> ({ 64 }));
}

TEST (NotesState, LiftingThePedalAlsoEndsAKeyPressedAgainUnderIt)
{
    NotesState s;
    s.setSustain (true);
    s.addNote (60, 100, 0, 0);
    s.releaseNote (60, false);
    s.addNote (60, 80, 0, 0); // still down
    ASSERT_EQ (s.entries.size(), 2);

    // Both entries of 60 go, including the unmarked one pressed again, and 60 becomes the last
    // released note.
    s.setSustain (false);
    EXPECT_TRUE (s.entries.empty());
    EXPECT_TRUE (s.heldKeys.empty());
    EXPECT_EQ (s.lastReleasedNote, 60);
}

TEST (NotesState, ForcedReleaseIgnoresThePedal)
{
    NotesState s;
    s.addNote (60, 100, 0, 0);
    s.addNote (62, 100, 0, 0);
    s.setSustain (true);
    s.consumeChanges();

    // A forced release removes the key at once and sets changed while the pedal stays down.
    s.releaseNote (60, true);
    EXPECT_TRUE (s.changed);
    EXPECT_EQ (notesOf (s), std::vector<int32_t> ({ 62 }));
    EXPECT_TRUE (s.sustain);
}

TEST (NotesState, ConsumeChangesKeepsHeldNotesButEmptiesTheArpeggiatorOutput)
{
    NotesState held;
    held.addNote (60, 100, 0, 0);
    held.consumeChanges();
    EXPECT_FALSE (held.changed);
    EXPECT_EQ (held.entries.size(), 1);

    NotesStateArpeggiatorOut out;
    out.addNote (60, 100, 0, 12);
    NoteEvent release;
    release.note = 60;
    release.stamp = out.entries[0].stamp;
    release.offset = 9000;
    out.appendEvent (release);
    out.setSustain (true);
    ASSERT_EQ (out.entries.size(), 2);
    // appendEvent clamps the 9000 offset to NoteEvent::maxOffset.
    EXPECT_EQ (out.entries[1].offset, NoteEvent::maxOffset);

    // Called through a NotesState reference, consumeChanges still empties the output's entries,
    // keys and pedal.
    NotesState& asBase = out;
    asBase.consumeChanges();
    EXPECT_TRUE (out.entries.empty());
    EXPECT_TRUE (out.heldKeys.empty());
    EXPECT_FALSE (out.sustain);
    EXPECT_FALSE (out.changed);
}

TEST (NotesState, AppendedEventsLeaveKeysAndAgeCounterAlone)
{
    NotesStateArpeggiatorOut out;
    const auto before = noteAgeCounter.load();
    NoteEvent release;
    release.note = 72;
    release.velocity = 0;
    release.stamp = 0;
    // appendEvent keeps the event's zero stamp as given, leaves noteAgeCounter unchanged and adds
    // no held key.
    out.appendEvent (release);

    EXPECT_EQ (noteAgeCounter.load(), before);
    EXPECT_TRUE (out.heldKeys.empty());
    EXPECT_TRUE (out.changed);
    EXPECT_EQ (out.entries[0].stamp, 0u);
}

TEST (NotesState, StampsGrowAcrossInstancesAndAreNeverZero)
{
    NotesState a, b;
    // Adds interleaved across two instances still get increasing stamps, so ordering holds across
    // instances.
    a.addNote (60, 100, 0, 0);
    b.addNote (61, 100, 0, 0);
    a.addNote (62, 100, 0, 0);

    EXPECT_GT (a.entries[0].stamp, 0u);
    EXPECT_GT (b.entries[0].stamp, a.entries[0].stamp);
    EXPECT_GT (a.entries[1].stamp, b.entries[0].stamp);
}

TEST (NotesState, StampsStayUniqueWhenInstancesRunOnDifferentThreads)
{
    // Two threads each add and release 20000 notes; each thread's stamps must rise, and all 40000
    // must be distinct and nonzero.
    constexpr int perThread = 20000;
    std::vector<uint64_t> stamps[2];

    auto play = [] (std::vector<uint64_t>& out)
    {
        NotesState s;
        out.reserve (perThread);
        for (int i = 0; i < perThread; ++i)
        {
            s.addNote (i % 128, 100, 0, 0);
            out.push_back (s.entries.back().stamp);
            s.releaseNote (i % 128, false);
        }
    };

    std::thread t1 (play, std::ref (stamps[0]));
    std::thread t2 (play, std::ref (stamps[1]));
    t1.join();
    t2.join();

    std::set<uint64_t> all;
    for (auto& list : stamps)
    {
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_GT (list[i], list[i - 1]);
        all.insert (list.begin(), list.end());
    }
    EXPECT_EQ (all.size(), (size_t) (2 * perThread));
    EXPECT_EQ (all.count (0u), 0u);
}

TEST (NotesState, FullListGivesUpItsOldestEntry)
{
    NotesState s;
    const int extra = 10;
    // Repeats under the pedal pile up entries of few keys; distinct velocities keep them apart.
    s.setSustain (true);
    for (int i = 0; i < NoteEntryList::capacity + extra; ++i)
        s.addNote (40 + i % 20, 1 + i % 127, i % 16, 0);

    EXPECT_EQ (s.entries.size(), NoteEntryList::capacity);
    // The ten oldest entries, i = 0..9, were dropped, so the first one left is i = 10, note 40 +
    // 10 % 20 = 50.
    EXPECT_EQ (s.entries[0].note, 40 + extra % 20);
    expectKeysMatchEntries (s);

    // Distinct keys beyond the capacity: the oldest keys leave the key set with their entries.
    NotesState t;
    for (int i = 0; i < NoteEntryList::capacity + extra; ++i)
        t.addNote (i, 100, 0, 0);
    EXPECT_EQ (t.entries.size(), NoteEntryList::capacity);
    // Keys 0..9 left with their entries, so key 10 is now the oldest and key 9 is no longer held.
    EXPECT_EQ (t.entries[0].note, extra);
    EXPECT_FALSE (t.heldKeys.contains (extra - 1));
    expectKeysMatchEntries (t);
}
