#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/*  Hands short MIDI messages from one producer thread (the message thread, where the on-screen
    keyboard and its wheels live) to the audio thread, which drains the queue at the start of its
    call and feeds the messages into the same MIDI intake as host MIDI. Nothing is locked or
    allocated: a fixed ring with one index owned by each side. A full queue refuses the message,
    so the producer never waits on the audio thread.

    Exactly one thread may push and exactly one may pop.
*/
class MidiEventQueue
{
public:
    static constexpr uint32_t capacity = 512; // a power of two; one slot stays free

    struct Message
    {
        uint8_t bytes[3] {};
        uint8_t size = 0;
    };

    // Producer side. Messages of 1 to 3 bytes; false when refused (full queue or bad size).
    bool push (const uint8_t* data, int size) noexcept;

    // Consumer side. False when empty.
    bool pop (Message& out) noexcept;

    bool isEmpty() const noexcept
    {
        return readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire);
    }

private:
    static constexpr uint32_t mask = capacity - 1;
    static_assert ((capacity & mask) == 0, "capacity must be a power of two");

    std::array<Message, capacity> slots {};
    alignas (64) std::atomic<uint32_t> writeIndex { 0 };
    alignas (64) std::atomic<uint32_t> readIndex { 0 };
};
