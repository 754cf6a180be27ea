/*
 * Checks what the container builder makes for each type code on the real processor's entries, and
 * how the arguments passed in become fields of the controls it makes. Errors are tested too. A
 * waveform knob without a label must raise std::out_of_range and free the half-built knob, and
 * display codes without their required linked entries must raise the same error. The last test
 * gives each display code a parent, then attaches, ticks twice and paints. It checks that
 * something is drawn and that the visible children stay inside the control.
 */
#include "processor/AllocationCounter.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/AnimatedDisplayContainers.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/DynamicsViewContainers.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/TableViewContainers.h"
#include "ui/controls/TimeStopXYControlContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

// What the builder makes of each type code, and what it does with arguments a code cannot use.

namespace
{
struct BuilderTest : ::testing::Test
{
    // Resolves an id to the processor's entry and returns its address, so the tests compare
    // entries by pointer.
    ParameterBase* entry (const std::string& id) { return &ControlTest::entry (processor, id); }

    // Declared before builder, so it is constructed first and destroyed last.
    PexisProcessor processor;
    ContainerBuilder builder;
};
}

TEST_F (BuilderTest, EachCodeOfThisKitMakesItsControlAndEveryOtherNothing)
{
    struct Case
    {
        int type;
        const char* id;
        std::vector<std::string> linked;
        std::vector<std::string> labels;
        const std::type_info* made; // null: no control
    };
    // Codes 33 and -1 produce null; every other row names the exact class expected, including
    // template instances such as the XY control.
    const Case cases[] = {
        { 0, "AmpSustain", {}, {}, &typeid (SliderContainer) },
        { 2, "Volume", {}, {}, &typeid (KnobContainer) },
        { 3, "Osc1Waveform", {}, { "waveform" }, &typeid (WaveformKnobContainer) },
        { 4, "PolyMode", {}, {}, &typeid (OnOffContainer) },
        { 8, "Volume", { "Glide" }, {}, &typeid (XYControlContainer<XYControlView>) },
        { 11, "Filter1Cutoff", { "Filter1Resonance" }, {}, &typeid (FilterContainer) },
        { 13, "ArpeggiatorSyncMode", {}, { "Free", "Sync", "Beat" }, &typeid (RadioContainer) },
        { 14, "Peak", {}, {}, &typeid (PeakMeterContainer) },
        { 16, "Lfo1Destination1", {}, { "None" }, &typeid (DropdownListContainer) },
        { 24, "AmpAttack", { "AmpDecay", "AmpSustain", "AmpRelease" }, {}, &typeid (ADSRContainer) },
        { 1, "Filter1Cutoff", { "Filter2Cutoff" }, {}, &typeid (DoubleSliderContainer) },
        { 15, "Peak", {}, {}, &typeid (LEDContainer) },
        { 21, "Volume", {}, {}, &typeid (WaveshaperViewContainer) },
        { 32,
          "Peak",
          { "Volume", "Glide", "AmpAttack", "AmpDecay", "AmpSustain", "AmpRelease", "PolyMode", "UnisonDetune" },
          {},
          &typeid (SampleViewContainer) },
        { 9, "Volume", { "Glide", "PolyMode" }, {}, &typeid (TimeStopXYControlContainer) },
        { 17, "Peak", {}, {}, &typeid (MultiOscilloscopeContainer) },
        { 18, "Peak", {}, {}, &typeid (GranulizerViewContainer) },
        { 22, "Volume", { "Filter1Cutoff" }, {}, &typeid (PhaserViewContainer) },
        { 25, "Peak", {}, {}, &typeid (FireflyViewContainer) },
        { 26, "Volume", { "Glide" }, {}, &typeid (WavetableViewContainer) },
        { 27, "Volume", { "Glide", "PolyMode" }, {}, &typeid (TableWaveshaperViewContainer) },
        { 29, "Peak", { "Volume", "Glide" }, {}, &typeid (CompressorViewContainer) },
        { 30,
          "Peak",
          { "AmpAttack", "AmpDecay", "AmpSustain", "AmpRelease", "Volume", "Glide" },
          {},
          &typeid (MultibandCompressorContainer) },
        { 31, "Peak", { "Volume", "Glide" }, {}, &typeid (DoubleCompressorViewContainer) },
        { 33, "Volume", {}, {}, nullptr },
        { -1, "Volume", {}, {}, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type);
        std::vector<ParameterBase*> linked;
        // Entries are looked up afresh for each case; the parameter check below relies on the same
        // id giving the same address again.
        for (const auto& id : c.linked)
            linked.push_back (entry (id));

        std::unique_ptr<UIContainer> control (
            builder.createContainer (entry (c.id), "Name", c.type, linked, c.labels, {}));
        if (c.made == nullptr)
        {
            EXPECT_EQ (control, nullptr);
            continue;
        }
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (typeid (*control), *c.made);
        // The name given as "Name" is stored uppercased as "NAME".
        EXPECT_EQ (control->name, "NAME");
        EXPECT_EQ (control->parameter, entry (c.id));
        // The builder only constructs; adding the control to a parent is left to the caller.
        EXPECT_EQ (control->getParentComponent(), nullptr) << "handed over unattached";
    }
}

TEST_F (BuilderTest, ArgumentsBecomeWhatEachControlNeeds)
{
    // A knob's linked display entry drives its activity dot; any other entry does not.
    auto lit = ControlTest::build<KnobContainer> (entry ("Lfo1Amount1"), "", 2, { entry ("Lfo1Oscillo") }, { "a" });
    EXPECT_EQ (lit->activitySource, entry ("Lfo1Oscillo"));
    // The labels reach the knob's look unchanged and in the order given.
    EXPECT_EQ (lit->lookAndFeel.labels, (std::vector<std::string> { "a" }));
    auto dark = ControlTest::build<KnobContainer> (entry ("Lfo1Amount1"), "", 2, { entry ("Glide") });
    EXPECT_EQ (dark->activitySource, nullptr);

    // A waveform knob takes its icon from the first label and shows no value texts.
    auto wave = ControlTest::build<WaveformKnobContainer> (entry ("Osc1Waveform"), "", 3, {}, { "waveform", "x" });
    // Only the first label becomes the icon; the second, "x", is dropped rather than shown as a
    // value text.
    EXPECT_EQ (wave->lookAndFeel.iconName, "waveform");
    EXPECT_TRUE (wave->lookAndFeel.labels.empty());
    EXPECT_EQ (wave->slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // A dropdown takes the entry as it is: on a display entry it has items but no choice.
    auto menu = ControlTest::build<DropdownListContainer> (entry ("Peak"), "", 16, {}, { "Left", "Right" });
    EXPECT_EQ (menu->parameter, entry ("Peak"));
    // Peak holds no choice, so the choice pointer stays null while the two labels still become
    // items.
    EXPECT_EQ (menu->choiceParameter, nullptr);
    EXPECT_EQ (menu->items.size(), 2);

    // A meter on an entry that is no display entry, and a switch on a display entry, have none.
    auto meter = ControlTest::build<PeakMeterContainer> (entry ("Volume"), "", 14);
    // Volume is not a display entry, so the meter keeps no entry at all.
    EXPECT_EQ (meter->parameter, nullptr);
    auto toggle = ControlTest::build<OnOffContainer> (entry ("Peak"), "", 4);
    EXPECT_EQ (toggle->parameter, nullptr);
    toggle->attach (processor.parameters);
    // With no parameter, attach leaves the binding detached instead of failing.
    EXPECT_FALSE (toggle->binding.isAttached());

    // An envelope keeps its entries in order, one slider each.
    auto amp = ControlTest::build<ADSRContainer> (entry ("AmpAttack"), "", 24,
                                                  { entry ("AmpDecay"), entry ("AmpSustain"), entry ("AmpRelease") });
    // Four entries, with the main one first and then the three linked ones in the order given, so
    // index 3 is AmpRelease.
    ASSERT_EQ (amp->parameters.size(), 4u);
    EXPECT_EQ (amp->parameters[3], entry ("AmpRelease"));
    EXPECT_EQ (amp->sliders[3]->parameter, entry ("AmpRelease"));
}

TEST_F (BuilderTest, AWaveformKnobWithoutALabelRaisesTheOutOfRangeErrorAndLeaksNothing)
{
    auto* wave = entry ("Osc1Waveform");
    // Warm-up: the first control made in a process creates shared caches (typeface, looks).
    delete builder.createContainer (wave, "WAVE", 3, {}, { "waveform" }, {});

    // What a control built and deleted leaves allocated: a slider's last message waits in the
    // queue until the next pump, so this is not quite zero.
    long builtAndDeleted = 0;
    {
        AllocationCounter::ScopedCount count;
        delete builder.createContainer (wave, "WAVE", 3, {}, { "waveform" }, {});
        // Signed longs keep the difference meaningful even if frees were to outnumber allocations.
        builtAndDeleted = (long) count.allocations() - (long) count.deallocations();
    }

    AllocationCounter::ScopedCount count;
    bool raised = false;
    try
    {
        // The knob is built before its missing label is read, so the error leaves a control
        // half made; the builder must free it.
        delete builder.createContainer (wave, "WAVE", 3, {}, {}, {});
    }
    catch (const std::out_of_range& e)
    {
        raised = true;
        // The message text is pinned as well as the exception type.
        EXPECT_STREQ (e.what(), "invalid vector subscript");
    }
    EXPECT_TRUE (raised);
    // More than ten allocations show that much of the knob was constructed before the throw.
    EXPECT_GT (count.allocations(), 10u) << "a knob was made before the error";
    // After the exception the net allocations must equal what a normal build and delete leaves
    // behind, and no more.
    EXPECT_EQ ((long) count.allocations() - (long) count.deallocations(), builtAndDeleted);
}

TEST_F (BuilderTest, ADisplayCodeWithoutItsRequiredLinkedEntriesRaisesTheOutOfRangeError)
{
    const struct
    {
        int type;
        const char* id;
        std::vector<std::string> linked;
    } cases[] = {
        { 9, "Volume", { "Glide" } },  { 22, "Volume", {} },         { 26, "Volume", {} },
        { 27, "Volume", { "Glide" } }, { 29, "Peak", { "Volume" } }, { 31, "Peak", { "Volume" } },
    };
    // Each case has one linked entry fewer than its working list in the last test: code 9 needs
    // two, codes 22 and 26 need one, and codes 27, 29 and 31 need two.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type);
        std::vector<ParameterBase*> linked;
        for (const auto& id : c.linked)
            linked.push_back (entry (id));
        EXPECT_THROW (delete builder.createContainer (entry (c.id), "", c.type, linked, {}, {}), std::out_of_range);
    }
}

TEST_F (BuilderTest, EveryDisplayCodeAttachesTicksPaintsAndGoesCleanly)
{
    const ControlTest::ProductMetrics metrics;
    const struct
    {
        int type;
        const char* id;
        std::vector<std::string> linked;
    } cases[] = {
        { 9, "Volume", { "Glide", "PolyMode" } },
        { 17, "Peak", {} },
        { 18, "Peak", {} },
        { 22, "Volume", { "Filter1Cutoff" } },
        { 25, "Peak", {} },
        { 26, "Volume", { "Glide" } },
        { 27, "Volume", { "Glide", "PolyMode" } },
        { 29, "Peak", { "Volume", "Glide" } },
        { 30, "Peak", { "AmpAttack", "AmpDecay", "AmpSustain", "AmpRelease", "Volume", "Glide" } },
        { 31, "Peak", { "Volume", "Glide" } },
    };

    auto& kernel = processor.getKernel();
    const int peak = kernel.getParameterList().indexOfId ("Peak");
    // Two values are written to the Peak output before the loop, so every display built on Peak
    // has non-zero data to draw.
    kernel.writeOutput (peak, 0, 0.5f);
    kernel.writeOutput (peak, 1, -0.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "code " << c.type);
        std::vector<ParameterBase*> linked;
        for (const auto& id : c.linked)
            linked.push_back (entry (id));
        // The control is declared before parent, so at the end of each iteration parent is
        // destroyed first and the control after it.
        std::unique_ptr<UIContainer> control (builder.createContainer (entry (c.id), "Display", c.type, linked, {}, {}));
        ASSERT_NE (control, nullptr);

        juce::Component parent;
        parent.setSize (320, 240);
        parent.addAndMakeVisible (*control);
        control->setBounds (0, 0, 320, 240);
        control->attach (processor.parameters);
        control->setAccentColour (juce::Colour (0xff54bd61));
        ControlTest::tick (*control);
        ControlTest::tick (*control);

        const auto image = Gui::snapshot (*control, "builder-code-" + juce::String (c.type));
        // At least one pixel must have some alpha, whatever the display chooses to draw.
        EXPECT_GT (Gui::countPixels (image, image.getBounds(), [] (juce::Colour p) { return p.getAlpha() > 0; }), 0)
            << "draws something";
        // Hidden children may sit anywhere; only visible ones must lie wholly inside the control's
        // local bounds.
        for (auto* child : control->getChildren())
        {
            if (! child->isVisible())
                continue;
            EXPECT_TRUE (control->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
        }
    }
}
