#pragma once

#include "tools/host/DawHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>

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

    /** Restores, as a host restoring a project would, a state with every host parameter at its
        default but those given here (plain values by parameter ID). */
void restoreValues (juce::AudioPluginInstance&, const std::map<std::string, float>& plainValues);

    /** Our own parameters only: the wrapper appends its bypass and MIDI-controller parameters
        after them, which tests ignore. */
constexpr int kOwnParameterCount = 151;
}
