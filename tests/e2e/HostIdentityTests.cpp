#include <gtest/gtest.h>

#include "e2e/HostedPexis.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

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
    EXPECT_LE (p->getNumPrograms(), 1);
}

TEST (HostIdentity, TheProgramListNamesItsOneProgram)
{
    // The wrapper lists the processor's one program to every host that asks the module for its
    // program lists; a program without a name is a fault there. JUCE's own host reads the list
    // only for modules with several programs, so this asks the module's component directly.
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    auto p = HostedPexis::create();
    ASSERT_NE (p, nullptr);
    ComponentOf finder;
    p->getExtensions (finder);
    ASSERT_NE (finder.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (finder.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    const auto lists = units->getProgramListCount();
    EXPECT_EQ (lists, 1);
    for (Steinberg::int32 l = 0; l < lists; ++l)
    {
        Steinberg::Vst::ProgramListInfo info {};
        ASSERT_EQ (units->getProgramListInfo (l, info), Steinberg::kResultOk);
        EXPECT_EQ (info.programCount, 1);
        for (Steinberg::int32 k = 0; k < info.programCount; ++k)
        {
            Steinberg::Vst::String128 name {};
            ASSERT_EQ (units->getProgramName (info.id, k, name), Steinberg::kResultOk);
            juce::String text;
            for (int i = 0; i < 128 && name[i] != 0; ++i)
                text += (juce::juce_wchar) name[i];
            EXPECT_EQ (text, "Default") << "list " << l << ", program " << k;
        }
    }
    units->release();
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
    struct Case
    {
        const char* name;
        juce::AudioChannelSet set;
        bool accepted;
    };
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
