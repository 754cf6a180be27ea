/*
 * Drives the lamp control on a processor whose engine publishes a pulse slot, using the fixture's
 * publish, tick and level helpers. A decaying lamp takes the pulse out of the slot and fades; a
 * direct lamp mirrors the slot and leaves it there. Repaint counts show that only a changed level
 * is redrawn. The file also checks where the lamp view sits, its accent colour, and that a lamp
 * with no slot stays dark.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/LEDContainer.h"

#include <gtest/gtest.h>

// The lamp control: the engine's display value as a lamp, shown directly or as a fading pulse.

namespace
{
struct LampTest : ::testing::Test
{
    LampTest()
    {
        // Code 15 selects the lamp container; attaching to the parameters is what finds the Pulse
        // entry's output slot that each tick reads.
        lamp = ControlTest::build<LEDContainer> (&ControlTest::entry (processor, "Pulse"), "Lamp", 15);
        lamp->setSize (40, 60);
        lamp->attach (processor.parameters);
    }

    // The first lamp's level as the view will draw it. The slot and publish helpers read and write
    // output slot 0 of the pulse entry directly, as the engine would.
    float level() const { return lamp->view->levels[0]; }
    float slot() { return processor.getKernel().readOutput (ControlTest::SlotList::pulse, 0); }
    void publish (float v) { processor.getKernel().writeOutput (ControlTest::SlotList::pulse, 0, v); }

    const ControlTest::ProductMetrics metrics;
    ControlTest::SlotProcessor processor;
    std::unique_ptr<LEDContainer> lamp;
};
}

TEST_F (LampTest, ADecayingLampTakesThePulseThenFadesFasterAndFasterToDark)
{
    ASSERT_NE (lamp, nullptr);
    ASSERT_TRUE (lamp->pollByTimer);
    // Decay is off unless set here; the direct-lamp test relies on that default.
    lamp->view->decays = true;

    ControlTest::tick (*lamp);
    EXPECT_EQ (lamp->repaintRequests, 0) << "a dark lamp with an empty slot is not redrawn";

    publish (1.0f);
    ControlTest::tick (*lamp);
    EXPECT_FLOAT_EQ (level(), 1.0f);
    EXPECT_EQ (slot(), 0.0f) << "the pulse is taken, so the next tick sees no new value";

    // L - (1.2 - L^4) x 0.6 per tick: 0.88, then 0.5198, then below zero, which stops at 0.
    float previous = level(), previousStep = 0.0f;
    for (const float expected : { 0.88f, 0.5198f, 0.0f })
    {
        ControlTest::tick (*lamp);
        EXPECT_NEAR (level(), expected, 1e-4f);
        const float step = previous - level();
        EXPECT_GT (step, previousStep) << "each step is larger than the one before";
        previous = level();
        previousStep = step;
    }
    // Four repaints: the tick that took the pulse, then the three fading ticks, the last of which
    // clamps to 0.
    EXPECT_EQ (lamp->repaintRequests, 4);

    for (int i = 0; i < 5; ++i)
        ControlTest::tick (*lamp);
    EXPECT_EQ (level(), 0.0f);
    EXPECT_EQ (lamp->repaintRequests, 4) << "a dark lamp is not redrawn";

    // A new pulse mid-fade sets the lamp to its strength, even below the present level.
    publish (0.9f);
    // The first tick takes 0.9 and the second fades it: 0.9^4 = 0.6561, and (1.2 - 0.6561) x 0.6 =
    // 0.3263, leaving 0.5737.
    ControlTest::tick (*lamp);
    ControlTest::tick (*lamp);
    EXPECT_NEAR (level(), 0.5737f, 1e-4f);
    publish (0.3f);
    ControlTest::tick (*lamp);
    EXPECT_FLOAT_EQ (level(), 0.3f);

    // A value that is no pulse is left in the slot for whoever else reads it.
    publish (-0.5f);
    // The -0.5 is not taken from the slot, yet the fade goes on: from 0.3 the step is (1.2 -
    // 0.0081) x 0.6 = 0.715, which takes the level below 0.3 and down to its stop at 0.
    ControlTest::tick (*lamp);
    EXPECT_EQ (slot(), -0.5f);
    EXPECT_LT (level(), 0.3f);
}

// Without decay, each tick sets the level to the slot's value and the slot keeps it; a repaint
// follows only when that value differs from the one shown.
TEST_F (LampTest, ADirectLampShowsTheSlotAndLeavesItInPlace)
{
    publish (0.3f);
    ControlTest::tick (*lamp);
    EXPECT_FLOAT_EQ (level(), 0.3f);
    EXPECT_FLOAT_EQ (slot(), 0.3f);
    EXPECT_EQ (lamp->repaintRequests, 1);

    ControlTest::tick (*lamp);
    EXPECT_FLOAT_EQ (level(), 0.3f) << "no fading without decay";
    EXPECT_EQ (lamp->repaintRequests, 1) << "an unchanged value is not redrawn";

    publish (0.0f);
    ControlTest::tick (*lamp);
    EXPECT_EQ (level(), 0.0f);
    EXPECT_EQ (lamp->repaintRequests, 2);
}

TEST_F (LampTest, TheViewFillsTheContentAreaInTheAccentColour)
{
    const auto area = lamp->getContentArea();
    EXPECT_GT (area.getY(), 0.0f) << "under the title row";
    // The view's integer bounds are the float content area with each coordinate truncated by the
    // int cast.
    EXPECT_EQ (lamp->view->getBounds(), juce::Rectangle<int> ((int) area.getX(), (int) area.getY(),
                                                              (int) area.getWidth(), (int) area.getHeight()));

    lamp->setAccentColour (juce::Colour (0xffff6759));
    EXPECT_EQ (lamp->view->colour, juce::Colour (0xffff6759));

    publish (1.0f);
    ControlTest::tick (*lamp);
    const auto image = Gui::snapshot (*lamp, "lamp-lit");
    // Lamp bounds are in the view's own coordinates, so the view's position is added to find the
    // pixel in the container's snapshot.
    const auto centre = lamp->view->getLampBounds (0).getCentre().toInt() + lamp->view->getPosition();
    EXPECT_TRUE (Gui::near (Gui::pixel (image, centre.x, centre.y), juce::Colour (0xffff6759), 2))
        << Gui::hex (Gui::pixel (image, centre.x, centre.y));
}

TEST (LampControl, WithoutASlotTheLampStaysDark)
{
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;

    // "Volume" is no display entry: the builder hands the lamp no entry, and attaching finds no slot.
    for (const char* id : { "Peak", "Volume" })
    {
        SCOPED_TRACE (id);
        // Both ids end with no slot, so a decaying lamp ticked before and after attaching has no
        // pulse to take and keeps level 0.
        auto lamp = ControlTest::build<LEDContainer> (&ControlTest::entry (processor, id), "", 15);
        ASSERT_NE (lamp, nullptr);
        lamp->view->decays = true;
        ControlTest::tick (*lamp);
        lamp->attach (processor.parameters);
        ControlTest::tick (*lamp);
        EXPECT_EQ (lamp->view->levels[0], 0.0f);
    }
}
