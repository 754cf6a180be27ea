/*
 * Builds three-byte channel-1 messages for notes and both wheels and posts them to the engine's
 * keyboard queue. Each message that has no engine or is refused is counted.
 */
#include "ui/keyboard/KeyboardMidi.h"

#include "engine/midi/MidiKernel.h"

#include <algorithm>
#include <cmath>

namespace
{
    // In double precision the product of a float and a 14-bit number is exact, so the rounding
    // sees the true value: 0.5 × 127 = 63.5 goes to 64.
int toSteps (float value, int top) noexcept
{
    // Clamping first pins out-of-range positions: 1.2 gives 16383 and -0.3 gives 0.
    const double v = std::round ((double) std::clamp (value, 0.0f, 1.0f) * (double) top);
    return (int) v;
}
}

KeyboardMidi::KeyboardMidi (MidiKernel* e) : engine (e) {}

// Velocity is always 100, and the mask wraps notes outside 0..127: 130 sends 2.
KeyboardMidi::Message KeyboardMidi::noteOnMessage (int note) noexcept { return { 0x90, (uint8_t) (note & 0x7f), 100 }; }

KeyboardMidi::Message KeyboardMidi::noteOffMessage (int note) noexcept { return { 0x80, (uint8_t) (note & 0x7f), 0 }; }

std::optional<KeyboardMidi::Message> KeyboardMidi::wheelMessage (int index, float value) noexcept
{
    if (std::isnan (value))
        return std::nullopt;

    if (index == 0)
    {
        const int v = toSteps (value, 16383);
        // Position 0.5 gives 8191.5, rounded to 8192, sent as LSB 0x00 and MSB 0x40.
        return Message { 0xe0, (uint8_t) (v & 0x7f), (uint8_t) ((v >> 7) & 0x7f) };
    }
    if (index == 1)
        return Message { 0xb0, 0x01, (uint8_t) (toSteps (value, 127) & 0x7f) };
    return std::nullopt;
}

void KeyboardMidi::keyboardNoteOn (int note) { post (noteOnMessage (note)); }

void KeyboardMidi::keyboardNoteOff (int note) { post (noteOffMessage (note)); }

void KeyboardMidi::wheelMoved (int index, float value)
{
    if (const auto message = wheelMessage (index, value))
        post (*message);
}

void KeyboardMidi::post (const Message& m) noexcept
{
    // With no engine the post is never tried, and the message is only counted.
    if (engine == nullptr || ! engine->postKeyboardMidi (m.data(), (int) m.size()))
        ++dropped;
}
