/*
 * Lays out an envelope editor as one column per parameter and keeps the outline over the first
 * four columns in step with their sliders. A move by hand reaches updateShape through each stage
 * slider's onValueChange. Host values arrive through refresh on the timer tick, which applies each
 * slider's pending value and redraws the outline only when one has moved. attach binds the
 * sliders, turns that polling on and draws the outline once.
 */
#include "ui/controls/ADSRContainer.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"

ADSRContainer::ADSRContainer (Parameter* mainEntry, const std::vector<Parameter*>& linked, const std::string& nameIn)
    : UIContainer (mainEntry, nameIn)
{
    // The title row is switched off and given no height, so resized starts the stage sliders right
    // at the top margin.
    showTitle = false;
    titleHeight = 0.0f;
    title->setVisible (false);

    parameters.push_back (mainEntry);
    parameters.insert (parameters.end(), linked.begin(), linked.end());

    shape = std::make_unique<ADSRShape>();

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto* entry = parameters[i];
        auto slider = std::make_unique<SliderContainer> (entry, std::string(), std::vector<std::string>());
        slider->marginLeft = slider->marginRight = slider->marginTop = slider->marginBottom = false;
        slider->resized();

        // Indices 0 to 3 are the stage sliders: they get no titles, and each of their moves
        // redraws the outline.
        if (i <= 3)
        {
            slider->hideTitle();
            slider->slider->onValueChange = [this] { updateShape(); };
        }
        else if (entry != nullptr && entry->id.find ("Velocity") != std::string::npos)
        {
            slider->setTitleText ("VELOCITY");
        }

        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }

    // Last, so it lies above the sliders; it lets every click through to them.
    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    sliders.clear();
    shape.reset();
}

//==================================================================================================
void ADSRContainer::updateShape()
{
    // The outline needs all four stages; a shorter envelope keeps its outline as it was.
    if (sliders.size() < 4)
        return;

    float* const values[] = { &shape->attack, &shape->decay, &shape->sustain, &shape->release };
    for (size_t k = 0; k < 4; ++k)
    {
        // Each stage enters the outline as a proportion of its slider's length, from 0 to 1, so
        // the outline does not depend on the parameters' own ranges.
        auto& s = *sliders[k]->slider;
        *values[k] = (float) s.valueToProportionOfLength (s.getValue());
    }
    requestRepaint (*shape);
}

void ADSRContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& slider : sliders)
        slider->attach (state);

    // The sliders take host values on the tick, which reaches them through the envelope's.
    pollByTimer = true;
    updateShape();
}

void ADSRContainer::refresh()
{
    // A host value reaches a slider without notification, so its onValueChange stays silent:
    // the outline follows here.
    bool moved = false;
    for (auto& slider : sliders)
        moved = slider->applyPendingValue() || moved;
    if (moved)
        updateShape();

    for (auto& slider : sliders)
        slider->refresh();
}

void ADSRContainer::setAccentColour (juce::Colour c)
{
    for (auto& slider : sliders)
        slider->setAccentColour (c);
}

//==================================================================================================
void ADSRContainer::resized()
{
    UIContainer::resized();

    const auto n = (float) sliders.size();
    if (sliders.empty())
        return;

    const float left = getMarginLeft(), right = getMarginRight();
    const float top = getMarginTop() + (showTitle ? titleHeight : 0.0f);
    const float w = (float) getWidth() - left - right;
    const float bottom = (float) getHeight() - getMarginBottom();

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const bool stage = i <= 3;
        // Example with a width of 500, no margins and five sliders: each column is 100 wide, and
        // the fifth slider gets e = 15, x = 407 and a width of 92. It starts at the top margin
        // rather than below a title.
        const float e = stage ? 0.0f : 0.15f * (float) getWidth() / n;
        const float y = stage ? top : getMarginTop();
        const float x = (float) i * w / n + left + e / 2.0f;
        sliders[i]->setBounds ((int) x, (int) y, (int) (w / n - e / 2.0f), (int) (bottom - y));
        sliders[i]->resized();
    }

    const float shapeY = top + scaledThinLineWidth (*this);
    // The outline spans the first four columns, e.g. 400 of 500 with five sliders, and starts a
    // thin line's width below the top.
    shape->setBounds ((int) left, (int) shapeY, (int) (4.0f * w / n), (int) (bottom - shapeY));
}

void ADSRContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    const float x = e.getEventRelativeTo (this).position.x;
    const auto n = parameters.size();
    // Columns here divide the whole width, margins included. With a width of 500 and five
    // parameters, x = 230 fails at 100 and 200, passes at 300 and offers parameters[2]; a null
    // entry offers nothing.
    for (size_t i = 1; i <= n; ++i)
    {
        if (x < (float) getWidth() * (float) i / (float) n)
        {
            auto* entry = parameters[i - 1];
            if (entry != nullptr)
                delegate->showControlEditor ({ makeEditorItem (entry, juce::String (makeDisplayName (entry->id))) });
            return;
        }
    }
}
