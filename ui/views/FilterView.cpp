/*
 * Draws a single biquad section's magnitude response, raised to stageCount, as a filled outline
 * across a note-scaled frequency axis, with a "F / Q" readout. The x parameter is written as a
 * note-scale frequency, and any other parameter goes through the XY base mapping. The response and
 * modulated paths are cached and rebuilt in paint only while empty. refresh, the tick, clears them
 * whenever the engine's display values move or needsRepaint was raised, and then requests a
 * repaint.
 */
#include "ui/views/FilterView.h"

#include "engine/dsp/BiquadFilter.h"
#include "foundation/PitchAndLevel.h"
#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <cmath>
#include <complex>

namespace
{
// This is half of drawSampleRate. The omega mapping below divides by it, and the coefficients are
// computed at drawSampleRate, so the two must change together.
constexpr double nyquist = 22050.0;
constexpr float drawSampleRate = 44100.0f;

    // Below the view's bottom by a quarter of the range: finite, and never drawn inside.
float floorDecibels (float range) { return -1.25f * range; }
}

FilterView::FilterView()
{
    hold = true;
    valueLabel = std::make_unique<juce::Label>();
    valueLabel->setJustificationType (juce::Justification::left);
    valueLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*valueLabel);
}

FilterView::~FilterView() = default;

float FilterView::noteOf (float frequency) noexcept { return Pitch::frequencyToNote (frequency); }

void FilterView::setFilterType (float typeValue)
{
    const auto rounded = std::lround (typeValue);
    // The value is rounded and kept only if it is 1 to 3, so 2.4 becomes 2 and 3.6 becomes 4,
    // which is stored as 0. The release store pairs with refresh's acquire exchange.
    filterType.store (rounded >= 1 && rounded <= 3 ? (int) rounded : 0, std::memory_order_relaxed);
    needsRepaint.store (true, std::memory_order_release);
}

void FilterView::setParameterFromProportion (float p, juce::RangedAudioParameter* parameter, const ParameterAxis* axis)
{
    if (parameter == nullptr || axis == nullptr)
        return;

    // Only the x parameter uses the note scale. Everything else keeps the base class's proportion
    // mapping.
    if (parameter != xParameter)
    {
        XYControlView::setParameterFromProportion (p, parameter, axis);
        return;
    }

    gesture.write (*parameter, frequencyAtProportion (p, *axis));
}

float FilterView::frequencyAtProportion (float p, const ParameterAxis& axis) noexcept
{
    const float low = noteOf (axis.min), high = noteOf (axis.max);
    // The result interpolates linearly in notes: p = 0 gives axis.min, p = 1 gives axis.max, and p
    // = 0.5 gives the frequency of the midway note. Values outside 0 to 1 extrapolate.
    return Pitch::noteToFrequency (low + p * (high - low));
}

//==================================================================================================
void FilterView::refresh()
{
    if (xDisplay.exists())
    {
        const float v = xDisplay.read (0);
        if (v != lastXDisplay)
        {
            needsRepaint.store (true, std::memory_order_relaxed);
            // Clearing the paths is what makes paint rebuild them, because paint only recomputes
            // while responsePath is empty.
            responsePath.clear();
            modulatedPath.clear();
            lastXDisplay = v;
        }
    }
    if (yDisplay.exists())
    {
        const float v = yDisplay.read (0);
        if (v != lastYDisplay)
        {
            needsRepaint.store (true, std::memory_order_relaxed);
            responsePath.clear();
            modulatedPath.clear();
            lastYDisplay = v;
        }
    }

    // This also takes flags raised by setFilterType, so a type change rebuilds the paths even when
    // neither display value moved.
    if (needsRepaint.exchange (false, std::memory_order_acquire))
    {
        responsePath.clear();
        modulatedPath.clear();
        requestRepaint();
    }
}

void FilterView::resized()
{
    // Clearing the path forces a rebuild at the new width on the next paint.
    responsePath.clear();
    const float f = getUIFont (*this).getHeight();
    valueLabel->setFont (getUIFont (*this).withHeight (0.8f * f));
    valueLabel->setBounds (0, (int) (f / 3.0f), getWidth(), (int) f);
}

//==================================================================================================
juce::Path FilterView::buildResponsePath (float fc, float q) const
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);

    const float fMax = (float) maximumFrequency;
    // A non-finite cutoff becomes minFrequency and a non-finite resonance becomes 0, before both
    // are clamped.
    fc = juce::jlimit (minFrequency, fMax, std::isfinite (fc) ? fc : minFrequency);
    q = juce::jlimit (-24.0f, 24.0f, std::isfinite (q) ? q : 0.0f);
    const int type = filterType.load (std::memory_order_relaxed);

    BiquadCoefficients c;
    c.sampleRate = drawSampleRate;
    computeBiquadCoefficients (c, fc, q, 0.0f, type);

    const int width = getWidth();
    const auto w = (float) width, h = (float) getHeight();
    // A non-positive decibelRange would divide by zero in the row mapping, so 24 dB is used in its
    // place.
    const float range = decibelRange > 0.0f ? decibelRange : 24.0f;

    path.startNewSubPath (0.0f, h);
    for (int col = 0; col < width; ++col)
    {
        // In floating point: an integer pixels-per-octave would be 0 below 11 px and a staircase above.
        double f =
            Pitch::frequencyOctavesAbove ((double) minFrequency, (double) octaveCount * (double) col / (double) width);
        f = std::max (std::min (f, (double) fMax), (double) minFrequency);

        double magnitude = 0.0;
        // Columns above Nyquist keep magnitude 0, which the floor below turns into a finite row.
        if (f <= nyquist)
        {
            const double omega = juce::MathConstants<double>::pi * f / nyquist;
            const std::complex<double> z1 = std::polar (1.0, omega), z2 = std::polar (1.0, 2.0 * omega);
            // This is H(z) multiplied through by z², which leaves the modulus unchanged because
            // |z²| = 1. The denominator's leading 1 means the coefficients are taken as
            // normalised.
            const auto numerator = (double) c.b0 * z2 + (double) c.b1 * z1 + (double) c.b2;
            const auto denominator = z2 + (double) c.a1 * z1 + (double) c.a2;
            magnitude = std::pow (std::abs (numerator) / std::abs (denominator), (double) stageCount);
        }

        double dB = Level::decibelsOfGain (magnitude);
        if (! std::isfinite (dB) || dB < floorDecibels (range))
            dB = dB > 0.0 ? (double) range : (double) floorDecibels (range);
        dB = std::min (dB, (double) range);

        // +range maps to the top and −range to the bottom. With h = 200 and range = 24, 12 dB
        // lands at 200 − 200/48 × 36 = 50.
        path.lineTo ((float) col, (float) (h - h / (2.0 * range) * (range + dB)));
    }

    if (type != 0)
        path.lineTo (w, h / 2.0f);
    path.lineTo (w, h);
    path.closeSubPath();
    return path;
}

void FilterView::updateValueLabel (float frequency, float resonance)
{
    // Whole hertz: the framework's zero-decimals form would print its default six digits.
    valueLabel->setText ("F: " + juce::String (juce::roundToInt (frequency)) + "Hz / Q: " + juce::String (resonance, 2)
                             + "dB",
                         juce::dontSendNotification);
}

void FilterView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const bool showModulated = ! inactive && xDisplay.exists();

    if (responsePath.isEmpty())
    {
        const float frequency =
            juce::jlimit (12.0f, (float) maximumFrequency, xParameter != nullptr ? readPlainValue (*xParameter) : 0.0f);
        const float resonance =
            juce::jlimit (-24.0f, 24.0f, yParameter != nullptr ? readPlainValue (*yParameter) : 0.0f);
        updateValueLabel (frequency, resonance);
        responsePath = buildResponsePath (frequency, resonance);
        if (showModulated)
            modulatedPath = buildResponsePath (Pitch::noteToFrequency (lastXDisplay), lastYDisplay);
    }

    // The modulated fill goes first so the main gradient fill lies over it. Its stroke is drawn
    // next, under the main stroke.
    if (showModulated)
    {
        g.setColour (colour.darker (1.0f).withAlpha ((juce::uint8) 0x66));
        g.fillPath (modulatedPath);
    }

    const auto top = colour.withAlpha ((juce::uint8) 0x66);
    // The gradient runs from the 0 dB line down to the bottom. Only the inactive state fades
    // toward the bottom.
    const auto bottom = inactive ? colour.withAlpha ((juce::uint8) 0x1a) : top;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, h / 2.0f, bottom, 0.0f, h, false));
    g.fillPath (responsePath);

    const juce::PathStrokeType stroke (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (showModulated)
    {
        g.setColour (juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0x80));
        g.strokePath (modulatedPath, stroke);
    }
    g.setColour (juce::Colour (0xffffffff));
    g.strokePath (responsePath, stroke);

    g.drawRect (0.0f, 0.0f, w, h, halfScaledThinLineWidth (*this));
}
