/*
 * Exercises the envelope editor, its outline, the level meter and the lamp column. EnvelopeTest
 * builds an ADSRContainer on one stage parameter plus a list of linked ones, with one slider per
 * parameter. The outline, an ADSRShape, follows the sliders' proportions of length. Meter tests
 * write levels into the kernel's output slots, tick the container, then check how many repaints it
 * requested and which pixels a snapshot shows. View tests call geometry methods directly on fixed
 * sizes, so each expected rectangle can be worked out by hand.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/views/LEDView.h"

#include <gtest/gtest.h>

// The envelope editor and its outline, the level meter and the lamp column.

namespace
{
struct EnvelopeTest : ::testing::Test
{
    // Resolves each ID to its entry before the build; the container gets one slider for the stage
    // and one per linked ID. Attach alone, with no tick, puts the outline in step with the
    // sliders.
    std::unique_ptr<ADSRContainer> envelope (const std::string& stage, std::vector<std::string> linkedIds)
    {
        std::vector<ParameterBase*> linked;
        for (const auto& id : linkedIds)
            linked.push_back (&ControlTest::entry (processor, id));
        auto control = ControlTest::build<ADSRContainer> (&ControlTest::entry (processor, stage), "", 24, linked);
        control->setSize (200, 150);
        control->attach (processor.parameters);
        return control;
    }

    std::unique_ptr<ADSRContainer> ampEnvelope()
    {
        // The four-stage case: attack, decay, sustain and release.
        return envelope ("AmpAttack", { "AmpDecay", "AmpSustain", "AmpRelease" });
    }

    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
};
}

TEST_F (EnvelopeTest, SlidersSitSideBySideUnderTheOutline)
{
    auto amp = ampEnvelope();
    ASSERT_EQ (amp->sliders.size(), 4u);
    EXPECT_FALSE (amp->showTitle);

    // Columns start 49 pixels apart and are 48 wide, so the last one ends at 196, where the
    // outline also ends (2 + 194).
    const int xs[] = { 2, 51, 100, 148 };
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (amp->sliders[i]->getBounds(), juce::Rectangle<int> (xs[i], 5, 48, 139));
        EXPECT_FALSE (amp->sliders[i]->showTitle);
    }
    EXPECT_EQ (amp->shape->getBounds(), juce::Rectangle<int> (2, 6, 194, 138));

    // Clicks go through the outline to the slider beneath.
    amp->setVisible (true);
    // getComponentAt skips an invisible component, hence setVisible first. x 75 lies in the second
    // column, 51 to 99, and the outline above it takes no clicks, so the decay's inner slider is
    // found.
    EXPECT_EQ (amp->getComponentAt (75, 80), amp->sliders[1]->slider.get());

    amp->setAccentColour (juce::Colour (0xffffa600));
    Gui::snapshot (*amp, "envelope-amp");
}

TEST_F (EnvelopeTest, DraggingDecayMovesTheOutlinesSecondValue)
{
    auto amp = ampEnvelope();
    auto& decay = *amp->sliders[1]->slider;
    // The outline holds the slider's proportion of length, not the plain value; 450 is the decay
    // value right after attach.
    EXPECT_FLOAT_EQ (amp->shape->decay, (float) decay.valueToProportionOfLength (450.0)) << "in step from the attach";
    EXPECT_FLOAT_EQ (amp->shape->sustain, 0.8f);

    const float before = amp->shape->decay;
    const int repaints = amp->repaintRequests;
    // Dragging upward from y 100 to y 20 raises the decay, and the outline follows and repaints.
    Gui::MouseEvents::pressDragRelease (decay, { 24.0f, 100.0f }, { 24.0f, 20.0f }, Gui::MouseEvents::left());
    EXPECT_GT (amp->shape->decay, before);
    EXPECT_GT (amp->repaintRequests, repaints);
    EXPECT_FLOAT_EQ (amp->shape->decay, (float) decay.valueToProportionOfLength (decay.getValue()));
    EXPECT_GT (ControlTest::plainValue (processor, "AmpDecay"), 450.0f);

    // A host change moves the outline too, on the tick that moves the slider.
    ControlTest::setPlainValue (processor, "AmpSustain", 0.25f);
    ControlTest::tick (*amp);
    EXPECT_NEAR (amp->shape->sustain, 0.25f, 1e-4f);
}

TEST_F (EnvelopeTest, ARightClickOffersTheColumnUnderThePointerByItsId)
{
    auto amp = ampEnvelope();
    ControlTest::RecordingDelegate delegate;
    amp->delegate = &delegate;

    // x 190 falls in the last column, 148 to 196, so the release entry is offered; x 10 is in the
    // attack column.
    amp->mouseDown (Gui::MouseEvents::make (*amp, { 190.0f, 70.0f }, Gui::MouseEvents::right()));
    amp->mouseDown (Gui::MouseEvents::make (*amp, { 10.0f, 70.0f }, Gui::MouseEvents::right()));
    // From an inner slider, as the children's mouse listener passes it on.
    amp->mouseDown (Gui::MouseEvents::make (*amp->sliders[2]->slider, { 5.0f, 5.0f }, Gui::MouseEvents::right()));
    amp->mouseDown (Gui::MouseEvents::make (*amp, { 190.0f, 70.0f }, Gui::MouseEvents::left()));

    // The third name comes from the event built in the sustain slider's own coordinates; the left
    // click added nothing.
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "AMP RELEASE", "AMP ATTACK", "AMP SUSTAIN" }));
    EXPECT_EQ (delegate.requests[0][0].parameter, &ControlTest::entry (processor, "AmpRelease"));
}

TEST_F (EnvelopeTest, ShortAndLongEnvelopes)
{
    // Fewer than four stages: no outline from the sliders, and nothing read past them.
    auto shortOne = envelope ("AmpAttack", { "AmpDecay" });
    // With only two sliders the outline is not driven, so its decay stays 0 even after a drag.
    ASSERT_EQ (shortOne->sliders.size(), 2u);
    Gui::MouseEvents::pressDragRelease (*shortOne->sliders[1]->slider, { 24.0f, 100.0f }, { 24.0f, 20.0f },
                                        Gui::MouseEvents::left());
    EXPECT_EQ (shortOne->shape->decay, 0.0f);

    // A fifth stage gets a slider of its own, titled "VELOCITY" when its ID says so.
    auto longOne = envelope ("AmpAttack", { "AmpDecay", "AmpSustain", "AmpRelease", "VelocityAmpLevel", "Glide" });
    ASSERT_EQ (longOne->sliders.size(), 6u);
    // The fifth slider, unlike the first four, shows a title: "VELOCITY" for VelocityAmpLevel and
    // an empty one for Glide.
    EXPECT_TRUE (longOne->sliders[4]->showTitle);
    EXPECT_EQ (longOne->sliders[4]->title->getText(), "VELOCITY");
    EXPECT_EQ (longOne->sliders[5]->title->getText(), "");
    EXPECT_EQ (longOne->sliders[4]->getY(), 5) << "at the top margin";
    // Four of six columns, each 0.15 x width / n narrower from the fifth on.
    EXPECT_EQ (longOne->shape->getWidth(), 129);
    EXPECT_EQ (longOne->sliders[4]->getWidth(), 29);
}

TEST (EnvelopeShape, CornersFillAndStroke)
{
    ADSRShape shape;
    // Each stage value scales its segment within a quarter of the width, while the sustain segment
    // always spans a quarter. With all four at 1 the outline runs from (0,h) to the peak at w/4,
    // the decay end at w/2, the sustain end at 3w/4, then back down at w.
    shape.attack = shape.decay = shape.sustain = shape.release = 1.0f;
    const float w = 200.0f, h = 100.0f;
    EXPECT_EQ (Gui::startAndLinePoints (shape.createOutline (w, h)),
               (std::vector<juce::Point<float>> { { 0, h }, { w / 4, 0 }, { w / 2, 0 }, { 3 * w / 4, 0 }, { w, h } }));

    // With all four at zero the attack climbs straight up at x 0, and the decay drops straight to
    // the sustain level at the bottom. The sustain then runs to w/4, and a zero release ends there
    // too.
    shape.attack = shape.decay = shape.sustain = shape.release = 0.0f;
    EXPECT_EQ (Gui::startAndLinePoints (shape.createOutline (w, h)),
               (std::vector<juce::Point<float>> { { 0, h }, { 0, 0 }, { 0, h }, { w / 4, h }, { w / 4, h } }));

    EXPECT_EQ (juce::Colour (ADSRShape::strokeColour), juce::Colour (0xffeee2df).darker (0.3f));

    // A thin line of 4 pixels, so the stroke covers whole pixels along the top edge.
    const ControlTest::InitialMetrics metrics;
    LayoutMetrics::detached().thinLineWidth = 4.0f;
    shape.attack = shape.decay = shape.sustain = shape.release = 1.0f;
    shape.setSize (200, 100);
    const auto image = Gui::snapshot (shape, "envelope-shape-full");
    // (100, 60) lies inside the translucent fill and (100, 0) lies on the top edge under the
    // stroke. At y 50 the attack line from (0, 100) to (50, 0) is at x 25, so (5, 50) is outside
    // the shape.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 100, 60), juce::Colour (0x33eee2df), 4))
        << Gui::hex (Gui::pixel (image, 100, 60));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 100, 0), juce::Colour (0xffb7adab), 2))
        << Gui::hex (Gui::pixel (image, 100, 0));
    EXPECT_EQ (Gui::pixel (image, 5, 50).getAlpha(), 0) << "left of the attack line is empty";

    bool intercepts = true, children = true;
    // The outline takes no clicks for itself or its children, which lets the sliders beneath
    // receive them.
    shape.getInterceptsMouseClicks (intercepts, children);
    EXPECT_FALSE (intercepts || children);
}

//==================================================================================================
TEST (MeterView, NarrowStereoInvertedBarsAt100And40)
{
    const ControlTest::InitialMetrics metrics;
    PeakMeterView view;
    view.setSize (100, 100);
    view.stereo = view.inverted = true;

    // A narrow stereo view keeps its bars in the middle 60 pixels: two bars 29 wide, from x 20 and
    // x 51, with a 2-pixel gap.
    EXPECT_EQ (view.getBarBounds (0), juce::Rectangle<float> (20, 0, 29, 100));
    EXPECT_EQ (view.getBarBounds (1), juce::Rectangle<float> (51, 0, 29, 100));
    EXPECT_EQ (view.getFillBounds (0, 100.0f), juce::Rectangle<float> (20, 0, 29, 100));
    // 40 lies below the lowest level shown, so its inverted bar fills nothing, while 100 fills the
    // whole bar.
    EXPECT_EQ (view.getFillBounds (1, 40.0f).getHeight(), 0.0f);

    // Decibels: silence and anything at or below -53.3 dB show nothing, 0 dB everything.
    const std::pair<float, float> levels[] = {
        { 0.0f, 1.0f }, { 46.6f, 1.0f }, { 73.3333f, 0.5f }, { 100.0f, 0.0f }, { 120.0f, 0.0f }
    };
    // levelFor falls linearly from 1 at about 46.67 to 0 at 100 and is clamped outside that range.
    // For example 73.33 gives (100 - 73.33) / 53.33 = 0.5.
    for (const auto& [v, level] : levels)
        EXPECT_NEAR (view.levelFor (v), level, 1e-4f) << v;

    // Bipolar bars grow from the middle; inverted changes nothing there.
    view.decibel = false;
    view.bipolar = true;
    view.stereo = false;
    // A single bipolar bar spans both bar slots, 60 wide from x 20. Here 0.5 fills half of the
    // upper half, from y 25 to the middle at 50, and -0.5 fills the same amount below it.
    EXPECT_EQ (view.getFillBounds (0, 0.5f), juce::Rectangle<float> (20, 25, 60, 25));
    EXPECT_EQ (view.getFillBounds (0, -0.5f), juce::Rectangle<float> (20, 50, 60, 25));
    view.inverted = false;
    EXPECT_EQ (view.getFillBounds (0, 0.5f), juce::Rectangle<float> (20, 25, 60, 25));

    // A wide meter with one hanging bar; horizontal bars grow rightwards over the whole width.
    view.bipolar = false;
    view.narrow = false;
    // Wide and not inverted, the bar hangs from the top: 0.25 fills the top 25 pixels across all
    // 100.
    EXPECT_EQ (view.getFillBounds (0, 0.25f), juce::Rectangle<float> (0, 0, 100, 25));
    view.horizontal = true;
    view.narrow = true;
    // Horizontal, 0.25 fills 25 pixels from the left over the full height, even with narrow set
    // again.
    EXPECT_EQ (view.getFillBounds (0, 0.25f), juce::Rectangle<float> (0, 0, 25, 100));
}

TEST (MeterControl, TheOutputMeterDrawsWhatTheEngineLastPublished)
{
    const ControlTest::InitialMetrics metrics;
    PexisProcessor processor;
    auto& kernel = processor.getKernel();
    const int peak = kernel.getParameterList().indexOfId ("Peak");
    auto meter = ControlTest::build<PeakMeterContainer> (&ControlTest::entry (processor, "Peak"), "", 14);
    ASSERT_NE (meter, nullptr);
    EXPECT_TRUE (meter->pollByTimer);
    meter->hideTitle();
    // Title and margins are off, so the view fills the whole 100 by 100 and matches the view
    // test's geometry.
    meter->marginLeft = meter->marginRight = meter->marginTop = meter->marginBottom = false;
    meter->setSize (100, 100);
    meter->setAccentColour (juce::Colour (0xff54bd61));
    meter->view->stereo = meter->view->inverted = true;
    meter->attach (processor.parameters);
    // Confirms that attach found an output slot for Peak, which the later ticks read.
    ASSERT_TRUE (meter->view->values.exists());

    kernel.writeOutput (peak, 0, 100.0f);
    kernel.writeOutput (peak, 1, 40.0f);
    ControlTest::tick (*meter);
    EXPECT_EQ (meter->repaintRequests, 1);

    const auto image = Gui::snapshot (*meter, "meter-stereo-100-40");
    const auto green = juce::Colour (0xff54bd61);
    // x 34 lies in the left bar, 20 to 49, filled from top to bottom. x 65 lies in the right bar,
    // which shows only its background at alpha 0x26 because 40 fills nothing.
    EXPECT_EQ (Gui::pixel (image, 34, 5), green);
    EXPECT_EQ (Gui::pixel (image, 34, 95), green);
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 65, 50), green.withAlpha ((juce::uint8) 0x26), 6))
        << "the right bar is empty: " << Gui::hex (Gui::pixel (image, 65, 50));
    EXPECT_EQ (Gui::pixel (image, 10, 50).getAlpha(), 0);
    EXPECT_EQ (Gui::pixel (image, 50, 50).getAlpha(), 0) << "the gap between the bars";

    // Unchanged levels cost nothing; a new level, or turning stereo off, one repaint each.
    ControlTest::tick (*meter);
    ControlTest::tick (*meter);
    // With the levels unchanged the count stays 1. It becomes 2 after the new level on channel 1,
    // and 3 after turning stereo off, over two ticks.
    EXPECT_EQ (meter->repaintRequests, 1);
    kernel.writeOutput (peak, 1, 80.0f);
    ControlTest::tick (*meter);
    EXPECT_EQ (meter->repaintRequests, 2);
    meter->view->stereo = false;
    ControlTest::tick (*meter);
    ControlTest::tick (*meter);
    EXPECT_EQ (meter->repaintRequests, 3);

    // While the background pulses, every tick repaints.
    meter->view->pulsing = true;
    ControlTest::tick (*meter);
    ControlTest::tick (*meter);
    // With pulsing set both ticks repaint, taking the count from 3 to 5, and pulseCounter ends
    // equal to it.
    EXPECT_EQ (meter->repaintRequests, 5);
    EXPECT_EQ (meter->view->pulseCounter, 5);
}

TEST (MeterControl, AMeterWithoutASlotKeepsItsLevelsAndDrawsItsBackground)
{
    const ControlTest::InitialMetrics metrics;
    Gui::FixtureProcessor processor;
    ParameterUI display (0, "Float", 2);
    PeakMeterContainer meter (&display, "");
    meter.setSize (100, 100);
    meter.attach (processor.parameters);
    // The display entry built here has no output slot, so there are no values to read.
    EXPECT_FALSE (meter.view->values.exists());

    ControlTest::tick (meter);
    EXPECT_EQ (meter.repaintRequests, 0);
    meter.view->stereo = true;
    ControlTest::tick (meter);
    ControlTest::tick (meter);
    EXPECT_EQ (meter.repaintRequests, 1);
    // The stereo change still cost one repaint, and with nothing read, lastValues keep -1 on both
    // channels.
    EXPECT_EQ (meter.view->lastValues[0], -1.0f);
    EXPECT_EQ (meter.view->lastValues[1], -1.0f);

    const auto image = Gui::snapshot (*meter.view, "meter-without-slot");
    const auto background = juce::Colour (0xff00b8f8).withAlpha ((juce::uint8) 0x26);
    const auto bars = meter.view->getBarBounds (0).getUnion (meter.view->getBarBounds (1)).toNearestInt();
    // Within both bars shrunk by one pixel, the pixels unlike the background are counted against
    // the transparent ones. Equal counts mean only the background and the transparent gap were
    // drawn.
    EXPECT_EQ (Gui::countPixels (image, bars.reduced (1),
                                 [&] (juce::Colour c) { return ! Gui::near (c, background, 3); }),
               Gui::countPixels (image, bars.reduced (1), [] (juce::Colour c) { return c.getAlpha() == 0; }))
        << "only background and the gap";
}

TEST (MeterControl, TheLfoDisplayBarGrowsFromTheMiddle)
{
    const ControlTest::InitialMetrics metrics;
    PexisProcessor processor;
    auto& kernel = processor.getKernel();
    auto meter = ControlTest::build<PeakMeterContainer> (&ControlTest::entry (processor, "Lfo1Oscillo"), "", 14);
    meter->hideTitle();
    meter->marginLeft = meter->marginRight = meter->marginTop = meter->marginBottom = false;
    meter->setSize (40, 100);
    meter->view->decibel = false;
    meter->view->bipolar = meter->view->inverted = true;
    meter->attach (processor.parameters);

    // At 40 by 100, not decibel and bipolar, 0.5 fills from the middle at y 50 up to y 25.
    kernel.writeOutput (kernel.getParameterList().indexOfId ("Lfo1Oscillo"), 0, 0.5f);
    ControlTest::tick (*meter);
    const auto image = Gui::snapshot (*meter, "meter-lfo-plus-half");
    const auto accent = juce::Colour (0xff00b8f8);
    // x 20 is the middle column; y 30 and y 45 lie within the fill, y 20 lies above it and y 55
    // lies below the middle.
    EXPECT_EQ (Gui::pixel (image, 20, 30), accent);
    EXPECT_EQ (Gui::pixel (image, 20, 45), accent);
    EXPECT_NE (Gui::pixel (image, 20, 20), accent);
    EXPECT_NE (Gui::pixel (image, 20, 55), accent);
}

//==================================================================================================
TEST (LampView, LampsShareTheHeightAndGlowWithTheirLevel)
{
    const ControlTest::InitialMetrics metrics;
    LEDView view;
    view.setCount (4);
    ASSERT_EQ (view.levels.size(), 4u);

    struct Case
    {
        int width;
        juce::Rectangle<float> second;
    };
    // Each of the four lamps gets a 25-pixel share of the height, centred at 12.5 + 25i, and its
    // diameter is the smaller of 0.6 W and that share. At width 30 the diameter is 18, so x = (30
    // - 18) / 2 = 6 and y = 37.5 - 9 = 28.5. At width 60 it is 25, so x = 17.5 and y = 25.
    const Case cases[] = {
        { 30, { 6.0f, 28.5f, 18.0f, 18.0f } }, // diameter 0.6 W
        { 60, { 17.5f, 25.0f, 25.0f, 25.0f } }, // diameter the lamp's share of the height
    };
    for (const auto& c : cases)
    {
        view.setSize (c.width, 100);
        EXPECT_EQ (view.getLampBounds (1), c.second) << c.width;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (view.getLampBounds (i).getCentreY(), 12.5f + 25.0f * (float) i, 1e-4f);
    }

    view.levels = { 0.0f, 0.5f, 1.0f, 3.0f };
    // Alpha is 255 × (0.4 + 0.6 × level), clamped at full: level 0 gives 102, 0.5 gives about
    // 178.5, and 1 and 3 both give 255.
    EXPECT_EQ (view.getLampColour (0).getAlpha(), 102);
    EXPECT_NEAR (view.getLampColour (1).getAlpha(), 178.5, 1.0); // opacity 0.7
    EXPECT_EQ (view.getLampColour (2).getAlpha(), 255);
    EXPECT_EQ (view.getLampColour (3).getAlpha(), 255);

    view.colour = juce::Colour (0xffffcc00);
    const auto image = Gui::snapshot (view, "lamps-four");
    // The snapshot uses the last size, width 60. (30, 62) is the centre of the third lamp at full
    // level, (30, 12) is the first lamp at alpha 102, and x 2 lies left of every lamp, which start
    // at 17.5.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 30, 62), juce::Colour (0xffffcc00), 1));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 30, 12), juce::Colour (0xffffcc00).withAlpha ((juce::uint8) 102), 2));
    EXPECT_EQ (Gui::pixel (image, 2, 12).getAlpha(), 0);
}
