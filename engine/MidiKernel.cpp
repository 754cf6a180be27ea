/*
 * Clears this level's outputs for the block and fires the notes, channel pitch bend, pressure and
 * timbre hooks once when MIDI has changed.
 */
#include "engine/MidiKernel.h"

#include <algorithm>

MidiKernel::MidiKernel() = default;
MidiKernel::~MidiKernel() = default;

void MidiKernel::prepare() {}

void MidiKernel::allNotesOff() {}

void MidiKernel::handleMidiEvent (const uint8_t*, int, int64_t, int64_t) {}

void MidiKernel::process (uint64_t frames, uint64_t startFrame, int mode)
{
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
        // The flag is cleared only after the hooks have run, so a change seen while mode is
        // positive or MIDI is disabled waits for a later call.
        midiChanged = false;
    }
}
