/*
 * Shows a curve view over a shape parameter, with an optional mode radio that switches it between
 * unipolar and bipolar. attach, once and only with a shape parameter, hands the view the tree
 * state, the shape host, a reset value and engine output slots, and listens to shape and mode. The
 * listener only raises the view's repaint flag or stores bipolar; refresh lets the view and the
 * radio act on the tick.
 */
#include "ui/controls/SimpleCurveContainer.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"

#include <cmath>

SimpleCurveContainer::SimpleCurveContainer (Parameter* shape, const std::string& nameIn, ParameterUI* display,
                                            Parameter* mode)
    : ViewContainer (shape, nameIn), displayParameter (display), modeParameter (mode)
{
    showView (std::make_unique<SimpleCurveView>());
    pollByTimer = true;

    if (mode != nullptr)
    {
        // No labels, so the radio builds its buttons from the mode entry's range and text
        // function.
        modeRadio = std::make_unique<RadioContainer> (mode, nameIn, std::vector<std::string> {});
        modeRadio->hideTitle();
        addAndMakeVisible (*modeRadio);
    }
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    if (treeState != nullptr)
    {
        // Mirrors attach: nothing is removed unless attach stored the tree state.
        if (parameter != nullptr)
            treeState->removeParameterListener (juce::String (parameter->id), this);
        if (modeRadio != nullptr)
            treeState->removeParameterListener (juce::String (modeParameter->id), this);
    }
    modeRadio.reset();
}

void SimpleCurveContainer::resized()
{
    ViewContainer::resized();

    if (modeRadio != nullptr)
    {
        const auto area = getContentArea();
        const float w = 0.2f * area.getWidth();
        // Each mode button takes a quarter of the content height: two buttons in a 200 × 100 area
        // give a 40 × 50 radio in the bottom-right corner.
        const float h = (float) modeRadio->buttons.size() * 0.25f * area.getHeight();
        modeRadio->setBounds ((int) (area.getRight() - w), (int) (area.getBottom() - h), (int) w, (int) h);
    }
}

void SimpleCurveContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (treeState != nullptr || parameter == nullptr)
        return;
    treeState = &state;

    const juce::String shapeId (parameter->id);
    view->treeState = &state;
    state.addParameterListener (shapeId, this);
    view->shapeParameter = state.getParameter (shapeId);
    if (auto* host = view->shapeParameter)
    {
        const auto& range = host->getNormalisableRange();
        view->resetValue =
            range.snapToLegalValue (host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, host->getDefaultValue())));
    }

    view->modulationSource = EngineOutputSlot::find (state, parameter->index);
    if (displayParameter != nullptr)
        view->pointsSource = EngineOutputSlot::find (state, displayParameter->index);

    if (modeRadio != nullptr)
    {
        modeRadio->attach (state);
        const juce::String modeId (modeParameter->id);
        state.addParameterListener (modeId, this);
        if (auto* host = state.getParameter (modeId))
            view->bipolar.store (std::abs (host->getValue()) >= 0.5f, std::memory_order_relaxed);
    }
    // Forces a first repaint with the attached state.
    view->needsRepaint.store (true, std::memory_order_release);
}

void SimpleCurveContainer::parameterChanged (const juce::String& id, float value)
{
    if (parameter != nullptr && id == juce::StringRef (parameter->id.c_str()))
        view->needsRepaint.store (true, std::memory_order_release);
    else if (modeParameter != nullptr && id == juce::StringRef (modeParameter->id.c_str()))
    {
        // bipolar is stored before the release store on needsRepaint.
        view->bipolar.store (std::abs (value) >= 0.5f, std::memory_order_relaxed);
        view->needsRepaint.store (true, std::memory_order_release);
    }
}

void SimpleCurveContainer::refresh()
{
    view->refresh();
    if (modeRadio != nullptr)
        modeRadio->refresh();
}

void SimpleCurveContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    view->colour = c;
    view->needsRepaint.store (true, std::memory_order_release);
    // The radio follows the accent colour, as it does the inactive state below.
    if (modeRadio != nullptr)
        modeRadio->setAccentColour (c);
}

void SimpleCurveContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    view->inactive = v;
    view->needsRepaint.store (true, std::memory_order_release);
    if (modeRadio != nullptr)
        modeRadio->setInactive (v);
}
