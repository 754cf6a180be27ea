#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The outline of an attack-decay-sustain-release envelope, drawn over the envelope control's
    first four sliders. The drawing is schematic: attack, decay and sustain each get a quarter of
    the width and shrink with their own slider position, release gets the rest; the sustain
    position sets the plateau's height. The four members are slider positions 0..1 (the slider's
    proportion of length, so they follow its skew), written by the control before it repaints.

    Clicks pass through to the sliders beneath. No background, no frame.
*/
class ADSRShape : public juce::Component
{
public:
    ADSRShape();
    ~ADSRShape() override = default;

    void paint (juce::Graphics&) override;

    /** The closed outline for a component of width × height: (0, H), attack peak, end of decay,
        end of sustain, end of release. */
    juce::Path createOutline (float width, float height) const;

    static constexpr juce::uint32 fillColour = 0x33eee2df;   // the light colour at opacity 0x33
    static constexpr juce::uint32 strokeColour = 0xffb7adab; // the light colour darker (0.3)

    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRShape)
};
