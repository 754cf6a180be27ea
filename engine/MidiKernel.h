#pragma once

#include "engine/DSPKernel.h"
#include "engine/NotesState.h"

#include <array>

/*
    The engine level that owns the MIDI state: held notes, pedal, wheels and the per-channel MPE
    expression. handleMidiEvent() turns each message into that state and announces every change
    through the notification hooks below, which a product engine overrides.

    Channels are counted from 0: channel 0 is MIDI channel 1 (the master channel), 1..15 are the
    MPE member channels.
*/
class MidiKernel : public DSPKernel
{
public:
    static constexpr int kChannels = 16;

    MidiKernel();
    ~MidiKernel() override;

    void prepare() override;
    void allNotesOff() override;
    void process (uint64_t frames, uint64_t startFrame, int mode) override;
    void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t timeStamp, int64_t framePosition) override;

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
    float masterPitchBend = 0.0f;  // -1..+1
    float modWheel = 0.0f;         // 0..1
    float controller113 = 0.0f;    // -1..+1
    float controller114 = 0.0f;    // -1..+1
    bool midiChanged = false;      // held notes or sustain changed since the last process()
    std::array<float, kChannels> releaseVelocity {};
    std::array<float, kChannels> channelPitchBend {}; // semitones, -48..+48
    std::array<float, kChannels> channelPressure {};  // 0..1
    std::array<float, kChannels> channelTimbre {};    // 0..1
    std::array<float, kChannels> controller75 {};     // -1..+1
};
