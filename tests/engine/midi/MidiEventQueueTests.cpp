/*
 * Tests the MIDI queue that carries short messages of up to three bytes from one thread to
 * another. `push` refuses a message when the queue is full or when it cannot carry it, and `pop`
 * returns messages first in, first out with their size and padded bytes. The tests fill and drain
 * the queue once, check which inputs it refuses, and then run a producer thread against a draining
 * loop to check order and integrity under concurrency.
 */
#include <gtest/gtest.h>

#include "engine/midi/MidiEventQueue.h"

#include <thread>
#include <vector>

TEST (MidiEventQueue, KeepsOrderAndRefusesWhenFull)
{
    MidiEventQueue q;
    MidiEventQueue::Message m;
    EXPECT_FALSE (q.pop (m));
    EXPECT_TRUE (q.isEmpty());

    uint32_t pushed = 0;
    for (;;)
    {
        // The counter is spread over the two 7-bit data bytes, so that each popped message shows
        // its position. For example, 130 becomes bytes 2 and 1.
        const uint8_t msg[3] = { 0x90, (uint8_t) (pushed & 0x7f), (uint8_t) ((pushed >> 7) & 0x7f) };
        if (! q.push (msg, 3))
            break;
        ++pushed;
    }
    // The queue accepts exactly `capacity - 1` messages before `push` returns false.
    EXPECT_EQ (pushed, MidiEventQueue::capacity - 1);

    for (uint32_t i = 0; i < pushed; ++i)
    {
        ASSERT_TRUE (q.pop (m));
        EXPECT_EQ (m.size, 3);
        EXPECT_EQ (m.bytes[1] | (m.bytes[2] << 7), (int) i);
    }
    EXPECT_FALSE (q.pop (m));

    // After draining there is room again, also across the wrap of the ring.
    const uint8_t cc[3] = { 0xB0, 1, 64 };
    EXPECT_TRUE (q.push (cc, 3));
    ASSERT_TRUE (q.pop (m));
    EXPECT_EQ (m.bytes[0], 0xB0);
}

TEST (MidiEventQueue, RefusesMessagesItCannotCarry)
{
    MidiEventQueue q;
    const uint8_t sysex[4] = { 0xF0, 1, 2, 0xF7 };
    // Each of these is refused and leaves the queue empty: a message longer than three bytes, a
    // size of 0, and a null pointer.
    EXPECT_FALSE (q.push (sysex, 4));
    EXPECT_FALSE (q.push (sysex, 0));
    EXPECT_FALSE (q.push (nullptr, 3));
    EXPECT_TRUE (q.isEmpty());

    const uint8_t pressure[2] = { 0xD0, 100 };
    ASSERT_TRUE (q.push (pressure, 2));
    MidiEventQueue::Message m;
    ASSERT_TRUE (q.pop (m));
    EXPECT_EQ (m.size, 2);
    EXPECT_EQ (m.bytes[1], 100);
    // A two-byte message keeps size 2, and its unused third byte reads as 0.
    EXPECT_EQ (m.bytes[2], 0);
}

// One thread plays the role of the on-screen keyboard, the other drains like an audio callback
// would; every message arrives once, whole and in order.
TEST (MidiEventQueue, MessageThreadToAudioThreadInOrder)
{
    MidiEventQueue q;
    constexpr uint32_t total = 200000;

    std::thread producer (
        [&q]
        {
            for (uint32_t i = 0; i < total; ++i)
            {
                // The status byte carries `i % 16`, and the data bytes carry the low 14 bits of
                // `i`. The consumer rebuilds both from its own count, so a dropped, duplicated or
                // reordered message breaks the match.
                const uint8_t msg[3] = { (uint8_t) (0x80 | (i % 16)), (uint8_t) (i & 0x7f),
                                         (uint8_t) ((i >> 7) & 0x7f) };
                // `push` fails while the queue is full, so the producer yields and retries rather
                // than losing the message.
                while (! q.push (msg, 3))
                    std::this_thread::yield();
            }
        });

    std::vector<uint32_t> received;
    received.reserve (total);
    MidiEventQueue::Message m;
    while (received.size() < total)
    {
        bool any = false;
        while (q.pop (m))
        {
            any = true;
            const uint32_t low14 = (uint32_t) (m.bytes[1] | (m.bytes[2] << 7));
            const uint32_t i = (uint32_t) received.size();
            if (m.bytes[0] != (uint8_t) (0x80 | (i % 16)) || low14 != (i & 0x3fff) || m.size != 3)
            {
                ADD_FAILURE() << "message " << i << " arrived damaged or out of order";
                // The producer is joined before returning because destroying a joinable
                // `std::thread` terminates the program.
                producer.join();
                return;
            }
            received.push_back (i);
        }
        if (! any)
            std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE (q.isEmpty());
    EXPECT_EQ (received.size(), (size_t) total);
}
