/*
 * Makes one band of the multiband display: it listens to the host parameters of its thresholds
 * (and ratios, when given), flags a repaint on any change, and on each tick compares its two slot
 * elements with what the view drew. A right click offers the two threshold entries to the
 * delegate.
 */
#include "ui/controls/MultibandCompressorBandContainer.h"

#include "parameters/Parameter.h"

MultibandCompressorBandContainer::MultibandCompressorBandContainer (const std::vector<Parameter*>& given,
                                                                    const std::string& nameIn)
    : ViewContainer (given.empty() ? nullptr : given[0], nameIn)
{
    pollByTimer = true;
    showView (std::make_unique<MultibandCompressorBandView> (&options));

    for (size_t i = 0; i < 2 && i < given.size(); ++i)
        parameters[i] = given[i];
    // Ratio parameters are taken only when exactly four are given.
    if (given.size() == 4)
    {
        parameters[2] = given[2];
        parameters[3] = given[3];
        hasRatioParameters = true;
    }
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // The framework calls listeners under its own lock: once removal returns, no audio-thread
    // call can still be inside this control.
    if (treeState != nullptr)
        for (const auto& id : listenedIds)
            treeState->removeParameterListener (id, this);
    // The view reads this control's options: it goes before them.
    view.reset();
}

void MultibandCompressorBandContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // A second attach does nothing, so no listener is added twice.
    if (treeState != nullptr)
        return;

    treeState = &state;
    view->treeState = &state;

    juce::RangedAudioParameter* hosts[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        if (parameters[i] == nullptr)
            continue;
        const juce::String id (parameters[i]->id);
        hosts[i] = state.getParameter (id);
        // An ID that the tree state lacks gets no listener and leaves the view's pointer null.
        if (hosts[i] != nullptr)
        {
            state.addParameterListener (id, this);
            listenedIds.push_back (id);
        }
    }
    view->lowerParameter = hosts[0];
    view->upperParameter = hosts[1];
    view->lowerRatioParameter = hosts[2];
    view->upperRatioParameter = hosts[3];
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    repaintRequested.store (true, std::memory_order_release);
}

void MultibandCompressorBandContainer::refresh()
{
    if (levels.kernel != nullptr)
    {
        // Element firstLevelElement is the marker and the next element is the bar; band i reads
        // elements 2i and 2i + 1.
        const float marker = levels.read (firstLevelElement), bar = levels.read (firstLevelElement + 1);
        if (marker != view->markerLevel || bar != view->barLevel)
        {
            view->markerLevel = marker;
            view->barLevel = bar;
            requestRepaint (*view);
        }
    }

    // A parameter change flagged from any thread is turned into a repaint here.
    if (repaintRequested.exchange (false, std::memory_order_acquire))
        requestRepaint (*view);
}

void MultibandCompressorBandContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    view->colour = c;
}

void MultibandCompressorBandContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    view->inactive = v;
}

void MultibandCompressorBandContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorItem> items;
    // Only the two thresholds are offered, never the ratio parameters.
    for (int i = 0; i < 2; ++i)
        if (parameters[i] != nullptr)
            items.push_back (makeEditorItem (parameters[i], juce::String (makeDisplayName (parameters[i]->id))));
    delegate->showControlEditor (std::move (items));
}
