#pragma once

/*  The on-screen keyboard as the processor sees it: incoming notes and wheel moves are mirrored
    to it so the keys and wheels follow what the host plays. Calls come from the audio thread;
    an implementation only records them for its own message-thread repaint.

    `secondary` marks a second source of held keys that the keyboard draws in a colour of its own
    and that an all-notes-off leaves alone; the processor's mirror always passes false. */
class InstrumentProcessorDelegate
{
public:
    virtual ~InstrumentProcessorDelegate() = default;

    virtual void noteOn (int note, bool secondary) = 0;
    virtual void noteOff (int note, bool secondary) = 0;
    virtual void pitchWheelMoved (float position) = 0; // 0..1, 0.5 at rest
    virtual void modWheelMoved (float position) = 0;   // 0..1
};
