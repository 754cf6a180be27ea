/*
 * Builds each composite type code through the container builder on the fixture processor's
 * entries. Each result is run through attach, ticks, an inactive round trip, refresh, a paint and
 * destruction. A second test passes too few linked entries and expects std::out_of_range, with
 * every allocation made during the call freed again. A third test shows how optional linked
 * entries become optional sub-controls, read in order and ignored beyond what a control uses.
 */
#include "processor/AllocationCounter.h"
#include "ui/ControlFixtureTable.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/MutableContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

// The builder's composite controls: each code's class on a small table, its whole life (attach,
// ticks, a paint, destruction), and what it does with too few or too many entries.

namespace
{
struct CompositeBuilderTest : ::testing::Test
{
    // Declared first, so the metrics exist before processor and builder are constructed and
    // outlive both.
    const ControlTest::ProductMetrics metrics;
    ControlFixture::Processor processor;
    ContainerBuilder builder;
};
}

TEST_F (CompositeBuilderTest, EachCodeBuildsAttachesTicksPaintsAndGoesCleanly)
{
    struct Case
    {
        int type;
        const char* main;
        std::vector<std::string> linked;
        std::vector<std::string> labels;
        const std::type_info* made;
    };
    // Codes -1 and 33 are codes for which the builder makes nothing, so they expect null.
    const Case cases[] = {
        { 1, "LowCut", { "HighCut" }, {}, &typeid (DoubleSliderContainer) },
        { 5, "OnA", { "OnB", "PadHold" }, { "A", "B", "Hold" }, &typeid (OnOffGroupContainer) },
        { 6, "FlagWord", {}, { "One", "Two", "Four" }, &typeid (BitFlagsGroupContainer) },
        { 7, "OnA", {}, {}, &typeid (SimpleButtonContainer) },
        { 10, "PadX", { "PadY", "PadHold" }, {}, &typeid (XYMidiContainer) },
        { 12, "CutA", { "ResA", "GainA", "OnA", "CutB", "ResB", "OnB" }, {}, &typeid (DoubleFilterContainer) },
        { 19, "Step1", { "Step2", "Step3", "Step4" }, {}, &typeid (StepSequencerContainer) },
        { 23, "Mix1", { "Mix2", "Mix3" }, {}, &typeid (MutableContainer) },
        { 28, "Shape", { "ShapeOut", "ShapeMode" }, {}, &typeid (SimpleCurveContainer) },
        { -1, "Shape", {}, {}, nullptr },
        { 33, "Shape", {}, {}, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type);
        // The builder returns a raw pointer that the caller owns. The unique_ptr frees it at the
        // end of each iteration, while processor is still alive.
        std::unique_ptr<UIContainer> control (builder.createContainer (processor.entry (c.main), "Name", c.type,
                                                                       processor.entries (c.linked), c.labels, {}));
        if (c.made == nullptr)
        {
            EXPECT_EQ (control, nullptr);
            continue;
        }
        ASSERT_NE (control, nullptr);
        // typeid on the dereferenced pointer gives the dynamic type, so this checks the exact
        // class made, not just its base.
        EXPECT_EQ (typeid (*control), *c.made);
        EXPECT_EQ (control->parameter, processor.entry (c.main));

        control->setSize (240, 160);
        control->attach (processor.parameters);
        control->setAccentColour (juce::Colour (0xffff6759));
        ControlTest::tick (*control);
        // Toggling inactive between ticks means each tick has a restyle to apply; refresh then
        // runs with the control active again.
        control->setInactive (true);
        ControlTest::tick (*control);
        control->setInactive (false);
        control->refresh();
        ControlTest::tick (*control);
        Gui::snapshot (*control, "builder-code-" + juce::String (c.type));
    }
}

TEST_F (CompositeBuilderTest, AMissingRequiredEntryRaisesOutOfRangeAndLeavesNothingBehind)
{
    struct Case
    {
        int type;
        const char* main;
        std::vector<std::string> linked;
    };
    // Each case gives one linked entry too few: code 1 lacks its second cut, 10 its Y entry, and
    // 23 its third mix entry.
    const Case cases[] = { { 1, "LowCut", {} }, { 10, "PadX", {} }, { 23, "Mix1", { "Mix2" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type);
        // The linked list is built before counting starts, so its own allocations stay out of the
        // balance.
        const auto linked = processor.entries (c.linked);
        AllocationCounter::ScopedCount count;
        // The throw means delete never runs, so freeing whatever was already built is left to the
        // builder.
        EXPECT_THROW (delete builder.createContainer (processor.entry (c.main), "Name", c.type, linked, {}, {}),
                      std::out_of_range);
        // Equal counts mean that nothing allocated inside createContainer survived the exception.
        EXPECT_EQ (count.allocations(), count.deallocations());
    }
}

TEST_F (CompositeBuilderTest, OptionalEntriesAreTakenAsFarAsTheControlUsesThem)
{
    // The pad's hold switch comes with a second linked entry only.
    auto held = ControlTest::build<XYMidiContainer> (processor.entry ("PadX"), "", 10,
                                                     processor.entries ({ "PadY", "PadHold" }));
    EXPECT_NE (held->holdSwitch, nullptr);
    auto free = ControlTest::build<XYMidiContainer> (processor.entry ("PadX"), "", 10, processor.entries ({ "PadY" }));
    EXPECT_EQ (free->holdSwitch, nullptr);

    // The curve takes a display entry, then a mode entry; a third entry is not used.
    const std::pair<std::vector<std::string>, std::pair<bool, bool>> curves[] = {
        { {}, { false, false } },
        { { "ShapeOut" }, { true, false } },
        { { "ShapeOut", "ShapeMode" }, { true, true } },
        { { "ShapeOut", "ShapeMode", "Step1" }, { true, true } },
    };
    // Each row lists the linked entries and whether the display entry and the mode radio are
    // expected to exist.
    for (const auto& [linked, has] : curves)
    {
        auto curve =
            ControlTest::build<SimpleCurveContainer> (processor.entry ("Shape"), "", 28, processor.entries (linked));
        ASSERT_NE (curve, nullptr) << linked.size();
        EXPECT_EQ (curve->displayParameter != nullptr, has.first) << linked.size();
        EXPECT_EQ (curve->modeRadio != nullptr, has.second) << linked.size();
    }

    // A double filter with a gain and a switch in one section only: the other has none.
    auto filter =
        ControlTest::build<DoubleFilterContainer> (processor.entry ("CutA"), "", 12,
                                                   processor.entries ({ "ResA", "GainA", "OnA", "CutB", "ResB" }));
    // The five entries stop after ResB, so section B gets no switch entry and no toggle.
    filter->setSize (240, 160);
    filter->attach (processor.parameters);
    EXPECT_NE (filter->view->toggleA, nullptr);
    EXPECT_EQ (filter->view->toggleB, nullptr);
    // Section A starts enabled from its switch entry, while B, which has no switch, reads
    // disabled.
    EXPECT_TRUE (filter->view->enabledA.load());
    EXPECT_FALSE (filter->view->enabledB.load());
    // Writing 0 to OnA must reach section A's flag straight away, before any tick runs.
    processor.set ("OnA", 0.0f);
    EXPECT_FALSE (filter->view->enabledA.load()) << "section A's switch is heard without one in B";
    ControlTest::tick (*filter);
    Gui::snapshot (*filter, "double-filter-one-switch");
}
