/*
 * Shows two biquad filter sections, A and B, as one response curve with a draggable handle per
 * section, plus optional on/off toggles and value labels. The listener stores the shown frequency,
 * resonance and enable states in atomics from any thread and raises needsRepaint.
 * refreshModulation reads the modulation displays, consumes the flag, places the handles and
 * clears the response path. paint rebuilds the curve and handles whenever that path is empty. x
 * spans octaveCount octaves above minFrequency, y spans ±decibelRange. A drag writes frequency and
 * resonance through one gesture inside an undo transaction.
 */
#include "ui/views/DoubleFilterView.h"

#include "foundation/PitchAndLevel.h"
#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"
#include "ui/views/FilterView.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
// The curve is computed for a fixed 44.1 kHz rate, so frequency / nyquist is the normalised angle
// 0..1 that biquadMagnitude expects.
constexpr double nyquist = 22050.0;

bool matches (const std::unique_ptr<ParameterAxis>& axis, const juce::String& id)
{
    // A slot without a parameter has a null axis and never matches.
    return axis != nullptr && id == juce::StringRef (axis->parameterId.c_str());
}

float finiteOr (float v, float fallback) { return std::isfinite (v) ? v : fallback; }

std::unique_ptr<OnOffContainer> makeToggle (Parameter* enable, const char* text)
{
    // A section without an enable parameter gets no toggle. Both states show the same text.
    if (enable == nullptr)
        return nullptr;

    auto toggle = std::make_unique<OnOffContainer> (enable, "", std::vector<std::string> { text, text });
    // The margins are turned off and resized runs again, so the toggle lays itself out without
    // them.
    toggle->marginLeft = toggle->marginRight = toggle->marginTop = toggle->marginBottom = false;
    toggle->resized();
    toggle->hideTitle();
    return toggle;
}
}

DoubleFilterView::DoubleFilterView (const std::array<Parameter*, slotCount>& parameters) : descriptions (parameters)
{
    for (size_t k = 0; k < slotCount; ++k)
        if (parameters[k] != nullptr)
            axes[k] = std::make_unique<ParameterAxis> (ParameterAxis::from (*parameters[k]));

    labelA = std::make_unique<juce::Label>();
    // Label A sits at the right edge and B at the left, so each is justified toward its edge.
    labelA->setJustificationType (juce::Justification::right);
    labelB = std::make_unique<juce::Label>();
    labelB->setJustificationType (juce::Justification::left);
    for (auto* label : { labelA.get(), labelB.get() })
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    toggleA = makeToggle (parameters[enableA], "LP");
    toggleB = makeToggle (parameters[enableB], "HP");
    for (auto* toggle : { toggleA.get(), toggleB.get() })
        if (toggle != nullptr)
            addAndMakeVisible (*toggle);
}

DoubleFilterView::~DoubleFilterView()
{
    toggleA.reset();
    toggleB.reset();
}

//==================================================================================================
float DoubleFilterView::currentValue (Slot slot) const
{
    // A slot without a host parameter reads as 0.
    auto* host = hostParameters[(size_t) slot];
    return host != nullptr ? readPlainValue (*host) : 0.0f;
}

int DoubleFilterView::columnOf (float frequency) const
{
    // Zero, negative, NaN or infinite frequencies map to column 0. Clamping before the cast keeps
    // the integer conversion in range.
    if (! (frequency > 0.0f) || ! std::isfinite (frequency))
        return 0;
    const double x =
        Pitch::octavesAbove ((double) minFrequency, (double) frequency) * (double) getWidth() / (double) octaveCount;
    return (int) std::trunc (std::clamp (x, -1.0e6, 1.0e6));
}

int DoubleFilterView::rowOf (float resonance) const
{
    const double h = (double) getHeight(), range = (double) decibelRange;
    // 0 dB lands mid-height, +decibelRange at the top and −decibelRange at the bottom. Example:
    // height 200, range 24, 12 dB gives 200 − 200 / 48 × 36 = 50.
    const double y = h - h / (2.0 * range) * (range + (double) finiteOr (resonance, 0.0f));
    return (int) std::trunc (std::clamp (y, -1.0e6, 1.0e6));
}

void DoubleFilterView::placeHandles()
{
    handleA = { columnOf (shownFrequencyA.load (std::memory_order_relaxed)),
                rowOf (shownResonanceA.load (std::memory_order_relaxed)) };
    handleB = { columnOf (shownFrequencyB.load (std::memory_order_relaxed)),
                rowOf (shownResonanceB.load (std::memory_order_relaxed)) };
}

void DoubleFilterView::parameterValueChanged (const juce::String& id, float value)
{
    // The four handle values form one chain, since an ID belongs to at most one of those slots.
    if (matches (axes[frequencyA], id))
        shownFrequencyA.store (value, std::memory_order_relaxed);
    else if (matches (axes[resonanceA], id))
        shownResonanceA.store (value, std::memory_order_relaxed);
    else if (matches (axes[frequencyB], id))
        shownFrequencyB.store (value, std::memory_order_relaxed);
    else if (matches (axes[resonanceB], id))
        shownResonanceB.store (value, std::memory_order_relaxed);

    // Each section's switch on its own: one section may have a switch and the other none.
    if (matches (axes[enableA], id))
        enabledA.store (value != 0.0f, std::memory_order_relaxed);
    if (matches (axes[enableB], id))
        enabledB.store (value != 0.0f, std::memory_order_relaxed);

    needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterView::refreshModulation()
{
    for (size_t k = 0; k < displays.size(); ++k)
    {
        // Only the first value of each existing display is read. Any change clears both paths, so
        // the next paint rebuilds them from lastDisplays.
        if (! displays[k].exists())
            continue;
        const float v = displays[k].read (0);
        if (v != lastDisplays[k])
        {
            needsRepaint.store (true, std::memory_order_relaxed);
            modulatedPath.clear();
            responsePath.clear();
            lastDisplays[k] = v;
        }
    }

    // The exchange consumes the flag once: one handle placement and one repaint per batch of
    // changes.
    if (needsRepaint.exchange (false, std::memory_order_acquire))
    {
        placeHandles();
        responsePath.clear();
        ++repaintRequests;
        repaint();
    }
}

void DoubleFilterView::setParameterFromProportion (float p, juce::RangedAudioParameter* host, const ParameterAxis* axis)
{
    if (host == nullptr || axis == nullptr)
        return;

    // Frequency slots are recognised by their host pointer and go through the filter's frequency
    // mapping; every other slot maps linearly through its axis.
    const bool frequency = host == hostParameters[frequencyA] || host == hostParameters[frequencyB];
    gesture.write (*host, frequency ? FilterView::frequencyAtProportion (p, *axis) : axis->valueAt (p));
}

//==================================================================================================
void DoubleFilterView::resized()
{
    // The curve depends on the size, so it is rebuilt on the next paint.
    responsePath.clear();

    const float f = getUIFont (*this).getHeight();
    const float w = 2.5f * f;
    const float m = doubleScaledThickLineWidth (*this);
    const auto width = (float) getWidth();
    const auto place = [] (juce::Component* c, float x, float y, float cw, float ch)
    {
        if (c != nullptr)
            c->setBounds ((int) x, (int) y, (int) cw, (int) ch);
    };

    // With toggles, each section has a toggle in its top corner (B left, A right) and a two-line
    // label under it; without toggles, the labels take the corners.
    if (toggleA != nullptr || toggleB != nullptr)
    {
        place (toggleB.get(), m, m, w, f);
        place (labelB.get(), m, m + f, 2.0f * w, 2.0f * f);
        place (toggleA.get(), width - w - m, m, w, f);
        place (labelA.get(), width - 2.0f * w - m, m + f, 2.0f * w, 2.0f * f);
    }
    else
    {
        place (labelB.get(), m, m, w, f);
        place (labelA.get(), width - w - m, m, w, f);
    }

    placeHandles();
    for (auto* label : { labelA.get(), labelB.get() })
        label->setFont (getUIFont (*this).withHeight (0.8f * f));
}

void DoubleFilterView::updateValueLabel (int index, float frequency, float resonance)
{
    const auto shade = [this] (bool on)
    { return on && ! inactive ? juce::Colour (0xffffffff) : juce::Colour (0xff808080); };
    labelA->setColour (juce::Label::textColourId, shade (enabledA.load (std::memory_order_relaxed)));
    labelB->setColour (juce::Label::textColourId, shade (enabledB.load (std::memory_order_relaxed)));

    // Example: 1000.4 Hz and 3.46 dB give "1000 Hz" over "3.5 dB". Index 1 writes label A and 0
    // writes label B.
    const auto text = juce::String (juce::roundToInt (frequency)) + " Hz\n" + juce::String (resonance, 1) + " dB";
    (index != 0 ? labelA : labelB)->setText (text, juce::dontSendNotification);
}

double DoubleFilterView::biquadMagnitude (const BiquadCoefficients& c, double x)
{
    // This evaluates the transfer function on the unit circle at ω = π x. Numerator and
    // denominator are both multiplied by z², which leaves the magnitude unchanged because |z| = 1.
    // At x = 0 it gives the DC gain |b0 + b1 + b2| / |1 + a1 + a2|.
    const double omega = juce::MathConstants<double>::pi * x;
    const std::complex<double> z1 = std::polar (1.0, omega), z2 = std::polar (1.0, 2.0 * omega);
    const auto numerator = (double) c.b0 * z2 + (double) c.b1 * z1 + (double) c.b2;
    const auto denominator = z2 + (double) c.a1 * z1 + (double) c.a2;
    return std::abs (numerator) / std::abs (denominator);
}

juce::Path DoubleFilterView::buildResponsePath (float fA, float rA, float gA, float fB, float rB, float gB)
{
    const auto fMax = (float) FilterView::maximumFrequency;
    const bool onA = enabledA.load (std::memory_order_relaxed), onB = enabledB.load (std::memory_order_relaxed);

    BiquadCoefficients a, b;
    a.sampleRate = b.sampleRate = 44100.0f;
    // Inputs are clamped and cleared of non-finite values before the labels and coefficients see
    // them. When the modulated path is built after the set one, its values are the ones the labels
    // keep.
    fA = juce::jlimit (minFrequency, fMax, finiteOr (fA, minFrequency));
    rA = juce::jlimit (-24.0f, 24.0f, finiteOr (rA, 0.0f));
    updateValueLabel (1, fA, rA);
    computeBiquadCoefficients (a, fA, rA, finiteOr (gA, 0.0f), filterTypeA);
    fB = juce::jlimit (minFrequency, fMax, finiteOr (fB, minFrequency));
    rB = juce::jlimit (-24.0f, 24.0f, finiteOr (rB, 0.0f));
    updateValueLabel (0, fB, rB);
    computeBiquadCoefficients (b, fB, rB, finiteOr (gB, 0.0f), filterTypeB);

    const int width = getWidth();
    const auto w = (float) width, h = (float) getHeight();
    const double range = (double) decibelRange;

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    for (int col = 0; col < width; ++col)
    {
        // In floating point: pixels per octave as an integer would be 0 below 11 px.
        const double f = std::clamp (Pitch::frequencyOctavesAbove ((double) minFrequency,
                                                                   (double) col * (double) octaveCount / (double) width),
                                     (double) minFrequency, (double) fMax);
        // The product covers the enabled sections only; with both off the magnitude stays 1, a
        // flat 0 dB line at mid-height.
        double magnitude = 1.0;
        if (onA)
            magnitude *= biquadMagnitude (a, f / nyquist);
        if (onB)
            magnitude *= biquadMagnitude (b, f / nyquist);

        double dB = Level::decibelsOfGain (magnitude);
        if (! std::isfinite (dB))
            dB = magnitude > 1.0 ? range : -range;
        dB = std::clamp (dB, -range, range);
        path.lineTo ((float) col, (float) ((double) h - (double) h / (2.0 * range) * (range + dB)));
    }
    path.lineTo (w, h);
    // Closing along the bottom lets the curve be filled.
    path.closeSubPath();
    return path;
}

//==================================================================================================
void DoubleFilterView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const bool onA = enabledA.load (std::memory_order_relaxed), onB = enabledB.load (std::memory_order_relaxed);
    const bool showModulated = ! inactive && displays[0].exists();
    const auto white = juce::Colour (0xffffffff);
    const auto outline = inactive ? white.withAlpha ((juce::uint8) 0x66) : white;

    // Curve and handles are rebuilt only after something has cleared the response path; otherwise
    // the cached paths are redrawn.
    if (responsePath.isEmpty())
    {
        const auto fMax = (float) FilterView::maximumFrequency;
        const float fA = juce::jlimit (12.0f, fMax, finiteOr (currentValue (frequencyA), 12.0f));
        const float rA = currentValue (resonanceA), gA = currentValue (gainA);
        const float fB = juce::jlimit (12.0f, fMax, finiteOr (currentValue (frequencyB), 12.0f));
        const float rB = currentValue (resonanceB), gB = currentValue (gainB);
        updateValueLabel (1, fA, rA);
        updateValueLabel (0, fB, rB);

        const float s = 6.0f * t;
        handlePathA.clear();
        handlePathB.clear();
        const auto centre = [&] (float f, float r)
        {
            return juce::Point<float> (w * Pitch::octavesAbove (minFrequency, f) / octaveCount,
                                       h - (decibelRange + finiteOr (r, 0.0f)) * h / (2.0f * decibelRange));
        };
        float sizeA = s, sizeB = s;
        // While hovered, the handle nearer the pointer grows by 15% when both sections are on;
        // with one section on, that section's handle grows.
        if (isHovered)
        {
            if (onA && onB)
                (hoverA ? sizeA : sizeB) = 1.15f * s;
            else if (onA)
                sizeA = 1.15f * s;
            else if (onB)
                sizeB = 1.15f * s;
        }
        if (onA)
        {
            const auto c = centre (fA, rA);
            handlePathA.addEllipse (c.x - sizeA / 2.0f, c.y - sizeA / 2.0f, sizeA, sizeA);
        }
        if (onB)
        {
            const auto c = centre (fB, rB);
            handlePathB.addEllipse (c.x - sizeB / 2.0f, c.y - sizeB / 2.0f, sizeB, sizeB);
        }

        responsePath = buildResponsePath (fA, rA, gA, fB, rB, gB);
        if (showModulated)
            modulatedPath =
                buildResponsePath (Pitch::noteToFrequency (lastDisplays[0]), lastDisplays[1], lastDisplays[2],
                                   Pitch::noteToFrequency (lastDisplays[3]), lastDisplays[4], lastDisplays[5]);
    }

    if (showModulated)
    {
        g.setColour (colour.darker (1.0f).withAlpha ((juce::uint8) 0x66));
        g.fillPath (modulatedPath);
    }

    const auto top = colour.withAlpha ((juce::uint8) 0x66);
    // With the view inactive or both sections off, the fill fades toward alpha 0x1a at the bottom.
    const auto bottom = inactive || ! (onA || onB) ? colour.withAlpha ((juce::uint8) 0x1a) : top;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, h / 2.0f, bottom, 0.0f, h, false));
    g.fillPath (responsePath);

    const juce::PathStrokeType stroke (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (inactive)
    {
        g.setColour (white.withAlpha ((juce::uint8) 0x66));
        g.strokePath (responsePath, stroke);
    }
    else
    {
        if (displays[0].exists())
        {
            g.setColour (white.withAlpha ((juce::uint8) 0x80));
            g.strokePath (modulatedPath, stroke);
        }
        g.setColour (white);
        g.strokePath (responsePath, stroke);
    }

    g.setColour (handleColourA);
    g.fillPath (handlePathA);
    g.setColour (handleColourB);
    g.fillPath (handlePathB);
    g.setColour (outline);
    g.strokePath (handlePathA, juce::PathStrokeType (t));
    g.strokePath (handlePathB, juce::PathStrokeType (t));

    g.setColour (outline);
    g.drawRect (0.0f, 0.0f, w, h, t / 2.0f);
}

//==================================================================================================
void DoubleFilterView::mouseEnter (const juce::MouseEvent& e)
{
    isHovered = true;
    mousePosition = e.getPosition();
    // The flag makes refreshModulation clear the response path, so the handle sizes are rebuilt
    // for the hover.
    needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store (true, std::memory_order_release);
}

void DoubleFilterView::mouseMove (const juce::MouseEvent& e)
{
    mousePosition = e.getPosition();
    const auto dA = mousePosition.getDistanceSquaredFrom (handleA);
    const auto dB = mousePosition.getDistanceSquaredFrom (handleB);
    // The flag is raised only when the nearer handle changes, not on every move.
    if (hoverA && dA >= dB)
    {
        hoverA = false;
        needsRepaint.store (true, std::memory_order_release);
    }
    else if (! hoverA && dA < dB)
    {
        hoverA = true;
        needsRepaint.store (true, std::memory_order_release);
    }
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& e)
{
    // Events that bubble up from child components, such as the toggles, start no drag.
    if (e.mods.isRightButtonDown() || e.eventComponent != this)
        return;

    isDragging = true;
    beginUndoTransaction (treeState);

    const bool onA = enabledA.load (std::memory_order_relaxed), onB = enabledB.load (std::memory_order_relaxed);
    const auto at = e.getPosition();
    // With both sections on, the handle nearer the press is dragged; equal distances pick B. With
    // one section on, that section's handle is dragged. With none on, no drag starts.
    if (onA && onB)
        draggingA = at.getDistanceSquaredFrom (handleB) > at.getDistanceSquaredFrom (handleA);
    else if (onA || onB)
        draggingA = onA;
    else
    {
        isDragging = false;
        return;
    }

    (draggingA ? handleA : handleB) = at;
    // The handle jumps to the press, and the press itself writes both parameters.
    dragTo (at);
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragTo (e.getPosition());
}

void DoubleFilterView::mouseUp (const juce::MouseEvent&)
{
    isDragging = false;
    gesture.end();
}

void DoubleFilterView::dragTo (juce::Point<int> at)
{
    if (! isDragging || getWidth() <= 0 || getHeight() <= 0)
        return;

    // x runs left to right and y bottom to top, both clamped to 0..1. Example: 400 × 200 and a
    // point at (100, 50) give x 0.25 and y 0.75.
    const float x = juce::jlimit (0.0f, 1.0f, (float) at.x / (float) getWidth());
    const float y = juce::jlimit (0.0f, 1.0f, 1.0f - (float) at.y / (float) getHeight());
    const Slot frequency = draggingA ? frequencyA : frequencyB;
    const Slot resonance = draggingA ? resonanceA : resonanceB;
    setParameterFromProportion (x, hostParameters[frequency], axes[frequency].get());
    setParameterFromProportion (y, hostParameters[resonance], axes[resonance].get());
    (draggingA ? handleA : handleB) = at;
    ++repaintRequests;
    repaint();
}
