#pragma once

#include "parameters/Parameter.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/ViewContainer.h"
#include "ui/views/FilterView.h"
#include "ui/views/ParameterAxis.h"
#include "ui/views/XYControlView.h"

#include <memory>
#include <string>

/*
    A two-parameter pad of the listener kind, over its view class V (an XYControlView): x is the
    main entry, y the linked one. The control owns the view and both axis records, relays colour,
    greying and layout to the view, and hears both parameters: parameterChanged (any thread)
    only hands the value to the view, which stores the matching axis' position in an atomic, and
    raises the view's atomic needsRepaint. Dragging and drawing are the view's.

    A right click offers x then y, named after their IDs. An ID the tree state lacks leaves that
    axis' host parameter null: the view then writes nothing for it.
*/
template <typename V>
class XYControlContainer : public ViewContainer<V>, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // The control kit's own members, named through the base that depends on V.
    using UIContainer::accentColour;
    using UIContainer::delegate;
    using UIContainer::inactive;
    using UIContainer::makeEditorItem;
    using UIContainer::pollByTimer;
    using UIContainer::restylePending;

    XYControlContainer (Parameter* x, Parameter* y, const std::string& nameIn) : ViewContainer<V> (x, nameIn)
    {
        this->showView (std::make_unique<V>());
        pollByTimer = true;

        view->xDescription = x;
        view->yDescription = y;
        if (x != nullptr)
            xAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*x));
        if (y != nullptr)
            yAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*y));
        view->xAxis = xAxis.get();
        view->yAxis = yAxis.get();
    }

    ~XYControlContainer() override
    {
        // Listener removal takes the framework's lock, so no audio-thread call can still be
        // inside the view once it returns.
        if (treeState != nullptr)
        {
            if (xAxis != nullptr)
                treeState->removeParameterListener (juce::String (xAxis->parameterId), this);
            if (yAxis != nullptr)
                treeState->removeParameterListener (juce::String (yAxis->parameterId), this);
        }
    }

    void attach (juce::AudioProcessorValueTreeState& state) override
    {
        if (treeState != nullptr)
            return;

        treeState = &state;
        if (xAxis != nullptr)
            view->xParameter = state.getParameter (juce::String (xAxis->parameterId));
        if (yAxis != nullptr)
            view->yParameter = state.getParameter (juce::String (yAxis->parameterId));
        view->readParameterPositions();

        if (xAxis != nullptr)
            state.addParameterListener (juce::String (xAxis->parameterId), this);
        if (yAxis != nullptr)
            state.addParameterListener (juce::String (yAxis->parameterId), this);
        view->treeState = &state;

        if (view->xDescription != nullptr)
            view->xDisplay = EngineOutputSlot::find (state, view->xDescription->index);
        if (view->yDescription != nullptr)
            view->yDisplay = EngineOutputSlot::find (state, view->yDescription->index);
        view->needsRepaint.store (true, std::memory_order_release);
    }

    /** Any thread. */
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        view->parameterValueChanged (parameterID, newValue);
        view->needsRepaint.store (true, std::memory_order_release);
    }

    void refresh() override { view->refresh(); }

    void setAccentColour (juce::Colour c) override
    {
        accentColour = c;
        view->colour = c;
        view->needsRepaint.store (true, std::memory_order_release);
    }

    void setInactive (bool v) override
    {
        inactive = v;
        restylePending = true;
        view->inactive = v;
        view->needsRepaint.store (true, std::memory_order_release);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isRightButtonDown() || delegate == nullptr)
            return;

        std::vector<ControlEditorItem> items;
        items.push_back (makeEditorItem (view->xDescription, xAxis != nullptr
                                                                 ? juce::String (makeDisplayName (xAxis->parameterId))
                                                                 : juce::String()));
        items.push_back (makeEditorItem (view->yDescription, yAxis != nullptr
                                                                 ? juce::String (makeDisplayName (yAxis->parameterId))
                                                                 : juce::String()));
        delegate->showControlEditor (std::move (items));
    }

    using ViewContainer<V>::view;
    std::unique_ptr<ParameterAxis> xAxis, yAxis;
    juce::AudioProcessorValueTreeState* treeState = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlContainer)
};

/** The filter pad: cutoff on x, resonance on y, the view drawing the filter's response. The
    editor hides its title, sets its margins and tells its view the filter type. */
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer (Parameter* cutoff, Parameter* resonance, const std::string& name);
    ~FilterContainer() override;
};
