#include "PluginHeaderTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace headertest;
using browsertest::Library;

namespace
{
    /** What the processor's parameter listener does on the audio thread for every automated change. */
    void parameterChangedOnTheAudioThread (PresetManager& manager)
    {
        manager.presetModified = true;
        manager.presetNameChanged = true;
    }

    /** The name as it should read now: "*" in front exactly while the preset is modified. */
    juce::String expectedName (PresetManager& manager)
    {
        const auto name = manager.loadedPreset.load()->name;
        return manager.presetModified.load() ? "*" + name : name;
    }
}

// The audio thread sets the preset manager's two flags on every automated change while the editor's
// timer ticks the header on the message thread. Under ThreadSanitizer (-DPEXIS_TSAN=ON) this is the
// race check of that meeting. Whatever the interleaving, once the writer stops the next tick must
// show the star exactly when the modified flag is set: a change that lands while a tick is reading
// must not be cleared unseen.
TEST (PluginHeaderThreads, FlagsSetOnTheAudioThreadWhileTheHeaderTicks)
{
    Library library;
    library.manager->waitForCategoryScan();
    auto& manager = *library.manager;
    HeaderInWindow fixture (&manager);
    auto& header = fixture.header;

    Preset* presets[] = { library.preset ("A B"), library.preset ("BASS SEQUENCE") };
    ASSERT_NE (presets[0], nullptr);
    ASSERT_NE (presets[1], nullptr);

    // A steady stream of automation against ticks and snapshots.
    {
        std::atomic<bool> running { true };
        std::atomic<int> changes { 0 };
        std::thread audio ([&]
        {
            while (running.load())
            {
                parameterChangedOnTheAudioThread (manager);
                ++changes;
            }
        });

        for (int tick = 0; tick < 400 || changes.load() < 1000; ++tick)
        {
            header.refresh();
            if (tick % 50 == 0)
                header.createComponentSnapshot (header.getLocalBounds());
        }
        running = false;
        audio.join();
    }
    header.refresh();
    EXPECT_EQ (header.presetNameButton.getButtonText(), "*" + manager.loadedPreset.load()->name);

    // Rounds of a load on the message thread (modified cleared), then a few changes, or none, from
    // the other thread at a varying moment while the header ticks as fast as it can.
    int starred = 0;
    for (int round = 0; round < 600; ++round)
    {
        manager.loadPreset (presets[round % 2]);
        ASSERT_FALSE (manager.presetModified.load());

        std::atomic<bool> go { false }, done { false };
        std::thread audio ([&, round]
        {
            while (! go.load())
                std::this_thread::yield();
            for (volatile int spin = 0; spin < (round * 37) % 3000; spin = spin + 1)
            {
            }
            for (int change = 0; change < round % 3; ++change)
                parameterChangedOnTheAudioThread (manager);
            done = true;
        });

        go = true;
        while (! done.load())
            header.refresh();
        audio.join();

        header.refresh();
        ASSERT_EQ (header.presetNameButton.getButtonText(), expectedName (manager)) << "round " << round;
        starred += manager.presetModified.load() ? 1 : 0;
    }
    EXPECT_EQ (starred, 400);
}
