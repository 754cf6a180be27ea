#pragma once

#include "ui/keyboard/InstrumentProcessorDelegate.h"
#include "processor/PluginProcessor.h"

#include <atomic>

/*
    An instrument: MPE input, the render call into the engine and the on-screen keyboard mirror.

    The keyboard (performanceDelegate) is set and cleared by the editor on the message thread
    while the audio thread mirrors notes into it. The hand-over is an atomic pointer plus a count
    of mirror calls in flight: the audio thread raises the count before it loads the pointer and
    lowers it when done; setPerformanceDelegate() swaps the pointer and then waits for the count
    to reach zero, so once it returns no audio-thread call can still be inside the old keyboard,
    which the editor may then delete. The audio thread itself never waits.
*/
class InstrumentProcessor : public PluginProcessor
{
public:
    using PluginProcessor::PluginProcessor;
    ~InstrumentProcessor() override;

    bool supportsMPE() const override { return true; }
    bool hasKeyboard() const override { return true; }

    void mirrorMidiMessages (juce::MidiBufferIterator first, juce::MidiBufferIterator last) override;
    void renderBlock (juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t startFrame) override;
    void allNotesOff() override;

    virtual void controller113Changed (float) {}
    virtual void controller114Changed (float) {}

    /** Message thread. When it returns, the previous keyboard is no longer in use. */
    void setPerformanceDelegate (InstrumentProcessorDelegate* delegate);
    InstrumentProcessorDelegate* getPerformanceDelegate() const noexcept { return performanceDelegate.load(); }

private:
    // Runs f(keyboard) when a keyboard is attached, safely against its removal.
    template <typename Function>
    void withKeyboard (Function&& f);

    std::atomic<InstrumentProcessorDelegate*> performanceDelegate { nullptr };
    std::atomic<int> mirrorCallsInFlight { 0 };
    float* outputChannels[2] = { nullptr, nullptr };
};
