#include "EditorTestSupport.h"
#include "editor/InstrumentEditor.h"
#include "tools/snapshot/XScreen.h"
#include "ui/keyboard/KeyboardView.h"
#include "ui/keyboard/PerformanceView.h"

#include <functional>
#include <thread>

// The product editor in a real window, left alone: it wakes no timer beyond its window's own
// frames, and after a still stretch (when it ticks only ten times a second) a meter's level, a
// note the host plays and an automated value still reach the screen on the next frame. CTest runs
// these alone (suite names starting UiWindow).

using namespace editortest;

namespace
{
    // How often the framework's timer thread (every juce::Timer of this process, the window's
    // frames among them) has slept and been woken.
    long long timerThreadWakeUps()
    {
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "JUCE Timer")
                for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
                    if (line.startsWith ("voluntary_ctxt_switches:"))
                        return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return -1;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

struct UiWindowIdleEditor : EditorFixture
{
    /** The editor shown at the screen's origin, the pointer off it, with a count of its window's
        frames (taken after the editor's own, on the same frames). */
    void show()
    {
        processor->prepareToPlay (48000.0, 256);
        openEditor();
        window = std::make_unique<Gui::ScopedWindow> (*editor);
        ASSERT_TRUE (window->waitUntilShown());
        ASSERT_TRUE (XScreen::moveTo ({ 1900, 1060 }));
        frameCounter = std::make_unique<juce::VBlankAttachment> (editor.get(), [this] { ++frames; });
        Gui::pumpMessages (200);
    }

    ~UiWindowIdleEditor() override
    {
        frameCounter.reset();
        window.reset();
    }

    /** Where a component of the editor lies on the screen (the window is at the origin). */
    juce::Rectangle<int> onScreen (const juce::Component& c) const
    {
        return editor->getLocalArea (&c, c.getLocalBounds());
    }

    std::unique_ptr<Gui::ScopedWindow> window;
    std::unique_ptr<juce::VBlankAttachment> frameCounter;
    int frames = 0;
};

TEST_F (UiWindowIdleEditor, AStillEditorWakesTheTimerThreadNoMoreThanAnEmptyWindow)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    // What the framework's timer thread does for a window of the editor's size that runs nothing
    // (its frames), with the processor alive as it is for the editor.
    const auto wakeUpsOverTwoSeconds = [] (int& framesSeen, const int& frameCount)
    {
        const auto before = timerThreadWakeUps();
        const int framesBefore = frameCount;
        Gui::pumpMessages (2000);
        framesSeen = frameCount - framesBefore;
        return timerThreadWakeUps() - before;
    };

    long long emptyWakeUps = 0;
    int emptyFrames = 0;
    {
        juce::Component empty;
        empty.setSize (1400, 590);
        Gui::ScopedWindow emptyWindow (empty);
        ASSERT_TRUE (emptyWindow.waitUntilShown());
        int count = 0;
        juce::VBlankAttachment counter (&empty, [&count] { ++count; });
        Gui::pumpMessages (1500);
        emptyWakeUps = wakeUpsOverTwoSeconds (emptyFrames, count);
    }
    ASSERT_GT (emptyFrames, 60) << "the empty window's frames kept coming";

    show();
    Gui::pumpMessages (1500); // past the editor's settling second
    int editorFrames = 0;
    const auto editorWakeUps = wakeUpsOverTwoSeconds (editorFrames, frames);
    ASSERT_GT (editorFrames, 60) << "the editor's frames kept coming";

    // Per frame, so a frame more or less in either stretch does not count. Each timer callback
    // wakes the thread two or three times (to post it, to hear it ran, to wait for the next), so
    // a timer of the editor's own at 60 a second would add well over one a frame; the editor's
    // framework widgets add about a third of one.
    const double emptyPerFrame = (double) emptyWakeUps / emptyFrames;
    const double editorPerFrame = (double) editorWakeUps / editorFrames;
    EXPECT_LE (editorPerFrame, emptyPerFrame + 0.6)
        << "the timer thread woke " << editorWakeUps << " times over " << editorFrames << " frames of the editor, "
        << emptyWakeUps << " times over " << emptyFrames << " frames of an empty window";
}

TEST_F (UiWindowIdleEditor, AfterAStillStretchMetersKeysAndAutomationShowOnTheNextFrame)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    show();

    auto& kernel = processor->getKernel();
    auto& strip = dynamic_cast<InstrumentEditor&> (*editor).getPerformanceView();
    const auto& volume = control (ParameterIndex::Volume);
    const auto& meter = control (ParameterIndex::Peak);
    ASSERT_TRUE (volume.isShowing());
    ASSERT_TRUE (meter.isShowing());

    struct Movement
    {
        const char* what;
        std::function<void()> make; // on the thread a host or the engine makes it on
        juce::Rectangle<int> area;  // where it shows
    };
    const Movement movements[] = {
        // The output meter's readings (larger reads taller on its hanging bars).
        { "a level on the output meter",
          [&] { std::thread ([&] { kernel.writeOutput (ParameterIndex::Peak, 0, 80.0f); kernel.writeOutput (ParameterIndex::Peak, 1, 80.0f); }).join(); },
          onScreen (meter) },
        { "a note the host plays, lit on the keyboard",
          [&] { std::thread ([&] { strip.noteOn (60, false); }).join(); },
          onScreen (strip.getKeyboard().key (60)) },
        { "the volume automated from the host's thread",
          [&] { std::thread ([&] { setValue ("Volume", -30.0f); }).join(); },
          onScreen (volume) },
        { "a second level on the meter",
          [&] { std::thread ([&] { kernel.writeOutput (ParameterIndex::Peak, 0, 60.0f); kernel.writeOutput (ParameterIndex::Peak, 1, 60.0f); }).join(); },
          onScreen (meter) },
    };

    for (const auto& movement : movements)
    {
        SCOPED_TRACE (movement.what);
        Gui::pumpMessages (1500); // still for longer than the settling second: ten ticks a second

        const auto before = XScreen::capture (movement.area);
        ASSERT_TRUE (before.isValid());
        const int framesBefore = frames;
        movement.make();

        bool shown = false;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 2000.0;
        while (! shown && juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            Gui::pumpMessages (1);
            shown = ! samePixels (before, XScreen::capture (movement.area));
        }
        ASSERT_TRUE (shown) << "never drawn";
        // Drawn on the first frame after the change; the read-back may land a frame later.
        EXPECT_LE (frames - framesBefore, 2) << "drawn " << (frames - framesBefore) << " frames after the change";
    }

    Gui::writePng (XScreen::capture ({ 0, 0, editor->getWidth(), editor->getHeight() }), "idle-editor-after-movements");
}
