#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "ui/host/ChangeGesture.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/views/ParameterAxis.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class Parameter;

/*
    Two filter sections in series, a low-pass A and a high-pass B, drawn as one magnitude response
    from the engine's biquad coefficients at 44.1 kHz. Each section has a round handle (x its
    cutoff on the note scale over octaveCount octaves from minFrequency, y its resonance over
    ± decibelRange), a two-line readout and, when it has an enable parameter, an on/off switch.
    A section without an enable parameter has no switch and stays off.

    A press picks the nearer enabled handle (B on a tie) and, like every drag after it, moves it
    to the pointer, writing cutoff and resonance. With neither section on the curve is flat at
    0 dB, no handle is drawn and presses do nothing.

    Host changes arrive through parameterValueChanged() on any thread: it stores the value and the
    enabled flags in atomics and raises needsRepaint. The handles' pixel positions are worked out
    from those values on the message thread (a listener must not read the component's size), at
    the tick that takes needsRepaint and on every resize. While the engine publishes the sections'
    modulated values a second, darker curve shows them.

    Every column's frequency is computed in floating point, so narrow views still get a smooth
    axis, and a frequency at or below 0 (or not finite) is placed at the axis' left end rather
    than reaching the logarithm.
*/
class DoubleFilterView : public UIView
{
public:
    enum Slot
    {
        frequencyA,
        resonanceA,
        gainA,
        enableA,
        frequencyB,
        resonanceB,
        gainB,
        enableB,
        slotCount
    };

    /** Slots in the order above; gain and enable may be null. */
    explicit DoubleFilterView (const std::array<Parameter*, slotCount>& parameters);
    ~DoubleFilterView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    virtual void setParameterFromProportion (float proportion, juce::RangedAudioParameter*, const ParameterAxis*);

    /** Any thread: stores a cutoff, resonance or enable value whose ID matches one of the slots. */
    void parameterValueChanged (const juce::String& parameterId, float value);

    /** The tick: takes moved engine values and needsRepaint, and repaints. */
    void refreshModulation();

    /** Recolours both readouts and writes "<f> Hz" / "<r> dB" into A's (index ≠ 0) or B's. */
    void updateValueLabel (int index, float frequency, float resonance);

    /** The response outline of both sections (each only while on) at the view's size. */
    juce::Path buildResponsePath (float fA, float rA, float gA, float fB, float rB, float gB);

    /** |H(e^jω)| of one section at ω = π × x, in double. */
    static double biquadMagnitude (const BiquadCoefficients&, double x);

    /** The pixel column of a frequency (0 for f ≤ 0 or not finite). */
    int columnOf (float frequency) const;
    /** The pixel row of a resonance in dB. */
    int rowOf (float resonance) const;

    /** Both handles' pixel positions from the stored values. */
    void placeHandles();

    std::array<std::unique_ptr<ParameterAxis>, slotCount> axes;
    std::array<juce::RangedAudioParameter*, slotCount> hostParameters {}; // set by the control's attach
    std::array<Parameter*, slotCount> descriptions {};
    juce::AudioProcessorValueTreeState* treeState = nullptr;

    std::atomic<bool> enabledA { false }, enabledB { false };
    std::atomic<bool> needsRepaint { false };
    float minFrequency = 12.0f;
    float octaveCount = 11.0f;
    float decibelRange = 24.0f;

    std::unique_ptr<OnOffContainer> toggleA, toggleB;
    std::unique_ptr<juce::Label> labelA, labelB;

    bool isDragging = false;
    bool draggingA = false;
    juce::Point<int> handleA, handleB;
    juce::Path responsePath, handlePathA, handlePathB, modulatedPath;

    // The engine's values in the order A frequency (a note), A resonance, A gain, then B's.
    std::array<EngineOutputSlot, 6> displays;
    std::array<float, 6> lastDisplays {};

    bool isHovered = false;
    juce::Point<int> mousePosition;
    bool hoverA = true;
    juce::Colour handleColourA, handleColourB;
    int filterTypeA = BiquadType::lowPass;
    int filterTypeB = BiquadType::highPass;

    int repaintRequests = 0; // repaints asked for by ticks and edits, for tests

private:
    ChangeGesture gesture; // a press's, to its release (or the view's deletion)

    // The cutoffs and resonances as last reported, for the handles (any thread writes them).
    std::atomic<float> shownFrequencyA { 0.0f }, shownResonanceA { 0.0f };
    std::atomic<float> shownFrequencyB { 0.0f }, shownResonanceB { 0.0f };

    float currentValue (Slot) const;
    void dragTo (juce::Point<int>);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterView)
};
