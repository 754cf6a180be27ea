#include "ui/controls/SliderContainer.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>

SliderContainer::SliderContainer (Parameter* entry, const std::string& nameIn, const std::vector<std::string>& labels)
    : UIContainer (entry, nameIn)
{
    slider = std::make_unique<CustomSlider>();
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);

    lookAndFeel.accentColour = accentColour;
    slider->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*slider);

    lookAndFeel.labels = labels;
    lookAndFeel.parameter = entry;
}

SliderContainer::~SliderContainer()
{
    slider->setLookAndFeel (nullptr);
    attachment.reset();
    slider.reset();
}

//==================================================================================================
void SliderContainer::resized()
{
    UIContainer::resized();

    // Knobs ignore their margins: a knob's circle already keeps clear of its neighbours.
    const bool knob = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const float left = knob ? 0.0f : getMarginLeft();
    const float right = knob ? 0.0f : getMarginRight();
    const float top = knob ? 0.0f : getMarginTop();
    const float bottom = knob ? 0.0f : getMarginBottom();

    const int w = (int) ((float) getWidth() - left - right);
    const int h = (int) ((float) (int) ((float) getHeight() - top - bottom) - titleHeight);
    const int x = (getWidth() - w) / 2;
    const int y = (int) (titleHeight + top);
    slider->setBounds (x, y, w, h);
}

void SliderContainer::setParameter (ParameterBase* p)
{
    UIContainer::setParameter (p);
    lookAndFeel.parameter = dynamic_cast<Parameter*> (p);
}

void SliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    attachment.reset();
    if (auto* host = state.getParameter (juce::String (parameter->id)))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*host, *slider, state.undoManager);

    outputSlot = EngineOutputSlot::find (state, parameter->index);
    if (outputSlot.exists())
        pollByTimer = true;
}

void SliderContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    lookAndFeel.accentColour = c;
    requestRepaint (*this);
}

void SliderContainer::setInactive (bool v)
{
    inactive = v;
    lookAndFeel.inactive = v;
    restylePending = true;
    requestRepaint (*this);
}

void SliderContainer::refresh()
{
    refreshModulation();
}

void SliderContainer::refreshModulation()
{
    if (! showModulation || ! outputSlot.exists())
        return;

    const float v = outputSlot.read (0);
    if (v == lastShownValue)
        return;

    lastShownValue = v;
    lookAndFeel.isModulated = outputSlot.isModulated();
    lookAndFeel.clearPaths();
    lookAndFeel.modulatedValue = v;
    requestRepaint (*this);
}

//==================================================================================================
KnobContainer::KnobContainer (Parameter* entry, const std::string& nameIn, const std::vector<std::string>& labels)
    : SliderContainer (entry, nameIn, labels)
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::~KnobContainer() = default;

void KnobContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    SliderContainer::attach (state);

    if (activitySource != nullptr)
        activitySlot = EngineOutputSlot::find (state, activitySource->index);

    // The dot is driven by ticks too: a knob whose own entry has no slot still polls for it, or
    // its dot would never light.
    if (activitySlot.exists())
        pollByTimer = true;
}

void KnobContainer::refresh()
{
    refreshModulation();
    refreshActivity();
}

void KnobContainer::refreshActivity()
{
    if (! activitySlot.exists())
        return;

    // A positive value is a pulse. It is taken (read and reset to 0) in one atomic exchange, so a
    // pulse the engine writes between the look and the reset is taken too rather than wiped.
    // Other values are only read: the same slot may feed a meter that shows them.
    float v = activitySlot.read (0);
    if (v > 0.0f)
        v = activitySlot.take (0);

    float level = activityLevel;
    if (v > 0.0f)
        level = v;
    else if (level > 0.0f)
        level = std::max (level - (1.2f - level * level * level * level) * 0.2f, v);
    else
        return;

    activityLevel = level;
    requestRepaint (*this);
}

juce::Rectangle<float> KnobContainer::getActivityDotBounds() const
{
    const auto s = slider->getBounds();
    const float r = (float) std::min (s.getHeight() / 2, s.getWidth() / 2) - doubleScaledThickLineWidth();
    const float d = 0.24f * r;
    return { (float) (s.getX() + s.getWidth() / 2) + r - d, (float) (s.getY() + s.getHeight() / 2) - r, d, d };
}

juce::Colour KnobContainer::getActivityDotColour() const
{
    return accentColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.4f + 0.6f * activityLevel));
}

void KnobContainer::paint (juce::Graphics& g)
{
    SliderContainer::paint (g);

    if (! activitySlot.exists())
        return;

    g.setColour (getActivityDotColour());
    g.fillEllipse (getActivityDotBounds());
}

//==================================================================================================
WaveformKnobContainer::WaveformKnobContainer (Parameter* entry, const std::string& nameIn)
    : KnobContainer (entry, nameIn, {})
{
    lookAndFeel.drawIcon = true;
}

WaveformKnobContainer::~WaveformKnobContainer() = default;
