#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/VornakAnalogParameterList.h"
#include "presets/PresetManager.h"
#include "processor/PexisProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace P = ParameterIndex;

/*  The message thread edits parameters, loads presets and host state, randomises and opens and
    closes the display while the audio thread renders and takes host automation. Under ThreadSanitizer (PEXIS_TSAN) this is
    the race check of the hand-over; in the normal build it checks that the sound stays finite
    and that both threads get through. The audio thread renders until the message thread is done,
    so the amount of overlap does not depend on the machine's speed. */
TEST (ThreadHandOver, MessageThreadEditsWhileTheAudioThreadRenders)
{
    PexisProcessor p;
    p.prepareToPlay (44100.0, 256);
    auto& kernel = static_cast<VornakAnalogDSPKernel&> (p.getKernel());

    juce::MemoryBlock savedState;
    p.getStateInformation (savedState);
    const auto presets = p.getPresetManager()->getFilteredPresets();

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    auto* cutoff = p.parameters.getParameter ("Filter1Cutoff");
    auto* waveform = p.parameters.getParameter ("Lfo1Waveform");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (waveform, nullptr);

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (256);
            for (int b = 0; ! done.load() || b < 200; ++b)
            {
                midi.clear();
                if (b % 8 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 100), b % 200);
                if (b % 8 == 5)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (b - 5) % 24), 17);
            // Host automation arrives on the audio thread, between blocks.
                if (b % 4 == 0)
                {
                    cutoff->setValueNotifyingHost ((float) (b % 100) / 100.0f);
                    waveform->setValueNotifyingHost ((float) (b % 6) / 5.0f);
                }
                buffer.clear();
                p.processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        if (! std::isfinite (buffer.getSample (c, i)))
                            finite = false;
                blocks.fetch_add (1);
            }
        });

    // Message thread: the test's own thread holds the message manager.
    std::mt19937 draw (11);
    const auto& hostParameters = p.getParameters();
    for (int step = 0; step < 400; ++step)
    {
        for (int k = 0; k < 6; ++k)
        {
            auto* parameter = hostParameters[(int) (draw() % (unsigned) hostParameters.size())];
            parameter->setValueNotifyingHost ((float) (draw() % 1001) / 1000.0f);
        }
        // The switches that change note handling, every time.
        if (auto* poly = p.parameters.getParameter ("PolyMode"))
            poly->setValueNotifyingHost (step % 2 == 0 ? 1.0f : 0.0f);
        if (auto* arp = p.parameters.getParameter ("ArpeggiatorState"))
            arp->setValueNotifyingHost (step % 6 < 3 ? 1.0f : 0.0f);

        if (step % 25 == 0)
            p.randomiseParameters();
        if (step % 40 == 10)
            p.setStateInformation (savedState.getData(), (int) savedState.getSize());
        if (step % 40 == 30 && ! presets.empty())
            p.getPresetManager()->loadPreset (presets[(size_t) step % presets.size()]);
        if (step % 10 == 0)
        {
            kernel.publishDisplay = step % 20 == 0;
            float sink = kernel.readOutput (P::Peak, 0) + kernel.readOutput (P::MotionSeqCurrentStep, 0);
            for (int i = 0; i < kernel.getParameterList().size(); ++i)
                sink += kernel.isModulated (i) ? 1.0f : 0.0f;
            EXPECT_TRUE (std::isfinite (sink));
        }
        std::this_thread::yield();
    }
    done = true;
    audio.join();

    EXPECT_GE (blocks.load(), 200);
    EXPECT_TRUE (finite.load());
}
