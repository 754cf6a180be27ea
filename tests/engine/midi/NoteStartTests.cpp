#include <gtest/gtest.h>

#include "engine/synth/VornakAnalogDSPKernel.h"

// How note starts come out of host blocks of any size is tested through processBlock
// (tests/processor/NoteStartTests.cpp); this is the engine's half on its own.
TEST (NoteStartMark, NoteOnMarksTheFirstFrameOfItsCall)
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
