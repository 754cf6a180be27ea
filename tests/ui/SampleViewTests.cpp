/*
 * Drives a SampleViewContainer built over a test processor's display entry and its linked
 * parameters, sized 1000 by 200 with its margins off. Mouse, drag-and-drop and listener handlers
 * are called directly instead of through a real pointer; only the final test shows a window. The
 * fixture reaches from the view down to its window, the cursor layer and the waveform lanes, so
 * each test can check their fields after a step. Parameter values reach the view at attach and
 * after that only on tick, so most tests set, then tick, then read. Lanes read sample buffers that
 * the caller owns. The file tests write a temporary WAV and count this process's open handles to
 * it.
 */
#include "ui/SampleShaperTestSupport.h"
#include "ui/controls/SampleViewContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

// The sample view: zoom and pan by mouse, the eight linked parameters reaching the lanes and the
// cursor layer, cursor drags written back, the peak columns and their reads, and dropped files.

namespace
{
using ShaperTest::ViewList;
using Mouse = Gui::MouseEvents;

// Builds the event against the given component, so x and y are that component's own coordinates.
// The left button is the default because the zoom gesture ignores the right one.
juce::MouseEvent eventAt (juce::Component& target, float x, float y, juce::ModifierKeys mods = Mouse::left())
{
    return Mouse::make (target, { x, y }, mods);
}

// Spans `cycles` whole periods across `count` values, starting at phase zero. For count 1000 and
// cycles 3, one period covers about 333 values.
std::vector<float> sine (size_t count, float cycles, float amplitude)
{
    std::vector<float> values (count);
    for (size_t j = 0; j < count; ++j)
        values[j] = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * cycles * (float) j / (float) count);
    return values;
}

    /** A tone far above the columns' rate under an envelope: every column of peaks spans from
        about −envelope to +envelope. */
std::vector<float> buzz (size_t count, const std::function<float (float)>& envelope)
{
    std::vector<float> values (count);
    for (size_t j = 0; j < count; ++j)
        values[j] = envelope ((float) j / (float) count) * std::sin ((float) j * 1.5707964f + 0.3f); // ±0.956 every 4
    return values;
}

int vertexCount (const juce::Path& path)
{
    // Counts only the points that start a sub-path or end a straight segment. One polyline through
    // N columns therefore gives N, while a shape that also ran back along the lower values would
    // give about twice that.
    int n = 0;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            ++n;
    return n;
}

// Any non-zero alpha counts as drawn; the tests use it to tell painted pixels from empty ones.
bool drawn (juce::Colour c) { return c.getAlpha() > 0; }

struct SampleViewTest : ::testing::Test
{
    SampleViewTest()
    {
        control = ControlTest::build<SampleViewContainer> (processor.entry (ViewList::display), "Sample", 32,
                                                           processor.sampleLinked());
        // With every margin off, the tests can treat view, window and cursor-layer pixels as one
        // 1000 by 200 coordinate system. Their fixed positions rely on this, for example x 300
        // standing for 30 %.
        control->marginLeft = control->marginRight = control->marginTop = control->marginBottom = false;
        control->setSize (1000, 200);
    }

    // Binds the view to the processor's parameter tree. Until this runs, cursor drags write
    // nothing.
    void attach() { control->attach (processor.parameters); }
    // Applies the parameter changes that listeners have posted since the last tick; without a
    // tick, a set value does not reach the view.
    void tick() { ControlTest::tick (*control); }
    void set (int index, float v) { processor.set (index, v); }

    SampleView& view() { return *control->view; }
    SampleWindow& window() { return *view().window; }
    SampleControlView& cursorLayer() { return *window().controls; }
    SampleWaveform& lane (size_t i) { return *window().waveforms[i]; }

    void give (const std::vector<float>& values)
    {
        // Each lane keeps only a pointer into `values`, so the vector must outlive any later peak
        // update or paint. updatePeaks recomputes the columns at once, and needsNewOutline marks
        // the drawn outline as stale.
        for (auto& waveform : window().waveforms)
        {
            waveform->samples = values.data();
            waveform->sampleCount = values.size();
            waveform->updatePeaks();
            waveform->needsNewOutline = true;
        }
    }

    // A zoom gesture on the view, positions in the view's pixels.
    void press (float x, float y, juce::ModifierKeys mods = Mouse::left())
    {
        view().mouseDown (eventAt (view(), x, y, mods));
    }
    void drag (float x, float y, juce::ModifierKeys mods = Mouse::left())
    {
        view().mouseDrag (eventAt (view(), x, y, mods));
    }
    void release (float x, float y, juce::ModifierKeys mods = Mouse::left())
    {
        view().mouseUp (eventAt (view(), x, y, mods));
    }

    // A cursor dragged to x in the cursor layer's pixels.
    void dragCursor (int index, float x)
    {
        auto& cursor = *cursorLayer().cursors[(size_t) index];
        // Converts the target x from layer pixels to the cursor's own coordinates. With the
        // cursor's left edge at 200, a target of 300 becomes a drag to local x 100.
        const float local = x - (float) cursor.getX();
        cursor.mouseDown (eventAt (cursor, 1.0f, 10.0f));
        cursor.mouseDrag (eventAt (cursor, local, 10.0f));
        cursor.mouseUp (eventAt (cursor, local, 10.0f));
    }

    // Members are destroyed in reverse order of declaration: the control goes first, then the
    // processor it was built from and attached to, then metrics.
    ControlTest::InitialMetrics metrics;
    ShaperTest::ViewProcessor processor;
    std::unique_ptr<SampleViewContainer> control;
};
}

//==================================================================================================
TEST_F (SampleViewTest, ADownwardDragZoomsInAroundThePointerAndTheLanesFollow)
{
    // Zoom 2 with the content's left half scrolled off: the view shows the middle of the sample.
    window().setBounds (-500, 0, 2000, 200);
    // A window at x −500 and width 2000 reads as zoom 2 with an offset of −0.5 view widths. The
    // press at x 500 therefore sits over content fraction (500 + 500) / 2000 = 0.5.
    press (500.0f, 100.0f);
    EXPECT_TRUE (cursorLayer().zooming);

    // Ten pixels down takes the zoom from 2 to 2.3. Keeping fraction 0.5 under view position 0.5
    // gives an offset of 0.5 − 0.5 × 2.3 = −0.65, which is −650 px and a width of 2300 px in a
    // 1000 px view.
    drag (500.0f, 110.0f); // 5 % of the height downward
    EXPECT_NEAR (view().contentArea.width, 2.3f, 1.0e-5f);
    EXPECT_NEAR (view().contentArea.x, -0.65f, 1.0e-5f);
    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (-650, 0, 2300, 200));

    // The content fraction 0.5 stays under the pointer; the lanes show what the view shows.
    EXPECT_NEAR (cursorLayer().anchor, 0.5f, 1.0e-6f);
    for (auto& waveform : window().waveforms)
    {
        // Each lane shows the slice of content inside the view. It starts at −offset / zoom = 0.65
        // / 2.3 ≈ 0.283 and ends at (1 − offset) / zoom ≈ 0.717.
        EXPECT_NEAR (waveform->visibleStart, 0.65f / 2.3f, 1.0e-5f);
        EXPECT_NEAR (waveform->visibleEnd, 1.65f / 2.3f, 1.0e-5f);
        EXPECT_TRUE (waveform->needsNewOutline);
    }

    release (500.0f, 110.0f);
    EXPECT_FALSE (cursorLayer().zooming);
}

TEST_F (SampleViewTest, ZoomStaysWithinOneToTenAndThePanNeverLeavesTheSample)
{
    struct Case
    {
        const char* what;
        float toX, toY;
        float zoom, offset;
    };
    // Each case starts from zoom 1, where the only allowed offset is 0, because the offset must
    // stay between 1 − zoom and 0. A very long downward drag stops at zoom 10, and with fraction
    // 0.5 held under position 0.5 the offset becomes 0.5 − 0.5 × 10 = −4.5.
    const Case cases[] = {
        { "upward from zoom 1", 500.0f, 0.0f, 1.0f, 0.0f },
        { "long downward drag", 500.0f, 20000.0f, 10.0f, -4.5f },
        { "sideways at zoom 1", 900.0f, 100.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Resetting the window's bounds returns the view to zoom 1 and offset 0 before the next
        // press, just as the bounds set in the first test gave zoom 2.
        window().setBounds (0, 0, 1000, 200);
        press (500.0f, 100.0f);
        drag (c.toX, c.toY);
        release (c.toX, c.toY);
        EXPECT_NEAR (view().contentArea.width, c.zoom, 1.0e-4f) << c.what;
        EXPECT_NEAR (view().contentArea.x, c.offset, 1.0e-4f) << c.what;
    }

    // Whatever the pointer does, even far outside the view.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> x (-2000.0f, 3000.0f), y (-1000.0f, 1200.0f);
    window().setBounds (0, 0, 1000, 200);
    for (int gesture = 0; gesture < 40; ++gesture)
    {
        press (x (random), y (random));
        for (int step = 0; step < 10; ++step)
        {
            drag (x (random), y (random));
            const auto area = view().contentArea;
            ASSERT_GE (area.width, 1.0f);
            ASSERT_LE (area.width, 10.0f);
            // An offset of at most 0 and at least 1 − width means the content always covers the
            // whole view. The window's pixel bounds must agree, with one pixel of slack on the
            // right.
            ASSERT_LE (area.x, 0.0f);
            ASSERT_GE (area.x, 1.0f - area.width - 1.0e-5f);
            ASSERT_LE (window().getX(), 0);
            ASSERT_GE (window().getRight(), view().getWidth() - 1);
        }
        release (0.0f, 0.0f);
    }
}

TEST_F (SampleViewTest, OnlyTheLeftButtonZooms)
{
    // The test starts from zoom 2 as the first test does, so any unwanted zoom or pan would show
    // as changed bounds.
    window().setBounds (-500, 0, 2000, 200);
    press (500.0f, 100.0f, Mouse::right());
    drag (500.0f, 190.0f, Mouse::right());
    EXPECT_FALSE (cursorLayer().zooming);
    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (-500, 0, 2000, 200));
}

//==================================================================================================
TEST_F (SampleViewTest, LinkedParametersReachTheViewAtAttachAndOnTheNextTick)
{
    // Values set before attach must already appear at attach. −6 dB becomes 10^(−6 / 20) ≈ 0.501,
    // and cursor percentages are divided by 100, so 20 becomes 0.2.
    set (ViewList::gain, -6.0f);
    set (ViewList::firstCursor, 20.0f);
    set (ViewList::secondCursor, 60.0f);
    set (ViewList::thirdCursor, 30.0f);
    attach();

    // In step from the start, without a tick.
    EXPECT_NEAR (lane (0).gain, 0.501f, 0.001f);
    EXPECT_FLOAT_EQ (cursorLayer().cursors[0]->position, 0.2f);
    EXPECT_FLOAT_EQ (cursorLayer().cursors[1]->position, 0.6f);
    EXPECT_FLOAT_EQ (cursorLayer().cursors[2]->position, 0.3f);
    // Each lane mirrors the first and second cursors in fields of its own; the third cursor is
    // checked on the layer only.
    EXPECT_FLOAT_EQ (lane (1).firstCursor, 0.2f);
    EXPECT_FLOAT_EQ (lane (1).secondCursor, 0.6f);

    // Gain arrives in decibels.
    for (auto [dB, linear] : { std::pair { 0.0f, 1.0f }, { -6.0f, 0.501f }, { 6.0f, 1.995f }, { -24.0f, 0.0631f } })
    {
        set (ViewList::gain, dB);
        tick();
        EXPECT_NEAR (lane (0).gain, linear, 0.001f) << dB << " dB";
        EXPECT_NEAR (lane (1).gain, linear, 0.001f) << dB << " dB";
    }

    // A listener only posts: nothing moves until the tick applies it.
    set (ViewList::secondCursor, 90.0f);
    EXPECT_FLOAT_EQ (cursorLayer().cursors[1]->position, 0.6f);
    tick();
    EXPECT_FLOAT_EQ (cursorLayer().cursors[1]->position, 0.9f);
    EXPECT_EQ (cursorLayer().cursors[1]->getRight(), 900); // an end bracket reaches left from its place
    EXPECT_FLOAT_EQ (lane (0).secondCursor, 0.9f);

    // A parameter the view is not bound to changes nothing.
    const int repaints = control->repaintRequests;
    control->parameterChanged ("Unrelated", 50.0f);
    tick();
    EXPECT_EQ (control->repaintRequests, repaints);
}

TEST_F (SampleViewTest, ModeAndRegionSwitchDecideTheRegionAndModeZeroAloneFadesIt)
{
    attach();
    set (ViewList::fade, 50.0f);

    struct Case
    {
        float mode, region;
        bool visible;
        float fade;
    };
    // In modes 0 and 1 the region shows while its switch is on. Mode 2 hides it whatever the
    // switch says, and the switch off hides it in every mode. The fade survives only in mode 0,
    // even while the region is hidden. The 1.6 case shows that the mode is rounded to the nearest
    // whole value, not truncated.
    const Case cases[] = {
        { 0.0f, 1.0f, true, 0.5f },  { 1.0f, 1.0f, true, 0.0f },  { 2.0f, 1.0f, false, 0.0f },
        { 0.0f, 0.0f, false, 0.5f }, { 1.6f, 1.0f, false, 0.0f }, // rounded to mode 2
    };
    for (const auto& c : cases)
    {
        set (ViewList::mode, c.mode);
        set (ViewList::region, c.region);
        tick();
        EXPECT_EQ (cursorLayer().regionVisible, c.visible) << "mode " << c.mode << ", region " << c.region;
        // The third cursor is shown exactly when the region is.
        EXPECT_EQ (cursorLayer().cursors[2]->isVisible(), c.visible) << "mode " << c.mode << ", region " << c.region;
        EXPECT_FLOAT_EQ (cursorLayer().fade, c.fade) << "mode " << c.mode << ", region " << c.region;
    }
}

TEST_F (SampleViewTest, FullFadeMakesTheRegionATriangleWithItsApexMidway)
{
    attach();
    // The region runs from the third cursor to the second, here 20 % to 60 %, which is 200 to 600
    // px across the 1000 px layer.
    set (ViewList::thirdCursor, 20.0f);
    set (ViewList::secondCursor, 60.0f);
    set (ViewList::fade, 100.0f);
    tick();

    const auto image = Gui::snapshot (cursorLayer(), "SampleRegionTriangle");
    // The accent at opacity 0.2 (its channels blur when unpremultiplied from so faint a pixel).
    const auto tinted = [&] (int x, int y)
    {
        const auto c = Gui::pixel (image, x, y);
        return std::abs ((int) c.getAlpha() - 51) <= 2 && c.getBlue() > 200 && c.getRed() < 40;
    };

    // Base from 200 to 600 at the bottom, narrowing evenly to 400 at the top.
    const int h = image.getHeight();
    EXPECT_TRUE (tinted (250, h - 1));
    EXPECT_TRUE (tinted (550, h - 1));
    EXPECT_FALSE (tinted (150, h - 1));
    EXPECT_FALSE (tinted (650, h - 1));
    // At half height the triangle spans 300 to 500. Points 10 px inside each edge are tinted and
    // points 10 px outside are not; near the top only the middle around 400 remains.
    EXPECT_TRUE (tinted (310, h / 2));
    EXPECT_FALSE (tinted (290, h / 2));
    EXPECT_TRUE (tinted (490, h / 2));
    EXPECT_FALSE (tinted (510, h / 2));
    EXPECT_TRUE (tinted (400, 2));
    EXPECT_FALSE (tinted (380, 2));
}

//==================================================================================================
TEST_F (SampleViewTest, CursorDragsWriteTheirParametersInPercentWithinTheSample)
{
    attach();
    struct Case
    {
        int cursor;
        float x;
        int parameter;
        float percent;
    };
    // Drag targets are layer pixels and map to percent as x / 1000 × 100, clamped to the range 0
    // to 100. So −400 writes 0 and 5000 writes 100.
    const Case cases[] = {
        { 0, 300.0f, ViewList::firstCursor, 30.0f },    { 0, -400.0f, ViewList::firstCursor, 0.0f },
        { 1, 5000.0f, ViewList::secondCursor, 100.0f }, { 2, 450.0f, ViewList::thirdCursor, 45.0f },
        { 0, 800.0f, ViewList::firstCursor, 80.0f }, // past the second cursor: cursors keep no order
    };
    for (const auto& c : cases)
    {
        // The parameter is written during the drag itself and checked before any tick. The tick
        // then carries the written value back into the view before the next case.
        dragCursor (c.cursor, c.x);
        EXPECT_NEAR (processor.value (c.parameter), c.percent, 1.0e-3f) << "cursor " << c.cursor << " to " << c.x;
        tick();
    }
    // After the last tick the lanes hold cursor 0 at 0.8 and cursor 1 at its clamped 1.0. Cursor
    // 0's left edge sits at its place, 800, whereas the second cursor is placed by its right edge.
    EXPECT_FLOAT_EQ (lane (0).firstCursor, 0.8f);
    EXPECT_FLOAT_EQ (lane (0).secondCursor, 1.0f);
    EXPECT_EQ (cursorLayer().cursors[0]->getX(), 800);
}

TEST_F (SampleViewTest, CursorsWithoutAHostParameterWriteNothing)
{
    // Before attach no cursor has its parameter.
    dragCursor (0, 300.0f);
    EXPECT_FLOAT_EQ (processor.value (ViewList::firstCursor), 0.0f);

    // A linked entry the tree does not hold: that cursor writes nothing, the others still do.
    Parameter ghost (99, "Ghost", ParameterRange (0.0f, 100.0f, ParameterType::Plain, {}, 1.0f), 0.0f, 0);
    std::vector<Parameter*> linked;
    for (auto* entry : processor.sampleLinked())
        linked.push_back (dynamic_cast<Parameter*> (entry));
    linked[2] = &ghost;
    // Assigning a new control destroys the old one. This control is built directly, without the
    // fixture's margin settings.
    control = std::make_unique<SampleViewContainer> (dynamic_cast<ParameterUI*> (processor.entry (ViewList::display)),
                                                     linked, "Sample");
    control->setSize (1000, 200);
    attach();

    dragCursor (0, 300.0f);
    dragCursor (1, 700.0f);
    EXPECT_FLOAT_EQ (processor.value (ViewList::firstCursor), 0.0f);
    EXPECT_NEAR (processor.value (ViewList::secondCursor), 70.0f, 0.2f);

    // Fewer than eight entries leaves the rest unbound.
    control =
        std::make_unique<SampleViewContainer> (nullptr, std::vector<Parameter*> (linked.begin(), linked.begin() + 2),
                                               "Sample");
    control->setSize (1000, 200);
    attach();
    // With only two linked entries and no display entry, cursor 2 has no parameter. Its drag to
    // 300 therefore does not set the third cursor to 30 %.
    dragCursor (2, 300.0f);
    tick();
    EXPECT_FLOAT_EQ (processor.value (ViewList::thirdCursor), 50.0f);
}

TEST_F (SampleViewTest, CursorsShowTheirColoursAndTheLightColourWhilePressed)
{
    attach();
    set (ViewList::thirdCursor, 30.0f);
    tick();

    const juce::uint32 colours[] = { 0xffff6759, 0xffffcc00, 0xffffa600 };
    for (int i = 0; i < 3; ++i)
    {
        auto& cursor = *cursorLayer().cursors[(size_t) i];
        const int back = cursor.kind == 0 ? 0 : cursor.getWidth() - 1; // the bracket's closed side
        const int y = cursor.getHeight() / 2;
        const auto name = "SampleCursor" + juce::String (i);

        // Each cursor must show its own colour at rest, the shared light colour while pressed, and
        // its own colour again after release, each within 2 per channel.
        EXPECT_TRUE (Gui::near (Gui::pixel (Gui::snapshot (cursor, name), back, y), juce::Colour (colours[i]), 2)) << i;

        cursor.mouseDown (eventAt (cursor, 1.0f, 10.0f));
        const auto pressed = Gui::pixel (Gui::snapshot (cursor, name + "Pressed"), back, y);
        EXPECT_TRUE (Gui::near (pressed, juce::Colour (0xffeee2df), 2)) << i << " " << Gui::hex (pressed);

        cursor.mouseUp (eventAt (cursor, 1.0f, 10.0f));
        EXPECT_TRUE (Gui::near (Gui::pixel (Gui::snapshot (cursor, name), back, y), juce::Colour (colours[i]), 2)) << i;
    }
}

//==================================================================================================
TEST_F (SampleViewTest, AtZoomTenOnAThousandValuesEachColumnInterpolatesAnEighthOfASample)
{
    const auto values = sine (1000, 3.0f, 0.8f);
    give (values);

    // Zoomed to 10 around the left edge.
    press (0.0f, 100.0f);
    drag (0.0f, 20000.0f);
    release (0.0f, 20000.0f);
    ASSERT_NEAR (lane (0).visibleEnd - lane (0).visibleStart, 0.1f, 1.0e-6f);

    auto& waveform = lane (0);
    EXPECT_TRUE (waveform.interpolated);
    // 100 values over 800 columns gives 100 / 800 = 0.125 value per column. Column 8 lands exactly
    // on value 1, and column 4 lands halfway between values 0 and 1.
    EXPECT_NEAR (waveform.positions[1] - waveform.positions[0], 0.125f, 1.0e-6f);
    EXPECT_FLOAT_EQ (waveform.upper[8], values[1]); // position 1
    EXPECT_NEAR (waveform.upper[4], 0.5f * (values[0] + values[1]), 1.0e-6f); // halfway to it

    // One line through the columns, no return along the lower values.
    Gui::snapshot (view(), "SampleLaneZoomed");
    EXPECT_EQ (vertexCount (waveform.outline), 800);
}

TEST_F (SampleViewTest, ReversedTheLastSamplesComeFirst)
{
    // Swelling from silence: the end of the sample is the loudest.
    const auto swell = buzz (8000, [] (float t) { return t; });
    attach();
    // The region is switched off so that its tint cannot colour the pixels tested below.
    set (ViewList::region, 0.0f);
    give (swell);

    for (bool reversed : { false, true })
    {
        set (ViewList::reverse, reversed ? 1.0f : 0.0f);
        tick();
        const auto image = Gui::snapshot (window(), reversed ? "SampleReversed" : "SampleForward");
        // The envelope rises from 0 to 1, so the loud end is drawn on the right going forward and
        // on the left when reversed. Only a loud part reaches y 25.
        EXPECT_EQ (drawn (Gui::pixel (image, 20, 25)), reversed);
        EXPECT_EQ (drawn (Gui::pixel (image, 980, 25)), ! reversed);
        // 8000 values over 800 columns is 10 per column. Column 799 covers the last ten, where
        // peaks reach about 0.956. Column 0 covers the first ten, where the envelope is at most 9
        // / 8000, so it stays far below 0.01.
        EXPECT_GT (lane (0).upper[reversed ? 0 : 799], 0.9f);
        EXPECT_LT (lane (0).upper[reversed ? 799 : 0], 0.01f);
    }
}

TEST_F (SampleViewTest, AColumnNeverReadsOutsideItsSample)
{
    // The sample sits between two guard stretches of a value no column may show.
    const size_t count = 1600, guard = 2000;
    // Every real value is at most 0.5 in magnitude and every guard value is 100. Any column above
    // 0.5 has therefore read outside the sample.
    std::vector<float> memory (guard + count + guard, 100.0f);
    for (size_t j = 0; j < count; ++j)
        memory[guard + j] = 0.5f * std::sin ((float) j * 0.01f);

    SampleWaveform waveform;
    waveform.samples = memory.data() + guard;
    waveform.sampleCount = count;

    // Ranges an owner may hand over that reach past either end, forward and reversed, peaks and
    // interpolated.
    struct Case
    {
        float start, end;
        bool reverse;
    };
    // The cases reach past the end, past the start, wholly beyond either end, and across the full
    // range reversed. Narrow ranges interpolate, so lower is checked only for peak columns.
    const Case cases[] = { { 0.0f, 1.5f, false }, { -0.5f, 1.0f, false }, { 0.0f, 1.5f, true }, { -0.5f, 1.0f, true },
                           { 1.2f, 1.3f, false }, { -0.2f, -0.1f, true }, { 0.0f, 1.0f, true } };
    for (const auto& c : cases)
    {
        waveform.visibleStart = c.start;
        waveform.visibleEnd = c.end;
        waveform.reverse = c.reverse;
        waveform.updatePeaks();
        // This waveform is never sized, yet the check covers 800 columns, the same count
        // updatePeaks filled in the other tests.
        for (size_t i = 0; i < 800; ++i)
        {
            ASSERT_LE (std::abs (waveform.upper[i]), 0.5f)
                << c.start << ".." << c.end << (c.reverse ? " reversed" : "") << ", column " << i;
            if (! waveform.interpolated)
            {
                ASSERT_LE (std::abs (waveform.lower[i]), 0.5f)
                    << c.start << ".." << c.end << (c.reverse ? " reversed" : "") << ", column " << i;
            }
        }
    }
}

TEST_F (SampleViewTest, TheViewDrawsLanesCursorsAndRegion)
{
    const auto low = buzz (6000, [] (float t) { return 0.5f + 0.3f * std::sin (18.0f * t); });
    const auto high = buzz (6000, [] (float t) { return 0.8f * (1.0f - t); });
    attach();
    lane (0).samples = low.data();
    lane (0).sampleCount = low.size();
    lane (1).samples = high.data();
    lane (1).sampleCount = high.size();
    // The first cursor at 100 px and the second at 850 px bound the stretch. The third cursor and
    // the 50 % fade shape the region.
    set (ViewList::firstCursor, 10.0f);
    set (ViewList::secondCursor, 85.0f);
    set (ViewList::thirdCursor, 40.0f);
    set (ViewList::fade, 50.0f);
    tick();
    // The lanes received their samples by assignment only, so their peaks are computed here, after
    // the tick has delivered the cursors.
    for (auto& waveform : window().waveforms)
        waveform->updatePeaks();

    // Renders a named reference image over a dark backdrop; the assertions below use the separate
    // snapshot of the control alone.
    Gui::paintImage (1000, 200, "SampleViewContainer",
                     [&] (juce::Graphics& g)
                     {
                         g.fillAll (juce::Colour (0xff1d1d1d));
                         control->paintEntireComponent (g, false);
                     });
    auto image = Gui::snapshot (*control, "SampleViewContainerAlone");
    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (0, 0, 1000, 200));
    // Grey before the first cursor, the gradient's light middle inside the stretch.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 50, 50), juce::Colour (0xff555555), 2))
        << Gui::hex (Gui::pixel (image, 50, 50));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 300, 150), juce::Colour (0xffeee2df), 8))
        << Gui::hex (Gui::pixel (image, 300, 150));

    // The first cursor dragged past the second: the stretch is empty, every lane grey.
    dragCursor (0, 900.0f);
    tick();
    image = Gui::snapshot (*control, "SampleViewCursorsCrossed");
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 300, 150), juce::Colour (0xff555555), 2))
        << Gui::hex (Gui::pixel (image, 300, 150));

    // A lane without samples draws a flat line at its middle.
    SampleWaveform empty;
    // A lane 100 px high with no samples draws at y 50 and leaves y 40 empty.
    empty.setSize (400, 100);
    const auto flat = Gui::snapshot (empty, "SampleLaneEmpty");
    EXPECT_TRUE (drawn (Gui::pixel (flat, 100, 50)));
    EXPECT_FALSE (drawn (Gui::pixel (flat, 100, 40)));
}

TEST_F (SampleViewTest, ReadHeadsAndDotsAreWhiteAtTheirLevels)
{
    auto& heads = *window().readHeads;
    // One head halfway across and one dot. The dot must show at x 250 in the lower half of the 200
    // px layer and not in the upper half.
    heads.heads.push_back ({ 0.5f, 1.0f });
    heads.dots.push_back ({ 1, 0.25f, 0.0f, 0.5f });
    const auto image = Gui::snapshot (heads, "SampleReadHeads");
    const auto head = Gui::pixel (image, 500, 20), dot = Gui::pixel (image, 250, 150);
    // The head is compared as white with its alpha forced opaque, and its alpha is then checked
    // separately to be above 180.
    EXPECT_TRUE (Gui::near (head.withAlpha ((juce::uint8) 255), juce::Colour (0xffffffff), 2)) << Gui::hex (head);
    EXPECT_GT (head.getAlpha(), 180) << Gui::hex (head);
    EXPECT_TRUE (Gui::near (dot, juce::Colour (0x80ffffff), 2)) << Gui::hex (dot);
    EXPECT_FALSE (drawn (Gui::pixel (image, 250, 50)));

    // Without lanes there is no lane height to place a dot by.
    heads.laneCount = 0;
    EXPECT_FALSE (drawn (Gui::pixel (Gui::snapshot (heads, "SampleReadHeadsNoLanes"), 250, 150)));
}

//==================================================================================================
namespace
{
/** How many of this process's open files are the given file. */
int openHandlesTo (const juce::File& file)
{
    int n = 0;
    std::error_code error;
    // Reads the links under /proc/self/fd, which exist on Linux. If the directory cannot be read,
    // the error code is set and the count stays 0. A link that cannot be read yields an empty
    // path, which matches no file.
    for (const auto& fd : std::filesystem::directory_iterator ("/proc/self/fd", error))
    {
        std::error_code linkError;
        if (std::filesystem::read_symlink (fd.path(), linkError).string() == file.getFullPathName().toStdString())
            ++n;
    }
    return n;
}

// The probed reader is destroyed when acceptsSample returns, which closes its file. loadSample
// moves its reader into `loaded`, keeping the file open until that is reset. Each probe appends
// the reader's length in frames to `asked`, and `accept` decides the answer.
struct KeepingDelegate : SampleFileDelegate
{
    bool acceptsSample (std::unique_ptr<juce::AudioFormatReader> reader) override
    {
        asked.push_back (reader->lengthInSamples);
        return accept;
    }
    void loadSample (std::unique_ptr<juce::AudioFormatReader> reader) override { loaded = std::move (reader); }

    bool accept = true;
    std::vector<juce::int64> asked;
    std::unique_ptr<juce::AudioFormatReader> loaded;
};

struct SampleFileTest : SampleViewTest
{
    SampleFileTest()
    {
        // createTempFile only picks an unused name, so createDirectory turns it into a folder. The
        // WAV holds 100 stereo frames at 44100 Hz and 16 bits: the left channel is a sine at 0.5
        // and the right is silent.
        folder.createDirectory();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (sound), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer (2, 100);
        for (int j = 0; j < 100; ++j)
        {
            buffer.setSample (0, j, 0.5f * std::sin ((float) j * 0.3f));
            buffer.setSample (1, j, 0.0f);
        }
        writer->writeFromAudioSampleBuffer (buffer, 0, 100);
        // Resetting the writer finishes the file and releases the stream it was handed, before any
        // test counts handles.
        writer.reset();
        text.replaceWithText ("not a sound");
    }
    ~SampleFileTest() override { folder.deleteRecursively(); }

    // Declared before sound and text, which are built from it in member order.
    juce::File folder { juce::File::createTempFile ("sample-drop") };
    juce::File sound { folder.getChildFile ("tick.wav") };
    juce::File text { folder.getChildFile ("notes.txt") };
    juce::StringArray files (const juce::File& f) { return juce::StringArray (f.getFullPathName()); }
};
}

TEST_F (SampleFileTest, WithoutAFileDelegateEveryDropIsRefusedAndNoReaderStaysOpen)
{
    ASSERT_GT (sound.getSize(), 0);
    // Without a delegate the view refuses even a readable WAV, and no handle to the file remains
    // after the drop.
    EXPECT_FALSE (view().isInterestedInFileDrag (files (sound)));
    view().filesDropped (files (sound), 10, 10);
    EXPECT_EQ (openHandlesTo (sound), 0);
    EXPECT_FALSE (view().dragHover);

    // The same file through a delegate that keeps what it is given: the probe sees that reader.
    KeepingDelegate delegate;
    view().fileDelegate = &delegate;
    EXPECT_TRUE (view().isInterestedInFileDrag (files (sound)));
    // The probe opened one reader and reported its length, the 100 frames the fixture wrote.
    ASSERT_EQ (delegate.asked, std::vector<juce::int64> { 100 });
    EXPECT_EQ (openHandlesTo (sound), 0); // the judged reader was the delegate's to close

    view().filesDropped (files (sound), 10, 10);
    ASSERT_NE (delegate.loaded, nullptr);
    EXPECT_EQ (delegate.loaded->numChannels, 2u);
    // The loaded reader is the only open handle, and it closes when the delegate releases it.
    EXPECT_EQ (openHandlesTo (sound), 1);
    delegate.loaded.reset();
    EXPECT_EQ (openHandlesTo (sound), 0);

    // A file no registered format reads never reaches the delegate.
    EXPECT_FALSE (view().isInterestedInFileDrag (files (text)));
    view().filesDropped (files (text), 10, 10);
    EXPECT_EQ (delegate.asked.size(), 1u);
    EXPECT_EQ (delegate.loaded, nullptr);

    // A delegate's refusal stands.
    delegate.accept = false;
    EXPECT_FALSE (view().isInterestedInFileDrag (files (sound)));
}

TEST_F (SampleFileTest, AHoveringFileTintsTheViewUntilItLeavesOrDrops)
{
    const auto tint = [&] (const char* name) { return Gui::pixel (Gui::snapshot (view(), name), 500, 100); };
    // Entering a drag tints the view, sampled here at its middle; both exit and drop must clear
    // the tint.
    view().fileDragEnter (files (sound), 10, 10);
    // Opacity byte 13; so faint a pixel keeps its colour only roughly once unpremultiplied.
    const auto hover = tint ("SampleViewDragHover");
    EXPECT_EQ (hover.getAlpha(), 13) << Gui::hex (hover);
    EXPECT_TRUE (Gui::near (hover.withAlpha ((juce::uint8) 255), juce::Colour (0xffeee2df), 24)) << Gui::hex (hover);
    view().fileDragExit (files (sound));
    EXPECT_FALSE (drawn (tint ("SampleViewDragExit")));
    view().fileDragEnter (files (sound), 10, 10);
    view().filesDropped (files (sound), 10, 10);
    EXPECT_FALSE (drawn (tint ("SampleViewDropped")));
}

TEST_F (SampleViewTest, TheFilePatternsAreThoseOfTheRegisteredFormats)
{
    // This build registers WAV, AIFF, FLAC and Ogg Vorbis.
    const auto wildcard = view().getAudioFileWildcard();
    EXPECT_EQ (wildcard, "*.wav,*.bwf,*.aiff,*.aif,*.flac,*.ogg");

    juce::StringArray patterns;
    // Each comma-separated pattern must start with "*." and, with the star removed, name an
    // extension that the view's format manager resolves to a format.
    patterns.addTokens (wildcard, ",", "");
    for (const auto& pattern : patterns)
    {
        ASSERT_TRUE (pattern.startsWith ("*.")) << pattern;
        EXPECT_NE (view().formatManager.findFormatForFileExtension (pattern.substring (1)), nullptr) << pattern;
    }

    // An empty manager yields an empty string. A manager holding only WAV yields that format's two
    // extensions, in order.
    juce::AudioFormatManager none;
    EXPECT_EQ (SampleView::wildcardFor (none), "");
    none.registerFormat (new juce::WavAudioFormat(), true);
    EXPECT_EQ (SampleView::wildcardFor (none), "*.wav,*.bwf");
}

TEST_F (SampleViewTest, TheFileChooserIsMadeButNothingOpensIt)
{
    // Counts the top-level desktop components first. A press and release, a right click, an empty
    // drop, a tick and a pumped message loop must not add one.
    const int before = juce::Desktop::getInstance().getNumComponents();
    ASSERT_NE (control->chooser, nullptr);
    attach();
    juce::Component parent;
    parent.addAndMakeVisible (*control);
    press (500.0f, 100.0f);
    release (500.0f, 100.0f);
    Mouse::click (*control, { 500.0f, 100.0f }, Mouse::right());
    view().filesDropped ({}, 0, 0);
    tick();
    Gui::pumpMessages (50);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before);
}

//==================================================================================================
TEST_F (SampleViewTest, AutomationOnAnotherThreadReachesTheViewWithItsLastValues)
{
    // The host's automation arrives on its audio thread while the editor ticks. Built with
    // PEXIS_TSAN this shows the pending records are free of data races.
    attach();
    std::atomic<bool> done { false };
    std::thread audio (
        [&]
        {
            for (int step = 0; step <= 2000; ++step)
            {
                // Each step writes all three values. The last step, 2000, leaves gain at −24 + 40
                // = 16 dB, the second cursor at 2000 mod 101 = 81 % and the fade at 14000 mod 101
                // = 62 %.
                processor.set (ViewList::gain, -24.0f + 0.02f * (float) step);
                processor.set (ViewList::secondCursor, (float) (step % 101));
                processor.set (ViewList::fade, (float) ((step * 7) % 101));
            }
            done = true;
        });
    // Ticking while the thread runs consumes pending values concurrently; the tick after join
    // applies whatever was posted last.
    while (! done)
        tick();
    audio.join();
    tick();

    // 16 dB is 10^(16 / 20) ≈ 6.31 in linear gain.
    EXPECT_NEAR (lane (0).gain, std::pow (10.0f, 0.05f * 16.0f), 1.0e-3f);
    EXPECT_NEAR (cursorLayer().cursors[1]->position, (float) (2000 % 101) / 100.0f, 1.0e-5f);
    EXPECT_NEAR (cursorLayer().fade, (float) ((2000 * 7) % 101) / 100.0f, 1.0e-5f);
}

TEST (UiWindowSampleView, AfterAZoomGestureThePointerComesBackToTheHeightOfThePress)
{
    // Needs a real screen, since the pointer is really moved and read back from the desktop.
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    ControlTest::InitialMetrics metrics;
    SampleView view (nullptr);
    view.setSize (1000, 200);
    Gui::ScopedWindow shown (view);
    ASSERT_TRUE (shown.waitUntilShown());

    auto& desktop = juce::Desktop::getInstance();
    const auto origin = view.getScreenPosition();
    const auto movePointer = [&] (juce::Point<int> to)
    {
        // The move is polled with messages pumped until the desktop reports the new position, up
        // to a limit of 1000.
        desktop.setMousePosition (origin + to);
        return Gui::pumpUntil ([&] { return desktop.getMousePosition() == origin + to; }, 1000);
    };

    ASSERT_TRUE (movePointer ({ 400, 50 }));
    view.mouseDown (Gui::MouseEvents::make (view, { 400.0f, 50.0f }, Gui::MouseEvents::left()));
    ASSERT_TRUE (movePointer ({ 650, 180 })); // where the drag leaves the pointer
    // The drag and release events both carry the press point, 400 by 50, as their origin.
    view.mouseDrag (Gui::MouseEvents::make (view, { 650.0f, 180.0f }, Gui::MouseEvents::left(), 1,
                                            juce::Point<float> (400.0f, 50.0f), true));
    view.mouseUp (Gui::MouseEvents::make (view, { 650.0f, 180.0f }, Gui::MouseEvents::left(), 1,
                                          juce::Point<float> (400.0f, 50.0f), true));

    // After release the pointer must be back at the press height, 50, while keeping the x it
    // reached in the drag, 650.
    EXPECT_TRUE (Gui::pumpUntil ([&] { return desktop.getMousePosition() == origin + juce::Point<int> (650, 50); }, 1000))
        << desktop.getMousePosition().toString();
}
