/*
 * Keeps one entry per parameter index, each holding the block buffer handed over for the current
 * call, and gives per-voice entries a lazily filled private row per voice. Whether a voice's row
 * is already filled this call is one bit in the shared `copied` words. beginCall clears those
 * bits, so each call copies afresh. The layout and handOvers counters advance whenever the table's
 * shape or its buffers change, and KeptCopyMarks uses the layout version to tell when it was made.
 * copyMarksOf gathers the mark words and bits of several entries so a caller can deal with them
 * together.
 */
#include "engine/kernel/ParameterBufferList.h"

#include <algorithm>

const ParameterBufferEntry& ParameterBufferList::ensureEntry (int index)
{
    // Growing the table changes the layout, so both counters advance. An index already held leaves
    // them alone.
    if ((int) entries.size() <= index)
    {
        entries.resize ((size_t) index + 1);
        ++layout;
        ++handOvers;
    }
    entryCount = (int) entries.size();
    return entries[(size_t) index];
}

void ParameterBufferList::makePerVoice (int index, int voices)
{
    ensureEntry (index);
    auto& e = entries[(size_t) index];
    // Storage is zero-filled, one kFrames row per voice, and there is always at least one voice.
    e.voiceCount = std::max (1, voices);
    e.voiceStorage.reset (new float[(size_t) (e.voiceCount * kFrames)]());
    // A mark is given only once per entry, so calling this again keeps the entry's bit. For
    // example, mark 70 lands in word 1 as bit 1<<6.
    if (e.copyMark < 0)
        e.copyMark = perVoiceEntries++;
    e.copyWord = (uint32_t) e.copyMark / 64;
    e.copyBit = uint64_t { 1 } << (e.copyMark % 64);
    e.perVoice = true;
    ++layout;
    ++handOvers;

    // Room for every per-voice entry's mark in every voice's row; no copy is made yet.
    int64_t rows = 1;
    for (const auto& other : entries)
        if (other.perVoice)
            rows = std::max (rows, other.voiceCount);
    // `copied` is reallocated here, so every per-voice entry's marks pointer is set again below,
    // including those made earlier.
    copiedWords = (size_t) (perVoiceEntries + 63) / 64;
    copied.assign ((size_t) rows * copiedWords, 0);
    copiedRows = rows;
    for (auto& other : entries)
        if (other.perVoice)
            other.marks = copied.data() + (std::ptrdiff_t) other.copyWord * rows;
}

float* ParameterBufferList::voiceCopyStorage (int voice, int index) const noexcept
{
    const auto* e = getEntry (index);
    return e != nullptr && e->perVoice ? voiceCopy (*e, voice) : nullptr;
}

const ParameterBufferEntry* ParameterBufferList::getEntry (int index) const noexcept
{
    return holds (index) ? &entries[(size_t) index] : nullptr;
}

float* ParameterBufferList::getBuffer (int voice, int index) noexcept
{
    if (! holds (index))
        return nullptr;

    auto& e = entries[(size_t) index];
    // Shared entries, and per-voice ones with no buffer yet, answer the block buffer itself.
    if (! e.perVoice || e.blockBuffer == nullptr)
        return const_cast<float*> (e.blockBuffer);

    float* copy = voiceCopy (e, voice);
    // Only a voice's first request in a call copies blockLength frames. Later requests reuse the
    // copy.
    if (! isCopied (e, voice))
    {
        std::copy_n (e.blockBuffer, std::clamp<int64_t> (blockLength, 0, kFrames), copy);
        markCopied (e, voice);
    }
    return copy;
}

void ParameterBufferList::setBlockBuffer (int index, const float* buffer, bool changedThisCall, bool held) noexcept
{
    if (! holds (index))
        return;
    auto& e = entries[(size_t) index];
    ++handOvers;
    e.blockBuffer = buffer;
    e.setInCall = call;
    e.changed = changedThisCall;
    // buffer[0] == buffer[0] is false only for a NaN.
    const bool holdsValue = held && buffer != nullptr && buffer[0] == buffer[0]; // a NaN is no value to hold
    // A heldInCall of 0 means the buffer is not held this call.
    e.heldInCall = holdsValue ? call : 0;
}

void ParameterBufferList::beginCall (int64_t frames, bool keepsBlockBuffers) noexcept
{
    blockLength = std::clamp<int64_t> (frames, 0, kFrames);
    ++call;
    std::fill (copied.begin(), copied.end(), uint64_t { 0 }); // every copy of the last call is stale
    if (! keepsBlockBuffers)
    {
        // keptSince marks every flag set before this call as stale.
        keptSince = call; // and so is every flag
        ++handOvers;
    }
}

void ParameterBufferList::KeptCopyMarks::remake (const ParameterBufferList& list, int voice, const int* indices,
                                                 std::size_t count, Choice choice) noexcept
{
    madeFor = &list;
    layout = list.layoutVersion();
    madeForVoice = voice;
    chosen = choice;
    kept = list.copyMarksOf (voice, indices, count);
}

ParameterBufferList::CopyMarks ParameterBufferList::copyMarksOf (int voice, const int* indices,
                                                                 std::size_t count) const noexcept
{
    CopyMarks marks;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (! holds (indices[i]))
            continue;
        const auto& e = entries[(size_t) indices[i]];
        // An entry without a copy bit has no copy to mark.
        if (e.copyBit == 0)
            continue;
        // Entries sharing a word are merged into one slot. More distinct words than
        // CopyMarks::most sets tooMany and stops early.
        const auto word = (std::size_t) ((int64_t) e.copyWord * copiedRows) + voiceSlot (e, voice);
        std::size_t k = 0;
        while (k < marks.count && marks.word[k] != word)
            ++k;
        if (k == marks.count)
        {
            if (k == CopyMarks::most)
            {
                marks.tooMany = true;
                return marks;
            }
            marks.word[marks.count++] = word;
        }
        marks.bits[k] |= e.copyBit;
    }
    return marks;
}
