#include "editor/PexisEditor.h"

#include "editor/design/PexisDesign.h"
#include "engine/kernel/DSPKernel.h"
#include "parameters/VornakAnalogParameterList.h"
#include "processor/InstrumentProcessor.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <algorithm>
#include <cmath>

using namespace ParameterIndex;

namespace
{
    // Controls whose section title already names them, or that need the room: no title row.
constexpr int untitled[] = { Peak,        AmpAttack,    Filter1Cutoff, Filter1Type,    Filter2Cutoff,
                             Filter2Type, FilterAttack, Lfo1Waveform,  Lfo1Oscillo,    Lfo1SyncMode,
                             Lfo2Oscillo, Lfo2Waveform, Lfo2SyncMode,  MotionSeqStep01 };

constexpr int switches[] = { PolyMode,          Retrigger,    ArpeggiatorState, OscHardSync,
                             Filter1State,      Filter2State, MotionSeqState,   MotionSeqArpReset,
                             MotionSeqGridSnap, DriveState,   DriveShape,       BitCrusherState,
                             TremoloState,      DelayState,   DelayPingPong,    ReverbState };

constexpr int squareRadios[] = { ArpeggiatorSyncMode, ArpeggiatorPlayMode, MotionSeqMode, MotionSeqDispatch,
                                 DelaySyncMode };

constexpr int menus[] = { ModWheelDestination, TimbreDestination,     PressureDestination,  Lfo1Destination1,
                          Lfo1Destination2,    Lfo2Destination1,      Lfo2Destination2,     EnvDestination1,
                          EnvDestination2,     MotionSeqDestination1, MotionSeqDestination2 };

    // The sequencer's steps are bipolar; 24 lines put one at every twelfth of either half.
constexpr int gridDivisions = 24;
}

PexisEditor::PexisEditor (InstrumentProcessor& processorIn, UrlLauncher& launcher)
    : InstrumentEditor (processorIn, std::make_unique<PexisDesign>(), std::make_unique<ContainerBuilder>(), launcher)
{
    sequenceLengthUpdate.parameterIndex = MotionSeqLength;
    randomnessUpdate.parameterIndex = MotionSeqRandomness;
    pendingUpdates = { &sequenceLengthUpdate, &randomnessUpdate };

    // The IDs the listener compares with, made here: building a string there would allocate on
    // the audio thread.
    auto& list = processor->getKernel().getParameterList();
    for (auto* update : pendingUpdates)
        pendingIds.emplace_back (list.getEntry (update->parameterIndex).id);
    snapId = juce::String (list.getEntry (MotionSeqGridSnap).id);

    sequencerContainer = controlAt<CurveSequencerContainer> (MotionSeqStep01);
    applySettings();

    // Last: from here on a listener may run on any thread and find everything it touches.
    startListening();
    settleLinkedValues();
}

PexisEditor::~PexisEditor()
{
    // First: no listener call may still be inside the records or the controls once they go.
    stopListening();
}

template <typename Control>
Control* PexisEditor::controlAt (int index) const
{
    const auto found = containers.find (index);
    return found != containers.end() ? dynamic_cast<Control*> (found->second) : nullptr;
}

float PexisEditor::currentValue (int index) const
{
    // The parameter's own value: the tree's copy of it is only brought up to date by the tree
    // state's timer, and a change made before the listeners were added would never reach us.
    return processor->getParameterValue (index);
}

//==================================================================================================
void PexisEditor::applySettings()
{
    if (auto* meter = controlAt<PeakMeterContainer> (Peak))
    {
        meter->view->stereo = true;
        meter->view->inverted = true;
    }

    for (const int index : { Lfo1Waveform, Lfo2Waveform, Filter1Type, Filter2Type })
        if (auto* radio = controlAt<RadioContainer> (index))
            radio->lookAndFeel.drawIcon = true;

    for (const int index : { Filter1Type, Filter2Type })
        if (auto* radio = controlAt<RadioContainer> (index))
        {
            radio->horizontal = true;
            radio->resized();
        }

    for (const int index : untitled)
        if (auto* control = controlAt<UIContainer> (index))
            control->hideTitle();

    for (const int index : { Lfo1Oscillo, Lfo2Oscillo })
        if (auto* meter = controlAt<PeakMeterContainer> (index))
        {
            meter->view->stereo = false;
            meter->view->decibel = false;
            meter->view->bipolar = true;
            meter->view->inverted = true;
        }

    for (const int index : switches)
        if (auto* control = controlAt<OnOffContainer> (index))
            control->lookAndFeel.squareButton = true;

    for (const int index : squareRadios)
        if (auto* radio = controlAt<RadioContainer> (index))
        {
            radio->squareButtons = true;
            radio->resized();
        }

    tuneMenus();
    tuneSequencer();
    linkFilterCurves();

    // The first tick shows the length and the randomness the parameters hold now.
    for (auto* update : pendingUpdates)
        update->post (currentValue (update->parameterIndex));

    for (const auto& link : filterLinks)
        if (link.pad != nullptr)
        {
            link.pad->marginLeft = true;
            link.pad->marginRight = true;
            link.pad->marginTop = true;
            link.pad->marginBottom = false;
            link.pad->resized();
        }
}

void PexisEditor::tuneMenus()
{
    // No arrows, and every item in the menu's own colour: the destination colours of the generic
    // build go, so each menu lists its items in its section's colour.
    for (const int index : menus)
    {
        auto* menu = controlAt<DropdownListContainer> (index);
        if (menu == nullptr)
            continue;

        menu->showArrows = false;
        menu->previousArrow->setVisible (false);
        menu->nextArrow->setVisible (false);
        menu->resized();

        menu->useItemColours = false;
        menu->singleColour = true;
        menu->setItemsColour (menu->accentColour);
    }
}

void PexisEditor::tuneSequencer()
{
    if (sequencerContainer == nullptr)
        return;

    std::vector<GridLine> lines;
    for (int k = 0; k <= gridDivisions; ++k)
        lines.push_back ({ (float) k / (float) gridDivisions, {}, false, 0.4f });
    sequencerContainer->grid->setGridLines (std::move (lines));

    sequencerContainer->showBipolar();
    sequencerContainer->grid->snapEnabled.store (currentValue (MotionSeqGridSnap) != 0.0f, std::memory_order_relaxed);
}

void PexisEditor::linkFilterCurves()
{
    auto& list = processor->getKernel().getParameterList();
    const std::pair<int, int> pairs[] = { { Filter1Type, Filter1Cutoff }, { Filter2Type, Filter2Cutoff } };
    for (size_t k = 0; k < std::size (pairs); ++k)
    {
        auto& link = filterLinks[k];
        link.typeIndex = pairs[k].first;
        link.typeId = juce::String (list.getEntry (link.typeIndex).id);
        link.pad = controlAt<FilterContainer> (pairs[k].second);
        if (link.pad != nullptr)
            link.pad->view->setFilterType (currentValue (link.typeIndex));
    }
}

// applySettings read the linked parameters before the listeners started: a change in between would
// show only at that parameter's next change. Each value is therefore stored again and read back.
// Once a read-back confirms what was stored, any later change comes after it and its listener's
// store lands last; if the parameter moved in between, its listener may have stored first, so the
// store is made again. A thread automating without pause may keep moving it: the listener then
// has the last word anyway, so a few rounds are enough.
void PexisEditor::settleLinkedValues()
{
    const auto settle = [this] (int index, auto&& store)
    {
        for (int round = 0; round < 8; ++round)
        {
            const float value = currentValue (index);
            store (value);
            if (currentValue (index) == value)
                return;
        }
    };

    for (auto* update : pendingUpdates)
        settle (update->parameterIndex, [update] (float value) { update->post (value); });

    if (sequencerContainer != nullptr)
        settle (MotionSeqGridSnap, [this] (float value)
                { sequencerContainer->grid->snapEnabled.store (value != 0.0f, std::memory_order_relaxed); });

    for (const auto& link : filterLinks)
        if (link.pad != nullptr)
            settle (link.typeIndex, [&link] (float value) { link.pad->view->setFilterType (value); });
}

//==================================================================================================
void PexisEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    Editor::parameterChanged (parameterID, newValue);

    if (parameterID == snapId)
    {
        if (sequencerContainer != nullptr)
            sequencerContainer->grid->snapEnabled.store (newValue != 0.0f, std::memory_order_relaxed);
    }
    else
    {
        for (const auto& link : filterLinks)
            if (parameterID == link.typeId)
            {
                if (link.pad != nullptr)
                    link.pad->view->setFilterType (newValue);
                break;
            }
    }

    for (size_t k = 0; k < pendingUpdates.size(); ++k)
        if (parameterID == pendingIds[k])
        {
            pendingUpdates[k]->post (newValue);
            break;
        }
}

void PexisEditor::tick()
{
    InstrumentEditor::tick();

    if (sequencerContainer != nullptr)
    {
        float value = 0.0f;
        if (sequenceLengthUpdate.take (value))
            sequencerContainer->setVisibleStepCount (value);
        if (randomnessUpdate.take (value))
            sequencerContainer->setRandomness (value);
    }

    updateStepHighlight();
}

void PexisEditor::updateStepHighlight()
{
    if (sequencerContainer == nullptr)
        return;

    const float published = processor->getKernel().readOutput (MotionSeqCurrentStep, 0);
    if (! std::isfinite (published))
        return;

    // Held within -1..16 before rounding, so any published value gives a whole step index.
    const int step = (int) std::lround (std::clamp (published, -1.0f, (float) CurveSequencerContainer::stepTotal));
    if (step >= 0 && step != lastHighlightedStep)
        sequencerContainer->flashStep (step);
    lastHighlightedStep = step;
}
