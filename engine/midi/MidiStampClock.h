#pragma once

#include <cstdint>

/*  Time stamps that order the MIDI events of one engine instance.

    A note-on marks the first frame of the engine call it starts, once per distinct stamp, so
    that a chord (several note-ons at one frame) triggers once while notes at different frames
    trigger separately. Stamps read from a wall clock repeat in an offline bounce, where many
    blocks pass within one clock tick, and would merge notes of different blocks into one
    trigger. This clock counts the frames the instance has rendered instead: the stamp of an
    event is one more than the frame position, in frames since the instance started, of the
    engine call that it precedes. The result is the same at every host block size, never
    repeats from one call to the next (an empty call still advances it by one) and is never 0.
*/
class MidiStampClock
{
public:
    // Stamp of events handed over before the next engine call.
    uint64_t currentStamp() const noexcept { return framesRendered + 1; }

    // After an engine call of `frames` frames.
    void advance (uint64_t frames) noexcept { framesRendered += frames > 0 ? frames : 1; }

private:
    uint64_t framesRendered = 0;
};
