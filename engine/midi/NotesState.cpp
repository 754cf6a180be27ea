#include "engine/midi/NotesState.h"

#include <algorithm>

bool NoteEntryList::pushBack (const NoteEvent& e) noexcept
{
    if (full())
        return false;
    items[(size_t) count++] = e;
    return true;
}

void NoteEntryList::erase (int index) noexcept
{
    if (index < 0 || index >= count)
        return;
    for (int i = index; i + 1 < count; ++i)
        items[(size_t) i] = items[(size_t) (i + 1)];
    --count;
}

bool HeldKeySet::contains (int32_t key) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (keys[(size_t) i] == key)
            return true;
    return false;
}

void HeldKeySet::insert (int32_t key) noexcept
{
    // Looked for from the top: a chord comes up from its lowest key more often than not, and
    // each key then goes on the end at once.
    int pos = count;
    while (pos > 0 && keys[(size_t) (pos - 1)] > key)
        --pos;
    if ((pos > 0 && keys[(size_t) (pos - 1)] == key) || count == capacity)
        return;
    for (int i = count; i > pos; --i)
        keys[(size_t) i] = keys[(size_t) (i - 1)];
    keys[(size_t) pos] = key;
    ++count;
}

void HeldKeySet::erase (int32_t key) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        if (keys[(size_t) i] == key)
        {
            std::copy (keys.begin() + i + 1, keys.begin() + count, keys.begin() + i);
            --count;
            return;
        }
    }
}

//==============================================================================
void NotesState::makeRoom() noexcept
{
    if (! entries.full())
        return;

    const auto oldest = entries[0].note;
    entries.erase (0);

    for (const auto& e : entries)
        if (e.note == oldest)
            return;
    heldKeys.erase (oldest);
}

void NotesState::addNote (int32_t note, int32_t velocity, int32_t channel, int32_t offset) noexcept
{
    for (int i = entries.size(); --i >= 0;)
    {
        const auto& e = entries[i];
        if (e.note == note && e.velocity == velocity && e.channel == channel && e.offset == offset)
            entries.erase (i);
    }

    makeRoom();

    NoteEvent e;
    e.note = note;
    e.velocity = velocity;
    e.channel = channel;
    e.keyPosition = NoteEvent::keyPositionOf (note);
    e.auxValue = 0.0f;
    e.offset = NoteEvent::clampOffset (offset);
    e.stamp = takeNoteAgeStamp();
    e.releasedBySustain = false;
    entries.pushBack (e);

    heldKeys.insert (note);
    changed = true;
}

void NotesState::removeAllOf (int32_t note) noexcept
{
    // One pass that moves each remaining entry down once, rather than an erase per entry of the
    // note that moves the rest each time. The list ends empty only when the note's last entry
    // (in list order) went last, which is the entry that leaves the last-released fields.
    NoteEvent* const first = entries.begin();
    const NoteEvent* const last = entries.end();
    NoteEvent* kept = first;
    int32_t channel = 0;
    bool removed = false;
    for (const NoteEvent* e = first; e != last; ++e)
    {
        if (e->note == note)
        {
            channel = e->channel;
            removed = true;
            continue;
        }
        if (kept != e)
            *kept = *e;
        ++kept;
    }
    entries.truncate ((int) (kept - first));
    if (removed && kept == first)
    {
        lastReleasedNote = note;
        lastReleasedChannel = channel;
    }

    heldKeys.erase (note);
    changed = true;
}

void NotesState::releaseNote (int32_t note, bool force) noexcept
{
    if (sustain && ! force)
    {
        for (auto& e : entries)
            if (e.note == note)
                e.releasedBySustain = true;
        return;
    }

    removeAllOf (note);
}

void NotesState::setSustain (bool down) noexcept
{
    sustain = down;
    if (down)
        return;

    // Collected first because each removal reshuffles the list.
    std::array<int32_t, NoteEntryList::capacity> released;
    int count = 0;
    for (const auto& e : entries)
        if (e.releasedBySustain)
            released[(size_t) count++] = e.note;

    for (int i = 0; i < count; ++i)
        removeAllOf (released[(size_t) i]);
}

void NotesState::clear() noexcept
{
    entries.clear();
    heldKeys.clear();
    sustain = false;
    changed = true;
}

void NotesState::appendEvent (const NoteEvent& e) noexcept
{
    makeRoom();

    auto copy = e;
    copy.offset = NoteEvent::clampOffset (e.offset);
    entries.pushBack (copy);
    changed = true;
}

void NotesStateArpeggiatorOut::consumeChanges() noexcept
{
    entries.clear();
    heldKeys.clear();
    sustain = false;
    changed = false;
}
