#include "EditorTestSupport.h"
#include "tools/snapshot/XScreen.h"

#include <vector>

// The product's editor in a real window, each page picked with a real mouse click on its page
// button and read back from the X server as a person at the screen sees it. The pictures stay in
// the build tree (test-artifacts/editor-pages/<page name>.png) for a person to look at. CTest
// runs these alone (suite names starting UiWindow).

using namespace editortest;

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
}

struct UiWindowEditorPages : EditorFixture
{};

TEST_F (UiWindowEditorPages, EachPageChosenWithThePageSelectorIsPicturedAtTheProductSize)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 1400);
    ASSERT_EQ (e.getHeight(), 590);
    const auto pageCount = e.design->pages.size();
    ASSERT_EQ (pageCount, 6u);
    ASSERT_EQ (e.pageSelector->buttons.size(), pageCount);

    Gui::ScopedWindow window (e);
    ASSERT_TRUE (window.waitUntilShown());

    const auto folder = Gui::artifactsDirectory().getChildFile ("editor-pages");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());

    // The first page shows when the window opens; it is clicked last, so every click changes
    // the page.
    std::vector<juce::Image> pictures;
    for (size_t step = 1; step <= pageCount; ++step)
    {
        const size_t k = step % pageCount;
        const auto name = juce::String (e.design->pages[k]->name);
        SCOPED_TRACE (name.toStdString());

        auto& button = *e.pageSelector->buttons[k];
        ASSERT_EQ (button.getButtonText(), name);
        ASSERT_TRUE (XScreen::click (button.getScreenBounds().getCentre()));
        ASSERT_TRUE (Gui::pumpUntil ([&] { return e.design->pages[k]->isVisible(); }));
        for (size_t j = 0; j < pageCount; ++j)
            EXPECT_EQ (e.design->pages[j]->isVisible(), j == k) << e.design->pages[j]->name;
        EXPECT_TRUE (button.getToggleState());
        EXPECT_EQ (processor->lastPageIndex, (int) k);

        e.repaint();
        Gui::pumpMessages (300);
        const auto screen = XScreen::capture ({ 0, 0, 1400, 590 });
        ASSERT_TRUE (screen.isValid());

        const auto file = folder.getChildFile (name + ".png");
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (screen, out));
        }

        // What was written, read back as anyone opening the file would.
        const auto picture = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (picture.isValid()) << file.getFullPathName();
        EXPECT_EQ (picture.getWidth(), 1400);
        EXPECT_EQ (picture.getHeight(), 590);
        EXPECT_EQ (Gui::hex (picture.getPixelAt (2, 2)), "0xff1d1d1d");

        for (size_t j = 0; j < pictures.size(); ++j)
            EXPECT_FALSE (samePixels (picture, pictures[j])) << "the same picture as the page shown before it";
        pictures.push_back (picture);
    }

    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.png").size(), (int) pageCount);
}
