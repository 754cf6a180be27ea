#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

/*
    A decorative oscilloscope: two rows of four sine curves, two cycles across the width, that
    scroll with time at 60 frames a second. The back row (darker colours, full amplitude) is drawn
    first, the front row (bright colours, 0.4 amplitude) over it. It reads no engine value.

    A click with any button pauses the scrolling and the next one resumes it from where it
    stopped: frames keep coming while paused, but only frames while running add their time.
    Message thread only.
*/
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    MultiCurvesComponent();

    void update() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Adds a frame's milliseconds to the animation time unless paused. */
    void advance (float milliseconds);

    /** The accent made darker, lightened by brightness, at opacity 0x0d. */
    juce::Colour backgroundColour() const;

    /** Curve j of row i at the current animation time. */
    juce::Path buildCurve (int row, int curve) const;

    float brightness = 1.0f;
    bool isPaused = false;
    float pointCount = 70.0f;
    int rowCount = 2;
    int curvesPerRow = 4;
    float curvePhaseSpread = 0.4f;
    float rowPhaseSpread = 0.6f;
    float frontAmplitude = 1.0f;
    float backAmplitude = 0.4f;
    bool allFrontAmplitude = false;
    float extraLineWidth = 0.5f;
    float speed = 5.0f;
    std::vector<std::vector<juce::Colour>> curveColours;
    float elapsedMs = 0.0f;
    float centreY = 0.0f, xStep = 0.0f, phaseStep = 0.0f;
    float halfTurn = juce::MathConstants<float>::pi;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCurvesComponent)
};
