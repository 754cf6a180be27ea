/*
 * Passes incoming MIDI on to an optional on-screen keyboard and renders engine blocks into at most
 * two output channels. Keyboard calls go only through withKeyboard, which counts itself in flight
 * around its load of the pointer. setPerformanceDelegate stores the new pointer, then waits for
 * that count to drain. The destructor clears the delegate before the members go.
 */
#include "processor/InstrumentProcessor.h"

#include <thread>

InstrumentProcessor::~InstrumentProcessor() { setPerformanceDelegate (nullptr); }

void InstrumentProcessor::setPerformanceDelegate (InstrumentProcessorDelegate* delegate)
{
    performanceDelegate.store (delegate);
    // Yields instead of blocking, so the other side needs no lock. The wait ends once every call
    // that may have loaded the old pointer has lowered the count.
    while (mirrorCallsInFlight.load() != 0)
        std::this_thread::yield();
}

template <typename Function>
void InstrumentProcessor::withKeyboard (Function&& f)
{
    // Sequentially consistent on both sides: either this load sees the cleared pointer, or the
    // clearing thread sees the raised count and waits.
    mirrorCallsInFlight.fetch_add (1);
    if (auto* keyboard = performanceDelegate.load())
        f (*keyboard);
    mirrorCallsInFlight.fetch_sub (1);
}

void InstrumentProcessor::mirrorMidiMessages (juce::MidiBufferIterator first, juce::MidiBufferIterator last)
{
    // A relaxed early-out skips the counter traffic when no keyboard is attached; withKeyboard
    // still checks the pointer again.
    if (performanceDelegate.load (std::memory_order_relaxed) == nullptr)
        return;

    withKeyboard (
        [&] (InstrumentProcessorDelegate& keyboard)
        {
            for (auto it = first; it != last; ++it)
            {
                const auto event = *it;
                // A one-byte message carries no note or controller number.
                if (event.numBytes < 2)
                    continue;

                const int status = event.data[0];
                const int kind = status & 0xf0;
                const int d1 = event.data[1];
                const int d2 = event.numBytes > 2 ? event.data[2] : 0;

                // A note-on with velocity 0 counts as a note-off. Pitch bend joins the LSB and the
                // MSB (0x00, 0x40 gives 8192/16383 ≈ 0.5). Pitch bend and the mod wheel match only
                // the exact status bytes, while controllers 113 and 114 match any channel and map
                // 0..127 to -1..+1.
                if (kind == 0x90 && d2 > 0)
                    keyboard.noteOn (d1, false);
                else if (kind == 0x80 || kind == 0x90)
                    keyboard.noteOff (d1, false);
                else if (status == 0xe0)
                    keyboard.pitchWheelMoved ((float) (d2 * 128 + d1) / 16383.0f);
                else if (status == 0xb0 && d1 == 1)
                    keyboard.modWheelMoved ((float) d2 / 127.0f);
                else if (kind == 0xb0 && d1 == 113)
                    controller113Changed ((float) d2 / 127.0f * 2.0f - 1.0f);
                else if (kind == 0xb0 && d1 == 114)
                    controller114Changed ((float) d2 / 127.0f * 2.0f - 1.0f);
            }
        });
}

void InstrumentProcessor::renderBlock (juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t startFrame)
{
    // A mono buffer gives {channel 0, nullptr}, and the engine receives that null pointer.
    const int channels = std::min ({ 2, buffer.getNumChannels(), getTotalNumOutputChannels() });
    for (int c = 0; c < 2; ++c)
        outputChannels[c] = c < channels ? buffer.getWritePointer (c) : nullptr;

    auto& engine = getKernel();
    engine.outputs = outputChannels;
    engine.process (frames, startFrame, 0);
}

void InstrumentProcessor::allNotesOff()
{
    // After the base class, all 128 keys are released on the keyboard too.
    PluginProcessor::allNotesOff();
    withKeyboard (
        [] (InstrumentProcessorDelegate& keyboard)
        {
            for (int note = 0; note < 128; ++note)
                keyboard.noteOff (note, false);
        });
}
