#include "EditorTestSupport.h"
#include "tools/snapshot/XScreen.h"

// Two instances' editors open at once in real windows, as a host shows them: each sizes its own
// controls, so resizing or closing one leaves the other's text and lines as they were. CTest
// runs these alone (suite names starting UiWindow).

using namespace editortest;

namespace
{
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
}

struct UiWindowTwoEditors : EditorFixture
{
    /** What the first window shows once it has painted again and laid its page out again. */
    juce::Image firstAsShown (const juce::String& name)
    {
        editor->resized();
        editor->repaint();
        Gui::pumpMessages (300);
        auto picture = XScreen::capture ({ 0, 0, 1400, 590 });
        Gui::writePng (picture, name);
        return picture;
    }

    /** The interface font height and hairline a control of the first editor draws with. */
    std::pair<float, float> firstEditorsSizes() const
    {
        const auto& volume = control (ParameterIndex::Volume);
        return { getUIFont (volume).getHeight(), scaledThinLineWidth (volume) };
    }
};

TEST_F (UiWindowTwoEditors, ResizingOrClosingOneLeavesTheOthersTextAndLines)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& first = openEditor();
    Gui::ScopedWindow firstWindow (first);
    ASSERT_TRUE (firstWindow.waitUntilShown());
    // The pointer off both windows: where the server left it (the screen's centre lies on the
    // first editor's keyboard), a key lights up under it whenever a window change sends it there.
    ASSERT_TRUE (XScreen::moveTo ({ 1900, 1060 }));
    Gui::pumpMessages (100);

    const auto sizes = firstEditorsSizes();
    EXPECT_NEAR (sizes.first, 22.762f, 0.002f);
    const auto before = firstAsShown ("two-editors-first-alone");

    PexisProcessor otherProcessor;
    std::unique_ptr<Editor> second (dynamic_cast<Editor*> (otherProcessor.createEditorIfNeeded()));
    ASSERT_NE (second, nullptr);
    {
        Gui::ScopedWindow secondWindow (*second);
        ASSERT_TRUE (secondWindow.waitUntilShown());
        second->setTopLeftPosition (0, 620);
        Gui::pumpMessages (200);

        second->setSize (700, 295);
        Gui::pumpMessages (200);
        EXPECT_FLOAT_EQ (second->layoutMetrics.currentHeight, 295.0f);
        EXPECT_NEAR (getUIFont (*second->containers.at (ParameterIndex::Volume)).getHeight(), 11.381f, 0.002f);

        EXPECT_EQ (firstEditorsSizes(), sizes);
        EXPECT_EQ (differingPixels (before, firstAsShown ("two-editors-first-beside-a-small-second")), 0);
        Gui::writePng (XScreen::capture ({ 0, 620, 700, 295 }), "two-editors-small-second");
    }
    second.reset();
    Gui::pumpMessages (100);

    EXPECT_EQ (firstEditorsSizes(), sizes);
    EXPECT_EQ (differingPixels (before, firstAsShown ("two-editors-first-after-the-second-closed")), 0);
}
