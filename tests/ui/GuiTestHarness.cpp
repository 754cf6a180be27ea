/*
 * Implements the shared helpers of the interface tests. A fixture processor's tree state holds
 * three parameters and records changes into its own undo manager. Components or painted images
 * become ARGB images, and each is also written as a PNG under the artifacts directory before it is
 * returned for pixel queries. Synthetic mouse events built from the desktop's main mouse source
 * are delivered straight to a component's handlers. The message loop is pumped until a condition
 * holds, and a frameless top-level window serves tests that need a real screen.
 */
#include "ui/GuiTestHarness.h"

#include <cstdio>

namespace Gui
{
namespace
{
// Built anew for each processor, because the tree state takes ownership of the parameters in the
// layout it is given.
juce::AudioProcessorValueTreeState::ParameterLayout fixtureLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Float", 1 }, "Float",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "Int", 1 }, "Int", 0, 8, 2));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Bool", 1 }, "Bool", false));
    return layout;
}
}

// The tree state is handed &undoManager, which the class declares before parameters and so
// constructs first; swapping their declaration order would pass a pointer to an unconstructed
// manager.
FixtureProcessor::FixtureProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "Parameters", fixtureLayout())
{}

FixtureProcessor::~FixtureProcessor() = default;

juce::RangedAudioParameter& FixtureProcessor::parameter (const juce::String& id)
{
    // An unknown id gives null here and trips the assertion in debug builds.
    auto* p = parameters.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

    //==============================================================================================
juce::File artifactsDirectory()
{
    const juce::File dir (PEXIS_TEST_ARTIFACTS_DIR);
    // createDirectory also succeeds when the directory already exists, so every call can make it
    // on demand.
    dir.createDirectory();
    return dir;
}

void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = artifactsDirectory().getChildFile (name + ".png");
    // Deleted first because a juce::FileOutputStream on an existing file appends, which would
    // leave old bytes behind the new PNG.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // A non-fatal expectation, so a failed write is reported while the test goes on reading the
    // image.
    EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << "could not write " << file.getFullPathName();
}

juce::Image snapshot (juce::Component& component, const juce::String& name)
{
    // The snapshot is clipped to the component's bounds at scale 1, so one image pixel is one
    // component pixel; converting to ARGB keeps an alpha channel for pixel reads.
    auto image =
        component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    writePng (image, name);
    return image;
}

juce::Image paintImage (int width, int height, const juce::String& name,
                        const std::function<void (juce::Graphics&)>& paint)
{
    // A cleared software image, so every pixel starts fully transparent and can be read back
    // directly.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics before the PNG is written, so all of its drawing has
        // reached the image.
        juce::Graphics g (image);
        paint (g);
    }
    writePng (image, name);
    return image;
}

juce::Colour pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y); }

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
           && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

std::vector<juce::Point<float>> startAndLinePoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    // Clipped to the image first, so a rectangle reaching past an edge counts only the pixels
    // inside and reads none outside.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;
    return count;
}

std::string hex (juce::Colour c) { return "0x" + c.toDisplayString (true).toLowerCase().toStdString(); }

    //==============================================================================================
namespace
{
void dumpChildren (const juce::Component& parent, int depth, juce::String& out)
{
    // Recurses depth-first in child order; the root itself is never printed, and each level adds
    // two spaces of indent.
    for (auto* child : parent.getChildren())
    {
        const auto b = child->getBounds();
        out << juce::String::repeatedString ("  ", depth) << child->getName() << ' ' << b.getX() << ' ' << b.getY()
            << ' ' << b.getWidth() << ' ' << b.getHeight() << ' ' << (child->isVisible() ? "visible" : "hidden") << '\n';
        dumpChildren (*child, depth + 1, out);
    }
}
}

juce::String dumpChildBounds (const juce::Component& root)
{
    juce::String out;
    dumpChildren (root, 0, out);
    return out;
}

    //==============================================================================================
juce::MouseEvent MouseEvents::make (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                    int clickCount, std::optional<juce::Point<float>> downPosition, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The target is both the event and the originating component, and an omitted down position
    // defaults to the event's own position.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now,
                             downPosition.value_or (position), now, clickCount, wasDragged);
}

void MouseEvents::pressDragRelease (juce::Component& target, juce::Point<float> from, juce::Point<float> to,
                                    juce::ModifierKeys mods, int steps)
{
    target.mouseDown (make (target, from, mods, 1, from, false));
    for (int i = 1; i <= steps; ++i)
    {
        // Evenly spaced steps: from (100,100) to (550,120) with 4 steps gives drags at
        // (212.5,105), (325,110), (437.5,115) and exactly (550,120). With zero steps no drag is
        // sent before mouseUp.
        const auto at = from + (to - from) * ((float) i / (float) steps);
        target.mouseDrag (make (target, at, mods, 1, from, true));
    }
    target.mouseUp (make (target, to, mods, 1, from, true));
}

void MouseEvents::click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int clickCount)
{
    // Neither event is marked as dragged, so a handler sees a press and release at one spot.
    target.mouseDown (make (target, at, mods, clickCount, at, false));
    target.mouseUp (make (target, at, mods, clickCount, at, false));
}

    //==============================================================================================
void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

bool pumpUntil (const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // The condition is checked before the clock, so one that already holds answers true without
    // pumping; otherwise the loop pumps in 10 ms slices.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pumpMessages (10);
    }
    return true;
}

    //==============================================================================================
::testing::AssertionResult screenIsLargeEnough()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // With no primary display the area is empty, so the check fails and reports 0x0.
    const auto area = display != nullptr ? display->totalArea : juce::Rectangle<int>();
    if (area.getWidth() >= 1920 && area.getHeight() >= 1080)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "this test opens a window and needs a screen of at least 1920x1080 (found "
                                         << area.getWidth() << "x" << area.getHeight()
                                         << "); run the suite as scripts/test.sh does: " << xvfbCommand
                                         << " ctest --test-dir build";
}

ScopedWindow::ScopedWindow (juce::Component& c) : content (c)
{
    content.setTopLeftPosition (0, 0);
    // Style flags 0 give a window without a title bar or frame.
    content.addToDesktop (0);
    content.setVisible (true);
    content.toFront (false);
}

ScopedWindow::~ScopedWindow() { content.removeFromDesktop(); }

bool ScopedWindow::waitUntilShown (int timeoutMilliseconds)
{
    const bool shown = pumpUntil (
        [this]
        {
            auto* peer = content.getPeer();
            // The peer must sit at the origin so that screen pixels line up with the component's
            // coordinates.
            return peer != nullptr && content.isShowing() && peer->getBounds().getPosition().isOrigin();
        },
        timeoutMilliseconds);
        // Let the first paint reach the server.
    content.repaint();
    pumpMessages (300);
    return shown;
}
}
