#include "ui/controls/SliderContainer.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <memory>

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
    binding.detach();
    slider->removeListener (this);
    slider->setLookAndFeel (nullptr);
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

    binding.detach();
    slider->removeListener (this);
    if (auto* host = state.getParameter (juce::String (parameter->id)))
    {
        matchSliderToParameter (*host);
        binding.attach (state, juce::String (parameter->id), *this);
        applyPendingValue(); // starts in step with the value the binding handed over
        slider->addListener (this);
    }

    // Host values reach the slider on the tick.
    pollByTimer = true;

    outputSlot = EngineOutputSlot::find (state, parameter->index);
}

void SliderContainer::matchSliderToParameter (juce::RangedAudioParameter& host)
{
    slider->valueFromTextFunction = [&host] (const juce::String& text)
    { return (double) host.convertFrom0to1 (host.getValueForText (text)); };
    slider->textFromValueFunction = [&host] (double value)
    { return host.getText (host.convertTo0to1 ((float) value), 0); };
    slider->setDoubleClickReturnValue (true, host.convertFrom0to1 (host.getDefaultValue()));

    // The parameter's own mappings, taken over whole; the slider's range only ever moves its
    // ends, which the mappings follow. One copy of the range serves all three, its ends set to the
    // slider's before each use.
    const auto range = host.getNormalisableRange();
    const auto withEnds = [shared = std::make_shared<juce::NormalisableRange<float>> (
                               range)] (double start, double end) -> juce::NormalisableRange<float>&
    {
        shared->start = (float) start;
        shared->end = (float) end;
        return *shared;
    };
    auto from0To1 = [withEnds] (double start, double end, double proportion)
    { return (double) withEnds (start, end).convertFrom0to1 ((float) proportion); };
    auto to0To1 = [withEnds] (double start, double end, double value)
    { return (double) withEnds (start, end).convertTo0to1 ((float) value); };
    auto snap = [withEnds] (double start, double end, double value)
    { return (double) withEnds (start, end).snapToLegalValue ((float) value); };
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0To1),
                                                  std::move (to0To1), std::move (snap) };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider->setNormalisableRange (sliderRange);
}

void SliderContainer::parameterChanged (const juce::String&, float newValue) { pendingValue.post (newValue); }

bool SliderContainer::applyPendingValue()
{
    float v = 0.0f;
    if (! pendingValue.take (v))
        return false;

    // Without notification: the host's own value must not come back to it as an edit.
    slider->setValue (v, juce::dontSendNotification);
    return true;
}

void SliderContainer::sliderDragStarted (juce::Slider*)
{
    if (binding.hostParameter == nullptr)
        return;

    binding.beginTransaction();
    gesture.begin (*binding.hostParameter);
}

void SliderContainer::sliderValueChanged (juce::Slider*)
{
    auto* host = binding.hostParameter;
    if (host == nullptr)
        return;

    const bool inDrag = gesture.isOpen();
    gesture.writeProportion (*host, host->convertTo0to1 ((float) slider->getValue()));
    if (! inDrag)
        gesture.end();
}

void SliderContainer::sliderDragEnded (juce::Slider*) { gesture.end(); }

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
    applyPendingValue();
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
    applyPendingValue();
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
    const float r = (float) std::min (s.getHeight() / 2, s.getWidth() / 2) - doubleScaledThickLineWidth (*this);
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
