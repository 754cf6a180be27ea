#include "engine/kernel/ParameterBufferList.h"

#include <algorithm>

ParameterBufferEntry& ParameterBufferList::ensureEntry (int index)
{
    if ((int) entries.size() <= index)
        entries.resize ((size_t) index + 1);
    return entries[(size_t) index];
}

void ParameterBufferList::makePerVoice (int index, int voices)
{
    auto& e = ensureEntry (index);
    e.voiceCount = std::max (1, voices);
    e.voiceStorage.reset (new float[(size_t) (e.voiceCount * kFrames)]());
    e.voiceCopies.reset (new ParameterVoiceCopy[(size_t) e.voiceCount]);
    for (int64_t v = 0; v < e.voiceCount; ++v)
        e.voiceCopies[(size_t) v] = { e.voiceStorage.get() + v * kFrames, 0 };
    e.perVoice = true;
}

const ParameterBufferEntry* ParameterBufferList::getEntry (int index) const noexcept
{
    return index >= 0 && index < (int) entries.size() ? &entries[(size_t) index] : nullptr;
}

float* ParameterBufferList::getBuffer (int voice, int index) noexcept
{
    if (index < 0 || index >= (int) entries.size())
        return nullptr;

    auto& e = entries[(size_t) index];
    if (! e.perVoice || e.blockBuffer == nullptr)
        return const_cast<float*> (e.blockBuffer);

    auto& copy = e.voiceCopies[voiceSlot (e, voice)];
    if (copy.filledIn != call)
    {
        std::copy_n (e.blockBuffer, std::clamp<int64_t> (blockLength, 0, kFrames), copy.data);
        copy.filledIn = call;
    }
    return copy.data;
}

float* ParameterBufferList::getBufferToOverwrite (int voice, int index, std::size_t frames, const float*& values) noexcept
{
    values = nullptr;
    if (index < 0 || index >= (int) entries.size())
        return nullptr;
    auto& e = entries[(size_t) index];
    if (e.perVoice && e.blockBuffer != nullptr && (int64_t) frames >= blockLength)
    {
        if (auto& copy = e.voiceCopies[voiceSlot (e, voice)]; copy.filledIn != call)
        {
            // The writer reads the block buffer and writes every frame the copy would hold.
            copy.filledIn = call;
            values = e.blockBuffer;
            return copy.data;
        }
    }
    float* b = getBuffer (voice, index);
    values = b;
    return b;
}

void ParameterBufferList::setBlockBuffer (int index, const float* buffer, bool changedThisCall, bool held) noexcept
{
    if (index < 0 || index >= (int) entries.size())
        return;
    auto& e = entries[(size_t) index];
    e.blockBuffer = buffer;
    e.setInCall = call;
    e.changed = changedThisCall;
    e.held = held && buffer != nullptr && buffer[0] == buffer[0]; // a NaN is no value to hold
}

void ParameterBufferList::beginCall (int64_t frames, bool keepsBlockBuffers) noexcept
{
    blockLength = std::clamp<int64_t> (frames, 0, kFrames);
    ++call; // every copy of the last call is now of an earlier one
    if (! keepsBlockBuffers)
        keptSince = call; // and so is every flag
}
