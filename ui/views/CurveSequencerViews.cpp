/*
 * Paints the curve sequencer's step columns, their shape footers and the grid laid over them, and
 * turns presses on the grid into parameter writes. A step's listener stores its value as a
 * proportion of valueMin..valueMax, its shape in atomics and raises needsRepaint; attach registers
 * the listeners and seeds both values through the same listener. The grid maps x to a step and y
 * to a value, snapped to the zoomed grid lines when snapping is on. A press below the body edits
 * shapes instead of values. All writes of one press go through the grid's single ChangeGesture
 * inside an undo transaction.
 */
#include "ui/views/CurveSequencerViews.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <cmath>

namespace
{
const juce::Colour white { 0xffffffff };

// Half a sine period lifted into 0..1: 0 maps to 0, 0.5 to 0.5 and 1 to 1, flat at both ends,
// which gives shape 4 its eased S.
float easing (float x)
{
    return std::sin (x * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi) * 0.5f + 0.5f;
}
}

//==================================================================================================
CurveSequencerStepFooter::CurveSequencerStepFooter() { setInterceptsMouseClicks (false, false); }

juce::Path CurveSequencerStepFooter::makeIcon() const
{
    const auto fh = (float) getHeight(), fw = (float) getWidth();
    const float top = 0.25f * fh, bottom = fh - top;
    const float iw = std::min ((bottom - top) * 1.5f, fw * 0.5f);
    const float r = iw / 5.0f, mid = (top + bottom) / 2.0f;
    const float left = (fw - iw) / 2.0f, right = left + iw;
    const float pi = juce::MathConstants<float>::pi;

    juce::Path icon;

    // The half circles that cap the curved shapes' ends: one bulging out to the left round
    // (left, leftY), one bulging out to the right round (right, rightY).
    const auto addEndArcs = [&] (float leftY, float rightY)
    {
        icon.startNewSubPath (left, leftY - r);
        icon.addCentredArc (left, leftY, r, r, 0.0f, 0.0f, -pi);
        icon.startNewSubPath (right, rightY + r);
        icon.addCentredArc (right, rightY, r, r, 0.0f, pi, 0.0f);
    };

    switch (shapeType.load (std::memory_order_relaxed))
    {
        // Shape 0: three sides of a box, open at the bottom.
        case 0:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (left, top);
            icon.lineTo (right, top);
            icon.lineTo (right, bottom);
            break;
        // Shape 1: a level line between two end caps.
        case 1:
            addEndArcs (mid, mid);
            icon.startNewSubPath (right, mid);
            icon.lineTo (left, mid);
            break;
        // Shape 2 rises from bottom left to top right, shape 3 falls from top left to bottom
        // right.
        case 2:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (right, top);
            break;
        case 3:
            icon.startNewSubPath (left, top);
            icon.lineTo (right, bottom);
            break;
        // Shape 4: eleven eased points from bottom left to top right, between caps at those
        // corners.
        case 4:
            addEndArcs (bottom, top);
            icon.startNewSubPath (left, bottom);
            for (int i = 0; i <= 10; ++i)
                icon.lineTo (left + (float) i / 10.0f * (right - left),
                             bottom + (top - bottom) * easing ((float) i / 10.0f));
            icon.lineTo (right, top);
            break;
        // Any other shape gives an empty icon, and the stroke then draws nothing.
        default: break;
    }
    return icon;
}

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    // An inactive footer dims its fill to alpha 0x33 and its icon to 0x66.
    g.fillAll (inactive ? colour.withAlpha ((juce::uint8) 0x33) : colour);
    g.setColour (inactive ? white.withAlpha ((juce::uint8) 0x66) : white);
    g.strokePath (makeIcon(), juce::PathStrokeType (scaledThinLineWidth (*this), juce::PathStrokeType::mitered,
                                                    juce::PathStrokeType::butt));
}

//==================================================================================================
CurveSequencerStep::CurveSequencerStep (int index, Parameter* valueEntry, Parameter* shapeEntry)
    : valueDescription (valueEntry), shapeDescription (shapeEntry), stepIndex (index)
{
    // A null entry leaves that axis unset, so the step neither listens for nor writes that
    // parameter.
    if (valueEntry != nullptr)
        valueAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*valueEntry));
    if (shapeEntry != nullptr)
        shapeAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*shapeEntry));

    footer = std::make_unique<CurveSequencerStepFooter>();
    addAndMakeVisible (*footer);
    // The step ignores clicks, so presses reach the grid laid over the steps.
    setInterceptsMouseClicks (false, false);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Listener removal takes the framework's lock: once it returns no audio-thread call can be
    // inside this step.
    if (treeState != nullptr)
    {
        if (valueAxis != nullptr)
            treeState->removeParameterListener (juce::String (valueAxis->parameterId), this);
        if (shapeAxis != nullptr)
            treeState->removeParameterListener (juce::String (shapeAxis->parameterId), this);
    }
}

void CurveSequencerStep::attach (juce::AudioProcessorValueTreeState& state)
{
    // A second attach returns at once, so listeners are never added twice.
    if (treeState != nullptr)
        return;

    // An ID the state does not have leaves the pointer null; that parameter is then neither heard
    // nor written.
    if (valueAxis != nullptr)
        valueParameter = state.getParameter (juce::String (valueAxis->parameterId));
    if (shapeAxis != nullptr)
        shapeParameter = state.getParameter (juce::String (shapeAxis->parameterId));

    if (valueParameter != nullptr)
        state.addParameterListener (juce::String (valueAxis->parameterId), this);
    if (shapeParameter != nullptr)
        state.addParameterListener (juce::String (shapeAxis->parameterId), this);
    // treeState is set only after the listeners are added, and the destructor removes them only
    // when it is set.
    treeState = &state;

    // The current values are seeded through parameterChanged, so they are converted exactly as
    // later callbacks are.
    if (valueParameter != nullptr)
        parameterChanged (juce::String (valueAxis->parameterId), readPlainValue (*valueParameter));
    if (shapeParameter != nullptr)
        parameterChanged (juce::String (shapeAxis->parameterId), readPlainValue (*shapeParameter));
    needsRepaint.store (true, std::memory_order_release);
}

void CurveSequencerStep::parameterChanged (const juce::String& id, float newValue)
{
    if (valueAxis != nullptr && id == juce::StringRef (valueAxis->parameterId.c_str()))
    {
        // Stores a proportion of the span. Example: span −1..1 and a value of 0.5 store (0.5 + 1)
        // / 2 = 0.75. A zero-width span stores 0 instead of dividing by zero.
        const float low = valueMin.load (std::memory_order_relaxed);
        const float width = valueMax.load (std::memory_order_relaxed) - low;
        value.store (width != 0.0f ? (newValue - low) / width : 0.0f, std::memory_order_relaxed);
    }
    else if (shapeAxis != nullptr && id == juce::StringRef (shapeAxis->parameterId.c_str()))
    {
        // The shape arrives as a float and is rounded to the nearest integer. Step and footer each
        // keep a copy, so the footer icon follows without asking the step.
        const int shape = (int) std::lround (newValue);
        shapeType.store (shape, std::memory_order_relaxed);
        footer->shapeType.store (shape, std::memory_order_relaxed);
    }
    // The release store makes the value and shape stores visible to a reader that loads this flag
    // with acquire.
    needsRepaint.store (true, std::memory_order_release);
}

void CurveSequencerStep::writeValue (ChangeGesture& gesture, float v)
{
    // The drawn value follows the drag even when the step has no value parameter.
    value.store (v, std::memory_order_relaxed);
    if (valueParameter == nullptr)
        return;

    const float low = valueMin.load (std::memory_order_relaxed);
    // Example: span −1..1 and v 0.25 write −1 + 0.25 × 2 = −0.5.
    gesture.write (*valueParameter, low + v * (valueMax.load (std::memory_order_relaxed) - low));
}

void CurveSequencerStep::writeShape (ChangeGesture& gesture, int shape)
{
    // A step without a shape parameter has no shape to edit.
    if (shapeParameter == nullptr)
        return;
    shapeType.store (shape, std::memory_order_relaxed);
    footer->shapeType.store (shape, std::memory_order_relaxed);
    gesture.write (*shapeParameter, (float) shape);
}

void CurveSequencerStep::resized()
{
    const auto h = (float) getHeight();
    // The body takes the top bodyFraction of the height, 0.88 by default, and the footer strip
    // takes the rest.
    bodyBounds = { 0.0f, 0.0f, (float) getWidth(), bodyFraction * h };
    footer->setBounds (0, (int) (bodyFraction * h), getWidth(), (int) ((1.0f - bodyFraction) * h));
}

float CurveSequencerStep::startLevel() const
{
    // Only shape 3 starts at the top (level 1); every other shape starts at the step's value.
    return shapeType.load (std::memory_order_relaxed) == 3 ? 1.0f : value.load (std::memory_order_relaxed);
}

float CurveSequencerStep::endLevel() const
{
    // Shape 0 stays at the value. Shape 2 ends at the top. Shape 3 falls from the top to the
    // value. Shapes 1 and 4 end at endValue, which an owner writes.
    switch (shapeType.load (std::memory_order_relaxed))
    {
        case 1:
        case 4: return endValue;
        case 2: return 1.0f;
        case 3: return value.load (std::memory_order_relaxed);
        default: return value.load (std::memory_order_relaxed);
    }
}

juce::Path CurveSequencerStep::makeCurve() const
{
    const float bw = bodyBounds.getWidth(), bh = bodyBounds.getHeight();
    const float a = startLevel(), b = endLevel();

    juce::Path path;
    // Level 1 maps to y 0 and level 0 to the body's bottom.
    path.startNewSubPath (0.0f, (1.0f - a) * bh);
    // Shape 4 blends the two levels by easing over 21 points. Example: a 0.2, b 0.8, bh 100 at i
    // 10 gives g 0.5 and y = (0.5 × 0.8 + 0.5 × 0.2) × 100 = 50. Every shape finishes with a line
    // to the right edge.
    if (shapeType.load (std::memory_order_relaxed) == 4)
        for (int i = 0; i <= 20; ++i)
        {
            const float g = easing ((float) i / 20.0f);
            path.lineTo ((float) i / 20.0f * bw, ((1.0f - g) * (1.0f - a) + g * (1.0f - b)) * bh);
        }
    path.lineTo (bw, (1.0f - b) * bh);
    return path;
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    const float t = scaledThinLineWidth (*this);
    const float bw = bodyBounds.getWidth(), bh = bodyBounds.getHeight();

    auto path = makeCurve();
    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x33) : colour);
    g.strokePath (path, juce::PathStrokeType (1.5f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The stroked curve is then closed down to the baseline, so the gradient fills the area
    // between curve and baseline.
    path.lineTo (bw, (1.0f - baseline) * bh);
    path.lineTo (0.0f, (1.0f - baseline) * bh);
    path.closeSubPath();
    const auto top = colour.withAlpha ((juce::uint8) (inactive ? 0x33 : 0x80));
    const auto bottom = colour.withAlpha ((juce::uint8) (inactive ? 0x0d : 0x33));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, bh / 2.0f, bottom, 0.0f, bh, false));
    g.fillPath (path);

    // The highlight is a white wash over the whole step; at opacity 0 it is invisible.
    g.setColour (white.withAlpha (juce::jlimit (0.0f, 1.0f, highlightOpacity)));
    g.fillRect (getLocalBounds());

    if (! inactive)
    {
        const float y = (1.0f - value.load (std::memory_order_relaxed)) * bh;
        // The randomness range is a bar centred on the value, half as long as randomness × body
        // height on each side. Example: bh 100 and randomness 0.4 give d 20, a bar from y − 20 to
        // y + 20.
        const float d = bh * randomness * 0.5f;
        g.setColour (colour.brighter (0.3f).withAlpha ((juce::uint8) 0xb2));
        if (d > 0.0f)
        {
            juce::Path range;
            range.startNewSubPath (bw / 2.0f, y + d);
            range.lineTo (bw / 2.0f, y - d);
            g.strokePath (range,
                          juce::PathStrokeType (8.0f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        else
        {
            // A stroke of no length draws nothing: without randomness the range is a round dot.
            g.fillEllipse (bw / 2.0f - 4.0f * t, y - 4.0f * t, 8.0f * t, 8.0f * t);
        }
    }
}

//==================================================================================================
CurveSequencerGrid::CurveSequencerGrid()
{
    // The default grid has seven lines from 1 down to 0, each with a label of its own.
    gridLines = { { 1.0f, "1", false, 0.4f },   { 0.75f, "3/4", false, 0.4f },       { 0.6666667f, "2/3", false, 0.4f },
                  { 0.5f, "1/2", false, 0.4f }, { 0.33333334f, "1/3", false, 0.4f }, { 0.25f, "1/4", false, 0.4f },
                  { 0.0f, "0", false, 0.4f } };
    for (const auto& line : gridLines)
    {
        addLabel();
        gridLabels.back()->setText (line.label, juce::dontSendNotification);
    }
}

CurveSequencerGrid::~CurveSequencerGrid() = default;

void CurveSequencerGrid::addLabel()
{
    auto label = std::make_unique<juce::Label>();
    label->setFont (labelFont);
    label->setJustificationType (juce::Justification::right);
    label->setInterceptsMouseClicks (false, false);
    // Labels start hidden; paint shows only those whose line falls inside the body.
    addChildComponent (*label);
    gridLabels.push_back (std::move (label));
}

void CurveSequencerGrid::setGridLines (std::vector<GridLine> lines)
{
    gridLines = std::move (lines);
    // Labels are only ever added, never removed. Blanking every text first leaves labels beyond
    // the new line count empty.
    for (auto& label : gridLabels)
        label->setText ({}, juce::dontSendNotification);
    while (gridLabels.size() < gridLines.size())
        addLabel();

    // When all opacities match, paint strokes every line as one path in one colour.
    sameOpacity = true;
    for (const auto& line : gridLines)
        if (line.opacity != gridLines.front().opacity)
            sameOpacity = false;

    for (size_t k = 0; k < gridLines.size(); ++k)
        gridLabels[k]->setText (gridLines[k].label, juce::dontSendNotification);
    repaint();
}

// Example: 0 becomes 1 and 20 becomes 16.
void CurveSequencerGrid::setStepCount (int count) { stepCount = juce::jlimit (1, 16, count); }

int CurveSequencerGrid::stepAt (int x) const
{
    const int count = juce::jlimit (1, 16, stepCount);
    const int w = getWidth();
    if (w <= 0)
        return 0;
    // Example: width 320, 16 steps, x 100 gives floor(5.0) = 5. A drag past either edge clamps to
    // the first or last step, and a zero width gives 0.
    return juce::jlimit (0, count - 1, (int) std::floor ((float) x / (float) w * (float) count));
}

float CurveSequencerGrid::valueAt (int y) const
{
    const float bh = (float) getHeight() * bodyFraction;
    // Value 1 is the body's top and 0 its bottom; a point below the body clamps to 0.
    float v = bh > 0.0f ? juce::jlimit (0.0f, 1.0f, (bh - (float) y) / bh) : 0.0f;

    if (snapEnabled.load (std::memory_order_relaxed))
    {
        const float z = std::max (zoom, 0.01f);
        float best = 1.0f, bestDistance = 1.0f;
        for (const auto& line : gridLines)
        {
            // Each line is mapped through the zoom around zoomAnchor, as paint draws it, and the
            // nearest one wins. Example: anchor 1, zoom 2 and a line at 0.5 give 1 − 0.5 / 2 =
            // 0.75. If no line is nearer than 1, the value snaps to 1.
            const float m = zoomAnchor + (line.position - zoomAnchor) / z;
            const float distance = std::abs (m - v);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = m;
            }
        }
        v = best;
    }
    return v;
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The undo transaction opens before the first write of this press.
    beginUndoTransaction (treeState);

    mouseDownX = e.getPosition().x;
    mouseDownY = e.getPosition().y;
    const float bh = (float) getHeight() * bodyFraction;
    // A press below the body, in the footer strip, edits shapes; anywhere else it edits values.
    shapeEdit = bh > 0.0f && (bh - (float) mouseDownY) / bh < 0.0f;
    pressedStep = stepAt (mouseDownX);
    // A press alone already writes the value under the pointer.
    mouseDrag (e);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const int i = stepAt (e.getPosition().x);
    // The guard drops positions whose step the container has not supplied.
    if (i < 0 || (size_t) i >= steps.size())
        return;

    if (shapeEdit)
    {
        // Dragging a shape edit copies the pressed step's shape onto each other step the pointer
        // crosses.
        if (i != pressedStep && pressedStep >= 0 && (size_t) pressedStep < steps.size())
            steps[(size_t) i]->writeShape (gesture,
                                           steps[(size_t) pressedStep]->shapeType.load (std::memory_order_relaxed));
        return;
    }

    // A value drag writes to whichever step lies under the pointer, so a sweep draws values across
    // the steps.
    steps[(size_t) i]->writeValue (gesture, valueAt (e.getPosition().y));
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const int i = stepAt (e.getPosition().x);
    // Releasing on the pressed footer cycles its shape 0 → 1 → 2 → 3 → 4 → 0.
    if (shapeEdit && i == pressedStep && i >= 0 && (size_t) i < steps.size())
    {
        auto& step = *steps[(size_t) i];
        step.writeShape (gesture, (step.shapeType.load (std::memory_order_relaxed) + 1) % 5);
    }
    shapeEdit = false;
    // This ends the host gesture that the press's writes belong to.
    gesture.end();
}

void CurveSequencerGrid::resized()
{
    // Labels use 6% of the grid's height; a 300 px grid gives 18 px text. Only labels whose font
    // differs are updated and repainted.
    labelFont = getUIFont (*this).withHeight ((float) getHeight() * 0.06f);
    for (auto& label : gridLabels)
        if (label->getFont() != labelFont)
        {
            label->setFont (labelFont);
            label->repaint();
        }
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float bh = h * bodyFraction;
    const float z = std::max (zoom, 0.01f);
    const juce::PathStrokeType thin (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float fontHeight = labelFont.getHeight();

    juce::Path shared;
    for (size_t k = 0; k < gridLines.size(); ++k)
    {
        const auto& line = gridLines[k];
        // With anchor 1 and zoom 1 this is (1 − position) × body height. Lines that fall below the
        // body are skipped and their labels hidden.
        const float y = (zoomAnchor - line.position) * bh / z + (1.0f - zoomAnchor) * bh;
        auto* label = labelAt (k);
        if (y <= bh)
        {
            if (sameOpacity)
            {
                shared.startNewSubPath (0.0f, y);
                shared.lineTo (w, y);
            }
            else
            {
                juce::Path one;
                one.startNewSubPath (0.0f, y);
                one.lineTo (w, y);
                g.setColour (inactive ? white.withAlpha ((juce::uint8) 0x1a)
                                      : white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.8f * line.opacity)));
                g.strokePath (one, thin);
            }
            if (label != nullptr)
            {
                // A label sits 1.5 font heights above its line, or just under it when labelBelow
                // is set.
                const float top = line.labelBelow ? y : y - 1.5f * fontHeight;
                label->setBounds (0, (int) top, (int) w, (int) (2.0f * fontHeight));
                label->setVisible (true);
            }
        }
        else if (label != nullptr)
        {
            label->setVisible (false);
        }
    }

    if (sameOpacity && ! gridLines.empty())
    {
        g.setColour (inactive ? white.withAlpha ((juce::uint8) 0x1a)
                              : white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.8f * gridLines.front().opacity)));
        g.strokePath (shared, thin);
    }

    const int count = juce::jlimit (1, 16, stepCount);
    juce::Path separators;
    // One separator is drawn at each step's left edge, plus a line along the body's bottom; the
    // outer frame closes the right side.
    for (int i = 0; i < count; ++i)
    {
        const float x = (float) i * w / (float) count;
        separators.startNewSubPath (x, 0.0f);
        separators.lineTo (x, h);
    }
    separators.startNewSubPath (0.0f, bh);
    separators.lineTo (w, bh);

    const auto lineColour = inactive ? white.withAlpha ((juce::uint8) 0x66) : white;
    g.setColour (lineColour);
    g.strokePath (separators, juce::PathStrokeType (halfScaledThinLineWidth (*this), juce::PathStrokeType::mitered,
                                                    juce::PathStrokeType::butt));
    g.drawRect (0.0f, 0.0f, w, h, halfScaledThinLineWidth (*this));
}
