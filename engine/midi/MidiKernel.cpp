#include "engine/midi/MidiKernel.h"

#include <algorithm>

namespace
{
// 7-bit controller value to -1..+1 with 64 at the centre; the upper half has one step fewer,
// so 0 gives -1, 64 gives 0 and 127 gives +1.
float bipolar (int v) noexcept { return v < 64 ? (float) (v - 64) / 64.0f : (float) (v - 64) / 63.0f; }

// 14-bit pitch bend to -1..+1: 0x2000 is exactly 0 and every step is 1/8191 either way, so
// a bend and its mirror image about the centre move the pitch by the same amount. 0x3FFF reaches
// +1; 0x0000, one step below 0x0001, stays at -1.
float bipolarBend (int coarse, int fine) noexcept
{
    constexpr int centre = 0x2000;
    return std::max (-1.0f, (float) (coarse * 128 + fine - centre) / (float) (centre - 1));
}

// Member-channel bends span +-48 semitones over the full 14-bit range.
constexpr float kMemberBendRange = 48.0f;
} // namespace

MidiKernel::MidiKernel() = default;
MidiKernel::~MidiKernel() = default;

void MidiKernel::clearHeldNotes() noexcept
{
    notes.clear();
    midiChanged = true;
}

void MidiKernel::forgetHeldKeys() noexcept
{
    if (notes.entries.empty())
        return;
    const bool pedal = notes.sustain;
    notes.clear();
    notes.sustain = pedal;
    midiChanged = true;
}

void MidiKernel::prepare()
{
    if (isMidiEnabled())
        clearHeldNotes();
}

void MidiKernel::allNotesOff() { allNotesOffRequested.store (true, std::memory_order_release); }

void MidiKernel::takeAllNotesOffRequest() noexcept
{
    if (allNotesOffRequested.load (std::memory_order_relaxed)
        && allNotesOffRequested.exchange (false, std::memory_order_acquire) && isMidiEnabled())
    {
        clearHeldNotes();
        reset();
    }
}

bool MidiKernel::postKeyboardMidi (const uint8_t* bytes, int numBytes) noexcept
{
    return keyboardQueue.push (bytes, numBytes);
}

void MidiKernel::handleKeyboardMidi()
{
    MidiEventQueue::Message m;
    while (keyboardQueue.pop (m))
        handleMidiEvent (m.bytes, m.size, 0, 0);
}

bool MidiKernel::readsMidiEvent (const uint8_t* bytes, int numBytes) const noexcept
{
    if (bytes == nullptr || numBytes < 1)
        return false;
    switch (bytes[0] & 0xf0)
    {
        case 0x80:
        case 0x90:
        case 0xd0:
        case 0xe0: return true;
        case 0xb0:
        {
            const int controller = numBytes > 1 ? bytes[1] : -1;
            return controller == 1 || controller == 64 || controller == 74 || controller == 75 || controller == 113
                   || controller == 114;
        }
        default: return false;
    }
}

void MidiKernel::handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t, int64_t)
{
    // A request made before this message clears what was held before it, not the message: a
    // member channel's bend sent just before its note, or the pressure that opens its level,
    // must outlive a reset that was waiting when they came (a preset load, the first block).
    takeResetRequest();
    takeAllNotesOffRequest();

    if (bytes == nullptr || numBytes < 1 || ! isMidiEnabled())
        return;

    // Notes are ordered by this instance's own running frame position, whatever the caller
    // passed: it is the same at every block size and never repeats from one call to the next.
    const auto stamp = (int64_t) midiClock.currentStamp();

    const int status = bytes[0] & 0xf0;
    const auto ch = (size_t) (bytes[0] & 0x0f);

    // Polyphonic pressure, program change and system messages are not used. A message cut
    // short would read as value 0 (a release, pedal up); it is dropped instead.
    if (status != 0x80 && status != 0x90 && status != 0xb0 && status != 0xd0 && status != 0xe0)
        return;
    if (numBytes < (status == 0xd0 ? 2 : 3))
        return;

    const int d1 = numBytes > 1 ? bytes[1] : 0;
    const int d2 = numBytes > 2 ? bytes[2] : 0;

    // Data bytes above 127 are not MIDI; such a message changes nothing (a note-on has cleared
    // its channel's controller 75 and release velocity first).
    const bool dataValid = d1 <= 127 && d2 <= 127;

    switch (status)
    {
        case 0x80:
            if (! dataValid)
                return;
            notes.releaseNote (d1, false);
            noteOffReceived (stamp);
            midiChanged = true;
            releaseVelocity[ch] = (float) d2 / 127.0f;
            releaseVelocityChanged (releaseVelocity[ch]);
            return;

        case 0x90:
            controller75[ch] = 0.0f;
            controller75Changed();
            releaseVelocity[ch] = 0.0f;
            releaseVelocityChanged (0.0f);
            timbreChanged();
            if (! dataValid)
                return;
            if (d2 > 0)
            {
                notes.addNote (d1, d2, (int32_t) ch, 0);
                noteOnReceived (stamp);
            }
            else
            {
                notes.releaseNote (d1, false);
                noteOffReceived (stamp);
            }
            midiChanged = true;
            return;

        case 0xb0:
            if (dataValid)
                handleController (ch, d1, d2);
            return;

        case 0xd0:
        {
            if (d1 > 127)
                return;
            const float p = (float) d1 / 127.0f;
            channelPressure[ch] = p * p;
            pressureChanged();
            return;
        }

        case 0xe0:
            if (! dataValid)
                return;
            if (ch == 0)
            {
                masterPitchBend = bipolarBend (d2, d1);
                masterPitchBendChanged();
            }
            else
            {
                channelPitchBend[ch] = bipolarBend (d2, d1) * kMemberBendRange;
                channelPitchBendChanged();
            }
            return;

        default: return;
    }
}

void MidiKernel::handleController (size_t ch, int controller, int value)
{
    switch (controller)
    {
        case 1:
            modWheel = (float) value / 127.0f;
            modWheelChanged();
            break;
        case 64:
            notes.setSustain ((float) value / 127.0f > 0.5f);
            midiChanged = true;
            break;
        case 74:
            channelTimbre[ch] = (float) value / 127.0f;
            timbreChanged();
            break;
        case 75:
        {
            // Per-note expression: only meaningful while a key of that channel is down.
            const bool held = std::any_of (notes.entries.begin(), notes.entries.end(),
                                           [ch] (const NoteEvent& e) { return e.channel == (int32_t) ch; });
            if (held)
            {
                controller75[ch] = bipolar (value);
                controller75Changed();
            }
            break;
        }
        case 113:
            controller113 = bipolar (value);
            controller113Changed();
            break;
        case 114:
            controller114 = bipolar (value);
            controller114Changed();
            break;
        default: break;
    }
}

void MidiKernel::process (uint64_t frames, uint64_t startFrame, int mode)
{
    // The on-screen keyboard's messages join at the first frame of this call, after the host
    // MIDI that the processor handed over for it (and after a reset still waiting).
    takeResetRequest();
    takeAllNotesOffRequest();
    handleKeyboardMidi();

    DSPKernel::process (frames, startFrame, mode);

    if (outputs != nullptr)
        for (int c = 0; c < channels; ++c)
            if (float* out = outputs[c])
                std::fill_n (out + startFrame, frames, 0.0f);

    if (mode <= 0 && isMidiEnabled() && midiChanged)
    {
        notesChanged();
        channelPitchBendChanged();
        pressureChanged();
        timbreChanged();
        midiChanged = false;
    }

    midiClock.advance (frames);
}
