#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    One wing of the firefly figure: a filled outline scaled to the component. Wings 0 and 1 use
    the upper wing's outline (green when highlighted, else the accent), wings 2 and 3 the lower
    wing's (white); wings 0 and 2 are mirrored to face left. The glow level dims the colour:
    each channel × 1 / (2 − cos √glow), from 1 at glow 0 down to 1/3 at glow π². A glow below 0 or
    not finite counts as 0, since its square root would make the colour undefined.

    The owning control writes the three fields and places the wings. Message thread only.
*/
class FireflyWing : public juce::Component
{
public:
    FireflyWing() = default;

    void paint (juce::Graphics&) override;

    /** Wing `index`'s outline in a component of this size, shifted and mirrored as drawn. */
    static juce::Path outline (int index, float width, float height);

    /** The base colour dimmed by the glow level. */
    static juce::Colour glowColour (juce::Colour base, float glow);

    /** The undimmed colour of wing `index`. */
    static juce::Colour baseColour (int index, bool highlighted);

    int wingIndex = 0;
    float glowLevel = 0.0f;
    bool highlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FireflyWing)
};
