#include <gtest/gtest.h>

#include "e2e/HostedPexis.h"

TEST (HostIdentity, ModulePresentsItsNameMakerVersionAndKind)
{
    const auto& d = HostedPexis::description();
    EXPECT_EQ (d.name, "VORNAK Pexis");
    EXPECT_EQ (d.manufacturerName, "VORNAK");
    EXPECT_EQ (d.version, "1.5.0");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    auto p = HostedPexis::create();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "VORNAK Pexis");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
    // One program with an empty name: the VST3 wrapper publishes no program list for it.
    EXPECT_LE (p->getNumPrograms(), 1);
}

TEST (HostIdentity, OutputBusAcceptsMonoAndStereoOnly)
{
    auto p = HostedPexis::create();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p->getMainBusNumOutputChannels(), 2);

    // A disabled output is not in this table: the VST3 wrapper lets a host switch any bus off
    // without asking the processor (and discards that bus's output), so the processor's refusal
    // of a disabled output is checked in the library tests instead.
    struct Case { const char* name; juce::AudioChannelSet set; bool accepted; };
    const Case cases[] = {
        { "mono", juce::AudioChannelSet::mono(), true },
        { "stereo", juce::AudioChannelSet::stereo(), true },
        { "5.1", juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.set);
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }

    // A layout the module accepted is the one it then renders with.
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p->setBusesLayout (mono));
    EXPECT_EQ (p->getMainBusNumOutputChannels(), 1);
}
