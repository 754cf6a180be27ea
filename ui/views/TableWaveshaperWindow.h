#pragma once

#include "processor/ChangeGesture.h"
#include "ui/look/Palette.h"
#include "ui/controls/EngineOutputSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

/*
    A shaping table of several frames: in 2D the frame at the current position (interpolated
    between its two neighbours) on a quarter grid, in 3D also every shown frame stacked in
    perspective, the first lowest. A left press or drag writes the vertical parameter 0..100 (top
    100) and the horizontal one −100..100 (left −100).

    The owner sets the table, the frame count and its flags, binds the two parameters and the two
    engine slots the window follows, and calls updateFromSources() on its tick. Whatever the
    owner has not set yet is skipped: no table draws no frames, no slot leaves the position where
    it is. The position is kept within 0..1, so no frame line reads before or after the table.
    Message thread only.
*/
class TableWaveshaperWindow : public juce::Component
{
public:
    TableWaveshaperWindow() = default;
    ~TableWaveshaperWindow() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The owner's tick: takes the slots' values and, when the table changed, its frame count;
        clears the paths and answers true when anything changed, so the owner repaints. */
    bool updateFromSources();

    /** Adds the line of the frame at s (0 first, 1 last) to the path. */
    void addFrameLine (juce::Path&, float s) const;

    juce::AudioProcessorValueTreeState* tree = nullptr;
    juce::Colour colour { Palette::accent };
    juce::RangedAudioParameter* verticalParameter = nullptr;
    juce::RangedAudioParameter* horizontalParameter = nullptr;
    EngineOutputSlot positionSource, secondSource;
    const float* table = nullptr; // frameCount × frameLength, frame after frame; not owned
    const int* frameCountSource = nullptr;
    bool* tableChanged = nullptr;
    bool* redrawRequest = nullptr;
    juce::Path grid;
    uint64_t frameLength = 400;
    int maxFrames = 5;
    int frameCount = 2;
    int framesShown = 2;
    juce::Path frames, curve;
    float position = 0.0f;
    float secondValue = 0.0f;
    bool threeD = false;

private:
    ChangeGesture gesture; // a press's, to its release (or the window's deletion)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperWindow)
};
