#include <gtest/gtest.h>

#include "engine/kernel/VornakAnalogDSPKernel.h"

#include <algorithm>
#include <vector>

namespace
{
struct NoteStarts
{
    int triggers = 0;                  // calls whose first frame a note-on marked
    std::vector<uint64_t> triggerFrames; // absolute frame of each marked call
    std::vector<uint64_t> ageStamps;   // newest held entry at each note-on, in order
};

struct Note
{
    uint64_t frame;
    int key;
};

// An offline bounce through the product engine: host blocks of blockSize frames, cut into engine
// calls at every note position the way the processor cuts them, MIDI handed over right before
// the call it starts.
NoteStarts bounce (const std::vector<Note>& phrase, uint64_t blockSize, uint64_t length)
{
    VornakAnalogDSPKernel k;
    k.prepare();
    NoteStarts r;
    const auto firstStamp = noteAgeCounter.load();
    size_t next = 0;

    for (uint64_t blockStart = 0; blockStart < length; blockStart += blockSize)
    {
        const auto blockEnd = std::min (blockStart + blockSize, length);
        auto partStart = blockStart;
        while (partStart < blockEnd)
        {
            while (next < phrase.size() && phrase[next].frame == partStart)
            {
                const uint8_t on[3] = { 0x90, (uint8_t) phrase[next++].key, 100 };
                k.handleMidiEvent (on, 3, 0, 0);
            }
            auto partEnd = blockEnd;
            if (next < phrase.size() && phrase[next].frame < blockEnd)
                partEnd = phrase[next].frame;

            if (k.noteTriggers[0] == 1.0f)
            {
                ++r.triggers;
                r.triggerFrames.push_back (partStart);
            }
            for (auto s : k.newNoteStamps)
                r.ageStamps.push_back (s - firstStamp);

            k.process (partEnd - partStart, partStart - blockStart, 0);
            partStart = partEnd;
        }
    }
    return r;
}
} // namespace

TEST (NoteStarts, ChordSplitAcrossBlocksTriggersTheSameAtEveryBlockSize)
{
    // Chords at 0 and 74 (frame 10 of the second 64-frame block), single notes elsewhere; a
    // stamp taken from a clock instead of rendered frames merges frame 10 of block 1 with
    // frame 10 of block 2 when blocks render faster than the clock ticks.
    const std::vector<Note> phrase = {
        { 0, 60 }, { 0, 64 }, { 0, 67 }, { 10, 72 }, { 74, 48 }, { 74, 55 },
        { 138, 50 }, { 4096, 52 }, { 4106, 53 }, { 8191, 41 },
    };
    const uint64_t length = 9000;

    const auto small = bounce (phrase, 64, length);
    const auto large = bounce (phrase, 4096, length);

    EXPECT_EQ (small.triggers, 7);
    EXPECT_EQ (large.triggers, small.triggers);
    EXPECT_EQ (large.triggerFrames, small.triggerFrames);
    EXPECT_EQ (small.triggerFrames, (std::vector<uint64_t> { 0, 10, 74, 138, 4096, 4106, 8191 }));

    // One age stamp per note-on, in the order the keys went down, at both sizes.
    ASSERT_EQ (small.ageStamps.size(), phrase.size());
    EXPECT_EQ (large.ageStamps, small.ageStamps);
    EXPECT_TRUE (std::is_sorted (small.ageStamps.begin(), small.ageStamps.end()));
    EXPECT_EQ (std::adjacent_find (small.ageStamps.begin(), small.ageStamps.end()), small.ageStamps.end());
}

TEST (NoteStarts, NoteOnMarksTheFirstFrameOfItsCall)
{
    VornakAnalogDSPKernel k;
    k.prepare();
    const uint8_t on[3] = { 0x90, 60, 100 };
    k.handleMidiEvent (on, 3, 0, 0);
    EXPECT_EQ (k.noteTriggers[0], 1.0f);
    ASSERT_EQ (k.newNoteStamps.size(), 1u);
    EXPECT_EQ (k.newNoteStamps[0], k.notes.entries[0].stamp);
    EXPECT_EQ (k.lastNoteStamp, k.notes.entries[0].stamp);

    // The call clears the mark; a note-off marks nothing.
    k.process (64, 0, 0);
    EXPECT_EQ (k.noteTriggers[0], 0.0f);
    EXPECT_TRUE (k.newNoteStamps.empty());
    const uint8_t off[3] = { 0x80, 60, 0 };
    k.handleMidiEvent (off, 3, 0, 0);
    EXPECT_EQ (k.noteTriggers[0], 0.0f);
}
