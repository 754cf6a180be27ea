#include "EditorTestSupport.h"
#include "processor/AllocationCounter.h"

#include <atomic>
#include <thread>

// Where the editor meets other threads: host automation reaches its listener on the audio
// thread while the window opens and closes, and the listener must neither allocate nor lock.

using namespace editortest;

namespace
{
    // The parameters the product's rules watch.
    const char* const ruleParameters[] = { "ArpeggiatorState", "ArpeggiatorSyncMode", "Lfo1SyncMode", "DelayState",
                                           "DelayPingPong", "MotionSeqState", "MotionSeqMode", "DelaySyncMode" };
}

struct EditorThreads : EditorFixture
{
};

TEST_F (EditorThreads, TheRuleListenerAllocatesNothing)
{
    auto& e = openEditor();
    std::vector<juce::String> ids (std::begin (ruleParameters), std::end (ruleParameters));
    ids.push_back ("Filter1Cutoff"); // watched by no rule: the whole list is searched
    for (const auto& id : ids)
    {
        AllocationCounter::ScopedCount count;
        e.parameterChanged (id, 1.0f);
        e.parameterChanged (id, 0.0f);
        EXPECT_EQ (count.allocations(), 0u) << id;
    }

    // The automated value still reaches the rule: truncated, as automation delivers it.
    e.parameterChanged ("ArpeggiatorSyncMode", 1.9f);
    tick();
    EXPECT_TRUE (control (ParameterIndex::ArpeggiatorSyncRate).isVisible());
    EXPECT_FALSE (control (ParameterIndex::ArpeggiatorFreeRate).isVisible());
}

TEST_F (EditorThreads, OpeningAndClosingWhileAThreadAutomatesTheRuleParameters)
{
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    std::vector<juce::RangedAudioParameter*> automated;
    for (const char* id : ruleParameters)
        automated.push_back (processor->parameters.getParameter (id));

    std::thread automation ([&]
    {
        for (int n = 0; ! stop.load(); ++n)
        {
            auto* parameter = automated[(size_t) n % automated.size()];
            parameter->setValueNotifyingHost ((n / (int) automated.size()) % 2 == 0 ? 1.0f : 0.0f);
            changes.fetch_add (1);
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        openEditor();
        tick();
        closeEditor();
    }
    stop.store (true);
    automation.join();
    EXPECT_GT (changes.load(), 0);
    EXPECT_FALSE (processor->getKernel().publishDisplay.load());
}
