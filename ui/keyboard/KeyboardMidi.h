#pragma once

#include "ui/keyboard/KeyboardKeyDelegate.h"
#include "ui/keyboard/WheelViewDelegate.h"

#include <array>
#include <cstdint>
#include <optional>

class MidiKernel;

/*
    What the performance strip plays, as MIDI for the engine: three-byte messages on channel 1.

        key pressed     0x90  note & 0x7F  100
        key released    0x80  note & 0x7F  0
        pitch wheel     0xE0  v & 0x7F  (v >> 7) & 0x7F    v = value × 16383
        modulation      0xB0  0x01  v                      v = value × 127

    with v rounded to the nearest integer, halves away from zero (so the pitch wheel at rest,
    0.5, sends 8192 and the modulation wheel at 0.5 sends 64).

    The messages do not go into the engine's MIDI intake directly: the audio thread feeds host
    MIDI into the same held notes and controller state, so they are posted to the engine's
    lock-free keyboard queue, which the audio thread drains at the start of its next block. A
    full queue drops the message rather than wait. The engine stamps notes with its own frame
    position, so no time stamp travels with them.

    The instrument editor implements KeyboardKeyDelegate and WheelViewDelegate through this
    class. Message thread only: the queue takes one producer.
*/
class KeyboardMidi : public KeyboardKeyDelegate, public WheelViewDelegate
{
public:
    using Message = std::array<uint8_t, 3>;

    /** Posts into this engine's keyboard queue; with none, every message is dropped. */
    explicit KeyboardMidi (MidiKernel* engine);

    static Message noteOnMessage (int note) noexcept;
    static Message noteOffMessage (int note) noexcept;

    /** Index 0 the pitch wheel, 1 the modulation wheel; a position is kept within 0..1. Nothing
        for another index or a position that is not a number. */
    static std::optional<Message> wheelMessage (int index, float value) noexcept;

    void keyboardNoteOn (int note) override;
    void keyboardNoteOff (int note) override;
    void wheelMoved (int index, float value) override;

    /** Messages refused so far (no engine, or its queue was full). */
    int droppedCount() const noexcept { return dropped; }

private:
    void post (const Message&) noexcept;

    MidiKernel* engine;
    int dropped = 0;
};
