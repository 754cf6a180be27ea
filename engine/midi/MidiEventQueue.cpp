/*
 * Producer and consumer halves of the ring: push fills the slot at the write index and then
 * publishes it by advancing that index, and pop copies out the slot at the read index and then
 * frees it by advancing the read index.
 */
#include "engine/midi/MidiEventQueue.h"

bool MidiEventQueue::push (const uint8_t* data, int size) noexcept
{
    if (data == nullptr || size < 1 || size > 3)
        return false;

    const auto w = writeIndex.load (std::memory_order_relaxed);
    const auto next = (w + 1) & mask;
    // Full when advancing would meet the reader, so one slot stays unused and equal indices mean
    // empty. With 512 slots, a write index of 511 wraps to 0.
    if (next == readIndex.load (std::memory_order_acquire))
        return false;

    auto& slot = slots[w];
    for (int i = 0; i < 3; ++i)
        slot.bytes[i] = i < size ? data[i] : 0;
    slot.size = (uint8_t) size;

    // Publishes the slot's contents together with the index.
    writeIndex.store (next, std::memory_order_release);
    return true;
}

bool MidiEventQueue::pop (Message& out) noexcept
{
    const auto r = readIndex.load (std::memory_order_relaxed);
    if (r == writeIndex.load (std::memory_order_acquire))
        return false;

    out = slots[r];
    // Release: the producer reuses the slot only after the copy above.
    readIndex.store ((r + 1) & mask, std::memory_order_release);
    return true;
}
