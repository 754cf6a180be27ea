/*
 * Extends the XY pad with a time-stop overlay drawn on top of the base drawing: a pulse wash, the
 * centre square, the time readout and envelope, and an icon clipped to a pie. The readout, square
 * and envelope all read stopValue(), which the left press sets to 1 and the release sets to 0
 * through the gesture. They also read the height and width fractions that the base keeps in
 * yPosition and xPosition. refresh() repaints on the base's flag and on every tick while
 * isStopped, and it counts those ticks in frameCount to drive the pulse.
 */
#include "ui/views/TimeStopXYControlView.h"

#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <cmath>

TimeStopXYControlView::TimeStopXYControlView()
{
    // The base paint draws no handle on this pad.
    showHandle = false;
    timeLabel = std::make_unique<juce::Label>();
    spareLabel = std::make_unique<juce::Label>();
    for (auto* label : { timeLabel.get(), spareLabel.get() })
    {
        // The labels take no clicks, so presses over the readout still reach the pad.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
}

TimeStopXYControlView::~TimeStopXYControlView() = default;

juce::Path TimeStopXYControlView::makeIcon()
{
    // A broad ring around (51, 52), 32 inside and 44 outside, open 40 degrees at the top.
    constexpr float cx = 51.0f, cy = 52.0f, inner = 32.0f, outer = 44.0f;
    const float gap = juce::degreesToRadians (20.0f);
    const float twoPi = juce::MathConstants<float>::twoPi;

    juce::Path ring;
    ring.addCentredArc (cx, cy, outer, outer, 0.0f, gap, twoPi - gap, true);
    // Drawn in the opposite direction and joined to the end of the outer arc, so the two arcs and
    // the close form one ring outline.
    ring.addCentredArc (cx, cy, inner, inner, 0.0f, twoPi - gap, gap, false);
    ring.closeSubPath();
    return ring;
}

float TimeStopXYControlView::stopValue() const
{
    return stopParameter != nullptr ? readPlainValue (*stopParameter) : 0.0f;
}

juce::Rectangle<float> TimeStopXYControlView::centreSquare() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Example: a height of 340 gives a side of 100 while engaged and about 94.4 when released.
    const float d = stopValue() != 0.0f ? h / 3.4f : h / 3.6f;
    return { (w - d) / 2.0f, (h - d) / 2.0f, d, d };
}

juce::String TimeStopXYControlView::timeText() const
{
    if (stopValue() == 0.0f)
        return {};
    const float y = yPosition.load (std::memory_order_relaxed);
    // Example: y = 0.5 gives trunc (1025.0), so the text is "1025ms".
    return juce::String ((int) std::trunc (y * 1950.0f + 50.0f)) + "ms";
}

juce::Path TimeStopXYControlView::buildEnvelope() const
{
    juce::Path path;
    if (stopValue() != 1.0f)
        return path;

    const auto h = (float) getHeight();
    const float m = inset, b = boxWidth, l = labelHeight;
    path.startNewSubPath (m, h - m);
    path.lineTo (m + b, h - m);
    path.lineTo (m + b, h - l - m);
    path.lineTo (m, h - l - m);
    // The box closes back at its lower left corner. The curve then starts from its upper left (u =
    // 0) and falls to its lower right (u = 1).
    path.lineTo (m, h - m);

    // Straight at x = 0.5; towards the right edge the exponent falls to 1/2.2, towards the left
    // it rises to 5.
    const float q = (xPosition.load (std::memory_order_relaxed) * 2.0f - 1.0f) * 4.0f;
    // Example: x = 0.75 gives q = 2 and k = 1 / 1.6 = 0.625, so the curve drops faster at first:
    // at u = 0.5 it is already about 0.65 of the way down.
    const float k = q > 0.0f ? 1.0f / (q * 0.3f + 1.0f) : 1.0f - q;
    // 41 points, with u running from 0 to 1 in steps of 0.025.
    for (int i = 0; i <= 40; ++i)
    {
        const float u = (float) i / 40.0f;
        path.lineTo (u * b + m, h - l + l * std::pow (u, k) - m);
    }
    return path;
}

//==================================================================================================
void TimeStopXYControlView::refresh()
{
    // Taken in one step, so a change the audio thread reports meanwhile is not lost.
    if (! needsRepaint.exchange (false, std::memory_order_acquire) && ! isStopped)
        return;
    requestRepaint();
    // Counts the repainting ticks; paint reads this count as the pulse phase.
    ++frameCount;
}

void TimeStopXYControlView::resized()
{
    iconPath.clear();
    const auto w = (float) getWidth(), h = (float) getHeight();
    labelHeight = h * 0.1f;
    boxWidth = w * 0.16f;
    inset = w * 0.015f;

    // The readout sits above the spare label at the lower left, and each is twice the envelope box
    // wide. Example: a 500 × 300 pad gives labels 30 high, a box 80 wide and an inset of 7.5, so
    // the readout sits at y 232 and the spare label at y 262.
    timeLabel->setBounds (0, (int) (h - 2.0f * labelHeight - inset), (int) (2.0f * boxWidth), (int) labelHeight);
    spareLabel->setBounds (0, (int) (h - labelHeight - inset), (int) (2.0f * boxWidth), (int) labelHeight);
    timeLabel->setFont (getUIFont (*this).withHeight (0.7f * labelHeight));
    spareLabel->setFont (getUIFont (*this).withHeight (0.8f * labelHeight));
}

void TimeStopXYControlView::paint (juce::Graphics& g)
{
    // The base draws its tint and frame first, and everything after this lies over them.
    XYControlView::paint (g);

    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const auto white = juce::Colour (0xffffffff);

    // The alpha swings between 0.2 and 0.6, completing one cycle about every 16 ticks; it is zero
    // when not stopped.
    const float pulse = isStopped ? (std::cos ((float) frameCount * 0.4f) + 1.0f) * 0.2f + 0.2f : 0.0f;
    g.setColour (white.withAlpha (pulse));
    g.fillRect (0.0f, 0.0f, w, h);

    const auto square = centreSquare();
    g.setColour (inactive ? white.withAlpha ((juce::uint8) 0x66) : white);
    g.fillRoundedRectangle (square, 0.1f * square.getWidth());

    // The text is set on each paint, so it follows every repaint of the pad.
    timeLabel->setText (timeText(), juce::dontSendNotification);
    const auto envelope = buildEnvelope();
    if (! envelope.isEmpty())
    {
        g.setColour (white);
        g.strokePath (envelope,
                      juce::PathStrokeType (1.5f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The icon shows through a pie that sweeps `progress` of a turn from 12 o'clock.
    const auto centre = juce::Point<float> ((float) (getWidth() / 2), (float) (getHeight() / 2));
    juce::Path pie;
    pie.startNewSubPath (centre);
    pie.addCentredArc (w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, 0.0f, 0.0f, progress * juce::MathConstants<float>::twoPi,
                       false);
    pie.lineTo (centre);
    // The clip lasts to the end of paint, and only the icon is drawn after it.
    g.reduceClipRegion (pie);

    if (iconPath.isEmpty())
        iconPath = makeIcon();
    auto icon = iconPath;
    // The 100-unit design box is scaled to h and shifted by (w − h) / 2, which centres the H × H
    // square horizontally.
    icon.applyTransform (juce::AffineTransform::scale (h * 0.01f).translated ((w - h) * 0.5f, 0.0f));
    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x66) : colour);
    g.fillPath (icon);
}

//==================================================================================================
void TimeStopXYControlView::mouseDown (const juce::MouseEvent& e)
{
    XYControlView::mouseDown (e); // the undo step, and the pad under the pointer
    // Written after the base call, which has already set isDragging and written the pad's first x
    // and y.
    if (! e.mods.isRightButtonDown() && stopParameter != nullptr)
        gesture.write (*stopParameter, 1.0f);
}

void TimeStopXYControlView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
    {
        if (stopParameter != nullptr)
            gesture.write (*stopParameter, 0.0f);
        // The base mouseUp is not called, so restX and restY play no part in this release.
        xPosition.store (0.0f, std::memory_order_relaxed);
        yPosition.store (0.0f, std::memory_order_relaxed);
        requestRepaint();
    }
    // Cleared for either button, and the gesture ends either way.
    isDragging = false;
    gesture.end();
}
