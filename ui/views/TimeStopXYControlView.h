#pragma once

#include "ui/views/XYControlView.h"

#include <memory>

/*
    The pad of a time-stop gesture. Holding the left button engages the stop parameter (1 while
    held, 0 on release) and, as on any pad, the pointer sets two parameters: the height is the
    stop time, 50 ms at the bottom to 2000 ms at the top, read out in the lower left while the
    stop is engaged; the width shapes a fall curve, drawn as a small envelope in a box under the
    readout while the stop is fully on. A square in the middle grows while the stop is engaged.

    An icon (a ring open at the top) fills an H × H square in the middle, revealed by a pie that
    sweeps `progress` of a full turn (−1 shows all of it); while `isStopped` the pad pulses on
    every tick. Nothing in this product drives either.

    After a release the drawn position returns to (0, 0) while x and y keep their last values; the
    next change of either parameter moves the drawing back to them. The right button belongs to
    the owning control: it neither engages the stop nor moves the pad. Before the control attached
    (no stop parameter) a press or release writes nothing for the stop. Message thread, except
    what the base hears from the parameters.
*/
class TimeStopXYControlView : public XYControlView
{
public:
    TimeStopXYControlView();
    ~TimeStopXYControlView() override;

    void refresh() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The ring in its 100 × 100 design box: one closed outline. */
    static juce::Path makeIcon();

    /** The stop parameter's plain value, 0 without one. */
    float stopValue() const;

    /** The centre square: H / 3.4 on a side while the stop is engaged, H / 3.6 otherwise. */
    juce::Rectangle<float> centreSquare() const;

    /** The envelope box and fall curve, drawn only while the stop is exactly 1 (else empty). */
    juce::Path buildEnvelope() const;

    /** The readout for the present stop value and height: "<ms>ms", or empty while released. */
    juce::String timeText() const;

    const ParameterAxis* stopAxis = nullptr;
    juce::RangedAudioParameter* stopParameter = nullptr;
    Parameter* stopDescription = nullptr;
    float progress = -1.0f;
    bool isStopped = false;
    int frameCount = 0;
    std::unique_ptr<juce::Label> timeLabel;
    std::unique_ptr<juce::Label> spareLabel;
    juce::Path iconPath;
    float labelHeight = 0.0f, boxWidth = 0.0f, inset = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeStopXYControlView)
};
