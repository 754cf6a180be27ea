#include <gtest/gtest.h>

#include "processor/ProcessorTestSupport.h"

#include <algorithm>
#include <vector>

namespace
{
struct Note
{
    uint64_t frame;
    int key;
};

struct NoteStarts
{
    std::vector<uint64_t> triggerFrames; // absolute first frame of every engine call a note-on marked
    std::vector<uint64_t> ageStamps;     // one per note-on, as the engine's calls saw them
    std::vector<int64_t> noteOnStamps;   // the engine's own stamp of each note-on
};

    // An offline bounce: the phrase cut into host blocks of blockSize frames and handed to
    // processBlock, which cuts each block at its note events.
NoteStarts bounce (const std::vector<Note>& phrase, int blockSize, uint64_t length)
{
    TestProcessor p;
    p.prepareToPlay (44100.0, blockSize);
    auto& k = p.recorder();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    NoteStarts r;

    for (uint64_t blockStart = 0; blockStart < length; blockStart += (uint64_t) blockSize)
    {
        const auto frames = (int) std::min<uint64_t> ((uint64_t) blockSize, length - blockStart);
        buffer.setSize (2, frames, false, false, true);
        midi.clear();
        for (const auto& n : phrase)
            if (n.frame >= blockStart && n.frame < blockStart + (uint64_t) frames)
                midi.addEvent (juce::MidiMessage::noteOn (1, n.key, (juce::uint8) 100), (int) (n.frame - blockStart));

        k.clearLog();
        p.processBlock (buffer, midi);
        for (size_t i = 0; i < k.count; ++i)
            if (k.log[i].kind == RecordingKernel::Entry::Render && k.log[i].noteStart)
                r.triggerFrames.push_back (blockStart + k.log[i].start);
    }

    const auto firstAge = k.ageStampCount > 0 ? k.ageStamps[0] : 0;
    for (size_t i = 0; i < k.ageStampCount; ++i)
        r.ageStamps.push_back (k.ageStamps[i] - firstAge);
    r.noteOnStamps.assign (k.noteOnStamps.begin(), k.noteOnStamps.begin() + (long) k.noteOnStampCount);
    return r;
}
}

// Chords at 0 and 74 (frame 10 of the second 64-frame block), single notes elsewhere, some on a
// block boundary at one size and inside a block at another. Every size must find the same note
// starts: a chord once, notes at different frames separately, even when two notes sit at the
// same frame of different blocks.
TEST (NoteStarts, EveryHostBlockSizeFindsTheSameNoteStarts)
{
    const std::vector<Note> phrase = {
        { 0, 60 },  { 0, 64 },   { 0, 67 },    { 10, 72 },   { 74, 48 },
        { 74, 55 }, { 138, 50 }, { 4096, 52 }, { 4106, 53 }, { 8191, 41 },
    };
    const uint64_t length = 9000;

    const auto reference = bounce (phrase, 64, length);
    EXPECT_EQ (reference.triggerFrames, (std::vector<uint64_t> { 0, 10, 74, 138, 4096, 4106, 8191 }));
    // Counted from 1 in frames the instance has rendered: the chord at 74 shares one stamp.
    EXPECT_EQ (reference.noteOnStamps, (std::vector<int64_t> { 1, 1, 1, 11, 75, 75, 139, 4097, 4107, 8192 }));
    ASSERT_EQ (reference.ageStamps.size(), phrase.size());
    EXPECT_TRUE (std::is_sorted (reference.ageStamps.begin(), reference.ageStamps.end()));
    EXPECT_EQ (std::adjacent_find (reference.ageStamps.begin(), reference.ageStamps.end()), reference.ageStamps.end())
        << "one age stamp per note-on";

    for (const int blockSize : { 333, 512, 4096, 5000 })
    {
        const auto other = bounce (phrase, blockSize, length);
        EXPECT_EQ (other.triggerFrames, reference.triggerFrames) << blockSize;
        EXPECT_EQ (other.noteOnStamps, reference.noteOnStamps) << blockSize;
        EXPECT_EQ (other.ageStamps, reference.ageStamps) << blockSize;
    }
}
