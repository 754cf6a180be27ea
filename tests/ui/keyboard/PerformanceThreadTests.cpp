#include "engine/synth/VornakAnalogDSPKernel.h"
#include "processor/PexisProcessor.h"
#include "tests/processor/AllocationCounter.h"
#include "ui/GuiTestHarness.h"
#include "ui/keyboard/KeyboardMidi.h"
#include "ui/keyboard/PerformanceView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

/*  Where the two threads meet: the audio thread renders host notes, bends and modulation that the
    processor mirrors into the strip, while the message thread ticks, plays keys, drags wheels and,
    mid-stream, takes the strip away from the processor and deletes it. Under ThreadSanitizer
    (PEXIS_TSAN) this is the race check of the mirror and of the keyboard queue; under
    AddressSanitizer (PEXIS_SANITIZE) a mirror call reaching a deleted strip would be a use after
    free. In every build the sound stays finite and both threads get through. */

namespace
{
void hostTraffic (juce::MidiBuffer& midi, int block)
{
    const int note = 36 + (block * 7) % 60;
    midi.addEvent (juce::MidiMessage::noteOn (1 + block % 3, note, (juce::uint8) 90), block % 64);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 611) % 16384), 70);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 80);
    midi.addEvent (juce::MidiMessage::noteOff (1 + (block + 2) % 3, 36 + ((block - 2) * 7 + 420) % 60), 100);
    if (block % 37 == 0)
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 120);
}
}

TEST (PerformanceThreads, TheStripComesAndGoesWhileTheAudioThreadMirrorsIntoIt)
{
    PexisProcessor processor;
    processor.prepareToPlay (44100.0, 128);
    auto* engine = dynamic_cast<MidiKernel*> (&processor.getKernel());
    ASSERT_NE (engine, nullptr);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            for (int b = 0; ! done.load() || b < 200; ++b)
            {
                midi.clear();
                hostTraffic (midi, b);
                buffer.clear();
                processor.processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        if (! std::isfinite (buffer.getSample (c, i)))
                            finite = false;
                blocks.fetch_add (1);
            }
        });

    // Message thread: the test's own thread holds the message manager.
    KeyboardMidi midi (engine);
    const auto left = Gui::MouseEvents::left();
    for (int round = 0; round < 12; ++round)
    {
        auto strip = std::make_unique<PerformanceView> (&midi, &midi);
        strip->setSize (1400, 100);
        processor.setPerformanceDelegate (strip.get());

        for (int step = 0; step < 25; ++step)
        {
            strip->refresh();
            auto& key = strip->getKeyboard().key ((round * 25 + step) % 128);
            if (step % 3 == 2)
                key.mouseDown (Gui::MouseEvents::make (key, { 2, 50 }, left)); // held until the strip goes
            else
                Gui::MouseEvents::click (key, { 2, 50 }, left);

            auto& wheel = step % 2 == 0 ? strip->getPitchWheel() : strip->getModWheel();
            Gui::MouseEvents::pressDragRelease (wheel.getSlider(), { 10.0f, 80.0f },
                                                { 10.0f, (float) (step % 9) * 10.0f }, left);
            (void) strip->getKeyboard().createComponentSnapshot ({ 0, 0, 200, 94 }); // paints read the pressed flags
            Gui::pumpMessages (1);
        }

        processor.setPerformanceDelegate (nullptr);
        strip.reset();
    }
    done = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GE (blocks.load(), 200);
    EXPECT_EQ (processor.getPerformanceDelegate(), nullptr);
}

TEST (PerformanceThreads, TheMirrorAllocatesNothing)
{
    PexisProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    PerformanceView strip (nullptr, nullptr);
    strip.setSize (1400, 100);
    processor.setPerformanceDelegate (&strip);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Warm-up: first calls may set up whatever the host's buffers need.
    hostTraffic (midi, 0);
    processor.processBlock (buffer, midi);

    size_t allocations = 0;
    {
        AllocationCounter::ScopedCount count;
        for (int b = 1; b < 40; ++b)
        {
            midi.clear();
            hostTraffic (midi, b);
            processor.processBlock (buffer, midi);
        }
        for (int note = -2; note < 131; ++note)
        {
            strip.noteOn (note, note % 2 == 0);
            strip.noteOff (note, false);
        }
        strip.pitchWheelMoved (0.3f);
        strip.modWheelMoved (0.8f);
        allocations = count.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    processor.setPerformanceDelegate (nullptr);
}
