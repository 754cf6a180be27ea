#pragma once

/*  Where the pitch wheel (index 0) and the modulation wheel (index 1) send the user's moves,
    as a position 0..1: the instrument editor, which turns them into MIDI for the engine.
    Message thread. */
class WheelViewDelegate
{
public:
    virtual ~WheelViewDelegate() = default;

    virtual void wheelMoved (int index, float value) = 0;
};
