/*
 * Finds the plug-in class in the built VST3 bundle once, creates instances from it, and moves the
 * module's component state in and out. JUCE's VST3 host keeps that state as base64 text inside its
 * own XML. componentState unwraps this text, restoreComponentState wraps a block the same way, and
 * restoreValues builds a parameter block and passes it through restoreComponentState.
 */
#include "e2e/HostedPexis.h"

#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

namespace HostedPexis
{
const juce::PluginDescription& description()
{
    // The static local runs the scan once per process. If the bundle yields no types, the result
    // is an empty description, which create detects by its empty name.
    static const juce::PluginDescription found = []
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, DawHost::moduleFileToLoad (juce::File (PEXIS_VST3_BUNDLE)));
        return types.isEmpty() ? juce::PluginDescription() : *types.getFirst();
    }();
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize)
{
    const auto& desc = description();
    EXPECT_TRUE (desc.name.isNotEmpty()) << "no plug-in class found in " << PEXIS_VST3_BUNDLE;
    // EXPECT_TRUE marks the test failed but does not return, so the empty case must return null
    // here.
    if (desc.name.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (desc, sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
{
        // JUCE's VST3 host wraps the component and controller states as base64 in its own XML.
    juce::MemoryBlock outer, component;
    instance.getStateInformation (outer);
    // If the state is not JUCE binary XML or has no IComponent child, an empty block comes back.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (outer.getData(), (int) outer.getSize()))
        if (const auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

void restoreComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    // Only the component state is wrapped, and the controller state is left out.
    juce::XmlElement outer ("VST3PluginState");
    outer.createNewChildElement ("IComponent")->addTextElement (block.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (outer, wrapped);
    instance.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

void restoreValues (juce::AudioPluginInstance& instance, const std::map<std::string, float>& plainValues)
{
    VornakAnalogParameterList table;
    juce::XmlElement state ("Parameters");
    for (const auto* p : table.getHostParameters())
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", juce::String (p->id));
        const auto given = plainValues.find (p->id);
        // Each value is written as a plain value. Table parameters missing from the map take their
        // default, and map IDs not in the table are ignored.
        param->setAttribute ("value", given != plainValues.end() ? given->second : p->defaultValue);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    restoreComponentState (instance, block);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    return DawHost::findParameter (instance, id);
}
}
