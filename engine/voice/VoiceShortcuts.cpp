/*
 * Keeps what channel 0 of a block leaves for channel 1: room for both oscillators' copy
 * frequencies, and channel 0's output, either copied or read where the caller left it.
 */
#include "engine/voice/VoiceShortcuts.h"

namespace Vec = VornakDSP::Vec;

// One workBufferSize slot for each oscillator and copy: 4 copies give 8 slots.
VoiceShortcuts::VoiceShortcuts (int maximumCopies)
    : copies (maximumCopies), oscillatorFrequencies (2 * (std::size_t) maximumCopies * Vec::workBufferSize)
{}

void VoiceShortcuts::keepFirstChannelOutput (const float* out, std::size_t n, const RenderShortcuts& shortcuts,
                                             bool inPlace) noexcept
{
    secondChannelRepeats = shortcuts.secondChannelRepeats;
    keptOutput = inPlace ? out : firstChannelOutput.data();
    if (secondChannelRepeats && ! inPlace)
        Vec::copy (out, firstChannelOutput, n);
}

void VoiceShortcuts::takeFirstChannelOutput (float* out, std::size_t n) const noexcept
{
    Vec::copy (keptOutput, out, n);
}
