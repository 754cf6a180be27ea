/*
 * Each fixture builds its container from a `ControlFixture::Processor`, sizes it so the inner view
 * has an exact pixel width, attaches it to the processor's parameters and ticks once before
 * handing it over. The tests then write values through `processor.set`, tick the container where
 * the view must catch up, and drive mouse events straight into the view. They check the outcome in
 * three places: the processor's plain values, the view's public state (positions, drag mode,
 * handles, labels), and snapshot pixels. The range fixture works in proportions of a 1000-pixel
 * axis, so a proportion p is the x coordinate p × 1000.
 */
#include "ui/ControlFixtureTable.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/views/FilterView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// The two-handle frequency range and the two-section filter view: where the handles sit for the
// parameters' values, which handle a press takes, what a drag writes, and what is drawn.

namespace
{
using Mouse = Gui::MouseEvents;

// Copies a 32-bit ARGB word bit for bit into a float, so a colour can travel in the container's
// list of float values. `memcpy` keeps the reinterpretation well defined, where a pointer cast
// would break aliasing rules.
float bitsAsFloat (juce::uint32 argb)
{
    float f = 0.0f;
    std::memcpy (&f, &argb, sizeof (f));
    return f;
}

// `metrics` is declared before `processor`, so it is constructed first and destroyed last in every
// test.
struct RangeTest : ::testing::Test
{
    // Extra `values` go to the builder as the container's value list; the colour test passes
    // bit-packed section colours here, and an empty list keeps the defaults.
    std::unique_ptr<DoubleSliderContainer> makeRange (std::vector<float> values = {})
    {
        auto range =
            ControlTest::build<DoubleSliderContainer> (processor.entry ("LowCut"), "Range", 1,
                                                       processor.entries ({ "HighCut" }), {}, std::move (values));
        // Adds the margins, rounded up, to 1000 so the view itself is exactly 1000 px wide; the
        // press test asserts this, and every pixel position in this fixture relies on it.
        range->setSize (1000 + (int) std::ceil (range->getMarginLeft() + range->getMarginRight()), 80);
        range->attach (processor.parameters);
        // One tick here lets the view read the attached values before a test inspects it.
        ControlTest::tick (*range);
        return range;
    }

        /** The frequency at a proportion of the range's note-scaled axis. */
    static float at (float p) { return FilterView::frequencyAtProportion (p, { 20.0f, 20000.0f, "LowCut" }); }

    // Turns a proportion into an x coordinate in the view's own width, at a fixed y of 10, with
    // the left button.
    void press (DoubleSliderView& view, float proportion)
    {
        view.mouseDown (Mouse::make (view, { proportion * (float) view.getWidth(), 10.0f }, Mouse::left()));
    }

    const ControlTest::ProductMetrics metrics;
    ControlFixture::Processor processor;
};
}

TEST_F (RangeTest, HandlesSitOnTheNoteScaleAndMoveOnTheNextTick)
{
    // Notes of 20 Hz and 20 kHz: 15.4868 and 135.0757; 0 Hz counts as note -1500.
    const ParameterAxis axis { 20.0f, 20000.0f, "LowCut" };
    // The number of notes between the two ends; an expected proportion is (note − 15.4868) / span.
    // 10 Hz lies an octave below 20 Hz, so 12 notes, giving −12 / 119.5889 ≈ −0.100. 632.455 Hz is
    // √(20 × 20000), the geometric middle, so it gives 0.5.
    const float span = 135.0757f - 15.4868f;
    const std::pair<float, float> cases[] = { { 20.0f, 0.0f },
                                              { 20000.0f, 1.0f },
                                              { 632.455f, 0.5f },
                                              { 10.0f, -12.0f / span },
                                              { 0.0f, (-1500.0f - 15.4868f) / span } };
    for (const auto& [frequency, expected] : cases)
    {
        // Starts from a value no case expects, so a call that leaves `position` unwritten fails
        // instead of passing by chance.
        float position = 99.0f;
        frequencyToNoteProportion (frequency, &position, &axis);
        EXPECT_NEAR (position, expected, 1e-3) << frequency;
    }

    auto range = makeRange();
    processor.set ("LowCut", 20.0f);
    processor.set ("HighCut", 20000.0f);
    // The positions already follow the values without a tick; only the repaint waits for one, as
    // the lines below check.
    EXPECT_FLOAT_EQ (range->view->lowerPosition.load(), 0.0f);
    EXPECT_FLOAT_EQ (range->view->upperPosition.load(), 1.0f);

    // A change is drawn by the next tick, not at once.
    const int before = range->repaintRequests;
    processor.set ("LowCut", 1000.0f);
    EXPECT_EQ (range->repaintRequests, before);
    ControlTest::tick (*range);
    EXPECT_EQ (range->repaintRequests, before + 1);
    // A second tick with no new value asks for no further repaint.
    ControlTest::tick (*range);
    EXPECT_EQ (range->repaintRequests, before + 1);
}

TEST_F (RangeTest, APressNearAHandleTakesItAndOneInsideTheRangeMovesBoth)
{
    auto range = makeRange();
    auto& view = *range->view;
    ASSERT_EQ (view.getWidth(), 1000);

    struct Case
    {
        float lower, upper, press;
        int mode;
    };
    // Distances from the handles: 0.33 is 0.03 from the lower handle and 0.66 is 0.04 from the
    // upper. 0.5 lies inside the range but too far from either handle, so it moves both. 0.1 lies
    // outside, below the lower handle.
    const Case cases[] = {
        { 0.3f, 0.7f, 0.33f, DoubleSliderView::dragLower }, // inside, but within 0.05 of the lower
        { 0.3f, 0.7f, 0.66f, DoubleSliderView::dragUpper },
        { 0.3f, 0.7f, 0.5f, DoubleSliderView::dragBoth },
        { 0.3f, 0.7f, 0.1f, DoubleSliderView::dragLower },
        { 0.5f, 0.5f, 0.2f, DoubleSliderView::dragUpper }, // a tie takes the upper
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.lower << ".." << c.upper << " pressed at " << c.press);
        processor.set ("LowCut", at (c.lower));
        processor.set ("HighCut", at (c.upper));
        press (view, c.press);
        EXPECT_EQ (view.dragMode, c.mode);
        // The release resets the drag mode, so each case starts from `dragNone`.
        view.mouseUp (Mouse::make (view, { c.press * 1000.0f, 10.0f }, Mouse::left()));
        EXPECT_EQ (view.dragMode, DoubleSliderView::dragNone);
    }

    // Moving both keeps the width until one handle meets its end.
    processor.set ("LowCut", at (0.3f));
    processor.set ("HighCut", at (0.7f));
    press (view, 0.5f);
    // 600 px is proportion 0.6, 0.1 past the press, so both handles shift by 0.1: 0.3→0.4 and
    // 0.7→0.8. `HighCut` gets the wider tolerance because a step in proportion spans more hertz at
    // the top of the axis.
    view.mouseDrag (Mouse::make (view, { 600.0f, 10.0f }, Mouse::left()));
    EXPECT_NEAR (processor.value ("LowCut"), at (0.4f), 0.5f);
    EXPECT_NEAR (processor.value ("HighCut"), at (0.8f), 2.0f);
    // 900 px is 0.4 past the press. The lower handle reaches 0.3 + 0.4 = 0.7, while the upper
    // would reach 1.1 and stops at 1.0, so the width narrows from 0.4 to 0.3.
    view.mouseDrag (Mouse::make (view, { 900.0f, 10.0f }, Mouse::left()));
    EXPECT_NEAR (view.lowerPosition.load(), 0.7f, 1e-3);
    EXPECT_NEAR (view.upperPosition.load(), 1.0f, 1e-3);
    EXPECT_NEAR (processor.value ("HighCut"), 20000.0f, 1.0f);
    view.mouseUp (Mouse::make (view, { 900.0f, 10.0f }, Mouse::left()));

    // A right button neither takes a handle nor writes.
    const float lowBefore = processor.value ("LowCut");
    // Pressed at 100 px, on the lower handle's side, where a left press would take a handle.
    view.mouseDown (Mouse::make (view, { 100.0f, 10.0f }, Mouse::right()));
    EXPECT_EQ (view.dragMode, DoubleSliderView::dragNone);
    EXPECT_EQ (processor.value ("LowCut"), lowBefore);
}

TEST_F (RangeTest, TheBandsTakeTheValuesColoursAndTheLabelsWholeHertz)
{
    {
        // `LowCut` at 1000 Hz sits near proportion 12·log₂(50) / 119.59 ≈ 0.566, and `HighCut` at
        // 0.8. So x = 5 falls below the range, 700 inside it and 990 above it; each sample should
        // show its own colour.
        auto range = makeRange ({ bitsAsFloat (0xff112233), bitsAsFloat (0xff445566), bitsAsFloat (0xff778899) });
        // 999.6 Hz rounds to whole hertz, so the lower label reads 1000.
        processor.set ("LowCut", 999.6f);
        processor.set ("HighCut", at (0.8f));
        ControlTest::tick (*range);
        const auto image = Gui::snapshot (*range->view, "double-slider");
        EXPECT_EQ (range->view->lowerLabel->getText(), "1000 Hz");
        EXPECT_EQ (range->view->upperLabel->getText(), juce::String (std::lround (processor.value ("HighCut"))) + " Hz");
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 5, 3), juce::Colour (0xff112233)))
            << Gui::hex (Gui::pixel (image, 5, 3));
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 700, 3), juce::Colour (0xff445566)))
            << Gui::hex (Gui::pixel (image, 700, 3));
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 990, 3), juce::Colour (0xff778899)))
            << Gui::hex (Gui::pixel (image, 990, 3));
    }

    // Fewer than three colours keep all three defaults rather than leaving a band without one.
    for (const auto& values :
         { std::vector<float> {}, std::vector<float> { bitsAsFloat (0xff112233), bitsAsFloat (0xff445566) } })
    {
        // Both an empty list and a list of two colours must leave `sectionColours` equal to the
        // full default set.
        auto range = makeRange (values);
        EXPECT_EQ (range->view->sectionColours, DoubleSliderView::defaultSectionColours());
        Gui::snapshot (*range, "double-slider-defaults");
    }
}

TEST_F (RangeTest, ARightClickOffersTheLowerThenTheUpperFrequency)
{
    auto range = makeRange();
    ControlTest::RecordingDelegate editor;
    range->delegate = &editor;
    Mouse::click (*range, { 500.0f, 40.0f }, Mouse::right());
    // Both names come in one entry, joined by `|`, lower first.
    EXPECT_EQ (editor.names(), (std::vector<std::string> { "LOW CUT|HIGH CUT" }));
}

//==================================================================================================
namespace
{
struct DoubleFilterTest : ::testing::Test
{
    // With these defaults section A has a gain entry and B has none, so the B gain slot stays
    // null.
    std::unique_ptr<DoubleFilterContainer> makeFilter (const std::vector<std::string>& linked = {
                                                           "ResA", "GainA", "OnA", "CutB", "ResB", "OnB" })
    {
        auto filter = ControlTest::build<DoubleFilterContainer> (processor.entry ("CutA"), "Filters", 12,
                                                                 processor.entries (linked));
        filter->setSize (300, 160);
        filter->attach (processor.parameters);
        ControlTest::tick (*filter);
        return filter;
    }

    const ControlTest::ProductMetrics metrics;
    ControlFixture::Processor processor;
};
}

TEST_F (DoubleFilterTest, EntriesAreSortedIntoTheTwoSectionsByType)
{
    using V = DoubleFilterView;
    // Resolves each id to its `Parameter` and lets the container sort the list into slots; a slot
    // with no entry comes back null.
    const auto slotsOf = [this] (const std::vector<std::string>& ids)
    {
        std::vector<Parameter*> entries;
        for (const auto& id : ids)
            entries.push_back (processor.parameter (id));
        return DoubleFilterContainer::groupParameters (entries);
    };

    // `Step1` matches no slot, and the checks below show it lands in none of the filled ones.
    auto slots = slotsOf ({ "CutA", "ResA", "GainA", "OnA", "CutB", "ResB", "OnB", "Step1" });
    const std::pair<V::Slot, const char*> expected[] = { { V::frequencyA, "CutA" }, { V::resonanceA, "ResA" },
                                                         { V::gainA, "GainA" },     { V::enableA, "OnA" },
                                                         { V::frequencyB, "CutB" }, { V::resonanceB, "ResB" },
                                                         { V::enableB, "OnB" } };
    for (const auto& [slot, id] : expected)
        EXPECT_EQ (slots[(size_t) slot], processor.parameter (id)) << id;
    EXPECT_EQ (slots[V::gainB], nullptr);

    // A third frequency replaces the second; a plain entry and a null entry are skipped.
    slots = slotsOf ({ "CutA", "CutB", "LowCut", "Shape" });
    EXPECT_EQ (slots[V::frequencyA], processor.parameter ("CutA"));
    EXPECT_EQ (slots[V::frequencyB], processor.parameter ("LowCut"));
    EXPECT_EQ (DoubleFilterContainer::groupParameters ({ nullptr })[V::frequencyA], nullptr);
}

TEST_F (DoubleFilterTest, ShadesOfTheAccentColourTheHandlesAndSwitches)
{
    auto filter = makeFilter();
    auto& view = *filter->view;
    EXPECT_EQ (view.handleColourB, juce::Colour (0, 153, 206));
    EXPECT_EQ (view.handleColourA, juce::Colour (42, 195, 249));
    ASSERT_NE (view.toggleA, nullptr);
    ASSERT_NE (view.toggleB, nullptr);
    EXPECT_EQ (view.toggleA->accentColour, juce::Colour (42, 195, 249));
    EXPECT_EQ (view.toggleB->accentColour, juce::Colour (0, 153, 206));
    EXPECT_EQ (view.toggleA->lookAndFeel.onText, "LP");
    EXPECT_EQ (view.toggleB->lookAndFeel.offText, "HP");

    ControlTest::RecordingDelegate editor;
    filter->delegate = &editor;
    Mouse::click (*filter, { 10.0f, 10.0f }, Mouse::right());
    // Unlike the range, the filter lists section B before section A.
    EXPECT_EQ (editor.names(), (std::vector<std::string> { "CUT B|CUT A" }));

    Gui::snapshot (*filter, "double-filter");
}

TEST_F (DoubleFilterTest, APressTakesTheNearerOnSectionBOnATieAndNoneWhenBothAreOff)
{
    auto filter = makeFilter();
    auto& view = *filter->view;

    // Both handles on one spot: every point is a tie, which B takes, for the press and the hover.
    processor.set ("CutB", 1000.0f);
    processor.set ("ResB", 6.0f);
    ControlTest::tick (*filter);
    ASSERT_EQ (view.handleA, view.handleB);
    view.mouseMove (Mouse::make (view, { 40.0f, 40.0f }, {}));
    EXPECT_FALSE (view.hoverA);
    view.mouseDown (Mouse::make (view, { 40.0f, 40.0f }, Mouse::left()));
    EXPECT_TRUE (view.isDragging);
    EXPECT_FALSE (view.draggingA);
    view.mouseUp (Mouse::make (view, { 40.0f, 40.0f }, Mouse::left()));
    EXPECT_EQ (processor.value ("CutA"), 1000.0f) << "A untouched";
    // The vertical drag maps y linearly from +24 dB at the top to −24 dB at the bottom; a release
    // at y = 40 gives 24 − 48 × 40 / height.
    EXPECT_NEAR (processor.value ("ResB"), 24.0f - 48.0f * 40.0f / (float) view.getHeight(), 0.05f);

    // Both off: a flat curve at 0 dB, no handle, and a press writes nothing.
    processor.set ("OnA", 0.0f);
    processor.set ("OnB", 0.0f);
    ControlTest::tick (*filter);
    const auto image = Gui::snapshot (view, "double-filter-off");
    // With the ±24 dB mapping, 0 dB is half the view's height.
    EXPECT_NEAR (view.responsePath.getBounds().getY(), (float) view.getHeight() / 2.0f, 0.01f);
    EXPECT_TRUE (view.handlePathA.isEmpty() && view.handlePathB.isEmpty());
    const float cutB = processor.value ("CutB");
    // With no handle to take, the press and the drag leave `isDragging` false and `CutB`
    // unchanged.
    view.mouseDown (Mouse::make (view, { 200.0f, 20.0f }, Mouse::left()));
    view.mouseDrag (Mouse::make (view, { 210.0f, 30.0f }, Mouse::left()));
    EXPECT_FALSE (view.isDragging);
    EXPECT_EQ (processor.value ("CutB"), cutB);
}

TEST_F (DoubleFilterTest, TheReadoutsShowWholeHertzAndOneDecimalOfResonance)
{
    auto filter = makeFilter();
    auto& view = *filter->view;
    // Index 1 writes `labelA` and index 0 writes `labelB`; 379.341 rounds to 379 Hz and 2.54 to
    // 2.5 dB, 12345.6 to 12346 Hz.
    view.updateValueLabel (1, 379.341f, 2.54f);
    view.updateValueLabel (0, 12345.6f, -3.0f);
    EXPECT_EQ (view.labelA->getText(), "379 Hz\n2.5 dB");
    EXPECT_EQ (view.labelB->getText(), "12346 Hz\n-3.0 dB");
}

TEST_F (DoubleFilterTest, OddFrequenciesAndNarrowViewsStayFinite)
{
    auto filter = makeFilter();
    auto& view = *filter->view;

    // A cutoff at or below 0 (or not a number) goes to the left end instead of into the logarithm.
    for (const float f : { 0.0f, -5.0f, std::nanf (""), -std::numeric_limits<float>::infinity() })
    {
        view.parameterValueChanged ("CutA", f);
        ControlTest::tick (*filter);
        // Each odd value puts handle A at x = 0 after a tick.
        EXPECT_EQ (view.handleA.x, 0) << f;
    }

    // Ten pixels over eleven octaves: each column still gets its own frequency, so the low-pass
    // curve falls from its pass band at the left to deep cut at the right.
    processor.set ("OnB", 0.0f);
    // The same margin rule as `makeRange`, here leaving a view 10 px wide.
    filter->setSize (10 + (int) std::ceil (filter->getMarginLeft() + filter->getMarginRight()), 160);
    ASSERT_EQ (view.getWidth(), 10);
    const auto path = view.buildResponsePath (1000.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 0.0f);
    std::vector<float> ys;
    // Keeps only line points inside the 10-px width, one per column, which the size check below
    // expects.
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo && it.x1 < 10.0f)
            ys.push_back (it.y1);
    ASSERT_EQ (ys.size(), 10u);
    const float middle = (float) view.getHeight() / 2.0f;
    EXPECT_NEAR (ys.front(), middle, 1.0f) << "0 dB at 12 Hz";
    EXPECT_GT (ys.back(), middle + 0.4f * middle) << "well below at about 11 kHz";
    for (const float y : ys)
        EXPECT_TRUE (std::isfinite (y));
}
