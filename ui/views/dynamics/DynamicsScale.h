#pragma once

#include "ui/host/ChangeGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/*
    What the dynamics views share: a 60 dB scale with 0 dB at the top and -60 dB at the bottom,
    the dashed 1:1 diagonal and frame of the transfer-curve windows, and the vertical drag that
    moves one or two thresholds while keeping the lower one at or below the upper one.

    Every threshold a drag writes is limited to -60..0 dB whatever the parameter's own range; the
    parameter's snapping applies after that. Message thread only.
*/
namespace Dynamics
{
constexpr float rangeDb = 60.0f;

    /** A level in dB as a position 0..1 up the scale: clamp((60 + v) / 60, 0, 1). */
float positionOf (float decibels) noexcept;

    /** The frame (0, 0, width, height) at half the thin line of the view's editor. */
void drawFrame (juce::Graphics&, const juce::Component& view, float width, float height);

    /** What both transfer-curve windows draw: the 1:1 line (dashed at 5 × t, 0.5 × t wide) and
        the frame in `lineColour`, the curve in `curveColour` at t, and over the share `fill` of
        the width, only under the curve, a bar in `fillColour` (none at 0.01 or less) with the
        frame drawn again over it. */
void paintTransferCurve (juce::Graphics&, const juce::Component& view, juce::Path curve, float width, float height,
                         juce::Colour lineColour, juce::Colour curveColour, juce::Colour fillColour, double fill);

    /** The current plain value of a host parameter, or `fallback` when there is none. */
float valueOr (const juce::RangedAudioParameter*, float fallback);

    /** Which thresholds a press takes hold of. */
enum class Grab
{
    upper,
    lower,
    both
};

    /*
        The drag of one or two thresholds by their vertical distance from the press: each grabbed
        threshold starts where it stood and moves by as many dB as the pointer moved on the
        60 dB scale. When the upper one passes below the lower (or the lower above the upper),
        the other follows, so the pair never crosses. A left press opens an undo step; a press
        without both thresholds bound starts nothing, and the right button is left to the
        owning control.
    */
class ThresholdDrag
{
public:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float start = 0.0f; // position 0..1 on the scale at the press
    };

    void press (const juce::MouseEvent&, juce::AudioProcessorValueTreeState*, juce::RangedAudioParameter* upper,
                juce::RangedAudioParameter* lower, Grab);
    void drag (const juce::MouseEvent&, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower);
    void release (const juce::MouseEvent&);

        /** Replaces the list with `grabbed` (in that order), from a press at `fraction` = 1 − y / H. */
    void begin (const std::vector<juce::RangedAudioParameter*>& grabbed, float fraction);

        /** Moves every grabbed threshold for the pointer now at `fraction`. */
    void dragTo (float fraction, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower);

        /** Lets go of the grabbed thresholds and ends the drag's host gesture. */
    void end()
    {
        dragList.clear();
        gesture.end();
    }

        /** 1 − y / H of the event's component, or nothing for a component without height. */
    static std::optional<float> fractionAt (const juce::MouseEvent&);

    std::vector<Entry> dragList;
    float mouseDownFraction = 0.0f;
    ChangeGesture gesture; // the press's, to its release (or the drag's deletion)
};
}
