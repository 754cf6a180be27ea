#include "ui/ControlTestSupport.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Where the audio thread meets the filter pads and the curve sequencer: host automation (and the
// editor's filter-type write, which runs on the thread that reports the type) on a second thread,
// while the message thread ticks, paints and drags. Built with PEXIS_TSAN, this shows the meeting
// is free of data races.

TEST (PadSequencerThreads, AutomationMeetsTicksPaintsAndDrags)
{
    ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    auto entry = [&] (const char* id) { return &ControlTest::entry (processor, id); };

    std::vector<std::unique_ptr<FilterContainer>> pads;
    for (const char* n : { "1", "2" })
    {
        auto pad =
            ControlTest::build<FilterContainer> (entry ((juce::String ("Filter") + n + "Cutoff").toRawUTF8()), "", 11,
                                                 { entry ((juce::String ("Filter") + n + "Resonance").toRawUTF8()) });
        ASSERT_NE (pad, nullptr);
        pad->setSize (220, 120);
        pad->attach (processor.parameters);
        pads.push_back (std::move (pad));
    }

    std::vector<ParameterBase*> linked;
    for (int k = 2; k <= 16; ++k)
        linked.push_back (entry (juce::String::formatted ("MotionSeqStep%02d", k).toRawUTF8()));
    auto sequencer = ControlTest::build<CurveSequencerContainer> (entry ("MotionSeqStep01"), "", 20, linked);
    ASSERT_NE (sequencer, nullptr);
    sequencer->setSize (400, 150);
    sequencer->attach (processor.parameters);

    std::vector<juce::RangedAudioParameter*> automated;
    for (const char* id : { "Filter1Cutoff", "Filter1Resonance", "Filter2Cutoff", "Filter2Resonance" })
        automated.push_back (processor.parameters.getParameter (id));
    for (int k = 1; k <= 16; ++k)
        automated.push_back (processor.parameters.getParameter (juce::String::formatted ("MotionSeqStep%02d", k)));

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            float v = 0.0f;
            while (running.load())
            {
                for (auto* p : automated)
                    p->setValueNotifyingHost (v);
                for (auto& pad : pads)
                    pad->view->setFilterType (v * 4.0f);
                v = v > 0.99f ? 0.0f : v + 0.013f;
            }
        });

    for (int round = 0; round < 60; ++round)
    {
        for (auto& pad : pads)
        {
            ControlTest::tick (*pad);
            Gui::MouseEvents::pressDragRelease (*pad->view, { 10.0f, 10.0f }, { (float) (round * 3 % 200), 60.0f },
                                                Gui::MouseEvents::left(), 2);
        }
        ControlTest::tick (*sequencer);
        Gui::MouseEvents::pressDragRelease (*sequencer->grid, { 5.0f, 20.0f }, { 390.0f, (float) (round % 140) },
                                            Gui::MouseEvents::left(), 3);
        sequencer->showPlayingStep ((float) (round % 16));
        if (round % 10 == 0)
        {
            Gui::snapshot (*pads[0], "thread-filter-pad");
            Gui::snapshot (*sequencer, "thread-curve-sequencer");
        }
        Gui::pumpMessages (1);
    }
    running = false;
    audio.join();

    // The last host values reach the views on the next tick.
    ControlTest::setPlainValue (processor, "MotionSeqStep03", 1.0f);
    ControlTest::tick (*sequencer);
    EXPECT_FLOAT_EQ (sequencer->steps[2]->value.load(), 1.0f);
}
