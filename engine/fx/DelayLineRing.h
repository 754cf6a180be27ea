#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/*
    One channel's ring of past samples for the delay lines.

    Layout: the ring proper occupies buffer[4 .. length + 3]; buffer[0 .. 3] are guard copies of
    buffer[length .. length + 3], refreshed whenever a write wraps. The length is the maximum
    delay in samples rounded up to a multiple of 4, plus 64 samples of headroom for the reader's
    fixed offset, so a line asked for its maximum delay still finds the sample it needs.

    Sample k of the ring (counting continuously from the first write) lives at
    4 + ((k + writeStart) mod length); `positionOf` does that arithmetic for any offset from the
    write position, negative or past the end, so readers never index outside the ring.

    The ring counts how many of the newest samples written are exactly ±0. Once that run covers
    the whole length the ring holds nothing but zeros (`isSilent`): every read gives zero, and an
    empty ring looks the same from every write position, so owners may stop writing zeros into
    it and pick up later at the position where they stopped.
*/
class DelayLineRing
{
public:
    // maximumDelayMs: the longest delay the owner will ask for, in milliseconds.
    DelayLineRing (float sampleRate, float maximumDelayMs);

    // The ring length for a maximum delay; exposed so tests and owners can size things up front.
    static int32_t computeLength (float sampleRate, float maximumDelayMs) noexcept;

    // Appends frames samples (at most a ring length) after the newest one.
    void write (const float* data, std::size_t frames) noexcept;
    // Every sample becomes zero at once; see `spare` for how that stays cheap.
    void clear() noexcept;

    bool isSilent() const noexcept { return silentRun >= length; }
    // Every sample lies within ±EffectsSilence::floorLevel: an owner may clear the ring.
    bool isBelowFloor() const noexcept { return quietRun >= length; }

    // Buffer index of the sample `offset` places after the write position (offset < 0 reaches
    // back into the past), wrapped into 4 .. length + 3.
    int32_t positionOf (int64_t offset) const noexcept
    {
        auto p = (static_cast<int64_t> (writePosition) - 4 + offset) % length;
        if (p < 0)
            p += length;
        return static_cast<int32_t> (p) + 4;
    }

    float sampleRate;
    float maximumDelay;          // ms
    int32_t length;              // L, samples in the ring
    int32_t writePosition = 4;   // 4 .. L + 4
    int32_t allocatedSize;       // L + 4
    bool valid = false;
    std::vector<float> buffer;
    int32_t silentRun;           // newest samples written that are ±0, at most length
    int32_t quietRun;            // newest samples written within the floor level, at most length

private:
    // A zeroed ring in waiting. `clear` swaps it in, which costs nothing on the audio thread,
    // and later writes zero the ring it replaced a piece at a time (its first `spareClean`
    // samples are zero already). Only a clear that comes before that is done fills the rest.
    std::vector<float> spare;
    std::size_t spareClean;
    void cleanSpare (std::size_t samples) noexcept;
    // Updates silentRun and quietRun for frames new samples.
    void countQuietEnd (const float* data, std::size_t frames) noexcept;
};
