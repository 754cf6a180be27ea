/*
 * Wires DoubleFilterView to the host parameters. groupParameters() sorts a description's entries
 * into the view's slots before construction. attach() looks up each slotted parameter, listens to
 * it once, pushes its current value to the view and points the engine displays at their slots.
 * parameterChanged() only forwards to the view, and refresh() lets the view and its two switches
 * catch up on the message thread.
 */
#include "ui/controls/DoubleFilterContainer.h"

#include "parameters/Parameter.h"

#include <cmath>

DoubleFilterContainer::DoubleFilterContainer (const Slots& slots, const std::string& nameIn)
    : ViewContainer (slots[DoubleFilterView::frequencyA], nameIn)
{
    showView (std::make_unique<DoubleFilterView> (slots));
    pollByTimer = true;
    // Sets the handle shades from the starting accent.
    setAccentColour (accentColour);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // Listeners exist only after attach, so an unattached control removes none.
    if (treeState != nullptr)
        for (const auto& id : listenedIds)
            treeState->removeParameterListener (id, this);
}

DoubleFilterContainer::Slots DoubleFilterContainer::groupParameters (const std::vector<Parameter*>& entries)
{
    Slots slots {};
    // The first entry of a kind fills the low-pass slot, and each later one overwrites the
    // high-pass slot. Frequencies F1, F2 and F3 end as A = F1 and B = F3.
    const auto put = [&slots] (Parameter* p, DoubleFilterView::Slot first, DoubleFilterView::Slot later)
    {
        if (slots[first] == nullptr)
            slots[first] = p;
        else
            slots[later] = p;
    };

    for (auto* p : entries)
    {
        if (p == nullptr)
            continue;
        if (p->type == ParameterType::Frequency)
            put (p, DoubleFilterView::frequencyA, DoubleFilterView::frequencyB);
        else if (p->type == ParameterType::Decibels && p->id.find ("Res") != std::string::npos)
            put (p, DoubleFilterView::resonanceA, DoubleFilterView::resonanceB);
        else if (p->type == ParameterType::Decibels)
            put (p, DoubleFilterView::gainA, DoubleFilterView::gainB);
        else if (p->type == ParameterType::Switch)
            put (p, DoubleFilterView::enableA, DoubleFilterView::enableB);
    }
    return slots;
}

void DoubleFilterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // A second attach does nothing, so listeners are never added twice.
    if (treeState != nullptr)
        return;
    treeState = &state;

    for (size_t k = 0; k < DoubleFilterView::slotCount; ++k)
    {
        const auto& axis = view->axes[k];
        if (axis == nullptr)
            continue;
        const juce::String id (axis->parameterId);
        view->hostParameters[k] = state.getParameter (id);
        // Two slots sharing an ID are listened to once, so a change is forwarded once and the
        // destructor removes each listener once.
        if (view->hostParameters[k] != nullptr
            && std::find (listenedIds.begin(), listenedIds.end(), id) == listenedIds.end())
        {
            state.addParameterListener (id, this);
            listenedIds.push_back (id);
        }
        // Start from the current values, so the handles and switches are in place at once.
        if (view->hostParameters[k] != nullptr)
            view->parameterValueChanged (id, readPlainValue (*view->hostParameters[k]));
    }

    for (auto* toggle : { view->toggleA.get(), view->toggleB.get() })
        if (toggle != nullptr)
            toggle->attach (state);
    view->treeState = &state;

    // An enable value counts as on from 0.5.
    if (auto* host = view->hostParameters[DoubleFilterView::enableA])
        view->enabledA.store (readPlainValue (*host) >= 0.5f, std::memory_order_relaxed);
    if (auto* host = view->hostParameters[DoubleFilterView::enableB])
        view->enabledB.store (readPlainValue (*host) >= 0.5f, std::memory_order_relaxed);

    // Display k reads the engine slot of the description in slot published[k]: the low-pass
    // cutoff, resonance and gain first, then the high-pass ones. A slot without a description
    // leaves that display as it is.
    const DoubleFilterView::Slot published[] = { DoubleFilterView::frequencyA, DoubleFilterView::resonanceA,
                                                 DoubleFilterView::gainA,      DoubleFilterView::frequencyB,
                                                 DoubleFilterView::resonanceB, DoubleFilterView::gainB };
    for (size_t k = 0; k < view->displays.size(); ++k)
        if (auto* p = view->descriptions[(size_t) published[k]])
            view->displays[k] = EngineOutputSlot::find (state, p->index);

    view->needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterContainer::parameterChanged (const juce::String& id, float value)
{
    view->parameterValueChanged (id, value);
}

void DoubleFilterContainer::refresh()
{
    view->refreshModulation();
    for (auto* toggle : { view->toggleA.get(), view->toggleB.get() })
        if (toggle != nullptr)
            toggle->refresh();
}

void DoubleFilterContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    view->colour = c;
    // The low-pass (A) handle is 0.2 brighter and the high-pass (B) handle 0.2 darker, and each
    // switch takes its section's handle shade.
    view->handleColourB = c.darker (0.2f);
    view->handleColourA = c.brighter (0.2f);
    if (view->toggleB != nullptr)
        view->toggleB->setAccentColour (view->handleColourB);
    if (view->toggleA != nullptr)
        view->toggleA->setAccentColour (view->handleColourA);
    // The cached response path is emptied and a repaint flagged, as in setInactive.
    view->responsePath.clear();
    view->needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    view->inactive = v;
    for (auto* toggle : { view->toggleA.get(), view->toggleB.get() })
        if (toggle != nullptr)
            toggle->setInactive (v);
    view->responsePath.clear();
    view->needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorItem> items;
    // High-pass cutoff first, then low-pass. An empty slot is left out, and with both empty the
    // editor still gets an empty list.
    for (auto slot : { DoubleFilterView::frequencyB, DoubleFilterView::frequencyA })
        if (auto* p = view->descriptions[(size_t) slot])
            items.push_back (makeEditorItem (p, juce::String (makeDisplayName (p->id))));
    delegate->showControlEditor (std::move (items));
}
