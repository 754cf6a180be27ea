#include "EditorTestSupport.h"
#include "editor/InstrumentEditor.h"
#include "presets/PresetManager.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/keyboard/KeyboardView.h"
#include "ui/keyboard/PerformanceView.h"

#include <functional>
#include <thread>

// The product editor's frames, driven here with the times a display would give them (no window,
// so no frame comes but these): it ticks at once when anything it shows moved, keeps its rate
// for a second after, and then ticks ten times a second until the next movement.

using namespace editortest;

struct EditorFrames : EditorFixture
{
    static constexpr double frame = 10.0; // the framework's frame period where a display names no rate

    EditorFrames()
    {
        openEditor();
        now = juce::Time::getMillisecondCounterHiRes();
    }

    /** Frames every 10 ms for `milliseconds`; how many of them ticked. */
    int run (double milliseconds)
    {
        int ticks = 0;
        for (const double end = now + milliseconds; now < end;)
        {
            now += frame;
            ticks += editor->frameAt (now) ? 1 : 0;
        }
        return ticks;
    }

    bool nextFrame()
    {
        now += frame;
        return editor->frameAt (now);
    }

    /** Frames until the editor has been still for well over its settling second. */
    void settle() { run (Editor::settleMilliseconds + 500.0); }

    InstrumentEditor& instrumentEditor() { return dynamic_cast<InstrumentEditor&> (*editor); }

    double now = 0.0;
};

TEST_F (EditorFrames, AStillEditorKeepsItsRateForASecondThenTicksTenTimesASecond)
{
    EXPECT_TRUE (nextFrame()) << "the first frame shows what the window opened with";
    const int settling = run (Editor::settleMilliseconds - 2 * frame);
    EXPECT_GE (settling, 45) << "the design's 60 a second, bounded by frames 10 ms apart";
    EXPECT_LE (settling, 50) << "frames that come faster than the design's rate do not all tick";
    run (200.0);

    // Every other frame returns at once.
    const int still = run (3000.0);
    EXPECT_GE (still, 29);
    EXPECT_LE (still, 31) << "ten ticks a second while nothing moves";
}

TEST_F (EditorFrames, TheFirstFrameAfterAnyMovementTicksAndShowsIt)
{
    processor->prepareToPlay (48000.0, 256);
    auto& kernel = processor->getKernel();
    auto& volume = dynamic_cast<SliderContainer&> (control (ParameterIndex::Volume));
    auto& meter = dynamic_cast<PeakMeterContainer&> (control (ParameterIndex::Peak));
    auto& key = instrumentEditor().getPerformanceView().getKeyboard().key (60);
    auto* manager = processor->getPresetManager();
    ASSERT_NE (manager, nullptr);

    struct NothingToUndo : juce::UndoableAction
    {
        bool perform() override { return true; }
        bool undo() override { return true; }
    };

    struct Movement
    {
        const char* what;
        std::function<void()> make;  // on another thread where a host or the engine makes it
        std::function<bool()> shown; // what the tick it sets off leaves on screen
    };
    const Movement movements[] = {
        { "automation from the host's thread", [&] { std::thread ([&] { setValue ("Volume", -12.0f); }).join(); },
          [&] { return std::abs (volume.slider->getValue() + 12.0) < 0.01; } },
        { "a level on the meter",
          [&] { std::thread ([&] { kernel.writeOutput (ParameterIndex::Peak, 0, 0.5f); }).join(); },
          [&] { return meter.view->lastValues[0] == 0.5f; } },
        { "a note the host plays, mirrored on the keyboard",
          [&] { std::thread ([&] { instrumentEditor().getPerformanceView().noteOn (60, false); }).join(); },
          [&] { return key.isPressed.load() && ! key.needsRepaint.load(); } },
        { "a knob's modulation switched on",
          [&] { std::thread ([&] { kernel.setModulated (ParameterIndex::Filter1Cutoff, true); }).join(); },
          [&] { return true; } },
        { "the preset list changed", [&] { manager->presetListChanged = true; },
          [&] { return ! manager->presetListChanged.load(); } },
        // The ticks above may have written an edit into the history already: it moves either way.
        { "a step in the undo history, or its clearing",
          [&]
          {
              if (processor->undoManager.canUndo())
                  processor->undoManager.clearUndoHistory();
              else
                  processor->undoManager.perform (new NothingToUndo());
          },
          [&] { return editor->header->undoButton.isEnabled() == processor->canUndo(); } },
    };

    for (const auto& movement : movements)
    {
        SCOPED_TRACE (movement.what);
        settle();
        ASSERT_FALSE (nextFrame()) << "still: the frame returns at once";

        movement.make();
        EXPECT_TRUE (nextFrame()) << "the next frame ticks";
        EXPECT_TRUE (movement.shown());
        EXPECT_TRUE (nextFrame() || nextFrame()) << "back at the design's rate after a movement";
    }
}
