#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/UIContainer.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/widgets/CustomSlider.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/*
    The kit's value controls, of the attachment kind: a CustomSlider bound to its host parameter
    by the framework's SliderParameterAttachment (values both ways, one undo transaction per drag
    gesture) and drawn by the control's own SliderLookAndFeel, which shows the value text, the
    labels or an icon.

    SliderContainer is the vertical slider (also the envelope's inner sliders), KnobContainer the
    rotary knob, WaveformKnobContainer a knob that shows an icon instead of its text. A knob ignores
    its margins; a slider keeps them.

    Modulation display: when the engine publishes a slot for the bound entry, the control polls it
    every tick and hands the value and the modulated flag to its look, repainting only when the
    value moved. The product's table gives slots to its display entries alone, so its knobs poll
    nothing; the display is there for a table that gives a host parameter a slot.

    Activity dot (knob only): a display entry's slot lights a dot at the knob's upper right. A
    positive value is a pulse: the knob takes it from the slot (leaving 0, in one atomic step) and
    shows it at its strength, then lets it fade by (1.2 - L^4) x 0.2 per tick.

    Message thread only; the slots are read through the engine's atomic accessors.
*/
class SliderContainer : public UIContainer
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

    std::unique_ptr<CustomSlider> slider;
    SliderLookAndFeel lookAndFeel;
    EngineOutputSlot outputSlot; // the bound entry's slot in the attached processor's engine
    float lastShownValue = 0.0f;

protected:
    /** The modulation step of a tick: hands a moved slot value to the look and repaints. */
    void refreshModulation();

private:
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
