/*
 * Tests `MidiKernel`, the MIDI layer on its own, through `RecordingKernel`, which overrides each
 * notification hook to count its calls and record note timestamps. `send` turns a list of ints
 * into bytes and passes them to `handleMidiEvent`. `Snapshot` captures held entries, keys, sustain
 * and the per-channel expression arrays so that a test can assert nothing else moved. The tests
 * cover note on and off, bend scaling, controllers and pressure, sustain, controller 75, rejected
 * messages, the deferred all-notes-off, when `process` runs the note step, and keyboard MIDI
 * crossing from another thread through the queue.
 */
#include <gtest/gtest.h>

#include "engine/midi/MidiKernel.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// The MIDI level on its own, recording every notification it sends.
class RecordingKernel : public MidiKernel
{
public:
    // Resets are counted, and parameter changes are ignored, so only MIDI handling shows up in the
    // results.
    void reset() override { ++resets; }
    void applyParameterChange (uint64_t, float, uint64_t) override {}

    void noteOnReceived (int64_t stamp) override { noteOnStamps.push_back (stamp); }
    void noteOffReceived (int64_t stamp) override { noteOffStamps.push_back (stamp); }
    void releaseVelocityChanged (float) override { ++calls.releaseVelocity; }
    void masterPitchBendChanged() override { ++calls.masterBend; }
    void channelPitchBendChanged() override { ++calls.channelBend; }
    void timbreChanged() override { ++calls.timbre; }
    void pressureChanged() override { ++calls.pressure; }
    void controller75Changed() override { ++calls.cc75; }
    void modWheelChanged() override { ++calls.modWheel; }
    void controller113Changed() override { ++calls.cc113; }
    void controller114Changed() override { ++calls.cc114; }
    void notesChanged() override { ++calls.notes; }

    // The last two arguments of `handleMidiEvent` are always 0 here, as they are in the direct
    // calls in the tests below.
    void send (std::initializer_list<int> bytes)
    {
        std::vector<uint8_t> b;
        for (int x : bytes)
            b.push_back ((uint8_t) x);
        handleMidiEvent (b.data(), (int) b.size(), 0, 0);
    }

    // `operator==` compares all ten counters, so a test can assert that exactly one notification
    // fired and no other.
    struct Calls
    {
        int releaseVelocity = 0, masterBend = 0, channelBend = 0, timbre = 0, pressure = 0, cc75 = 0, modWheel = 0,
            cc113 = 0, cc114 = 0, notes = 0;
        bool operator== (const Calls& o) const
        {
            return releaseVelocity == o.releaseVelocity && masterBend == o.masterBend && channelBend == o.channelBend
                   && timbre == o.timbre && pressure == o.pressure && cc75 == o.cc75 && modWheel == o.modWheel
                   && cc113 == o.cc113 && cc114 == o.cc114 && notes == o.notes;
        }
    } calls;

    std::vector<int64_t> noteOnStamps, noteOffStamps;
    int resets = 0;
};

// Everything a MIDI message can change, for before/after comparisons.
struct Snapshot
{
    // The sample offset and the sustain marker of each entry are not captured, so comparisons
    // ignore them.
    std::vector<std::array<int, 3>> entries; // note, velocity, channel
    std::vector<int32_t> keys;
    bool sustain;
    float master, wheel, c113, c114;
    std::array<float, 16> rel, bend, pressure, timbre, c75;

    explicit Snapshot (const MidiKernel& k)
        : keys (k.notes.heldKeys.begin(), k.notes.heldKeys.end()), sustain (k.notes.sustain), master (k.masterPitchBend),
          wheel (k.modWheel), c113 (k.controller113), c114 (k.controller114), rel (k.releaseVelocity),
          bend (k.channelPitchBend), pressure (k.channelPressure), timbre (k.channelTimbre), c75 (k.controller75)
    {
        for (const auto& e : k.notes.entries)
            entries.push_back ({ e.note, e.velocity, e.channel });
    }

    bool operator== (const Snapshot& o) const
    {
        return entries == o.entries && keys == o.keys && sustain == o.sustain && master == o.master && wheel == o.wheel
               && c113 == o.c113 && c114 == o.c114 && rel == o.rel && bend == o.bend && pressure == o.pressure
               && timbre == o.timbre && c75 == o.c75;
    }
};
} // namespace

TEST (MidiKernel, NoteOnOnTheMasterChannelHoldsOneEntry)
{
    RecordingKernel k;
    // Status 0x90 is MIDI channel 1, which is stored as channel index 0.
    k.send ({ 0x90, 60, 100 });

    ASSERT_EQ (k.notes.entries.size(), 1);
    EXPECT_EQ (k.notes.entries[0].note, 60);
    EXPECT_EQ (k.notes.entries[0].velocity, 100);
    EXPECT_EQ (k.notes.entries[0].channel, 0);
    EXPECT_EQ (k.notes.entries[0].offset, 0);
    EXPECT_TRUE (k.midiChanged);
    ASSERT_EQ (k.noteOnStamps.size(), 1u);
    EXPECT_GT (k.noteOnStamps[0], 0);
    // A note-on also fires the controller 75, release velocity and timbre hooks once each, because
    // it resets those values for its channel.
    EXPECT_EQ (k.calls.cc75, 1);
    EXPECT_EQ (k.calls.releaseVelocity, 1);
    EXPECT_EQ (k.calls.timbre, 1);
}

TEST (MidiKernel, NoteOffAndZeroVelocityNoteOnRelease)
{
    RecordingKernel k;
    // Status 0x93 is channel index 3, and that is where the release velocity of 64/127 lands.
    k.send ({ 0x93, 60, 100 });
    k.send ({ 0x93, 62, 100 });
    k.send ({ 0x83, 60, 64 });
    EXPECT_EQ (k.notes.entries.size(), 1);
    EXPECT_FLOAT_EQ (k.releaseVelocity[3], 64.0f / 127.0f);
    EXPECT_EQ (k.noteOffStamps.size(), 1u);

    // A zero-velocity note-on releases like a note-off but carries no release velocity.
    k.midiChanged = false;
    k.send ({ 0x93, 62, 0 });
    EXPECT_TRUE (k.notes.entries.empty());
    EXPECT_TRUE (k.notes.heldKeys.empty());
    EXPECT_TRUE (k.midiChanged);
    EXPECT_EQ (k.releaseVelocity[3], 0.0f);
    EXPECT_EQ (k.noteOffStamps.size(), 2u);
    // The zero-velocity note-on adds a note-off stamp and no note-on stamp, so the note-on count
    // stays at 2.
    EXPECT_EQ (k.noteOnStamps.size(), 2u);

    // Releasing a key that is not held still marks the MIDI state as changed.
    k.midiChanged = false;
    k.send ({ 0x80, 70, 0 });
    EXPECT_TRUE (k.midiChanged);
}

TEST (MidiKernel, ReleaseIgnoresTheChannel)
{
    RecordingKernel k;
    k.send ({ 0x90, 60, 100 });
    k.send ({ 0x95, 60, 90 });
    // Key 60 is held on channel indices 0 and 5. A note-off from index 10 removes both entries.
    k.send ({ 0x8a, 60, 0 });
    EXPECT_TRUE (k.notes.entries.empty());
}

TEST (MidiKernel, MemberChannelBendsSpanPlusMinus48Semitones)
{
    // On the master bend's scale: 0x2000 is 0, each step 48 / 8191 semitones either way.
    struct Case
    {
        int status, d1, d2;
        float semitones;
    };
    // The bend value is `d2 << 7 | d1`. For example, `0xef, 0x00, 0x60` gives 0x3000, which is
    // 4096 steps above 0x2000, so the bend is 48 × 4096 / 8191 on channel index 15. A value of 0
    // clamps to −48, the same as a value of 1.
    const Case cases[] = {
        { 0xe1, 0x00, 0x40, 0.0f },                     // 0x2000 on MIDI channel 2
        { 0xe1, 0x7f, 0x7f, 48.0f },                    // 0x3FFF
        { 0xe1, 0x00, 0x00, -48.0f },                   // 0
        { 0xe1, 0x01, 0x00, -48.0f },                   // 1, as far below 0x2000 as 0x3FFF is above
        { 0xef, 0x00, 0x60, 48.0f * 4096.0f / 8191.0f }, // 0x3000 on MIDI channel 16
        { 0xe5, 0x00, 0x20, -48.0f * 4096.0f / 8191.0f }, // 0x1000
        { 0xe5, 0x01, 0x40, 48.0f / 8191.0f },           // 0x2001
    };
    for (const auto& c : cases)
    {
        RecordingKernel k;
        k.send ({ c.status, c.d1, c.d2 });
        const auto ch = (size_t) (c.status & 0x0f);
        EXPECT_FLOAT_EQ (k.channelPitchBend[ch], c.semitones) << std::hex << c.status << " " << c.d2 << " " << c.d1;
        EXPECT_EQ (k.calls.channelBend, 1);
        // A member bend leaves the master bend and channel index 0 at zero.
        EXPECT_EQ (k.masterPitchBend, 0.0f);
        EXPECT_EQ (k.channelPitchBend[0], 0.0f);
    }
}

TEST (MidiKernel, MasterBendHasFourteenBitsAndIsSymmetric)
{
    // 0x2000 is 0, and a value k steps above it bends as far up as k steps below bends down:
    // each step is 1/8191, so 0x3FFF and 0x0001 reach +-1 and 0x0000 stays at -1.
    struct Case
    {
        int d1, d2;
        float bend;
    };
    // For `{0x7f, 0}`, the value is 127, and 127 − 8192 = −8065 steps. For `{0, 127}`, the value
    // is 16256, and 16256 − 8192 = 8064 steps.
    const Case cases[] = {
        { 0, 64, 0.0f },
        { 1, 64, 1.0f / 8191.0f },
        { 0x7f, 63, -1.0f / 8191.0f },
        { 0x7f, 127, 1.0f },
        { 1, 0, -1.0f },
        { 0, 0, -1.0f },
        { 0, 96, 4096.0f / 8191.0f },
        { 0, 32, -4096.0f / 8191.0f },
        { 0x7f, 0, -8065.0f / 8191.0f },
        { 0, 127, 8064.0f / 8191.0f },
    };
    for (const auto& c : cases)
    {
        RecordingKernel k;
        k.send ({ 0xe0, c.d1, c.d2 });
        EXPECT_FLOAT_EQ (k.masterPitchBend, c.bend) << "d1 " << c.d1 << " d2 " << c.d2;
        EXPECT_EQ (k.calls.masterBend, 1);
        EXPECT_EQ (k.calls.channelBend, 0);
    }
}

TEST (MidiKernel, ControllersAndPressure)
{
    struct Case
    {
        std::vector<int> msg;
        std::function<float (const MidiKernel&)> read;
        float expected;
    };
    // Pressure follows a squared curve: 64 gives (64/127)² = 4096/16129. The mod wheel is global,
    // while timbre (controller 74) is stored per channel. Controllers 113 and 114 are bipolar,
    // with 0 giving −1, 64 giving 0 and 127 giving 1.
    const std::vector<Case> cases = {
        { { 0xd0, 127 }, [] (const MidiKernel& k) { return k.channelPressure[0]; }, 1.0f },
        { { 0xd4, 64 }, [] (const MidiKernel& k) { return k.channelPressure[4]; }, 4096.0f / 16129.0f },
        { { 0xd4, 0 }, [] (const MidiKernel& k) { return k.channelPressure[4]; }, 0.0f },
        { { 0xb0, 1, 127 }, [] (const MidiKernel& k) { return k.modWheel; }, 1.0f },
        { { 0xb7, 1, 64 }, [] (const MidiKernel& k) { return k.modWheel; }, 64.0f / 127.0f }, // any channel
        { { 0xb2, 74, 127 }, [] (const MidiKernel& k) { return k.channelTimbre[2]; }, 1.0f },
        { { 0xb2, 74, 0 }, [] (const MidiKernel& k) { return k.channelTimbre[2]; }, 0.0f },
        { { 0xb9, 113, 0 }, [] (const MidiKernel& k) { return k.controller113; }, -1.0f },
        { { 0xb0, 113, 64 }, [] (const MidiKernel& k) { return k.controller113; }, 0.0f },
        { { 0xb3, 114, 127 }, [] (const MidiKernel& k) { return k.controller114; }, 1.0f },
    };
    for (const auto& c : cases)
    {
        RecordingKernel k;
        std::vector<uint8_t> bytes (c.msg.begin(), c.msg.end());
        k.handleMidiEvent (bytes.data(), (int) bytes.size(), 0, 0);
        EXPECT_FLOAT_EQ (c.read (k), c.expected) << std::hex << c.msg[0] << " " << c.msg[1];
    }
}

TEST (MidiKernel, Controller114ChangesOnlyItsOwnValue)
{
    RecordingKernel k;
    k.send ({ 0x90, 60, 100 });
    const Snapshot before (k);
    const auto callsBefore = k.calls;

    // Status 0xb5 is channel index 5, yet the test expects only `c114` to change, to (100 − 64) /
    // 63, and only its own hook to fire.
    k.send ({ 0xb5, 114, 100 });

    Snapshot expected = before;
    expected.c114 = (100.0f - 64.0f) / 63.0f;
    EXPECT_TRUE (Snapshot (k) == expected);
    auto expectedCalls = callsBefore;
    expectedCalls.cc114 += 1;
    EXPECT_TRUE (k.calls == expectedCalls);
}

TEST (MidiKernel, SustainPedalThreshold)
{
    struct Case
    {
        int value;
        bool down;
    };
    // The pedal counts as down from 64 upward. Every value, even one that leaves it up, marks the
    // MIDI state as changed.
    for (auto c : { Case { 0, false }, Case { 63, false }, Case { 64, true }, Case { 127, true } })
    {
        RecordingKernel k;
        k.send ({ 0xb0, 64, c.value });
        EXPECT_EQ (k.notes.sustain, c.down) << c.value;
        EXPECT_TRUE (k.midiChanged);
    }
}

TEST (MidiKernel, SustainedNotesEndWhenThePedalLifts)
{
    RecordingKernel k;
    k.send ({ 0x90, 60, 100 });
    k.send ({ 0xb3, 64, 127 }); // the pedal works from any channel
    k.send ({ 0x80, 60, 0 });
    // A note-off while the pedal is down keeps the entry and marks it as released by sustain.
    EXPECT_EQ (k.notes.entries.size(), 1);
    EXPECT_TRUE (k.notes.entries[0].releasedBySustain);

    k.send ({ 0x90, 60, 50 }); // pressed again under the pedal, still down
    k.send ({ 0x90, 64, 70 });
    k.send ({ 0xb0, 64, 0 });

    // Lifting ends both entries of key 60, including the one still down; key 64 stays.
    ASSERT_EQ (k.notes.entries.size(), 1);
    EXPECT_EQ (k.notes.entries[0].note, 64);
}

TEST (MidiKernel, Controller75NeedsAHeldNoteOnItsChannel)
{
    RecordingKernel k;
    // The note is held on channel index 2 only.
    k.send ({ 0x92, 60, 100 });

    k.send ({ 0xb3, 75, 127 });
    // Index 3 has no held note, so the value is ignored and no hook fires.
    EXPECT_EQ (k.controller75[3], 0.0f);
    EXPECT_EQ (k.calls.cc75, 1); // the note-on's own clearing only

    k.send ({ 0xb2, 75, 127 });
    EXPECT_FLOAT_EQ (k.controller75[2], 1.0f);
    k.send ({ 0xb2, 75, 0 });
    EXPECT_FLOAT_EQ (k.controller75[2], -1.0f);
    // The count is 3: one from the note-on and one for each of the two accepted controller values
    // on index 2.
    EXPECT_EQ (k.calls.cc75, 3);

    // The next note-on of the channel starts it from the centre again.
    k.send ({ 0x92, 64, 100 });
    EXPECT_EQ (k.controller75[2], 0.0f);
}

TEST (MidiKernel, DataBytesAbove127ChangeNothing)
{
    // Each message has one data byte above 127, in every position the handler reads, across
    // note-off, note-on, controller, pressure and both kinds of bend.
    const std::vector<std::vector<int>> messages = {
        { 0x80, 60, 200 }, { 0x80, 200, 0 },  { 0x90, 200, 100 }, { 0x90, 60, 128 }, { 0xb0, 1, 200 },
        { 0xb0, 64, 255 }, { 0xb0, 200, 10 }, { 0xd0, 128 },      { 0xe0, 0, 200 },  { 0xe3, 200, 64 },
    };
    for (const auto& m : messages)
    {
        RecordingKernel k;
        k.send ({ 0x90, 60, 100 });
        k.send ({ 0xb0, 75, 100 }); // give controller 75 a value that a note-on would clear
        k.midiChanged = false;
        const Snapshot before (k);

        std::vector<uint8_t> bytes (m.begin(), m.end());
        k.handleMidiEvent (bytes.data(), (int) bytes.size(), 0, 0);

        Snapshot expected = before;
        if (m[0] == 0x90)
            expected.c75[0] = 0.0f; // a note-on clears its channel's controller 75 before the check
        EXPECT_TRUE (Snapshot (k) == expected) << std::hex << m[0] << " " << m[1];
        EXPECT_FALSE (k.midiChanged);
    }
}

TEST (MidiKernel, OtherMessagesAreIgnored)
{
    // Polyphonic key pressure, program change, clock, active sensing, controller 7 and controller
    // 123 are all ignored. Controller 123 in particular does not release the held note.
    const std::vector<std::vector<int>> messages = {
        { 0xa0, 60, 100 }, { 0xc0, 5 }, { 0xf8 }, { 0xfe }, { 0xb0, 7, 100 }, { 0xb0, 123, 0 },
    };
    for (const auto& m : messages)
    {
        RecordingKernel k;
        k.send ({ 0x90, 60, 100 });
        k.midiChanged = false;
        const Snapshot before (k);
        const auto callsBefore = k.calls;
        std::vector<uint8_t> bytes (m.begin(), m.end());
        k.handleMidiEvent (bytes.data(), (int) bytes.size(), 0, 0);
        EXPECT_TRUE (Snapshot (k) == before);
        EXPECT_TRUE (k.calls == callsBefore);
        EXPECT_FALSE (k.midiChanged);
    }

    // Messages cut short are dropped rather than read as value 0 (a release, pedal up).
    RecordingKernel k;
    k.send ({ 0x90, 60, 100 });
    // The pedal is held down so that a truncated `{0xb0, 64}` read as value 0 would visibly lift
    // it.
    k.send ({ 0xb0, 64, 127 });
    k.midiChanged = false;
    const Snapshot before (k);
    const auto callsBefore = k.calls;
    for (const auto& m :
         std::vector<std::vector<int>> { { 0x90 }, { 0x90, 60 }, { 0x80, 60 }, { 0xb0, 64 }, { 0xe0, 0 }, { 0xd0 } })
    {
        std::vector<uint8_t> bytes (m.begin(), m.end());
        k.handleMidiEvent (bytes.data(), (int) bytes.size(), 0, 0);
    }
    // A null pointer with size 3 is also ignored.
    k.handleMidiEvent (nullptr, 3, 0, 0);
    EXPECT_TRUE (Snapshot (k) == before);
    EXPECT_TRUE (k.calls == callsBefore);
    EXPECT_FALSE (k.midiChanged);
}

TEST (MidiKernel, AllNotesOffIsCarriedOutByTheNextCallAndKeepsExpression)
{
    RecordingKernel k;
    k.send ({ 0x91, 60, 100 });
    k.send ({ 0xb0, 64, 127 });
    k.send ({ 0xe1, 0, 0x60 });
    k.send ({ 0xd1, 100 });
    k.send ({ 0xb0, 1, 100 });
    k.midiChanged = false;

    // Asked from any thread, it touches nothing until the audio thread's next call.
    k.allNotesOff();
    // The request alone changes nothing: the entry is still held, no reset has run, and the state
    // is not marked as changed.
    EXPECT_EQ (k.notes.entries.size(), 1u);
    EXPECT_EQ (k.resets, 0);
    EXPECT_FALSE (k.midiChanged);

    k.process (0, 0, 0);
    EXPECT_TRUE (k.notes.entries.empty());
    EXPECT_TRUE (k.notes.heldKeys.empty());
    EXPECT_FALSE (k.notes.sustain);
    EXPECT_TRUE (k.notes.changed);
    EXPECT_EQ (k.calls.notes, 1) << "the call passes the emptied notes on";
    EXPECT_EQ (k.resets, 1);
    // The bend set earlier by `0xe1, 0, 0x60` survives the reset, along with pressure and the mod
    // wheel.
    EXPECT_FLOAT_EQ (k.channelPitchBend[1], 48.0f * 4096.0f / 8191.0f);
    EXPECT_GT (k.channelPressure[1], 0.0f);
    EXPECT_GT (k.modWheel, 0.0f);

    // A note that arrives after the request, before the call, is kept: the request clears
    // what was held before it.
    k.send ({ 0x90, 61, 100 });
    k.allNotesOff();
    k.send ({ 0x90, 62, 100 });
    k.process (0, 0, 0);
    ASSERT_EQ (k.notes.entries.size(), 1u);
    EXPECT_EQ (k.notes.entries[0].note, 62);
    EXPECT_EQ (k.resets, 2);

    // Preparing empties the held notes the same way, without a reset.
    k.prepare();
    EXPECT_TRUE (k.notes.entries.empty());
    EXPECT_EQ (k.resets, 2);
}

TEST (MidiKernel, ProcessRunsTheNoteStepOnceAfterAChange)
{
    RecordingKernel k;
    k.process (64, 0, 0);
    // With no pending change, `process` skips the note step.
    EXPECT_EQ (k.calls.notes, 0);

    k.send ({ 0x90, 60, 100 });
    const auto bendsBefore = k.calls.channelBend;
    k.process (64, 0, 0);
    EXPECT_EQ (k.calls.notes, 1);
    // After a change, `process` runs the note step once and also notifies the channel bend once
    // more.
    EXPECT_EQ (k.calls.channelBend, bendsBefore + 1);
    EXPECT_FALSE (k.midiChanged);

    k.process (64, 64, 0);
    // The change flag was cleared by the previous call, so the note step does not run again.
    EXPECT_EQ (k.calls.notes, 1);
}

// The on-screen keyboard plays from the message thread while the audio thread renders and
// handles host MIDI; its notes arrive whole, in order, at the start of an engine call.
TEST (MidiKernel, KeyboardNotesCrossToTheAudioThreadThroughTheQueue)
{
    RecordingKernel k;
    k.send ({ 0x90, 60, 100 });
    const uint8_t down[3] = { 0x90, 72, 90 };
    // `postKeyboardMidi` only queues the message; it is handled at the start of the next
    // `process`.
    ASSERT_TRUE (k.postKeyboardMidi (down, 3));
    EXPECT_EQ (k.notes.entries.size(), 1); // nothing changes before the audio thread's next call

    k.process (32, 0, 0);
    ASSERT_EQ (k.notes.entries.size(), 2);
    EXPECT_EQ (k.notes.entries[1].note, 72);
    EXPECT_EQ (k.calls.notes, 1);

    constexpr int presses = 5000;
    std::atomic<bool> done { false };
    std::thread messageThread (
        [&]
        {
            // Each press is paired with a release of the same key among 80 to 87, so none of these
            // keys is left held. Both posts retry while the queue is full.
            for (int i = 0; i < presses; ++i)
            {
                const uint8_t on[3] = { 0x90, (uint8_t) (80 + i % 8), 100 };
                const uint8_t off[3] = { 0x80, (uint8_t) (80 + i % 8), 0 };
                while (! k.postKeyboardMidi (on, 3))
                    std::this_thread::yield();
                while (! k.postKeyboardMidi (off, 3))
                    std::this_thread::yield();
            }
            done = true;
        });

    int calls = 0;
    while (! done.load())
    {
        // Host MIDI and `process` run on this thread while the other thread posts, as they would
        // with an audio thread.
        k.send ({ 0xb0, 1, calls % 128 }); // host MIDI meanwhile
        k.process (16, 0, 0);
        ++calls;
    }
    messageThread.join();
    // A final call drains whatever was queued after the loop's last `process`.
    k.process (16, 0, 0);

    // Every queued message must arrive exactly once: 2 + 5000 note-ons and 5000 note-offs. Only
    // keys 60 and 72 remain held, in their original order.
    EXPECT_EQ ((int) k.noteOnStamps.size(), 2 + presses);
    EXPECT_EQ ((int) k.noteOffStamps.size(), presses);
    ASSERT_EQ (k.notes.entries.size(), 2);
    EXPECT_EQ (k.notes.entries[0].note, 60);
    EXPECT_EQ (k.notes.entries[1].note, 72);
}
