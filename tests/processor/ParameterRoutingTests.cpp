/*
 * Checks how the processor connects its host parameters to the engine. The tests check that the
 * host list follows the kernel's parameter table in order, with the matching JUCE parameter class
 * and range for each entry. They check that a host change reaches the engine's setParameter once,
 * as a plain value taken from a 0.001 grid, and that randomising is undoable and requests its
 * reset last. They also check that queued values reach the host through the message loop and that
 * host changes mark the preset modified. The assertions read the recording kernel's counters and
 * last-set fields, and further tests pin the fixed answers to host queries and the output bus
 * rule.
 */
#include <gtest/gtest.h>

#include "parameters/Parameter.h"
#include "parameters/VornakAnalogParameterList.h"
#include "processor/ProcessorTestSupport.h"

namespace
{
// Looks up a host parameter by its string ID and records a test failure naming the ID when none
// exists.
juce::RangedAudioParameter& hostParameter (PluginProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    EXPECT_NE (parameter, nullptr) << id;
    return *parameter;
}

using namespace ParameterIndex;
}

TEST (ParameterRouting, HostParametersFollowTheTableWithTheirKinds)
{
    TestProcessor p;
    const auto& hostList = p.getKernel().getParameterList().getHostParameters();
    const auto& params = p.getParameters();
    // The host sees exactly 151 parameters. The loop below compares by position, so the Nth host
    // parameter must come from the Nth entry of the kernel's host list.
    ASSERT_EQ (params.size(), 151);

    for (size_t i = 0; i < hostList.size(); ++i)
    {
        const auto& entry = *hostList[i];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (entry.id));
        // The display name is the ID itself, and every parameter carries version hint 0.
        EXPECT_EQ (ranged->getName (1024), juce::String (entry.id));
        EXPECT_EQ (ranged->getVersionHint(), 0);

        // The entry's type picks the JUCE class. Integer entries become AudioParameterInt with the
        // table bounds cast to int, Switch entries become AudioParameterBool, and every other type
        // becomes AudioParameterFloat spanning the table's minimum to maximum.
        switch (entry.type)
        {
            case ParameterType::Integer:
            {
                auto* asInt = dynamic_cast<juce::AudioParameterInt*> (ranged);
                ASSERT_NE (asInt, nullptr) << entry.id;
                EXPECT_EQ (asInt->getRange().getStart(), (int) entry.minimum);
                EXPECT_EQ (asInt->getRange().getEnd(), (int) entry.maximum);
                break;
            }
            case ParameterType::Switch:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr) << entry.id;
                break;
            default:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr) << entry.id;
                EXPECT_EQ (ranged->getNormalisableRange().start, entry.minimum) << entry.id;
                EXPECT_EQ (ranged->getNormalisableRange().end, entry.maximum) << entry.id;
                break;
        }
    }

    // IDs match case-sensitively, so the lower-case spelling is not the same parameter.
    EXPECT_TRUE (p.parameterHasId ("Osc1Tune", Osc1Tune));
    EXPECT_FALSE (p.parameterHasId ("osc1tune", Osc1Tune));
    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), -3.0f);
    EXPECT_EQ (p.getParameterValue (Peak), 0.0f) << "a display entry has no host parameter";
}

TEST (ParameterRouting, MappedNormalisedValuesMoveInStepsOfAThousandth)
{
    TestProcessor p;
    auto& cutoff = hostParameter (p, "Filter1Cutoff");
    const auto* entry = p.getKernel().getParameterList().getParameter (Filter1Cutoff);

    // 0.12345 is cut to 0.123 before it is mapped, so the engine receives the plain value of
    // 0.123. The default cutoff of 3500 likewise sits on the thousandth grid at 0.748.
    cutoff.setValueNotifyingHost (0.12345f);
    EXPECT_EQ (p.recorder().lastSetIndex, (int) Filter1Cutoff);
    EXPECT_FLOAT_EQ (p.recorder().lastSetValue, entry->normalisedToPlain (0.123f));
    EXPECT_FLOAT_EQ (cutoff.convertTo0to1 (3500.0f), 0.748f);
}

TEST (ParameterRouting, EachChangeReachesTheEngineOnceAndUnknownIdsNever)
{
    TestProcessor p;
    p.prepareToPlay (44100.0, 512);
    // Calls are counted from here, so setParameter calls made while building and preparing the
    // processor are excluded.
    const int before = p.recorder().setParameterCalls;

    // Normalised 1.0 is the top of Osc1Octave's range. The engine receives the plain 2.0, not 1.0,
    // and keeps it as its own value.
    hostParameter (p, "Osc1Octave").setValueNotifyingHost (1.0f);
    EXPECT_EQ (p.recorder().setParameterCalls, before + 1);
    EXPECT_EQ (p.recorder().lastSetIndex, (int) Osc1Octave);
    EXPECT_FLOAT_EQ (p.recorder().lastSetValue, 2.0f) << "the plain value travels";
    EXPECT_FLOAT_EQ (p.getKernel().getParameter (Osc1Octave), 2.0f);

    // An ID that names no parameter is dropped before it reaches setParameter.
    p.parameterChanged ("NoSuchParameter", 1.0f);
    EXPECT_EQ (p.recorder().setParameterCalls, before + 1);
}

TEST (ParameterRouting, ChangesMarkThePresetModified)
{
    PexisProcessor p;
    auto* manager = p.getPresetManager();
    ASSERT_NE (manager, nullptr);
    // Both flags are cleared first, so only the host change below can set them again.
    manager->presetModified = false;
    manager->presetNameChanged = false;

    hostParameter (p, "Volume").setValueNotifyingHost (0.5f);
    EXPECT_TRUE (manager->presetModified.load());
    EXPECT_TRUE (manager->presetNameChanged.load());
}

TEST (ParameterRouting, RandomiseIsOneUndoStepAndLeavesTheSkipListAlone)
{
    TestProcessor p;
    // Volume and PitchBend are read before randomising, so the test can show that randomising
    // leaves them untouched.
    const auto volume = p.getParameterValue (Volume);
    const auto pitchBend = p.getParameterValue (PitchBend);

    p.randomiseParameters();
    std::vector<float> first;
    for (int i = 0; i < p.getKernel().getParameterList().size(); ++i)
        first.push_back (p.getParameterValue (i));
    EXPECT_FLOAT_EQ (p.getParameterValue (Osc1Tune), 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), volume);
    EXPECT_FLOAT_EQ (p.getParameterValue (PitchBend), pitchBend);
    EXPECT_TRUE (p.getKernel().resetRequested.load());

    // Undoing the second randomisation restores the values of the first exactly. An undo step left
    // after that shows the first randomisation was recorded separately.
    p.randomiseParameters();
    ASSERT_TRUE (p.undoManager.canUndo());
    p.undoManager.undo();
    for (int i = 0; i < (int) first.size(); ++i)
        EXPECT_FLOAT_EQ (p.getParameterValue (i), first[(size_t) i]) << i;
    EXPECT_TRUE (p.undoManager.canUndo()) << "the first randomisation is a step of its own";
}

TEST (ParameterRouting, RandomiseRequestsTheResetAfterItsLastValue)
{
    // A block between the request and the values would clear the sound, snap the values
    // posted so far and glide into the rest.
    TestProcessor p;
    p.prepareToPlay (44100.0, 512);
    const int before = p.recorder().setParameterCalls;

    p.randomiseParameters();

    // More than 50 setParameter calls show the randomised values reached the engine, and none of
    // them may arrive after the reset flag is raised.
    EXPECT_GT (p.recorder().setParameterCalls, before + 50);
    EXPECT_EQ (p.recorder().setParameterCallsAfterResetRequest, 0);
    EXPECT_TRUE (p.getKernel().resetRequested.load());
}

TEST (ParameterRouting, QueuedValuesReachTheHostThroughOnePostedMessage)
{
    // No timer polls the queue: queueing a value posts the message that sends it.
    TestProcessor p;
    p.queueHostUpdate (Volume, 6.0f);
    p.queueHostUpdate (Osc1Octave, -1.4f);
    EXPECT_EQ (p.pendingHostUpdates.size(), 2u) << "sent on the message thread's next turn, not inside the call";

    // Runs the message loop for up to 50 ms, so the posted message can deliver both queued values.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (p.pendingHostUpdates.empty());
    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), 6.0f);
    // Osc1Octave is an integer parameter, so the queued -1.4 reads back as the whole step -1.
    EXPECT_FLOAT_EQ (p.getParameterValue (Osc1Octave), -1.0f);
}

TEST (ProcessorAnswers, ConstantsAndBusRule)
{
    TestProcessor p;
    EXPECT_EQ (p.getName(), "VORNAK Pexis");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default") << "hosts that list programs need a name";
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.supportsMPE());
    EXPECT_TRUE (p.hasKeyboard());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    // The instrument has no input bus at all.
    EXPECT_EQ (p.getBusCount (true), 0);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");

    // Only mono and stereo outputs are accepted. 5.1, LCR and a disabled bus are refused.
    const std::pair<juce::AudioChannelSet, bool> layouts[] = {
        { juce::AudioChannelSet::mono(), true },           { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::create5point1(), false }, { juce::AudioChannelSet::createLCR(), false },
        { juce::AudioChannelSet::disabled(), false },
    };
    for (const auto& [set, accepted] : layouts)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), accepted) << set.getDescription();
    }
}

TEST (ProcessorAnswers, ProductProcessorOpensAPlainEditor)
{
    PexisProcessor p;
    EXPECT_TRUE (p.hasEditor());
    // createEditor hands over a raw pointer, which the unique_ptr owns from here on.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    EXPECT_NE (editor, nullptr);
    EXPECT_EQ (p.productIdentifier, "vrnkpexis");
}
