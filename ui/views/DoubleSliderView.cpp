/*
 * Drives a two-handle range bar over a note-scaled frequency axis. A press picks a mode (lower,
 * upper or both handles), and each later drag event moves the atomic positions and writes the
 * matching frequencies through one ChangeGesture until the release ends it. paint reads those
 * positions and the two parameters' plain values, so a repaint is all a host change needs.
 */
#include "ui/views/DoubleSliderView.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/FilterView.h"

#include <algorithm>
#include <cmath>

void frequencyToNoteProportion (float frequency, float* out, const ParameterAxis* axis)
{
    // A null output or axis leaves *out untouched rather than writing a default.
    if (out == nullptr || axis == nullptr)
        return;

    const float low = FilterView::noteOf (axis->min);
    // Equal ends give a zero span, and the division is skipped so the result is 0 instead of NaN
    // or infinity.
    const float span = FilterView::noteOf (axis->max) - low;
    *out = span != 0.0f ? (FilterView::noteOf (frequency) - low) / span : 0.0f;
}

//==================================================================================================
DoubleSliderView::DoubleSliderView() : sectionColours (defaultSectionColours())
{
    lowerLabel = std::make_unique<juce::Label>();
    lowerLabel->setJustificationType (juce::Justification::left);
    upperLabel = std::make_unique<juce::Label>();
    upperLabel->setJustificationType (juce::Justification::right);

    // Both labels later cover the whole view, so only their justification separates them. Letting
    // clicks through keeps every press on the view itself.
    for (auto* label : { lowerLabel.get(), upperLabel.get() })
    {
        label->setFont (getUIFont (*this));
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
}

DoubleSliderView::~DoubleSliderView() = default;

std::vector<juce::Colour> DoubleSliderView::defaultSectionColours()
{
    return { juce::Colour (Palette::green), juce::Colour (Palette::accent), juce::Colour (Palette::red) };
}

void DoubleSliderView::setSectionColours (const std::vector<juce::Colour>& colours)
{
    // paint indexes colours 0 to 2, so any shorter list is swapped for the defaults.
    sectionColours = colours.size() >= 3 ? colours : defaultSectionColours();
}

void DoubleSliderView::resized()
{
    for (auto* label : { lowerLabel.get(), upperLabel.get() })
    {
        label->setBounds (getLocalBounds());
        label->setFont (getUIFont (*this));
    }
}

//==================================================================================================
void DoubleSliderView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float gL = w * lowerPosition.load (std::memory_order_relaxed);
    const float gU = w * upperPosition.load (std::memory_order_relaxed);

    g.setColour (sectionColours[0]);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, gL, h));
    // Only the middle band dims when inactive. The outer bands keep full colour.
    g.setColour (inactive ? sectionColours[1].withAlpha ((juce::uint8) 0x4c) : sectionColours[1]);
    // If upper sits left of lower, the middle band gets zero width. The upper band, filled last,
    // then covers the overlap.
    g.fillRect (juce::Rectangle<float> (gL, 0.0f, std::max (gU - gL, 0.0f), h));
    g.setColour (sectionColours[2]);
    g.fillRect (juce::Rectangle<float> (gU, 0.0f, w - gU, h));

    // Pixel sizes: the handles stay thin grips at every zoom.
    g.setColour (juce::Colour (0xffffffff));
    g.fillRoundedRectangle (gL - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.fillRoundedRectangle (gU - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.drawRect (0.0f, 0.0f, w, h, halfScaledThinLineWidth (*this));

    // Whole hertz from the plain value, for example 439.6 gives "440 Hz". A null parameter gives
    // an empty label.
    const auto hertz = [] (juce::RangedAudioParameter* p)
    { return p != nullptr ? juce::String (std::lround ((double) readPlainValue (*p))) + " Hz" : juce::String(); };
    lowerLabel->setText (hertz (lowerParameter), juce::dontSendNotification);
    upperLabel->setText (hertz (upperParameter), juce::dontSendNotification);
}

//==================================================================================================
float DoubleSliderView::proportionAcross (const juce::MouseEvent& e) const
{
    // This is unclamped, so a pointer past either edge gives a value below 0 or above 1. A zero
    // width gives 0.
    return getWidth() > 0 ? e.position.x / (float) getWidth() : 0.0f;
}

void DoubleSliderView::write (float position, juce::RangedAudioParameter* p, const ParameterAxis* axis)
{
    if (p != nullptr && axis != nullptr)
        gesture.write (*p, FilterView::frequencyAtProportion (position, *axis));
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The transaction opens before the first write below, so the press and its drag undo as one
    // step.
    beginUndoTransaction (treeState);

    const float c = proportionAcross (e);
    dragStart = c;
    const float lower = lowerPosition.load (std::memory_order_relaxed);
    const float upper = upperPosition.load (std::memory_order_relaxed);
    const float dL = std::abs (c - lower), dU = std::abs (c - upper);

    // With lower 0.2 and upper 0.6, a press at 0.4 is 0.2 from both handles and moves both. A
    // press at 0.58 is only 0.02 from upper and grabs upper.
    if (lower < c && c < upper && dL > 0.05f && dU > 0.05f)
    {
        lowerStart = lower;
        upperStart = upper;
        dragMode = dragBoth;
    }
    else
    {
        // Equal distances fall to the upper handle. A press outside the pair grabs the nearer
        // handle.
        dragMode = dL < dU ? dragLower : dragUpper;
    }
    // The press itself moves the grabbed handle to the pointer. In both mode the delta is 0, so
    // the current values are rewritten unchanged.
    dragTo (e);
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragTo (e);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& e)
{
    // A right-button release skips the last move but still ends the drag and the gesture.
    if (! e.mods.isRightButtonDown())
        dragTo (e);
    dragMode = dragNone;
    gesture.end();
}

void DoubleSliderView::dragTo (const juce::MouseEvent& e)
{
    if (dragMode == dragNone)
        return;

    const float b = proportionAcross (e);
    if (dragMode == dragLower)
    {
        lowerPosition.store (b, std::memory_order_relaxed);
        write (b, lowerParameter, lowerAxis);
    }
    else if (dragMode == dragUpper)
    {
        upperPosition.store (b, std::memory_order_relaxed);
        write (b, upperParameter, upperAxis);
    }
    else
    {
        // Both handles shift by the pointer's travel, each clamped on its own. With 0.2 and 0.6
        // grabbed at 0.4, a drag to 0.9 gives 0.7 and 1.0, so the gap shrinks once one handle hits
        // an end.
        const float delta = dragStart - b;
        const float lower = juce::jlimit (0.0f, 1.0f, lowerStart - delta);
        const float upper = juce::jlimit (0.0f, 1.0f, upperStart - delta);
        lowerPosition.store (lower, std::memory_order_relaxed);
        upperPosition.store (upper, std::memory_order_relaxed);
        write (lower, lowerParameter, lowerAxis);
        write (upper, upperParameter, upperAxis);
    }
    repaint();
}
