#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/*
    Loads the built VST3 bundle the way a host does: scan the bundle with JUCE's VST3 format,
    then instantiate the first (only) plug-in class it describes. Everything a host can see —
    parameters, buses, state — goes through the VST3 interfaces of the real module, so these
    tests also cover the wrapper and the factory.
*/
namespace HostedPexis
{
    /** The plug-in description found in the bundle (scanned once per test run). */
    const juce::PluginDescription& description();

    /** A fresh instance with a stereo output, not yet prepared. Fails the calling test when the
        bundle cannot be loaded. */
    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 44100.0, int blockSize = 512);

    /** The parameter named by this ID (the module names each parameter by its ID), or null. */
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& id);

    /** The module's own state block as the host stores it (the VST3 component state). */
    juce::MemoryBlock componentState (juce::AudioPluginInstance&);

    /** Hands a state block to the module as a host restoring a project would. */
    void restoreComponentState (juce::AudioPluginInstance&, const juce::MemoryBlock&);

    /** Our own parameters only: the wrapper appends its bypass and MIDI-controller parameters
        after them, which tests ignore. */
    constexpr int kOwnParameterCount = 151;

    /** Plays blocks straight through the module's audio processor the way a DAW does: notes go
        as note events; controllers, channel pressure and pitch bend go as points of the
        module's MIDI-controller parameters, each at its own frame (the module maps them back to
        MIDI at those frames). JUCE's own host, `processBlock`, sends each of those as one value
        at the start of the block, which would hide when a controller moved. The transport runs
        at 120 BPM in 4/4 from the block's sample position. Works on a prepared instance, whose
        `processBlock` must then not be called. */
    class DawHost
    {
    public:
        DawHost (juce::AudioPluginInstance&, double sampleRate);
        ~DawHost();

        /** Whether the module's processor and its MIDI-controller parameters were found. */
        bool isValid() const;

        /** One of our parameters, by ID and by the text it shows (the module converts it), set at
            the first frame of the next block. False when the module has no such parameter. */
        bool setParameterText (const juce::String& id, const juce::String& text);

        /** Renders buffer.getNumSamples() frames (at most the block size prepared) into the
            buffer's first two channels. */
        void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::int64 samplePosition);

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;
    };
}
