#pragma once

#include "ui/controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    A phaser's notches over a frequency grid from note 13 at the left edge to note 138 at the
    right, inside a lens-shaped outline. The notches come from two note numbers and two gains in
    dB (one per channel: top half, bottom half) that the control's holder points it at; until
    both are set no notch is drawn. A horizontal left drag moves the frequency parameter on a
    note scale, 127 semitones across the whole width, one undo step per press. The right button
    does nothing here. A press or drag before attach, or with a frequency parameter the tree state
    lacks, writes nothing. Message thread only.
*/
class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer (Parameter* main, Parameter* frequency, const std::string& name);
    ~PhaserViewContainer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;

    /** Where the frequency f lies across a width w, clamped to the edges. */
    float xOfFrequency (float f, float w) const noexcept;

    /** The display's outline at the control's size. */
    juce::Path buildOutline() const;

    /** The notch rectangles of both channels at the control's size (none without notch data). */
    juce::Path buildNotches() const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    int notchCount = 1;
    float notchWidth = 4.0f;
    float opacity = 1.0f;
    const float* channelNotes = nullptr; // two, not owned
    const float* channelGains = nullptr; // two, not owned
    juce::Path outline;
    int dragOriginX = 0, dragOriginY = 0;
    float startNote = 0.0f;
    Parameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* frequencyHostParameter = nullptr;
    int lowestNote = 13;
    int highestNote = 138;
    std::vector<int> majorGrid { 100, 1000, 10000 };
    std::vector<int> minorGrid { 20,  30,  40,  50,   60,   80,   90,   200,  300,  400,  500,
                                 600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    ChangeGesture gesture; // the press's, to its release (or the control's deletion)
    bool dragging = false; // a left press on a bound control

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserViewContainer)
};
