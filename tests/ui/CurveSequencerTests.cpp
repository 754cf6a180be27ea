#include "parameters/VornakAnalogParameterList.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/CurveSequencerContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

// The curve sequencer's editor on the product's 16 step parameters (−1..1): grid lines and snap,
// the editor's bipolar display, length, the joined ends, colours, the playing-step flash fed from
// a real engine, the right click; and, on a fixture with shape parameters, the footers' shapes.

namespace
{
std::vector<ParameterBase*> stepEntries (PluginProcessor& processor, int from = 2, int to = 16)
{
    std::vector<ParameterBase*> linked;
    for (int k = from; k <= to; ++k)
        linked.push_back (
            &ControlTest::entry (processor, juce::String::formatted ("MotionSeqStep%02d", k).toStdString()));
    return linked;
}

juce::String stepId (int k) { return juce::String::formatted ("MotionSeqStep%02d", k); }

    /** The editor's settings for this product: 25 unlabelled lines, bipolar, no title. */
void configureAsTheEditorDoes (CurveSequencerContainer& sequencer)
{
    sequencer.hideTitle();
    std::vector<GridLine> lines;
    for (int k = 0; k <= 24; ++k)
        lines.push_back ({ (float) k / 24.0f, {}, false, 0.4f });
    sequencer.grid->setGridLines (lines);
    sequencer.showBipolar();
}

struct SequencerTest : ::testing::Test
{
    SequencerTest()
    {
        sequencer = ControlTest::build<CurveSequencerContainer> (&ControlTest::entry (processor, "MotionSeqStep01"),
                                                                 "Curve", 20, stepEntries (processor));
        sequencer->setBounds (0, 0, 800, 300);
        sequencer->attach (processor.parameters);
        configureAsTheEditorDoes (*sequencer);
        sequencer->setAccentColour (juce::Colour (0xff00b8f8));
        ControlTest::tick (*sequencer);
    }

    CurveSequencerGrid& grid() { return *sequencer->grid; }
    CurveSequencerStep& step (int k) { return *sequencer->steps[(size_t) k]; }
    float plain (int k) { return ControlTest::plainValue (processor, stepId (k).toStdString()); }

        /** A left drag in the grid, starting and ending at the given grid points. */
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        Gui::MouseEvents::pressDragRelease (grid(), from, to, Gui::MouseEvents::left(), 2);
    }

    ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    std::unique_ptr<CurveSequencerContainer> sequencer;
};
}

TEST (CurveSequencerGrid, StartsWithSevenLabelledLinesAndClampsItsStepCount)
{
    ControlTest::InitialMetrics metrics;
    CurveSequencerGrid grid;
    std::vector<std::string> labels;
    for (auto& label : grid.gridLabels)
        labels.push_back (label->getText().toStdString());
    EXPECT_EQ (labels, (std::vector<std::string> { "1", "3/4", "2/3", "1/2", "1/3", "1/4", "0" }));

    // stepAt over a grid of 160 px: x = W and beyond is the last step, a negative x step 0; a
    // step count of 0 or 20 is held within 1..16, so no column −1 or beyond 16 is ever read.
    grid.setSize (160, 100);
    struct Case
    {
        int count;
        int x;
        int expected;
    };
    const Case cases[] = { { 16, 0, 0 }, { 16, 159, 15 }, { 16, 160, 15 }, { 16, 5000, 15 }, { 16, -3, 0 },
                           { 4, 79, 1 }, { 4, 80, 2 },    { 0, 100, 0 },   { -5, 100, 0 },   { 20, 159, 15 } };
    for (const auto& c : cases)
    {
        grid.setStepCount (c.count);
        EXPECT_EQ (grid.stepAt (c.x), c.expected) << "count " << c.count << " x " << c.x;
    }
    grid.stepCount = 0; // even written directly
    EXPECT_EQ (grid.stepAt (100), 0);

    // Replacing the lines relabels: the old labels beyond the new lines are emptied.
    grid.setGridLines ({ { 0.5f, "mid", true, 0.2f }, { 0.0f, "low", false, 0.4f } });
    EXPECT_EQ (grid.gridLabels[0]->getText(), "mid");
    EXPECT_EQ (grid.gridLabels[2]->getText(), "");
    EXPECT_FALSE (grid.sameOpacity);
}

TEST_F (SequencerTest, DragsWriteBipolarValuesAndSnapToTheEditorsLines)
{
    const float bh = (float) grid().getHeight();
    const auto area = sequencer->getContentArea();
    ASSERT_EQ (grid().getBounds(), juce::Rectangle<int> ((int) area.getX(), (int) area.getY(), (int) area.getWidth(),
                                                         (int) area.getHeight()));

    // Above the body is +1, below it −1, the middle 0.
    drag ({ 10.0f, 100.0f }, { 10.0f, -40.0f });
    EXPECT_FLOAT_EQ (plain (1), 1.0f);
    drag ({ 60.0f, 100.0f }, { 60.0f, bh + 30.0f });
    EXPECT_FLOAT_EQ (plain (2), -1.0f);
    const float middle = std::floor (bh / 2.0f); // pointer positions are whole pixels
    drag ({ 110.0f, middle }, { 110.0f, middle });
    EXPECT_NEAR (plain (3), 2.0f * (bh - middle) / bh - 1.0f, 1e-6f);

    // With snap every written value is a multiple of 1/24 of the body (1/12 of the range).
    grid().snapEnabled = true;
    for (float y : { 3.0f, 17.0f, 61.0f, 99.0f, 150.0f, 201.0f, 277.0f })
    {
        drag ({ 400.0f, y }, { 400.0f, y });
        const float v = step (8).value.load();
        EXPECT_NEAR (v * 24.0f, std::round (v * 24.0f), 1e-4f) << y;
        EXPECT_NEAR (v, (bh - y) / bh, 1.0f / 48.0f + 1e-5f) << "the nearest line";
        EXPECT_NEAR (plain (9), -1.0f + 2.0f * v, 1e-5f);
    }

    // Without snap the value is continuous.
    grid().snapEnabled = false;
    drag ({ 400.0f, 17.0f }, { 400.0f, 17.0f });
    EXPECT_NEAR (step (8).value.load(), (bh - 17.0f) / bh, 1e-5f);

    // A drag across columns writes each column it passes.
    drag ({ 5.0f, 0.0f }, { 795.0f, 0.0f });
    EXPECT_FLOAT_EQ (plain (16), 1.0f);
    drag ({ 60.0f, 200.0f }, { 60.0f, 200.0f });
    sequencer->setRandomness (30.0f);
    ControlTest::tick (*sequencer);
    Gui::paintImage (sequencer->getWidth(), sequencer->getHeight(), "curve-sequencer-on-background",
                     [&] (juce::Graphics& g)
                     {
                         g.fillAll (juce::Colour (0xff1d1d1d));
                         sequencer->paintEntireComponent (g, false);
                     });
}

TEST_F (SequencerTest, LengthHidesStepsAndTheEndsJoinWithinTheVisibleSteps)
{
    sequencer->setVisibleStepCount (8.0f);
    ASSERT_EQ (grid().stepCount, 8);
    const auto area = grid().getBounds();
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (step (k).isVisible(), k < 8) << k;
        if (k < 8)
        {
            EXPECT_EQ (step (k).getBounds(),
                       juce::Rectangle<int> (area.getX() + (int) std::floor (area.getWidth() / 8.0f * (float) k),
                                             area.getY(), (int) std::ceil (area.getWidth() / 8.0f), area.getHeight()));
        }
    }

    // Step 1's value (0.5 is drawn at 0.75) becomes the end of step 8, the last visible one.
    ControlTest::setPlainValue (processor, "MotionSeqStep01", 0.5f);
    EXPECT_FLOAT_EQ (step (0).value.load(), 0.75f) << "the listener stores at once";
    ControlTest::tick (*sequencer);
    EXPECT_FLOAT_EQ (step (7).endValue, 0.75f);
    ControlTest::setPlainValue (processor, "MotionSeqStep04", -0.5f);
    ControlTest::tick (*sequencer);
    EXPECT_FLOAT_EQ (step (2).endValue, 0.25f);

    // A step of shape 3 starts at the top, so its predecessor ends there.
    step (4).shapeType = 3;
    sequencer->stepValueChanged (4, 0.1f);
    EXPECT_FLOAT_EQ (step (3).endValue, 1.0f);

    // A length of 0 or 40 is held within 1..16; the layout never divides by zero.
    sequencer->setVisibleStepCount (0.0f);
    EXPECT_EQ (sequencer->visibleStepCount, 1);
    EXPECT_EQ (step (0).getWidth(), area.getWidth());
    sequencer->setVisibleStepCount (40.0f);
    EXPECT_EQ (sequencer->visibleStepCount, 16);
    EXPECT_TRUE (step (15).isVisible());
    Gui::snapshot (*sequencer, "curve-sequencer-16");
}

TEST_F (SequencerTest, StepsAlternateTwoShadesAndAFlashRunsDownOverItsLength)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (step (k).colour, k % 2 == 0 ? juce::Colour (0xff00b8f8) : juce::Colour (0xff008dbe)) << k;

    // A flash of 12 ticks: 0.8 on the first tick, 0.8/12 less on each, over on the 14th.
    sequencer->showPlayingStep (2.2f);
    ASSERT_TRUE (step (2).highlighted);
    for (int tick = 1; tick <= 13; ++tick)
    {
        ControlTest::tick (*sequencer);
        EXPECT_NEAR (step (2).highlightOpacity, 0.8f - 0.8f / 12.0f * (float) (tick - 1), 1e-5f) << tick;
        EXPECT_TRUE (step (2).highlighted) << tick;
        if (tick == 1)
            Gui::snapshot (*sequencer, "curve-sequencer-flash");
    }
    ControlTest::tick (*sequencer);
    EXPECT_FALSE (step (2).highlighted);
    EXPECT_EQ (step (2).highlightOpacity, 0.0f);

    // An inactive step keeps its flash until it is active again.
    sequencer->showPlayingStep (5.0f);
    sequencer->setInactive (true);
    ControlTest::tick (*sequencer);
    EXPECT_EQ (step (5).highlightTick, 0);
    sequencer->setInactive (false);
    ControlTest::tick (*sequencer);
    EXPECT_EQ (step (5).highlightTick, 1);

    // The same step reported again starts nothing new; out-of-range values start nothing.
    const int before = step (5).highlightTick;
    sequencer->showPlayingStep (5.0f);
    EXPECT_EQ (step (5).highlightTick, before);
    sequencer->setVisibleStepCount (4.0f);
    for (float v : { -1.0f, 16.0f, 4.0f, 1e9f, NAN })
    {
        sequencer->showPlayingStep (v);
        for (int k = 0; k < 16; ++k)
        {
            if (k != 5)
            {
                EXPECT_FALSE (step (k).highlighted) << v << " step " << k;
            }
        }
    }
}

TEST_F (SequencerTest, ARightClickOffersTheRawIdOfTheColumn)
{
    ControlTest::RecordingDelegate delegate;
    sequencer->delegate = &delegate;
    const float column = (float) grid().getWidth() / 16.0f;
    sequencer->mouseDown (Gui::MouseEvents::make (grid(), { column * 4.5f, 40.0f }, Gui::MouseEvents::right()));
    sequencer->mouseDown (Gui::MouseEvents::make (grid(), { column * 15.5f, (float) grid().getHeight() - 1.0f },
                                                  Gui::MouseEvents::right()));
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "MOTION SEQ STEP05", "MOTION SEQ STEP16" }));

    // The grid ignores the right button: nothing written, no transaction.
    const float before = plain (5);
    Gui::MouseEvents::click (grid(), { column * 4.5f, 0.0f }, Gui::MouseEvents::right());
    EXPECT_EQ (plain (5), before);
}

TEST_F (SequencerTest, FewerThanSixteenValueParametersAreRefused)
{
    EXPECT_THROW (ControlTest::build<CurveSequencerContainer> (&ControlTest::entry (processor, "MotionSeqStep01"), "",
                                                               20, stepEntries (processor, 2, 15)),
                  std::invalid_argument);
    EXPECT_THROW (ControlTest::build<CurveSequencerContainer> (&ControlTest::entry (processor, "MotionSeqStep01"), "",
                                                               20),
                  std::invalid_argument);
}

TEST_F (SequencerTest, AReadEnginesPlayingStepHighlightsEachNotesStep)
{
    // "Trig" mode, 4 steps: each note start advances a step and the engine publishes it.
    ControlTest::setPlainValue (processor, "MotionSeqState", 1.0f);
    ControlTest::setPlainValue (processor, "MotionSeqMode", 0.0f);
    ControlTest::setPlainValue (processor, "MotionSeqLength", 4.0f);
    sequencer->setVisibleStepCount (4.0f);
    processor.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    std::vector<int> highlighted;
    for (int note = 0; note < 5; ++note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
        processor.processBlock (buffer, midi);

        // The editor's tick: read the slot, start the flash, run the control.
        sequencer->showPlayingStep (processor.getKernel().readOutput (ParameterIndex::MotionSeqCurrentStep, 0));
        for (int k = 0; k < 16; ++k)
            if (step (k).highlighted && step (k).highlightTick == 0)
                highlighted.push_back (k);
        ControlTest::tick (*sequencer);
    }
    processor.releaseResources();
    EXPECT_EQ (highlighted, (std::vector<int> { 0, 1, 2, 3, 0 }));
}

//==================================================================================================
namespace
{
    // 16 value entries (0..1) and 16 shape entries (0..4): a sequencer with footers.
class ShapeList : public ParameterList
{
public:
    ShapeList() : ParameterList (32)
    {
        for (int k = 0; k < 16; ++k)
        {
            registerParameter (
                std::make_unique<Parameter> (k, juce::String::formatted ("Step%02d", k + 1).toStdString(),
                                             ParameterRange (0.0f, 1.0f, ParameterType::Plain, {}, 1.0f), 0.5f, 0));
            registerParameter (
                std::make_unique<Parameter> (16 + k, juce::String::formatted ("Shape%02d", k + 1).toStdString(),
                                             ParameterRange (0.0f, 4.0f, ParameterType::Plain, {}, 1.0f), 0.0f, 0));
        }
    }
};

class ShapeKernel : public DSPKernel
{
public:
    ShapeKernel() { bindParameterList (std::make_unique<ShapeList>()); }
    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
};

class ShapeProcessor : public PluginProcessor
{
public:
    ShapeProcessor()
        : PluginProcessor (std::make_unique<ShapeKernel>(), "shape-fixture", nullptr, PexisProcessor::makeBuses())
    {}
    void renderBlock (juce::AudioBuffer<float>&, uint64_t, uint64_t) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};
}

TEST (CurveSequencerShapes, FootersCycleAndCopyShapesAndTheRightClickOffersTheShape)
{
    ControlTest::InitialMetrics metrics;
    ShapeProcessor processor;
    auto& list = processor.getKernel().getParameterList();
    std::vector<ParameterBase*> linked;
    for (int k = 1; k < 32; ++k)
        linked.push_back (&list.getEntry (k));
    auto sequencer = ControlTest::build<CurveSequencerContainer> (&list.getEntry (0), "Curve", 20, linked);
    ASSERT_NE (sequencer, nullptr);
    EXPECT_FLOAT_EQ (sequencer->bodyFraction, 0.88f);
    sequencer->hideTitle();
    sequencer->setBounds (0, 0, 320, 200);
    sequencer->attach (processor.parameters);
    auto& grid = *sequencer->grid;
    const float footerY = (float) grid.getHeight() - 2.0f;
    const float column = (float) grid.getWidth() / 16.0f;
    auto shape = [&] (int k)
    { return ControlTest::plainValue (processor, juce::String::formatted ("Shape%02d", k + 1).toStdString()); };

    // A click on one footer advances its shape, 4 wrapping to 0.
    for (float expected : { 1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 1.0f })
    {
        Gui::MouseEvents::click (grid, { column * 2.5f, footerY }, Gui::MouseEvents::left());
        EXPECT_EQ (shape (2), expected);
        EXPECT_EQ (sequencer->steps[2]->footer->shapeType.load(), (int) expected);
    }

    // Dragging from it across others copies its shape without changing it.
    Gui::MouseEvents::pressDragRelease (grid, { column * 2.5f, footerY }, { column * 5.5f, footerY },
                                        Gui::MouseEvents::left(), 3);
    EXPECT_EQ (shape (2), 1.0f);
    EXPECT_EQ (shape (5), 1.0f);
    EXPECT_EQ (shape (0), 0.0f);

    // A shape-3 step makes its predecessor end at the top; host changes reach the step's shape.
    ControlTest::setPlainValue (processor, "Shape07", 3.0f);
    ControlTest::tick (*sequencer);
    EXPECT_EQ (sequencer->steps[6]->shapeType.load(), 3);
    EXPECT_FLOAT_EQ (sequencer->steps[5]->endValue, 1.0f);
    for (int k = 0; k < 16; ++k)
        ControlTest::setPlainValue (processor, juce::String::formatted ("Shape%02d", k + 1).toStdString(),
                                    (float) (k % 5));
    ControlTest::tick (*sequencer);
    Gui::snapshot (*sequencer, "curve-sequencer-shapes");

    ControlTest::RecordingDelegate delegate;
    sequencer->delegate = &delegate;
    sequencer->mouseDown (Gui::MouseEvents::make (grid, { column * 3.5f, footerY }, Gui::MouseEvents::right()));
    sequencer->mouseDown (Gui::MouseEvents::make (grid, { column * 3.5f, 5.0f }, Gui::MouseEvents::right()));
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "SHAPE04", "STEP04" }));
}

TEST (CurveSequencerShapes, AStepWithoutAShapeParameterNeverWritesOne)
{
    ControlTest::InitialMetrics metrics;
    PexisProcessor processor;
    CurveSequencerStep step (0, processor.getKernel().getParameterList().findParameter ("MotionSeqStep01"), nullptr);
    step.attach (processor.parameters);
    ChangeGesture gesture;
    step.writeShape (gesture, 3);
    EXPECT_EQ (step.shapeType.load(), 0) << "no shape parameter: nothing to edit";
}
