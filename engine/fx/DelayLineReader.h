#pragma once

#include "engine/fx/DelayLineRing.h"

#include <cstddef>

/*
    Reads one channel's ring at per-sample fractional delays.

    A request of D samples (D = time × sample rate, at least 64) is answered from the four ring
    samples around D + 65 samples back and interpolated with a four-point Lagrange polynomial
    between the middle two; the fixed 65 samples (a 64-sample offset plus one for the centred
    interpolation) let a block of up to 64 frames be read before it is written. The shortest
    delay a line produces is therefore 129 samples.

    Reads are anchored to the ring's write position: call `read` for a block before writing the
    same block into the ring. Frame i of a block may only reach samples written before the
    block, so a block read at delay D must not be longer than trunc(D) + 64 frames; owners with
    long blocks split them (the reverb does).
*/
class DelayLineReader
{
public:
    explicit DelayLineReader (float rate) : sampleRate (rate) {}

    // timesSeconds: per-sample delay requests; out: frames delayed samples.
    void read (const float* timesSeconds, float* out, const DelayLineRing& ring, std::size_t frames) const noexcept;
    // True when the n requests are one time, bit for bit: read then reads as readHeld does.
    static bool holdsOneTime (const float* timesSeconds, std::size_t n) noexcept;
    // read with every request at `seconds`, for an owner that knows its delay holds (no search
    // of the requests for a change).
    void readHeld (float seconds, float* out, const DelayLineRing& ring, std::size_t frames) const noexcept;
    // True when a block of `frames` frames at one delay of `seconds` reads only samples written
    // before the block (with the fixed offset, a delay of the block less 64 frames reaches back
    // far enough), at the delay a 64-frame step would read: the block may then be read whole
    // before any of it is written and gives what 64-frame steps of reads and writes give.
    bool readsBeforeWrites (float seconds, const DelayLineRing& ring, std::size_t frames) const noexcept;
    // Asks the cache for the ring samples a read of `frames` frames at one delay would touch;
    // a read that comes a little later then finds them (the voices' work between two blocks
    // pushes a line's samples out). Changes nothing.
    void prefetch (float seconds, const DelayLineRing& ring, std::size_t frames) const noexcept;

    float sampleRate;
    float minimumDelay = 64.0f;   // samples
};
