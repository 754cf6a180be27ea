/*
 * Checks that the stamp starts at 1 and rises after every advance, zero-frame calls included.
 */
#include <gtest/gtest.h>

#include "engine/midi/MidiStampClock.h"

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
