#pragma once

#include "engine/midi/NoteEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>

/*  The engine's record of the keys that are down, and (as NotesStateArpeggiatorOut) the event
    list that the arpeggiator fills during one engine call.

    Everything here runs on the audio thread, so the storage is fixed: entries and held keys
    live in arrays sized once and are scanned linearly (the lists are a handful of keys). Only an
    absurd number of entries (more than `capacity` keys down, or repeats under the sustain pedal)
    reaches the limit; then the oldest entry makes room, as a voice would be stolen, rather than
    allocating or dropping the newest key.

    `changed` tells the voice allocation that something it must see happened since its last
    pass; a key released under the pedal is not such a thing until the pedal lifts.
*/

// Entries in insertion order (the order in which the keys went down); never reordered.
class NoteEntryList
{
public:
    static constexpr int capacity = 256;

    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    bool full() const noexcept { return count == capacity; }

    NoteEvent& operator[] (int i) noexcept { return items[(size_t) i]; }
    const NoteEvent& operator[] (int i) const noexcept { return items[(size_t) i]; }
    NoteEvent& back() noexcept { return items[(size_t) (count - 1)]; }
    const NoteEvent& back() const noexcept { return items[(size_t) (count - 1)]; }

    NoteEvent* begin() noexcept { return items.data(); }
    NoteEvent* end() noexcept { return items.data() + count; }
    const NoteEvent* begin() const noexcept { return items.data(); }
    const NoteEvent* end() const noexcept { return items.data() + count; }

    // False (and nothing stored) when full.
    bool pushBack (const NoteEvent& e) noexcept;
    void erase (int index) noexcept;
    // Keeps the first `newCount` entries; a count outside 0..size() changes nothing.
    void truncate (int newCount) noexcept
    {
        if (newCount >= 0 && newCount < count)
            count = newCount;
    }
    void clear() noexcept { count = 0; }

private:
    std::array<NoteEvent, capacity> items {};
    int count = 0;
};

// The distinct note numbers that have entries, ascending.
class HeldKeySet
{
public:
    static constexpr int capacity = NoteEntryList::capacity;

    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    bool contains (int32_t key) const noexcept;

    int32_t operator[] (int i) const noexcept { return keys[(size_t) i]; }
    const int32_t* begin() const noexcept { return keys.data(); }
    const int32_t* end() const noexcept { return keys.data() + count; }

    // Keeps ascending order; a key already present or a full set changes nothing.
    void insert (int32_t key) noexcept;
    void erase (int32_t key) noexcept;
    void clear() noexcept { count = 0; }

private:
    std::array<int32_t, capacity> keys {};
    int count = 0;
};

class NotesState
{
public:
    NotesState() = default;
    virtual ~NotesState() = default;

    // A key went down. An exact repeat (same note, velocity, channel and offset as passed)
    // replaces the old entry; the offset is stored clamped to 0..NoteEvent::maxOffset.
    void addNote (int32_t note, int32_t velocity, int32_t channel, int32_t offset) noexcept;

    // A key went up: every entry of that note number goes, whatever its channel. Unless forced,
    // a held pedal only marks the entries so that lifting the pedal ends them.
    void releaseNote (int32_t note, bool force) noexcept;

    void setSustain (bool down) noexcept;

    // Called by the voice allocation after a pass that found `changed` set.
    virtual void consumeChanges() noexcept { changed = false; }

    // Empties entries, keys and the pedal; the last-released fields stay.
    void clear() noexcept;

    // Appends an event as given (offset clamped), leaving the key set and the age counter alone;
    // the arpeggiator's release events go in this way.
    void appendEvent (const NoteEvent& e) noexcept;

    int32_t lastReleasedNote = 60;  // note of the entry whose removal left the list empty
    int32_t lastReleasedChannel = 0;
    bool sustain = false;
    NoteEntryList entries;
    HeldKeySet heldKeys;
    bool changed = false;

private:
    void removeAllOf (int32_t note) noexcept;
    void makeRoom() noexcept;
};

// The arpeggiator's per-call event list: every consumption empties it, so each voice-allocation
// pass sees exactly the events appended since the previous one.
class NotesStateArpeggiatorOut : public NotesState
{
public:
    void consumeChanges() noexcept override;
};
