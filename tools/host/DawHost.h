#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/*
    Plays blocks straight through a hosted VST3 module's audio processor the way a DAW does:
    notes go as note events; controllers, channel pressure and pitch bend go as points of the
    module's MIDI-controller parameters, each at its own frame (the module maps them back to MIDI
    at those frames). JUCE's own host, `processBlock`, sends each of those as one value at the
    start of the block (only the block's last value counts), which would move every controller to
    the block's start and make the sound depend on the block size.

    The transport plays from the block's sample position at a fixed tempo in 4/4. Works on a
    prepared instance, whose `processBlock` must then not be called. Shared by the render tool
    and the end-to-end tests.
*/
class DawHost
{
public:
    DawHost (juce::AudioPluginInstance&, double sampleRate, double tempo = 120.0);
    ~DawHost();

    /** Whether the module's processor and its MIDI-controller parameters were found. */
    bool isValid() const;

    /** What the framework's VST3 loader is given for a module: the bundle itself, except on
        Windows, where the loader opens the library in it (Contents/x86_64-win/<name>.vst3) as
        Windows hosts do. A path that is no bundle folder is returned as it is. */
    static juce::String moduleFileToLoad (const juce::File& bundle);

    /** The parameter named by this ID (the module names each parameter by its ID), or null. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& id);

    /** One of the module's parameters, by ID and by the text it shows (the module converts it),
        set at the first frame of the next block. False when the module has no such parameter. */
    bool setParameterText (const juce::String& id, const juce::String& text);

    /** Renders buffer.getNumSamples() frames (at most the block size prepared) into the buffer,
        whose channels are those of the module's output bus. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::int64 samplePosition);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
