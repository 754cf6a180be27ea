#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

/*
    A response curve shaped by one parameter (the amount k in −1..1), such as a velocity curve:
    s(h, k) = (h − h k) / (k − 2|h| k + 1), the diagonal at k = 0, below it for positive k and
    above it for negative k. Bipolar, h runs over −1..1 and the curve is drawn halved about the
    middle. A faint second curve shows the engine's modulated amount, and dots mark the engine's
    output values placed on the curve through its inverse h = (k + 1) o / (2|o| k + (1 − k)).

    At the ends of the amount's range the curve has points where both formulas are 0 / 0 (h = 0 at
    k = −1; h = −1 at k = 1; o = 0 at k = 1 for the inverse): such a point, or a dot, is left out
    rather than handed to the path as a NaN.

    A diagonal drag (right or down raises the amount) writes the amount, a double click restores
    its default. bipolar and needsRepaint are written by the owning control's listener on any
    thread; everything else runs on the message thread.
*/
class SimpleCurveView : public UIView
{
public:
    SimpleCurveView() = default;
    ~SimpleCurveView() override = default;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The tick: copies moved engine values and repaints when anything changed. */
    void refresh();

    static float shape (float h, float k) noexcept;
    static float inverse (float o, float k) noexcept;

    /** The curve for amount k over the view's size; non-finite points are skipped. */
    juce::Path buildCurve (float k) const;

    /** The amount the curve shows now: the shape parameter's plain value, 0 before attach. */
    float currentAmount() const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* shapeParameter = nullptr;
    float resetValue = 0.0f;
    EngineOutputSlot modulationSource;
    EngineOutputSlot pointsSource;
    std::uint64_t pointCount = 1;
    std::atomic<bool> needsRepaint { true };
    std::atomic<bool> bipolar { false };
    float lastModulationRaw = 0.0f;
    float modulatedValue = 0.0f;
    std::array<float, 16> points {};
    int mouseDownX = 0, mouseDownY = 0;
    float startValue = 0.0f;
    bool isHovered = false;

    int repaintRequests = 0; // repaints asked for by ticks and edits, for tests

private:
    void strokeCurve (juce::Graphics&, float k, float opacity, bool mayHighlight) const;

    ChangeGesture gesture; // the press's, to its release (or the view's deletion)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveView)
};
