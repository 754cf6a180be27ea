#include "EditorTestSupport.h"
#include "editor/InstrumentEditor.h"
#include "tools/snapshot/XScreen.h"
#include "ui/keyboard/KeyboardView.h"
#include "ui/keyboard/PerformanceView.h"

#include <functional>
#include <thread>

// The product editor in a real window, left alone: after a still stretch (when it ticks only ten
// times a second) a meter's level, a note the host plays and an automated value still reach the
// screen on the next frame of its window. CTest runs these alone (suite names starting UiWindow).

using namespace editortest;

namespace
{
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
          [&]
          {
              std::thread (
                  [&]
                  {
                      kernel.writeOutput (ParameterIndex::Peak, 0, 80.0f);
                      kernel.writeOutput (ParameterIndex::Peak, 1, 80.0f);
                  })
                  .join();
          },
          onScreen (meter) },
        { "a note the host plays, lit on the keyboard", [&] { std::thread ([&] { strip.noteOn (60, false); }).join(); },
          onScreen (strip.getKeyboard().key (60)) },
        { "the volume automated from the host's thread",
          [&] { std::thread ([&] { setValue ("Volume", -30.0f); }).join(); }, onScreen (volume) },
        { "a second level on the meter",
          [&]
          {
              std::thread (
                  [&]
                  {
                      kernel.writeOutput (ParameterIndex::Peak, 0, 60.0f);
                      kernel.writeOutput (ParameterIndex::Peak, 1, 60.0f);
                  })
                  .join();
          },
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
