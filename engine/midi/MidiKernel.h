#pragma once

#include "engine/kernel/DSPKernel.h"
#include "engine/midi/MidiEventQueue.h"
#include "engine/midi/MidiStampClock.h"
#include "engine/midi/NotesState.h"

#include <array>

/*
    The engine level that owns the MIDI state: held notes, pedal, wheels and the per-channel MPE
    expression. handleMidiEvent() turns each message into that state and announces every change
    through the notification hooks below, which a product engine overrides.

    Channels are counted from 0: channel 0 is MIDI channel 1 (the master channel), 1..15 are the
    MPE member channels.

    Everything here runs on the audio thread. The on-screen keyboard lives on the message thread,
    so its messages go through a lock-free queue (postKeyboardMidi) that process() drains before
    anything else; the keyboard thus never touches the held notes while a call reads them.

    Note-ons and note-offs are stamped with the instance's running frame position (see
    MidiStampClock) rather than the caller's time stamp, so note starts count the same in a
    real-time session and in an offline bounce at any block size.
*/
class MidiKernel : public DSPKernel
{
public:
    static constexpr int kChannels = 16;

    MidiKernel();
    ~MidiKernel() override;

    void prepare() override;
    /** Any thread: asks for every held note to be dropped and the sound cleared. The audio
        thread carries it out before the next MIDI message or call, whichever comes first, so
        the engine keeps a single writer. */
    void allNotesOff() override;
    void process (uint64_t frames, uint64_t startFrame, int mode) override;
    /** One host MIDI message of numBytes bytes, audio thread. The time stamp and frame position
        are not used: notes are stamped from the frames this instance has rendered. */
    void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t timeStamp, int64_t framePosition) override;
    /** Notes, controllers 1, 64, 74, 75, 113 and 114, channel pressure and pitch bend. */
    bool readsMidiEvent (const uint8_t* bytes, int numBytes) const noexcept override;

    /** Message thread only (one producer): queues a message of 1..3 bytes from the on-screen
        keyboard or its wheels for the start of the next process() call. False when the queue is
        full or the message does not fit; the message is then dropped. */
    bool postKeyboardMidi (const uint8_t* bytes, int numBytes) noexcept;

    //==============================================================================================
    // Notifications, audio thread; nothing at this level.
    virtual void noteOnReceived (int64_t /*timeStamp*/) {}
    virtual void noteOffReceived (int64_t /*timeStamp*/) {}
    virtual void releaseVelocityChanged (float /*value*/) {}
    virtual void masterPitchBendChanged() {}
    virtual void channelPitchBendChanged() {}
    virtual void timbreChanged() {}
    virtual void pressureChanged() {}
    virtual void controller75Changed() {}
    virtual void modWheelChanged() {}
    virtual void controller113Changed() {}
    virtual void controller114Changed() {}
    virtual void notesChanged() {}

    virtual bool isMidiEnabled() const { return true; }

    //==============================================================================================
    NotesState notes;
    float masterPitchBend = 0.0f;  // -1..+1, 14 bits: 0x2000 is 0, each step 1/8191
    float modWheel = 0.0f;         // 0..1
    float controller113 = 0.0f;    // -1..+1
    float controller114 = 0.0f;    // -1..+1
    std::atomic<bool> midiChanged { false }; // held notes, sustain or note handling changed since the last process()
    std::array<float, kChannels> releaseVelocity {};
    std::array<float, kChannels> channelPitchBend {}; // semitones, -48..+48, on the master bend's scale
    std::array<float, kChannels> channelPressure {};  // 0..1
    std::array<float, kChannels> channelTimbre {};    // 0..1
    std::array<float, kChannels> controller75 {};     // -1..+1

protected:
    /** Feeds the queued keyboard messages into handleMidiEvent(); audio thread. */
    void handleKeyboardMidi();

    /** Audio thread: carries out a pending allNotesOff() request. */
    void takeAllNotesOffRequest() noexcept;

    /** Audio thread: the keys down are forgotten, their later releases finding nothing; the
        pedal stays as the player holds it. For a reset that clears the voices playing them:
        dealt out again with the next note, they would come back with new attacks. */
    void forgetHeldKeys() noexcept;

private:
    void handleController (size_t channel, int controller, int value);
    void clearHeldNotes() noexcept;

    MidiStampClock midiClock;
    MidiEventQueue keyboardQueue;
    std::atomic<bool> allNotesOffRequested { false };
};
