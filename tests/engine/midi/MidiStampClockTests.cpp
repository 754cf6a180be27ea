#include <gtest/gtest.h>

#include "engine/midi/MidiStampClock.h"

#include <algorithm>
#include <vector>

namespace
{
struct Render
{
    std::vector<uint64_t> noteStamps; // one per note-on, in order
    int triggers = 0;                 // distinct stamps seen in a row, as the note-start marker counts them
};

// An offline bounce of note-ons at absolute frames, cut into host blocks and then into engine
// calls at each note position, the way the processor feeds the engine.
Render bounce (const std::vector<uint64_t>& noteFrames, uint64_t blockSize, uint64_t length)
{
    MidiStampClock clock;
    Render r;
    uint64_t lastStamp = 0;
    size_t next = 0;

    for (uint64_t blockStart = 0; blockStart < length; blockStart += blockSize)
    {
        const auto blockEnd = std::min (blockStart + blockSize, length);
        auto partStart = blockStart;
        while (partStart < blockEnd)
        {
            while (next < noteFrames.size() && noteFrames[next] == partStart)
            {
                const auto stamp = clock.currentStamp();
                r.noteStamps.push_back (stamp);
                if (stamp != lastStamp)
                {
                    ++r.triggers;
                    lastStamp = stamp;
                }
                ++next;
            }
            auto partEnd = blockEnd;
            if (next < noteFrames.size() && noteFrames[next] < blockEnd)
                partEnd = noteFrames[next];
            clock.advance (partEnd - partStart);
            partStart = partEnd;
        }
    }
    return r;
}
} // namespace

TEST (MidiStampClock, StartsAboveZeroAndNeverRepeatsBetweenCalls)
{
    MidiStampClock clock;
    EXPECT_EQ (clock.currentStamp(), 1u);

    auto previous = clock.currentStamp();
    for (uint64_t frames : { 64u, 0u, 0u, 1u, 4096u })
    {
        clock.advance (frames);
        EXPECT_GT (clock.currentStamp(), previous) << "after a call of " << frames << " frames";
        previous = clock.currentStamp();
    }
}

// Notes 64 frames apart land in different blocks at block size 64 but at the same frame of their
// block; they must still count as separate note starts, and every block size must agree.
TEST (MidiStampClock, ChordSplitAcrossBlocksCountsEveryNoteStart)
{
    const std::vector<uint64_t> notes { 0, 10, 10, 10, 74, 138, 138, 4096 + 10, 5000, 8191 };
    const uint64_t length = 9000;

    const auto small = bounce (notes, 64, length);
    const auto large = bounce (notes, 4096, length);
    const auto odd = bounce (notes, 333, length);

    EXPECT_EQ (small.triggers, 7);
    EXPECT_EQ (large.triggers, small.triggers);
    EXPECT_EQ (odd.triggers, small.triggers);
    EXPECT_EQ (large.noteStamps, small.noteStamps);
    EXPECT_EQ (odd.noteStamps, small.noteStamps);
    EXPECT_TRUE (std::is_sorted (small.noteStamps.begin(), small.noteStamps.end()));
    EXPECT_EQ (small.noteStamps.front(), 1u);
    EXPECT_EQ (small.noteStamps[4], 75u); // frame 74, counted from 1
}
