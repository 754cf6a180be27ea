#pragma once

#include <atomic>
#include <cstdint>

// One held key or one note event of the arpeggiator's output, copied by value everywhere.
struct NoteEvent
{
    // Offsets index per-call buffers of 4096 frames (note triggers, sequencer output), so an
    // offset never points past the last frame an engine call can have.
    static constexpr int32_t maxOffset = 4095;

    int32_t note = 0;
    int32_t velocity = 0; // 1..127 for a held key, 0 for a release event
    int32_t channel = 0;  // MIDI channel counted from 0
    float keyPosition = 0.0f; // (note - 60) / 60: 0 at middle C, -1 at note 0
    float auxValue = 0.0f;
    int32_t offset = 0; // frame inside the current engine call
    uint64_t stamp = 0; // age stamp, 0 only for release events that end no known note
    bool releasedBySustain = false;

    static float keyPositionOf (int32_t note) noexcept { return (float) (note - 60) / 60.0f; }

    static int32_t clampOffset (int32_t offset) noexcept
    {
        return offset < 0 ? 0 : (offset > maxOffset ? maxOffset : offset);
    }
};

// Age stamps of every note entry in the module. Engine instances may run on different audio
// threads, so the counter is atomic; consumers only compare stamps within one instance, where
// they grow with every insertion. Starts at 1 so that 0 can mean "no note".
extern std::atomic<uint64_t> noteAgeCounter;

inline uint64_t takeNoteAgeStamp() noexcept { return noteAgeCounter.fetch_add (1, std::memory_order_relaxed); }
