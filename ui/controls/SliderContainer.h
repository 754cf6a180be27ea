#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/PendingControlUpdate.h"
#include "ui/controls/UIContainer.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/widgets/CustomSlider.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/*
    The kit's value controls, of the listener kind: a CustomSlider bound to its host parameter
    and drawn by the control's own SliderLookAndFeel, which shows the value text, the labels or an
    icon.

    Host to slider: parameterChanged() (any thread, the audio thread under automation) only
    stores the plain value and raises the pending flag; the next tick applies it to the slider
    without notification, so a host value never comes back to the host as an edit. Nothing on
    that path posts to the message queue: a post takes a lock shared with the message thread, may
    grow the queue and writes to a socket, none of which the audio thread may do.

    Slider to host, on the message thread, as the framework's slider attachment does it: the
    slider's range is the parameter's (start, end, interval, skew and its own mappings); a drag,
    a double click back to the default, a key or a wheel step is one change gesture that opens
    its own undo transaction; each value the slider takes in between is written with
    setValueNotifyingHost as the parameter's 0..1 proportion, when it differs from the stored
    one. A gesture still open when the control goes (the editor closed mid-drag) ends with it;
    a value set outside a drag is a gesture of its own. The value texts and the value typed into the slider go through the parameter's own
    text conversions.

    SliderContainer is the vertical slider (also the envelope's inner sliders), KnobContainer the
    rotary knob, WaveformKnobContainer a knob that shows an icon instead of its text. A knob ignores
    its margins; a slider keeps them.

    Modulation display: when the engine publishes a slot for the bound entry, the control polls it
    every tick and hands the value and the modulated flag to its look, repainting only when the
    value moved. The product's table gives slots to its display entries alone, so its knobs read
    no slot; the display is there for a table that gives a host parameter a slot.

    Activity dot (knob only): a display entry's slot lights a dot at the knob's upper right. A
    positive value is a pulse: the knob takes it from the slot (leaving 0, in one atomic step) and
    shows it at its strength, then lets it fade by (1.2 - L^4) x 0.2 per tick.

    Message thread only but parameterChanged(); the slots are read through the engine's atomic
    accessors.
*/
class SliderContainer : public UIContainer,
                        public juce::AudioProcessorValueTreeState::Listener,
                        private juce::Slider::Listener
{
public:
    SliderContainer (Parameter* entry, const std::string& name, const std::vector<std::string>& labels);
    ~SliderContainer() override;

    void resized() override;
    void setParameter (ParameterBase*) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    /** Any thread: stores the plain value for the next tick and marks it. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The host step of a tick: applies a pending host value to the slider without notification.
        True when a value was pending. */
    bool applyPendingValue();

    std::unique_ptr<CustomSlider> slider;
    ParameterListenerBinding binding;
    PendingControlUpdate pendingValue;
    SliderLookAndFeel lookAndFeel;
    EngineOutputSlot outputSlot; // the bound entry's slot in the attached processor's engine
    float lastShownValue = 0.0f;

protected:
    /** The modulation step of a tick: hands a moved slot value to the look and repaints. */
    void refreshModulation();

private:
    /** The slider takes the parameter's range, text conversions and default. */
    void matchSliderToParameter (juce::RangedAudioParameter&);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    ChangeGesture gesture; // the drag's, from its start to its end

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderContainer)
};

//==================================================================================================
class KnobContainer : public SliderContainer
{
public:
    KnobContainer (Parameter* entry, const std::string& name, const std::vector<std::string>& labels);
    ~KnobContainer() override;

    void paint (juce::Graphics&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

    /** The dot's square at the knob's upper right, in control coordinates. */
    juce::Rectangle<float> getActivityDotBounds() const;

    /** The dot's colour at the present level. */
    juce::Colour getActivityDotColour() const;

    ParameterUI* activitySource = nullptr; // not owned; set by the builder
    EngineOutputSlot activitySlot;
    float activityLevel = 0.0f;

private:
    void refreshActivity();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobContainer)
};

//==================================================================================================
class WaveformKnobContainer : public KnobContainer
{
public:
    /** A knob in icon mode with no value texts; the builder then names its icon
        (lookAndFeel.iconName). */
    WaveformKnobContainer (Parameter* entry, const std::string& name);
    ~WaveformKnobContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformKnobContainer)
};
