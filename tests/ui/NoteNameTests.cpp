#include "ui/controls/NoteName.h"

#include <gtest/gtest.h>

#include <climits>

// Note names as the readouts write them: pitch class, then the octave with note 60 in octave 4,
// so octave 0 runs from C0 (12) to B0 (23) and the notes below it are octave -1.

TEST (NoteName, NamesEveryNoteNumberWithItsPitchClassAndOctave)
{
    const std::pair<int, const char*> cases[] = {
        { 60, "C4" },
        { 69, "A4" },
        { 0, "C-1" },
        { 61, "C#4" },
        { 11, "B-1" },
        { 23, "B0" },
        { -1, "B-1" },
        { -12, "C-2" },
        { 127, "G9" },
        { -1500, "C-126" },
        { -1501, "B-126" },
        { -241, "B-21" },
        { INT_MIN, "E-178956971" },
        { INT_MAX, "G178956969" },
    };
    for (const auto& [note, name] : cases)
        EXPECT_EQ (getNoteName (note), name) << note;
}
