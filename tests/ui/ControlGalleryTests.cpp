/*
 * Builds thirteen product controls from a placement table against a full product processor, lays
 * them out on one dark sheet and applies per-control styling. It then feeds the meters and the
 * knob's linked step through the engine's output slots, ticks and snapshots the sheet, and checks
 * each visible child's bounds against its control. The styling code refers to controls by their
 * index in the placement table, so that table's order is fixed by the code after it.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"

#include <gtest/gtest.h>

// Every control type of this kit on the product's background at the product's default size,
// coloured as its sections colour them, written as one sheet for a person to look at. The check
// is that every control keeps its widgets inside its own bounds.

namespace
{
// Paints only an opaque fill behind the controls, so the snapshot has a solid background.
struct Sheet : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};

// One gallery row. id names the main entry and name is the shown title. type is the builder's
// code, linked ids resolve to extra entries and labels go to the builder. bounds place the control
// on the sheet, and colour is its accent in ARGB.
struct Placement
{
    const char* id;
    const char* name;
    int type;
    std::vector<std::string> linked;
    std::vector<std::string> labels;
    juce::Rectangle<int> bounds;
    juce::uint32 colour;
};
}

TEST (ControlGallery, EveryControlKeepsItsWidgetsInsideItsBounds)
{
    // Held for the whole test so every control reads the product metrics; its destructor resets
    // them when the test ends.
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    auto& kernel = processor.getKernel();
    auto& list = kernel.getParameterList();

    // Bounds reach x = 680 + 260 = 940 and y = 250 + 200 = 450, inside the 950 × 470 sheet.
    const Placement placements[] = {
        { "Volume", "VOLUME", 2, { "MotionSeqCurrentStep" }, {}, { 10, 10, 90, 110 }, 0xff54bd61 },
        { "ArpeggiatorSyncRate", "RATE", 2, {}, { "1/64", "1/32", "1/24", "1/16" }, { 110, 10, 90, 110 }, 0xff00b8f8 },
        { "Osc1Waveform", "WAVE", 3, {}, { "waveform" }, { 210, 10, 90, 110 }, 0xff54bd61 },
        { "AmpSustain", "SUSTAIN", 0, {}, {}, { 310, 10, 50, 230 }, 0xffffa600 },
        { "PolyMode", "POLY", 4, {}, {}, { 370, 10, 90, 70 }, 0xff54bd61 },
        { "Retrigger", "RETRIG", 4, {}, {}, { 370, 90, 90, 70 }, 0xff54bd61 },
        { "ArpeggiatorSyncMode", "MODE", 13, {}, { "Free", "Sync", "Beat" }, { 470, 10, 120, 120 }, 0xff00b8f8 },
        { "Lfo1Waveform", "", 13, {}, { "sin", "tri", "saw", "isaw", "sqr", "rand" }, { 600, 10, 70, 230 }, 0xff54bd61 },
        { "Filter1Type", "", 13, {}, { "lowpass", "hipass", "bandpass", "notch" }, { 680, 10, 260, 60 }, 0xffff6759 },
        { "Lfo1Destination1", "DESTINATION", 16, {}, {}, { 680, 80, 260, 60 }, 0xff54bd61 },
        { "AmpAttack", "", 24, { "AmpDecay", "AmpSustain", "AmpRelease" }, {}, { 10, 250, 280, 200 }, 0xffffa600 },
        { "Peak", "", 14, {}, {}, { 300, 250, 60, 200 }, 0xff54bd61 },
        { "Lfo1Oscillo", "", 14, {}, {}, { 370, 250, 40, 200 }, 0xff54bd61 },
    };

    Sheet sheet;
    sheet.setSize (950, 470);
    ContainerBuilder builder;
    std::vector<std::unique_ptr<UIContainer>> controls;
    for (const auto& p : placements)
    {
        std::vector<ParameterBase*> linked;
        for (const auto& id : p.linked)
            linked.push_back (&list.getEntry (list.indexOfId (id)));
        // For type 16 the row's labels are replaced by the entry's own labels.
        auto labels = p.type == 16 ? list.findParameter (p.id)->labels : p.labels;
        controls.emplace_back (
            builder.createContainer (&list.getEntry (list.indexOfId (p.id)), p.name, p.type, linked, labels, {}));
        auto& control = *controls.back();
        sheet.addAndMakeVisible (control);
        control.setBounds (p.bounds);
        // Attaching connects the control to the processor's tree state, so it shows the current
        // value.
        control.attach (processor.parameters);
        control.setAccentColour (juce::Colour (p.colour));
    }

    // As the product's editor sets them up.
    auto* lfoWaves = dynamic_cast<RadioContainer*> (controls[7].get());
    // These casts use fixed indices into placements and are dereferenced without a null check.
    // Moving a row would hand a setting to the wrong control, or dereference null.
    auto* filterTypes = dynamic_cast<RadioContainer*> (controls[8].get());
    lfoWaves->lookAndFeel.drawIcon = filterTypes->lookAndFeel.drawIcon = true;
    filterTypes->horizontal = true;
    dynamic_cast<RadioContainer*> (controls[6].get())->squareButtons = true;
    for (auto* toggle : { controls[4].get(), controls[5].get() })
        dynamic_cast<OnOffContainer*> (toggle)->lookAndFeel.squareButton = true;
    auto* menu = dynamic_cast<DropdownListContainer*> (controls[9].get());
    menu->showArrows = false;
    // The arrows are also hidden directly, so the bounds check below skips them.
    menu->previousArrow->setVisible (false);
    menu->nextArrow->setVisible (false);
    auto* output = dynamic_cast<PeakMeterContainer*> (controls[11].get());
    // The output meter is set to stereo, which is why two elements are written for Peak below.
    output->view->stereo = output->view->inverted = true;
    auto* scope = dynamic_cast<PeakMeterContainer*> (controls[12].get());
    scope->view->decibel = false;
    scope->view->bipolar = scope->view->inverted = true;
    for (auto* hidden :
         { controls[7].get(), controls[8].get(), controls[10].get(), controls[11].get(), controls[12].get() })
        hidden->hideTitle();
    // AmpSustain is drawn inactive.
    controls[3]->setInactive (true);
    // The styling above was set after setBounds, so each control lays itself out again to take it
    // into account.
    for (auto& control : controls)
        control->resized();

    // Peak gets two elements and Lfo1Oscillo one; the tick below reads these slots.
    kernel.writeOutput (list.indexOfId ("Peak"), 0, 90.0f);
    kernel.writeOutput (list.indexOfId ("Peak"), 1, 75.0f);
    kernel.writeOutput (list.indexOfId ("Lfo1Oscillo"), 0, 0.6f);
    kernel.writeOutput (list.indexOfId ("MotionSeqCurrentStep"), 0, 1.0f); // the knob's activity pulse
    std::vector<UIContainer*> all;
    for (auto& c : controls)
        all.push_back (c.get());
    // One tick moves the written outputs into the controls before the snapshot.
    Gui::tickControls (all);

    Gui::snapshot (sheet, "control-gallery");

    for (auto& control : controls)
    {
        // A failure names the control by its parameter id, or by its name when it has no
        // parameter.
        SCOPED_TRACE (control->parameter != nullptr ? control->parameter->id : control->name);
        for (auto* child : control->getChildren())
        {
            // Hidden children are not checked, so the menu's hidden arrows may lie anywhere.
            if (! child->isVisible())
                continue;
            // Child bounds are in the control's own coordinates, hence the comparison with its
            // local bounds rather than its bounds on the sheet.
            EXPECT_TRUE (control->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();
        }
    }
}
