#include <gtest/gtest.h>

#include "processor/PexisProcessor.h"

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

/*  A host may save and restore an instance's state, and switch all notes off, from a thread of
    its own, while the message thread randomises, loads presets and undoes, and the audio thread
    renders. Under ThreadSanitizer (PEXIS_TSAN) this is the race check of those three threads;
    in the normal build it checks that every saved block is whole and the sound stays finite.
    Each thread runs until the others are done, so the overlap does not depend on the machine. */
TEST (HostThreads, StateOnAHostThreadMeetsTheMessageAndAudioThreads)
{
    PexisProcessor p;
    p.prepareToPlay (44100.0, 256);
    auto* manager = p.getPresetManager();
    ASSERT_NE (manager, nullptr);
    const auto presets = manager->getFilteredPresets();
    ASSERT_FALSE (presets.empty());

    juce::MemoryBlock first;
    p.getStateInformation (first);

    std::atomic<int> finished { 0 };
    std::atomic<bool> finite { true }, wholeBlocks { true };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (256);
            for (int b = 0; finished.load() < 2 || b < 200; ++b)
            {
                midi.clear();
                if (b % 8 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 100), b % 200);
                buffer.clear();
                p.processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        if (! std::isfinite (buffer.getSample (c, i)))
                            finite = false;
            }
        });

    std::thread host (
        [&]
        {
            juce::MemoryBlock saved = first;
            for (int round = 0; round < 150; ++round)
            {
                juce::MemoryBlock block;
                p.getStateInformation (block);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
                if (xml == nullptr || xml->getNumChildElements() != 151)
                    wholeBlocks = false;

                const auto& restored = round % 2 == 0 ? saved : first;
                p.setStateInformation (restored.getData(), (int) restored.getSize());
                if (round % 10 == 0)
                    p.allNotesOff();
                saved = block;
            }
            finished.fetch_add (1);
        });

    // The test's own thread is the message thread.
    std::mt19937 draw (5);
    for (int step = 0; step < 150; ++step)
    {
        switch (step % 4)
        {
            case 0: p.randomiseParameters(); break;
            case 1: manager->loadPreset (presets[draw() % presets.size()]); break;
            case 2:
                p.parameters.getParameter ("Filter1Cutoff")->setValueNotifyingHost ((float) (draw() % 1000) / 1000.0f);
                break;
            default: p.undo(); break;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    finished.fetch_add (1);

    host.join();
    audio.join();
    EXPECT_TRUE (finite.load());
    EXPECT_TRUE (wholeBlocks.load());
}
