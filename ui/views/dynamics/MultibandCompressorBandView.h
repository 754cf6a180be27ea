#pragma once

#include "ui/views/UIView.h"
#include "ui/look/Palette.h"
#include "ui/views/dynamics/DynamicsScale.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** How a band draws; the owning control holds one set and may change it at any tick. */
struct BandDisplayOptions
{
    bool highlightBars = false;
    bool showAreas = true;
    bool showUpperArea = true;
    bool showLowerArea = true;
    bool useDimAreas = false;
    bool showRatioLines = false;
};

/*
    One band of a multiband dynamics processor on a 60 dB scale: the region above the upper
    threshold and the region below the lower one, each shaded and edged by its threshold line,
    optional ratio lines inside each region, and a level bar with a peak marker in the middle.

    The pointer picks a threshold by the level under it: at or above the upper threshold, or
    within 3 dB of it, the upper one; else at, below or within 3 dB of the lower one, the lower
    one; between the two, both. The picked lines thicken on hover and move together on a drag
    (each kept in -60..0 dB, the lower never above the upper). A press with a threshold missing
    from the tree state, or before the control attached, is ignored; the right button belongs to
    the owning control. A ratio of 0 or less draws no ratio lines (the spacing would be infinite
    or point the wrong way). Message thread only.
*/
class MultibandCompressorBandView : public UIView
{
public:
    explicit MultibandCompressorBandView (const BandDisplayOptions* options = nullptr);
    ~MultibandCompressorBandView() override = default;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Which thresholds the level under the pointer at height y picks. */
    Dynamics::Grab zoneAt (float y) const;

    /** The drawn thresholds: a missing upper one sits at 0 dB, a missing lower one at -60 dB, so
        an unbound band shows no regions. */
    float upperValue() const { return Dynamics::valueOr (upperParameter, 0.0f); }
    float lowerValue() const { return Dynamics::valueOr (lowerParameter, -Dynamics::rangeDb); }

    /** The y of each ratio line of one region (none for a ratio of 0 or less, or no ratio). */
    std::vector<float> ratioLinePositions (bool upperRegion) const;

    float markerLevel = 0.0f, barLevel = 0.0f;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* lowerParameter = nullptr;
    juce::RangedAudioParameter* upperParameter = nullptr;
    juce::RangedAudioParameter* lowerRatioParameter = nullptr;
    juce::RangedAudioParameter* upperRatioParameter = nullptr;
    float areaOpacity = 0.4f, dimAreaOpacity = 0.1f;
    juce::Colour barColour { Palette::green };
    juce::Colour highlightBarColour { juce::Colour (Palette::light).darker (0.4f) };
    juce::Colour upperAreaColour, lowerAreaColour; // from the colour at construction
    const BandDisplayOptions* options;
    float ratioLineCount = 8.0f;
    float rangeDb = Dynamics::rangeDb;
    Dynamics::ThresholdDrag drag;
    bool isUpperHovered = false, isLowerHovered = false;

    int repaintRequests = 0; // repaints asked for by hover changes, for tests

private:
    void setHover (bool upper, bool lower);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandView)
};
