/*
 * Checks the switch-group controls against a fixture processor. The first is a group that edits
 * one integer parameter as one switch per bit. The others are the two-column grid that on-off
 * switches are laid out in and a push button that hands its clicks to a delegate. The fixture
 * builds a flags group over a named entry, sizes it, attaches it to the processor's parameters and
 * ticks it once, so the switches already show the stored value. Tests click with synthesized left
 * mouse clicks and read back parameter values, toggle states and undo-step counts.
 */
#include "ui/ControlFixtureTable.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/SimpleButtonContainer.h"

#include <gtest/gtest.h>

// Groups of switches: the grid they are laid out in, the bit flags that edit one integer
// parameter as a row of switches, and the push button that only reports its clicks.

namespace
{
struct SwitchGroupTest : ::testing::Test
{
    // Builds a flags group with three labelled switches over the entry with this id. Attaching
    // before the tick lets that tick light the switches from the stored value, which the tests
    // check right after building.
    std::unique_ptr<BitFlagsGroupContainer> flagsOver (const std::string& id)
    {
        auto group =
            ControlTest::build<BitFlagsGroupContainer> (processor.entry (id), "Flags", 6, {}, { "One", "Two", "Four" });
        group->setSize (200, 120);
        group->attach (processor.parameters);
        ControlTest::tick (*group);
        return group;
    }

    // Collects each switch's toggle state in item order; the reference dynamic_cast throws
    // std::bad_cast if an item is not a BitFlagsContainer.
    static std::vector<bool> shown (const BitFlagsGroupContainer& group)
    {
        std::vector<bool> states;
        for (const auto& item : group.items)
            states.push_back (dynamic_cast<BitFlagsContainer&> (*item).button->getToggleState());
        return states;
    }

    // Clicks at the centre of the switch's own button, so the value goes through the same handler
    // and undo path as a user's click.
    static void click (UIContainer& item)
    {
        auto& button = *dynamic_cast<BitFlagsContainer&> (item).button;
        Gui::MouseEvents::click (button, button.getLocalBounds().getCentre().toFloat(), Gui::MouseEvents::left());
    }

    const ControlTest::ProductMetrics metrics;
    ControlFixture::Processor processor;
};
}

// FlagWord starts at 5, so bits 1 and 4 are lit. Clicking the mask-2 switch gives 5 | 2 = 7, then
// clicking the mask-1 switch clears that bit, 7 -> 6, and each click adds one undo step.
TEST_F (SwitchGroupTest, BitFlagsShowAndSetTheBitsOfAnIntegerParameterEachClickAnUndoStep)
{
    // The integer entry reaches the host as an int parameter, not a float one.
    ASSERT_EQ (dynamic_cast<juce::AudioParameterFloat*> (processor.parameters.getParameter ("FlagWord")), nullptr);

    auto group = flagsOver ("FlagWord");
    ASSERT_EQ (group->items.size(), 3u);
    std::vector<int> masks;
    for (const auto& item : group->items)
        masks.push_back (dynamic_cast<BitFlagsContainer&> (*item).mask);
    EXPECT_EQ (masks, (std::vector<int> { 1, 2, 4 }));

    EXPECT_EQ (shown (*group), (std::vector<bool> { true, false, true })) << "5 = 1 + 4";
    // Counting from here keeps the checks free of whatever steps building and attaching left in
    // the history.
    const int before = processor.undoSteps();

    click (*group->items[1]);
    EXPECT_EQ (processor.value ("FlagWord"), 7.0f);
    EXPECT_EQ (processor.undoSteps(), before + 1);
    click (*group->items[0]);
    EXPECT_EQ (processor.value ("FlagWord"), 6.0f);
    EXPECT_EQ (processor.undoSteps(), before + 2);
    // The tick brings the switches in line with the written value 6 before they are read.
    ControlTest::tick (*group);
    EXPECT_EQ (shown (*group), (std::vector<bool> { false, true, true }));
    Gui::snapshot (*group, "bit-flags-six");

    // Undo runs back through the two clicks in reverse order: 6 -> 7, then 7 -> 5.
    processor.undoManager.undo();
    EXPECT_EQ (processor.value ("FlagWord"), 7.0f);
    processor.undoManager.undo();
    EXPECT_EQ (processor.value ("FlagWord"), 5.0f);
}

// Display and edit read the same value differently. 4.6 rounds to 5 for the lights (bits 1 and 4),
// but the click works from the truncated 4, so setting bit 2 gives 4 | 2 = 6 rather than 7.
TEST_F (SwitchGroupTest, BitFlagsRoundTheValueTheyShowButTruncateTheValueTheyEdit)
{
    auto group = flagsOver ("Flags");
    processor.set ("Flags", 4.6f);
    ControlTest::tick (*group);
    EXPECT_EQ (shown (*group), (std::vector<bool> { true, false, true })) << "4.6 shows the bits of 5";

    click (*group->items[1]);
    EXPECT_EQ (processor.value ("Flags"), 6.0f) << "4 | 2";
}

// The group is itself the delegate of its all-bits button. With three bits, all set is 7: only 7
// goes to 0, and anything below it goes to 7, as the partial case 5 -> 7 shows.
TEST_F (SwitchGroupTest, TheAllBitsActionTogglesBetweenNoneAndAll)
{
    auto group = flagsOver ("FlagWord");
    SimpleButtonContainerDelegate& action = *group;

    const std::pair<float, float> cases[] = { { 7.0f, 0.0f }, { 0.0f, 7.0f }, { 5.0f, 7.0f } };
    for (const auto& [from, to] : cases)
    {
        processor.set ("FlagWord", from);
        action.simpleButtonClicked (nullptr);
        EXPECT_EQ (processor.value ("FlagWord"), to) << "from " << from;
    }

    // Unattached, the action has no parameter to write and does nothing.
    BitFlagsGroupContainer loose (processor.parameter ("FlagWord"), "Loose", {});
    // No expectation follows; the call only has to return.
    loose.simpleButtonClicked (nullptr);
}

// bitCount gives how many switches a maximum needs. 10 needs 3 bits since 8 <= 10 < 16, and 15
// needs 4; zero, negative and NaN maxima give none, and a huge maximum stops at 30.
TEST_F (SwitchGroupTest, AFlagWordWithoutBitsLaysOutNothingAndMissingLabelsLeaveTheDefaultTexts)
{
    const std::pair<float, int> counts[] = { { 15.0f, 4 }, { 10.0f, 3 }, { 7.0f, 3 },           { 1.0f, 1 },
                                             { 0.0f, 0 },  { -3.0f, 0 }, { std::nanf (""), 0 }, { 1.0e30f, 30 } };
    for (const auto& [maximum, bits] : counts)
        EXPECT_EQ (BitFlagsGroupContainer::bitCount (maximum), bits) << maximum;

    // A maximum of 0 gives no switch; laying out an empty grid once divided by zero.
    Parameter zero (0, "Zero", 0.0f, 0.0f, 0.0f, ParameterType::Integer, {}, 1.0f);
    // A group over a parameter whose maximum is 0 has no items; sizing and ticking it still has to
    // finish, and the snapshot records the frame alone.
    BitFlagsGroupContainer empty (&zero, "Empty", {});
    EXPECT_TRUE (empty.items.empty());
    empty.setSize (200, 100);
    ControlTest::tick (empty);
    Gui::snapshot (empty, "bit-flags-empty");

    // One label for three bits: the others keep the switch's own texts, nothing past the list is read.
    BitFlagsGroupContainer few (processor.parameter ("FlagWord"), "Few", { "One" });
    ASSERT_EQ (few.items.size(), 3u);
    // A single label serves as both the on and the off text, as with a lone on-off switch.
    const auto& first = dynamic_cast<BitFlagsContainer&> (*few.items[0]).lookAndFeel;
    const auto& third = dynamic_cast<BitFlagsContainer&> (*few.items[2]).lookAndFeel;
    EXPECT_EQ (first.onText, "One");
    EXPECT_EQ (first.offText, "One");
    EXPECT_EQ (third.onText, "ON");
    EXPECT_EQ (third.offText, "OFF");
}

// Recomputes the expected grid for one to four switches: one column for a single switch and two
// otherwise, with rows rounded up and each cell inset by half the gap g on every side. With three
// switches the third sits in row 1, column 0 and spans both columns, so its width is 2 * cellWidth
// - g.
TEST_F (SwitchGroupTest, SwitchesFillTwoColumnsAndAnOddLastOneSpansItsRow)
{
    for (size_t count = 1; count <= 4; ++count)
    {
        SCOPED_TRACE (::testing::Message() << count << " switches");
        std::vector<Parameter*> switches;
        for (size_t k = 0; k < count; ++k)
            switches.push_back (processor.parameter ("OnA"));
        OnOffGroupContainer group (switches, "Group", { "a", "b", "c", "d" });
        group.setSize (200, 140);
        ASSERT_EQ (group.items.size(), count);

        const int cols = count == 1 ? 1 : 2;
        const int rows = ((int) count + cols - 1) / cols;
        // The gap is the scaled thick line width, never less than one pixel.
        const float g = std::max (1.0f, LayoutMetrics::detached().scaled (LayoutMetrics::detached().thickLineWidth));
        const float cellWidth = (200.0f - group.getMarginLeft() - group.getMarginRight()) / (float) cols;
        const float cellHeight =
            (140.0f - group.getMarginTop() - group.getMarginBottom() - group.titleHeight) / (float) rows;
        for (size_t k = 0; k < count; ++k)
        {
            const auto r = group.items[k]->getBounds();
            const int span = k == count - 1 && count % 2 == 1 && cols == 2 ? 2 : 1;
            // The comparisons are exact. The expected x, column * cellWidth plus the left margin
            // and half the gap, is truncated to int just as the bounds are.
            EXPECT_EQ (r.getX(), (int) ((float) (k % (size_t) cols) * cellWidth + group.getMarginLeft() + g / 2.0f))
                << k;
            EXPECT_EQ (r.getY(), (int) ((float) (k / (size_t) cols) * cellHeight + group.getMarginTop()
                                        + group.titleHeight + g / 2.0f))
                << k;
            EXPECT_EQ (r.getWidth(), (int) ((float) span * cellWidth - g)) << k;
            EXPECT_EQ (r.getHeight(), (int) (cellHeight - g)) << k;
            EXPECT_TRUE (group.items[k]->isVisible());
        }
        if (count == 3)
            Gui::snapshot (group, "switch-group-three");
    }
}

// The push button shows its title upper-cased and hides the title itself. It fills the area inside
// its margins and reports clicks only once a delegate is set, passing the container rather than
// the inner button.
TEST_F (SwitchGroupTest, APushButtonReportsItsClicksToItsDelegateOnly)
{
    struct Recorder : SimpleButtonContainerDelegate
    {
        void simpleButtonClicked (SimpleButtonContainer* b) override { clicked.push_back (b); }
        std::vector<SimpleButtonContainer*> clicked;
    } recorder;

    auto button = ControlTest::build<SimpleButtonContainer> (processor.entry ("OnA"), "Reset", 7);
    button->setSize (100, 40);
    button->attach (processor.parameters);
    EXPECT_EQ (button->button->getButtonText(), "RESET");
    EXPECT_FALSE (button->showTitle);
    // Width and height subtract the left and top margins twice each, so this expectation holds
    // only when opposite margins are equal.
    EXPECT_EQ (button->button->getBounds(),
               juce::Rectangle<int> ((int) button->getMarginLeft(), (int) button->getMarginTop(),
                                     (int) (100.0f - 2.0f * button->getMarginLeft()),
                                     (int) (40.0f - 2.0f * button->getMarginTop())));

    const auto press = [&] { Gui::MouseEvents::click (*button->button, { 10.0f, 10.0f }, Gui::MouseEvents::left()); };
    press(); // no delegate: nothing happens
    button->buttonDelegate = &recorder;
    press();
    ASSERT_EQ (recorder.clicked.size(), 1u);
    EXPECT_EQ (recorder.clicked[0], button.get());
    EXPECT_EQ (processor.value ("OnA"), 1.0f) << "the button writes no parameter";
    Gui::snapshot (*button, "push-button");
}
