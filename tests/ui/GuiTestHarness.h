#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/*
    What the interface tests share.

    Most tests need no window: a component or a look draws into an image in memory
    (createComponentSnapshot, or a Graphics on an Image), and the test reads chosen pixels,
    bounds and colours named in the design. Every snapshot is also written as a PNG under
    build/test-artifacts/ for a person to look at; no test compares whole images or text pixels.

    A test that opens a real window (suite names starting "UiWindow") needs the 1920 × 1080 × 24
    virtual screen of scripts/test.sh and is run serially by CTest, since another test's window on
    top would spoil a pixel read. It starts with ASSERT_TRUE (Gui::screenIsLargeEnough()).
*/
namespace Gui
{
    //==============================================================================================
    // A small processor with one parameter of each kind the host sees and an undo history, for
    // tests of widgets and bindings that must not depend on the product's table.
class FixtureProcessor : public juce::AudioProcessor
{
public:
    FixtureProcessor();
    ~FixtureProcessor() override;

        // "Float" 0..1 (default 0.25), "Int" 0..8 (default 2), "Bool" (default off).
    juce::RangedAudioParameter& parameter (const juce::String& id);

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

    const juce::String getName() const override { return "Fixture"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

    //==============================================================================================
    // Snapshots and pixels.

    /** Where the PNGs go (build/test-artifacts), created on first use. */
juce::File artifactsDirectory();

    /** Writes the image as <name>.png under the artifacts directory. */
void writePng (const juce::Image&, const juce::String& name);

    /** The component and its children drawn into a transparent ARGB image (no window needed),
        also written as <name>.png. */
juce::Image snapshot (juce::Component&, const juce::String& name);

    /** A transparent ARGB image of this size painted by `paint`, also written as <name>.png:
        for drawing a look's operations directly. */
juce::Image paintImage (int width, int height, const juce::String& name,
                        const std::function<void (juce::Graphics&)>& paint);

    /** The pixel, unpremultiplied. */
juce::Colour pixel (const juce::Image&, int x, int y);

    /** Every channel (opacity too) within `tolerance` of the other's. */
bool near (juce::Colour a, juce::Colour b, int tolerance = 1);

    /** How many pixels of the area satisfy the test. */
int countPixels (const juce::Image&, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test);

    /** Printable ARGB, for failure messages. */
std::string hex (juce::Colour);

    /** The points a path starts sub-paths at and draws lines to, in order; curves are skipped. */
std::vector<juce::Point<float>> startAndLinePoints (const juce::Path&);

    //==============================================================================================
    /** One line per component below `root` (not the root itself), depth-first in child order,
        indented two spaces a level: "name x y w h visible|hidden". */
juce::String dumpChildBounds (const juce::Component& root);

    //==============================================================================================
    // Mouse events from the desktop's main mouse source, for calling a component's handlers
    // directly. Positions are in the target's coordinates.
struct MouseEvents
{
    static juce::MouseEvent make (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                  int clickCount = 1, std::optional<juce::Point<float>> downPosition = {},
                                  bool wasDragged = false);

    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

        /** mouseDown at `from`, mouseDrag through `steps` points to `to`, mouseUp at `to`, all with
            the same buttons and modifiers. */
    static void pressDragRelease (juce::Component& target, juce::Point<float> from, juce::Point<float> to,
                                  juce::ModifierKeys mods, int steps = 4);

        /** mouseDown and mouseUp at one point (clickCount 2 for the second press of a double click). */
    static void click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods, int clickCount = 1);
};

    //==============================================================================================
    // The message loop. The tree state copies parameter changes into its value tree (and so into
    // the undo history) on a timer of up to 500 ms, and attachments update widgets
    // asynchronously: tests that check either pump first.

void pumpMessages (int milliseconds);

    /** Pumps until `done` answers true or the time is up; answers whether it became true. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMilliseconds = 2000);

    //==============================================================================================
    // The editor's per-control tick: for each control, a pending restyle sets the title's text
    // colour (white, opacity 0x66 while inactive), repaints and clears the flag; then a control
    // that polls by timer is refreshed. Works with any control type that has restylePending,
    // inactive, pollByTimer, title (a Label or a pointer to one), repaint() and refresh().

inline juce::Label& labelOf (juce::Label& label) { return label; }
template <typename Pointer>
juce::Label& labelOf (Pointer& pointer)
{
    return *pointer;
}

template <typename Control>
void tickControls (const std::vector<Control*>& controls)
{
    for (auto* control : controls)
    {
        if (control->restylePending)
        {
            labelOf (control->title)
                .setColour (juce::Label::textColourId,
                            control->inactive ? juce::Colour (0x66ffffff) : juce::Colour (0xffffffff));
            control->repaint();
            control->restylePending = false;
        }
        if (control->pollByTimer)
            control->refresh();
    }
}

    //==============================================================================================
    // Real windows.

    /** The command scripts/test.sh runs the suite under. */
constexpr const char* xvfbCommand = "xvfb-run -a --server-args=\"-screen 0 1920x1080x24\"";

    /** Success when the main display is at least 1920 × 1080; otherwise a failure that names the
        command to run the tests under. */
::testing::AssertionResult screenIsLargeEnough();

    /** A component shown as a top-level window at the screen's top-left corner, without a frame,
        for as long as this lives. */
class ScopedWindow
{
public:
    explicit ScopedWindow (juce::Component& content);
    ~ScopedWindow();

        /** Pumps until the window is on screen and has painted. */
    bool waitUntilShown (int timeoutMilliseconds = 3000);

private:
    juce::Component& content;
};
}
