#include "ui/ControlFixtureTable.h"
#include "ui/controls/MutableContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

// The spring-back pad with its hold switch, the simple curve, the step sequencer and the mode
// group: what each shows for its parameters, what the mouse writes, and which thread does it.

namespace
{
using Mouse = Gui::MouseEvents;

struct CompositeTest : ::testing::Test
{
    template <typename Control>
    std::unique_ptr<Control> make (const std::string& main, int type, const std::vector<std::string>& linked,
                                   int width = 240, int height = 160)
    {
        auto control = ControlTest::build<Control> (processor.entry (main), "Name", type, processor.entries (linked));
        control->setSize (width, height);
        control->attach (processor.parameters);
        ControlTest::tick (*control);
        return control;
    }

    const ControlTest::ProductMetrics metrics;
    ControlFixture::Processor processor;
};

    // Records on which thread a parameter was written.
struct WriteWatcher : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float) override
    {
        ++writes;
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    std::atomic<int> writes { 0 };
    std::atomic<bool> onMessageThread { true };
};
}

//==================================================================================================
TEST_F (CompositeTest, APadWithHoldOffSpringsToItsCentreOnTheMessageThread)
{
    // Attached with hold off: the pad goes to the centre and writes both midpoints.
    processor.set ("PadHold", 0.0f);
    auto pad = make<XYMidiContainer> ("PadX", 10, { "PadY", "PadHold" });
    ASSERT_NE (pad->holdSwitch, nullptr);
    EXPECT_FALSE (pad->view->hold);
    EXPECT_EQ (processor.value ("PadX"), 5.0f);
    EXPECT_EQ (processor.value ("PadY"), 0.0f);
    EXPECT_EQ (pad->view->xPosition.load(), 0.5f);

    // Held, the pad stays where it is put.
    processor.set ("PadHold", 1.0f);
    ControlTest::tick (*pad);
    EXPECT_TRUE (pad->view->hold);
    processor.set ("PadX", 8.0f);
    processor.set ("PadY", -0.5f);

    // Hold turned off on another thread (the host's automation): that thread only leaves word;
    // the next tick returns the pad and writes both parameters, on the message thread.
    WriteWatcher watcher;
    processor.parameters.addParameterListener ("PadX", &watcher);
    std::thread host ([this] { processor.set ("PadHold", 0.0f); });
    host.join();
    EXPECT_EQ (processor.value ("PadX"), 8.0f);
    EXPECT_EQ (watcher.writes.load(), 0);

    ControlTest::tick (*pad);
    EXPECT_EQ (processor.value ("PadX"), 5.0f);
    EXPECT_EQ (processor.value ("PadY"), 0.0f);
    EXPECT_EQ (watcher.writes.load(), 1);
    EXPECT_TRUE (watcher.onMessageThread.load());
    processor.parameters.removeParameterListener ("PadX", &watcher);

    // The hold switch sits in the content area's bottom-right corner.
    const auto area = pad->getContentArea();
    const auto r = pad->holdSwitch->getBounds();
    EXPECT_EQ (r.getWidth(), (int) (0.1f * area.getWidth()));
    EXPECT_EQ (r.getHeight(), (int) (0.15f * area.getHeight()));
    EXPECT_EQ (r.getX(), (int) (area.getRight() - 0.1f * area.getWidth()));
    EXPECT_EQ (r.getY(), (int) (area.getBottom() - 0.15f * area.getHeight()));
    Gui::snapshot (*pad, "xy-midi-pad");
}

TEST_F (CompositeTest, APadWithoutAHoldParameterKeepsHoldOn)
{
    processor.set ("PadX", 8.0f);
    auto pad = make<XYMidiContainer> ("PadX", 10, { "PadY" });
    EXPECT_EQ (pad->holdSwitch, nullptr);
    EXPECT_TRUE (pad->view->hold);
    EXPECT_EQ (processor.value ("PadX"), 8.0f);

    // Released, it stays where it was let go.
    Mouse::pressDragRelease (*pad->view, { 10.0f, 10.0f }, { 30.0f, 20.0f }, Mouse::left());
    EXPECT_NEAR (processor.value ("PadX"), 10.0f * 30.0f / (float) pad->view->getWidth(), 0.01f);
    ControlTest::tick (*pad);
}

//==================================================================================================
TEST_F (CompositeTest, TheCurveIsTheDiagonalAtZeroAndFiniteAtBothEndsOfItsRange)
{
    auto curve = make<SimpleCurveContainer> ("Shape", 28, { "ShapeOut" });
    auto& view = *curve->view;
    const auto w = (float) view.getWidth(), h = (float) view.getHeight();

    const auto coordinates = [] (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            points.emplace_back (it.x1, it.y1);
        return points;
    };

    for (const bool bipolar : { false, true })
    {
        SCOPED_TRACE (bipolar ? "bipolar" : "unipolar");
        view.bipolar = bipolar;
        for (const auto& p : coordinates (view.buildCurve (0.0f)))
            EXPECT_NEAR (p.x / w + p.y / h, 1.0f, 1e-5) << p.x << ", " << p.y;

        // At k = -1 (h = 0) and k = 1 (h = -1) the formula is 0 / 0 at one point: that point is
        // left out, every other one drawn.
        for (const float k : { -1.0f, 1.0f })
        {
            const auto points = coordinates (view.buildCurve (k));
            EXPECT_GE (points.size(), 100u) << k;
            for (const auto& p : points)
                EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y)) << k;
        }
    }

    // A dot at output 0 with k = 1 has no place on the curve: it is skipped, not drawn at NaN.
    view.bipolar = false;
    processor.set ("Shape", 1.0f);
    processor.publish ("ShapeOut", 0.0f);
    Gui::snapshot (view, "simple-curve-end");
}

TEST_F (CompositeTest, TheCurveFollowsItsParameterTheMouseAndItsModeRadio)
{
    auto curve = make<SimpleCurveContainer> ("Shape", 28, { "ShapeOut", "ShapeMode" });
    auto& view = *curve->view;
    ASSERT_NE (curve->modeRadio, nullptr);
    ASSERT_EQ (curve->modeRadio->buttons.size(), 2u);
    EXPECT_EQ (curve->modeRadio->buttons[1]->getButtonText(), "Bi");

    // A radio of two toggles: a fifth of the width, half the height, in the bottom-right corner.
    const auto area = curve->getContentArea();
    const auto r = curve->modeRadio->getBounds();
    EXPECT_EQ (r.getWidth(), (int) (0.2f * area.getWidth()));
    EXPECT_EQ (r.getHeight(), (int) (0.5f * area.getHeight()));
    EXPECT_EQ (r.getX(), (int) (area.getRight() - 0.2f * area.getWidth()));
    EXPECT_EQ (r.getY(), (int) (area.getBottom() - 0.5f * area.getHeight()));

    // The mode makes the curve bipolar.
    EXPECT_FALSE (view.bipolar.load());
    processor.set ("ShapeMode", 1.0f);
    EXPECT_TRUE (view.bipolar.load());

    // The engine's display value and modulated amount arrive on the tick.
    processor.publish ("ShapeOut", 0.5f);
    processor.publish ("Shape", 0.75f);
    const int before = view.repaintRequests;
    ControlTest::tick (*curve);
    EXPECT_EQ (view.points[0], 0.5f);
    EXPECT_FLOAT_EQ (view.modulatedValue, 0.5f);
    EXPECT_EQ (view.repaintRequests, before + 1);
    Gui::snapshot (*curve, "simple-curve");

    // A diagonal drag raises the amount; a double click restores the default; the right button
    // changes nothing.
    const float start = processor.value ("Shape");
    const float diagonal = std::sqrt ((float) (view.getWidth() * view.getWidth() + view.getHeight() * view.getHeight()));
    view.mouseDown (Mouse::make (view, { 10.0f, 10.0f }, Mouse::left()));
    view.mouseDrag (Mouse::make (view, { 20.0f, 15.0f }, Mouse::left()));
    EXPECT_NEAR (processor.value ("Shape"), start + 0.7071f * 15.0f / (diagonal * 0.5f), 1e-4);
    view.mouseDoubleClick (Mouse::make (view, { 10.0f, 10.0f }, Mouse::left(), 2));
    EXPECT_EQ (processor.value ("Shape"), 0.25f);
    view.mouseDown (Mouse::make (view, { 10.0f, 10.0f }, Mouse::right()));
    view.mouseDrag (Mouse::make (view, { 90.0f, 90.0f }, Mouse::right()));
    EXPECT_EQ (processor.value ("Shape"), 0.25f);
}

TEST_F (CompositeTest, ARadioWithoutLabelsOnARangeFromOneLightsTheButtonOfTheValue)
{
    auto radio = make<RadioContainer> ("Octave", 13, {});
    ASSERT_EQ (radio->buttons.size(), 3u);
    EXPECT_EQ (radio->buttons[0]->getButtonText(), "Oct1");
    for (const int value : { 3, 1, 2 })
    {
        processor.set ("Octave", (float) value);
        ControlTest::tick (*radio);
        EXPECT_TRUE (radio->buttons[(size_t) value - 1]->getToggleState()) << value;
    }
}

//==================================================================================================
TEST_F (CompositeTest, AStepTogglesOnAClickAndFollowsADrag)
{
    auto row = make<StepSequencerContainer> ("Step1", 19, { "Step2", "Step3", "Step4" }, 400, 300);
    auto& step = *row->steps[0];
    const auto h = (float) step.getHeight();
    const auto middle = juce::Point<float> (10.0f, h / 2.0f);

    // min -> max -> min.
    Mouse::click (step, middle, Mouse::left());
    EXPECT_EQ (processor.value ("Step1"), 1.0f);
    Mouse::click (step, middle, Mouse::left());
    EXPECT_EQ (processor.value ("Step1"), 0.0f);

    // A move under 0.5 % of the height is still a click; a longer one sets the value.
    const float small = std::floor (0.005f * h);
    Mouse::pressDragRelease (step, middle, middle + juce::Point<float> (0.0f, small), Mouse::left());
    EXPECT_EQ (processor.value ("Step1"), 1.0f);
    Mouse::pressDragRelease (step, middle, { 10.0f, 0.25f * h }, Mouse::left());
    EXPECT_NEAR (processor.value ("Step1"), 0.75f, 1e-5);
    Mouse::pressDragRelease (step, middle, { 10.0f, 2.0f * h }, Mouse::left());
    EXPECT_EQ (processor.value ("Step1"), 0.0f) << "below the bottom is the minimum";

    // A right press writes nothing and opens the value editor for the step's own parameter.
    ControlTest::RecordingDelegate editor;
    row->delegate = &editor;
    row->attach (processor.parameters); // hands the delegate to the steps
    Mouse::click (step, middle, Mouse::right());
    EXPECT_EQ (processor.value ("Step1"), 0.0f);
    EXPECT_EQ (editor.names(), (std::vector<std::string> { "STEP1" }));
}

TEST_F (CompositeTest, AStepRepaintsOnTheTickAfterAChangeAndFlashesForElevenTicks)
{
    // Before attach the step draws an empty frame.
    StepSequencerStep loose (processor.parameter ("Step3"));
    loose.setSize (20, 100);
    EXPECT_EQ (loose.barProportion(), 0.0f);
    const auto empty = Gui::snapshot (loose, "step-unattached");
    EXPECT_EQ (Gui::pixel (empty, 10, 50).getAlpha(), 0);

    loose.attach (processor.parameters);
    EXPECT_EQ (loose.barProportion(), 1.0f);

    // A change from another thread repaints nothing there; the next tick (the row refreshes its
    // steps) does, and only once.
    loose.refresh();
    const int before = loose.repaintRequests;
    std::thread host ([this] { processor.set ("Step3", 0.25f); });
    host.join();
    EXPECT_EQ (loose.repaintRequests, before);
    loose.refresh();
    EXPECT_EQ (loose.repaintRequests, before + 1);
    loose.refresh();
    EXPECT_EQ (loose.repaintRequests, before + 1);
    const auto drawn = Gui::snapshot (loose, "step-quarter");
    EXPECT_GT (Gui::pixel (drawn, 10, 90).getAlpha(), 0);
    EXPECT_EQ (Gui::pixel (drawn, 10, 50).getAlpha(), 0);

    // A flash of length 10: 0.8 fading by 0.08 a tick, over on the twelfth tick.
    loose.isFlashing = true;
    for (int tick = 1; tick <= 11; ++tick)
    {
        loose.refresh();
        EXPECT_NEAR (loose.flashLevel, 0.8f - 0.08f * (float) (tick - 1), 1e-5) << tick;
        EXPECT_TRUE (loose.isFlashing) << tick;
    }
    loose.refresh();
    EXPECT_FALSE (loose.isFlashing);
    EXPECT_EQ (loose.flashTick, 0);
}

TEST_F (CompositeTest, AStepRowShowsTheStepsItHas)
{
    auto row = make<StepSequencerContainer> ("Step1", 19, { "Step2", "Step3" }, 330, 120);
    ASSERT_EQ (row->steps.size(), 3u);
    const auto area = row->getContentArea();
    for (size_t i = 0; i < 3; ++i)
    {
        const auto r = row->steps[i]->getBounds();
        EXPECT_TRUE (row->steps[i]->isVisible());
        EXPECT_EQ (r.getX(), (int) ((float) i * area.getWidth() / 3.0f + area.getX()));
        EXPECT_EQ (r.getWidth(), (int) (area.getWidth() / 3.0f));
    }
    Gui::snapshot (*row, "step-row-three");

    row->visibleStepCount = 2;
    row->resized();
    EXPECT_FALSE (row->steps[2]->isVisible());
}

//==================================================================================================
namespace
{
struct ModeGroupTest : CompositeTest
{
    ModeGroupTest()
    {
        level = { 0.0f, -12.0f, 12.0f, 0, "dB", nullptr, nullptr, -1 };
        amount = { 50.0f, 0.0f, 100.0f, 0, "%", nullptr, nullptr, -1 };
        gate = { 1.0f, 0.0f, 1.0f, 0, "", nullptr, nullptr, 0 };
        entries = { { "Level", &level }, { "Amount", &amount }, { "Gate", &gate } };
        table["Volume"] = { &entries[0], &entries[1], &entries[2] };
    }

    ModeRange level, amount, gate;
    std::vector<ModeEntry> entries;
    ModeTable table;
};
}

TEST_F (ModeGroupTest, WithoutAModeTableTheGroupHasNoRowsAndDropsChanges)
{
    auto group = make<MutableContainer> ("Mix1", 23, { "Mix2", "Mix3" });
    ASSERT_NE (group, nullptr);
    EXPECT_TRUE (group->currentEntries().empty());

    group->setRows ({ { group->slider1.get(), 1.0f } });
    processor.set ("Mix1", 0.25f);
    group->refresh();
    EXPECT_TRUE (group->slider1->lookAndFeel.valueText.isEmpty());

    ControlTest::RecordingDelegate editor;
    group->delegate = &editor;
    Mouse::click (*group, { 10.0f, 10.0f }, Mouse::right());
    EXPECT_TRUE (editor.requests.empty());
    Gui::snapshot (*group, "mode-group-no-table");
}

TEST_F (ModeGroupTest, RowsShowTheirValuesInTheModesRangeAndUnit)
{
    auto group = make<MutableContainer> ("Mix1", 23, { "Mix2", "Mix3" }, 120, 300);
    group->modeTable = &table;
    group->setRows ({ { group->slider1.get(), 1.0f }, { group->knob2.get(), 2.0f }, { group->onOffSwitch.get(), 1.0f } });

    // Rows by weight: 1, 2, 1 of 300 pixels.
    EXPECT_EQ (group->slider1->getBounds(), juce::Rectangle<int> (0, 0, 120, 75));
    EXPECT_EQ (group->knob2->getBounds(), juce::Rectangle<int> (0, 75, 120, 150));
    EXPECT_EQ (group->onOffSwitch->getBounds(), juce::Rectangle<int> (0, 225, 120, 75));
    EXPECT_TRUE (group->onOffSwitch->isVisible());
    EXPECT_FALSE (group->slider2->isVisible());

    // Changes wait in one record per parameter (the latest wins) until the refresh.
    processor.set ("Mix1", 0.2f);
    processor.set ("Mix1", 0.5f);
    processor.set ("Mix2", 0.25f);
    EXPECT_TRUE (group->slider1->lookAndFeel.valueText.isEmpty());
    group->refresh();
    EXPECT_EQ (group->slider1->lookAndFeel.valueText, "0.0dB");
    EXPECT_EQ (group->knob2->lookAndFeel.valueText, "25.0%");

    // The gate row greys row 0 while its value is 0.
    processor.set ("Mix3", 1.0f);
    group->refresh();
    EXPECT_FALSE (group->slider1->inactive);
    processor.set ("Mix3", 0.0f);
    group->refresh();
    EXPECT_TRUE (group->slider1->inactive);
    Gui::snapshot (*group, "mode-group");

    // A change of a parameter that has no row is dropped.
    group->setRows ({ { group->slider1.get(), 1.0f } });
    processor.set ("Mix2", 1.0f);
    group->refresh();
    EXPECT_EQ (group->knob2->lookAndFeel.valueText, "25.0%");

    // A right click offers the row under the pointer with the mode's own range.
    group->setRows ({ { group->slider1.get(), 1.0f }, { group->knob2.get(), 1.0f } });
    ControlTest::RecordingDelegate editor;
    group->delegate = &editor;
    Mouse::click (*group, { 10.0f, 200.0f }, Mouse::right());
    ASSERT_EQ (editor.requests.size(), 1u);
    const auto& item = editor.requests[0].at (0);
    EXPECT_EQ (item.displayName, "Amount");
    EXPECT_EQ (item.parameter, processor.parameter ("Mix2"));
    EXPECT_TRUE (item.hasOwnRange);
    EXPECT_EQ (item.unit, "%");
    EXPECT_EQ (item.maximum, 100.0f);
}
