#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace VoiceTest;
namespace P = ParameterIndex;

/*
    One allocation pass hands each held key's voice every entry of that key, in the order the
    entries came, and deals the keys out in ascending order (the lowest key takes the first free
    voice). The entries reach the pass in the order they were played, which need not be the keys'
    order, and a key may have several (pressed again on another channel or at another velocity).
*/
namespace
{
struct Press
{
    int note, velocity, channel;
};

struct Story
{
    const char* name;
    std::vector<Press> presses;
    // Release events appended as the arpeggiator appends them (no held key of their own).
    std::vector<int> releaseEvents {};
};

const Story stories[] = {
    { "chord upwards",
      { { 48, 100, 0 }, { 52, 100, 0 }, { 55, 100, 0 }, { 59, 100, 0 }, { 62, 100, 0 }, { 65, 100, 0 } } },
    { "chord downwards", { { 65, 90, 0 }, { 62, 91, 0 }, { 59, 92, 0 }, { 55, 93, 0 }, { 52, 94, 0 }, { 48, 95, 0 } } },
    { "keys again on other channels and velocities, interleaved",
      { { 60, 100, 1 }, { 40, 100, 2 }, { 60, 80, 3 }, { 72, 100, 1 }, { 40, 60, 2 }, { 60, 100, 4 }, { 50, 100, 5 } } },
    { "more keys than voices, scattered",
      { { 70, 100, 0 },
        { 41, 100, 0 },
        { 66, 100, 0 },
        { 43, 100, 0 },
        { 80, 100, 0 },
        { 45, 100, 0 },
        { 61, 100, 0 },
        { 47, 100, 0 },
        { 75, 100, 0 },
        { 49, 100, 0 },
        { 58, 100, 0 },
        { 51, 100, 0 },
        { 53, 100, 0 },
        { 41, 90, 1 } } },
    { "release events beside the held keys", { { 64, 100, 0 }, { 57, 100, 0 } }, { 60, 69, 57 } },
};

bool sameEvent (const NoteEvent& a, const NoteEvent& b)
{
    return a.note == b.note && a.velocity == b.velocity && a.channel == b.channel && a.offset == b.offset
           && a.stamp == b.stamp;
}
} // namespace

TEST (VoiceAllocation, EachKeysVoiceTakesThatKeysEntriesInTheOrderTheyCame)
{
    for (const auto& story : stories)
    {
        SCOPED_TRACE (story.name);
        VoiceRig rig;
        rig.set (P::PolyMode, 1);
        for (const auto& p : story.presses)
            rig.noteOn (p.note, p.velocity, 0, p.channel);
        for (const int note : story.releaseEvents)
        {
            NoteEvent release;
            release.note = note;
            rig.notes.appendEvent (release);
        }
        const NotesState played = rig.notes;
        rig.voices.allocateVoices (rig.notes);

        // Fresh voices, all silent: the keys in ascending order take voices 0, 1, 2, ...
        std::vector<int> keys (played.heldKeys.begin(), played.heldKeys.end());
        for (int i = 0; i < PolyAnalog::kVoices; ++i)
        {
            const auto& v = rig.voice (i);
            if (i >= (int) keys.size())
            {
                EXPECT_EQ (v.getPendingCount(), 0) << "voice " << i;
                continue;
            }
            std::vector<NoteEvent> expected;
            for (const auto& e : played.entries)
                if (e.note == keys[(std::size_t) i])
                    expected.push_back (e);
            ASSERT_EQ (v.getPendingCount(), (int) expected.size()) << "voice " << i << ", key " << keys[(std::size_t) i];
            for (int k = 0; k < v.getPendingCount(); ++k)
                EXPECT_TRUE (sameEvent (v.getPendingEvent (k), expected[(std::size_t) k]))
                    << "voice " << i << ", event " << k << ": note " << v.getPendingEvent (k).note << " on channel "
                    << v.getPendingEvent (k).channel;
            EXPECT_TRUE (sameEvent (v.currentNote, expected.back())) << "voice " << i;
        }
    }
}
