#pragma once

#include "engine/synth/VornakAnalogDSPKernel.h"
#include "processor/InstrumentProcessor.h"
#include "processor/PexisProcessor.h"

#include <array>
#include <atomic>
#include <string>

/*  A product engine that writes what the processor asks of it into a fixed log (no allocation,
    so the log can run inside allocation-counting tests): every MIDI message and every render
    call, in order, plus the setParameter calls and whether a reset was already requested, and
    the note starts the engine marked. */
struct RecordingKernel : VornakAnalogDSPKernel
{
    struct Entry
    {
        enum Kind
        {
            Midi,
            Render
        } kind;
        uint8_t status = 0, data1 = 0;
        int64_t stamp = 0;
        uint64_t start = 0, frames = 0;
        bool noteStart = false; // a render whose first frame a note-on marked
    };

    void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t stamp, int64_t position) override
    {
        if (count < log.size())
            log[count++] = { Entry::Midi, bytes[0], numBytes > 1 ? bytes[1] : (uint8_t) 0, stamp, 0, 0 };
        VornakAnalogDSPKernel::handleMidiEvent (bytes, numBytes, stamp, position);
    }

    void process (uint64_t frames, uint64_t start, int mode) override
    {
        if (count < log.size())
            log[count++] = { Entry::Render, 0, 0, 0, start, frames, noteTriggers[0] == 1.0f };
        for (const auto stamp : newNoteStamps)
            if (ageStampCount < ageStamps.size())
                ageStamps[ageStampCount++] = stamp;
        VornakAnalogDSPKernel::process (frames, start, mode);
    }

    void noteOnReceived (int64_t stamp) override
    {
        if (noteOnStampCount < noteOnStamps.size())
            noteOnStamps[noteOnStampCount++] = stamp;
        VornakAnalogDSPKernel::noteOnReceived (stamp);
    }

    void setParameter (int index, float value, uint64_t ramp) override
    {
        ++setParameterCalls;
        if (resetRequested.load())
            ++setParameterCallsAfterResetRequest;
        lastSetIndex = index;
        lastSetValue = value;
        VornakAnalogDSPKernel::setParameter (index, value, ramp);
    }

    /** "R0+100 M90 R100+412": renders as start+frames, MIDI as its status byte in hex. */
    std::string describe() const
    {
        std::string s;
        for (size_t i = 0; i < count; ++i)
        {
            const auto& e = log[i];
            if (! s.empty())
                s += ' ';
            if (e.kind == Entry::Render)
                s += "R" + std::to_string (e.start) + "+" + std::to_string (e.frames);
            else
            {
                char hex[8];
                std::snprintf (hex, sizeof (hex), "M%02X", (unsigned) e.status);
                s += hex;
            }
        }
        return s;
    }

    void clearLog() { count = 0; }

    std::array<Entry, 256> log {};
    size_t count = 0;

    // Not cleared with the log: every note's age stamp as the engine's call saw it, and the
    // engine's own stamp of every note-on.
    std::array<uint64_t, 64> ageStamps {};
    size_t ageStampCount = 0;
    std::array<int64_t, 64> noteOnStamps {};
    size_t noteOnStampCount = 0;
    std::atomic<int> setParameterCalls { 0 }, setParameterCallsAfterResetRequest { 0 };
    int lastSetIndex = -1;
    float lastSetValue = 0.0f;
};

/** The instrument processor around a recording engine. */
struct TestProcessor : InstrumentProcessor
{
    TestProcessor()
        : InstrumentProcessor (std::make_unique<RecordingKernel>(), "test", nullptr, PexisProcessor::makeBuses())
    {}

    RecordingKernel& recorder() { return static_cast<RecordingKernel&> (getKernel()); }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};
