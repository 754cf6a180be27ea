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
        std::thread audio (
            [&]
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
    // the other thread at a varying moment while the header ticks as fast as it can. One thread
    // serves every round: it starts round r when `started` reaches r and reports it in `finished`.
    constexpr int rounds = 600;
    std::atomic<int> started { -1 }, finished { -1 };
    std::thread audio (
        [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                while (started.load() < round)
                    std::this_thread::yield();
                for (volatile int spin = 0; spin < (round * 37) % 3000; spin = spin + 1)
                {
                }
                for (int change = 0; change < round % 3; ++change)
                    parameterChangedOnTheAudioThread (manager);
                finished = round;
            }
        });

    int starred = 0, wrong = 0;
    for (int round = 0; round < rounds; ++round)
    {
        manager.loadPreset (presets[round % 2]);
        started = round;
        while (finished.load() < round)
            header.refresh();

        header.refresh();
        const auto expected = expectedName (manager);
        if (header.presetNameButton.getButtonText() != expected && wrong++ == 0)
            ADD_FAILURE() << "round " << round << ": " << header.presetNameButton.getButtonText() << " instead of "
                          << expected;
        starred += manager.presetModified.load() ? 1 : 0;
    }
    audio.join();
    EXPECT_EQ (wrong, 0);
    EXPECT_EQ (starred, 400);
}
