/*
 * Checks that MIDI intake allocates no heap memory, on the real kernel and on a bare MidiKernel
 * subclass. Each first plays one busy stream outside the count, so any first growth happens there.
 * Then 49 rounds of the stream, queued keyboard note-ons and an allNotesOff every tenth round must
 * leave the allocation count at zero.
 */
#include <gtest/gtest.h>

#include "engine/synth/VornakAnalogDSPKernel.h"
#include "tests/processor/AllocationCounter.h"

namespace
{
// Empty overrides leave MidiKernel's own intake as the only work. The using-declaration makes
// handleKeyboardMidi public here, so the test can drain the queue.
class LeanKernel : public MidiKernel
{
public:
    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
    using MidiKernel::handleKeyboardMidi;
};

// A busy stream: chords, repeats under the pedal, releases, wheels and MPE expression.
template <typename Kernel>
void playBusyStream (Kernel& k, int round)
{
    auto send = [&k] (int s, int d1, int d2)
    {
        const uint8_t b[3] = { (uint8_t) s, (uint8_t) d1, (uint8_t) d2 };
        k.handleMidiEvent (b, 3, 0, 0);
    };
    send (0xb0, 64, round % 2 ? 127 : 0);
    for (int n = 0; n < 40; ++n)
        send (0x90 | (n % 16), 30 + n, 1 + (n + round) % 127);
    for (int n = 0; n < 40; n += 2)
        send (0x80 | (n % 16), 30 + n, 64);
    for (int ch = 0; ch < 16; ++ch)
    {
        send (0xe0 | ch, round % 128, (round * 3) % 128);
        send (0xd0 | ch, round % 128, 0);
        send (0xb0 | ch, 74, round % 128);
        send (0xb0 | ch, 75, round % 128);
    }
    send (0xb0, 1, round % 128);
    send (0xb0, 113, round % 128);
    send (0xb0, 114, round % 128);
}
} // namespace

TEST (MidiRealTime, IntakeAllocatesNothing)
{
    VornakAnalogDSPKernel product;
    product.prepare();
    LeanKernel lean;

    playBusyStream (product, 0);
    playBusyStream (lean, 0);
    product.allNotesOff();

    AllocationCounter::ScopedCount count;
    for (int round = 1; round < 50; ++round)
    {
        playBusyStream (product, round);
        playBusyStream (lean, round);
        for (int n = 0; n < 8; ++n)
        {
            const uint8_t on[3] = { 0x90, (uint8_t) (60 + n), 100 };
            lean.postKeyboardMidi (on, 3);
        }
        lean.handleKeyboardMidi();
        if (round % 10 == 0)
        {
            product.allNotesOff();
            lean.allNotesOff();
        }
        product.newNoteStamps.clear(); // what the product's call does after using them
    }
    EXPECT_EQ (count.allocations(), 0u);
}
