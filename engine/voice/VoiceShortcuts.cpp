#include "engine/voice/VoiceShortcuts.h"

namespace Vec = VornakDSP::Vec;

VoiceShortcuts::VoiceShortcuts (int maximumCopies)
    : copies (maximumCopies), oscillatorFrequencies (2 * (std::size_t) maximumCopies * Vec::workBufferSize)
{
}

void VoiceShortcuts::keepFirstChannelOutput (const float* out, std::size_t n, const RenderShortcuts& shortcuts) noexcept
{
    secondChannelRepeats = shortcuts.secondChannelRepeats;
    if (secondChannelRepeats)
        Vec::copy (out, firstChannelOutput, n);
}

void VoiceShortcuts::takeFirstChannelOutput (float* out, std::size_t n) const noexcept
{
    Vec::copy (firstChannelOutput, out, n);
}
