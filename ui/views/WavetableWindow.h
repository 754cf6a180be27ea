#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/look/Palette.h"
#include "ui/controls/EngineOutputSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

/*
    The single-cycle waves of a wavetable: with the fan on, up to six of them stacked in a
    pseudo-3D fan (table position 0 lowest and at the front, 1 highest and at the back), and over
    it in white the wave at the current table position, blended sample by sample between the two
    neighbouring waves.

    The table comes from whoever holds the window: `table` holds waveCount waves of samplesPerWave
    floats one after another, `*waveCountSource` their number and `*tableChanged` says the holder
    replaced them. Until all three are set the window draws only its frame and refresh ignores
    them. The position published in the first parameter's slot is limited to 0..1 (a NaN reads as
    0), so no read falls outside the table.

    A press or drag writes the first parameter from the height (100 at the top) and the second
    from the width (−100 at the left); a parameter missing from the tree state is left alone and
    the right button belongs to the owning control. Message thread only.
*/
class WavetableWindow : public juce::Component
{
public:
    WavetableWindow() = default;
    ~WavetableWindow() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The holder's tick: takes a replaced table, the published position and second value; answers
        whether anything changed (and then has repainted). */
    bool refreshFromSources();

    /** The fan toggle: shows or hides the fan and has the next refresh rebuild both paths. */
    void setShowFan (bool on);

    /** Appends the wave at table position x to `path`. */
    void drawWave (float x, juce::Path& path) const;

    /** The table positions the fan draws, front (0) to back (1). */
    std::vector<float> fanPositions() const;

    bool hasSource() const noexcept
    {
        return table != nullptr && waveCountSource != nullptr && tableChanged != nullptr;
    }

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    bool inactive = false;
    juce::Colour colour { Palette::accent };
    juce::RangedAudioParameter* firstParameter = nullptr;
    juce::RangedAudioParameter* secondParameter = nullptr;
    EngineOutputSlot positionSource, secondSource; // element 0 of each parameter's slot
    const float* table = nullptr;
    const int* waveCountSource = nullptr;
    bool* tableChanged = nullptr;
    uint64_t samplesPerWave = 400;
    uint64_t maxShownWaves = 6;
    uint64_t waveCount = 2;
    uint64_t shownWaves = 2;
    juce::Path fanPath, wavePath;
    float position = 0.0f;
    float secondValue = 0.0f;
    bool showFan = true;

private:
    ChangeGesture gesture; // a press's, to its release (or the window's deletion)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableWindow)
};
