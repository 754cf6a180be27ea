#pragma once

/*  Where a key of the on-screen keyboard sends what the mouse plays: the instrument editor, which
    turns it into MIDI for the engine. Message thread. */
class KeyboardKeyDelegate
{
public:
    virtual ~KeyboardKeyDelegate() = default;

    virtual void keyboardNoteOn (int note) = 0;
    virtual void keyboardNoteOff (int note) = 0;
};
