/*
 * Three bracket cursors are child components. Dragging one stores its position as a 0..1 share of
 * the parent's width and reports it to the view through SampleCursorDelegate. The view forwards it
 * by index to its own delegate, re-lays out every cursor and repaints. The view itself ignores
 * clicks and draws a translucent region between cursors 2 and 1, plus an orange line at the anchor
 * while zooming.
 */
#include "ui/views/SampleControlView.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>

SampleCursor::SampleCursor (int kindIn, int indexIn, juce::Colour c, SampleCursorDelegate* delegateIn)
    : kind (kindIn), index (indexIn), delegate (delegateIn)
{
    colour = c;
}

void SampleCursor::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto c = pressed ? juce::Colour (Palette::light) : colour;

    juce::Path bracket;
    // Kind 0 puts its back on the left and opens to the right; any other kind is mirrored.
    if (kind == 0)
    {
        bracket.startNewSubPath (w, 0.0f);
        bracket.lineTo (0.0f, 0.0f);
        bracket.lineTo (0.0f, h);
        bracket.lineTo (w, h);
    }
    else
    {
        bracket.startNewSubPath (0.0f, 0.0f);
        bracket.lineTo (w, 0.0f);
        bracket.lineTo (w, h);
        bracket.lineTo (0.0f, h);
    }
    g.setColour (c);
    g.strokePath (bracket, juce::PathStrokeType (2.0f * scaledThinLineWidth (*this), juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));

    // Fades from the bracket's back towards its open side.
    const float back = kind == 0 ? 0.0f : w;
    // The gradient runs from full colour at the back to transparent at the open side.
    g.setGradientFill (juce::ColourGradient (c, back, 0.0f, c.withAlpha (0.0f), w - back, 0.0f, false));
    g.fillRect (getLocalBounds());
}

void SampleCursor::mouseDown (const juce::MouseEvent& e)
{
    // Only a left-button press shows the pressed colour; a release clears it only when its
    // modifiers report the left button.
    if (! e.mods.isLeftButtonDown())
        return;
    pressed = true;
    repaint();
}

void SampleCursor::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    pressed = false;
    repaint();
}

void SampleCursor::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! e.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;

    // The mouse is measured in the parent's coordinates and clamped, so x 100 in a parent 400 wide
    // gives 0.25. The cursor does not move until the view's cursorMoved lays it out again.
    const float p = juce::jlimit (0.0f, 1.0f, e.getEventRelativeTo (parent).position.x / (float) parent->getWidth());
    position = p;
    if (delegate != nullptr)
        delegate->cursorMoved (index, p);
}

//==================================================================================================
SampleControlView::SampleControlView (SampleControlViewDelegate* delegateIn) : delegate (delegateIn)
{
    const juce::Colour colours[] = { juce::Colour (Palette::red), juce::Colour (Palette::yellow),
                                     juce::Colour (Palette::orange) };
    // Cursors 0 and 2 are kind 0 and open right; cursor 1 is kind 1 and opens left.
    const int kinds[] = { 0, 1, 0 };
    for (int i = 0; i < cursorCount; ++i)
        cursors.push_back (std::make_unique<SampleCursor> (kinds[i], i, colours[i], this));

    // Added from the last to the first, so the first cursor lies on top.
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        addAndMakeVisible (**it);

    // The view passes clicks to its cursors but takes none itself.
    setInterceptsMouseClicks (false, true);
}

SampleControlView::~SampleControlView() { cursors.clear(); }

void SampleControlView::resized()
{
    const auto w = (float) getWidth();
    const float cursorWidth = cursorWidthFactor * scaledThinLineWidth (*this);

    for (auto& cursor : cursors)
    {
        float x;
        // Kind 0 puts its left edge at the position and kind 1 its right edge: width 400, position
        // 0.5 and cursor width 8 give x 200 or 192.
        if (cursor->kind == 0)
            x = w * cursor->position;
        else if (cursor->kind == 1)
            x = w * cursor->position - cursorWidth;
        else
            continue;
        // Position and width are truncated to whole pixels.
        cursor->setBounds ((int) x, 0, (int) cursorWidth, getHeight());
    }
}

void SampleControlView::cursorMoved (int index, float position)
{
    if (delegate != nullptr)
    {
        if (index == 0)
            delegate->firstCursorMoved (position);
        else if (index == 1)
            delegate->secondCursorMoved (position);
        else if (index == 2)
            delegate->thirdCursorMoved (position);
    }
    // Re-laying out all cursors is what moves the dragged one to its new position.
    resized();
    repaint();
}

void SampleControlView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (regionVisible && cursors.size() >= 3)
    {
        // The region is a trapezoid from cursor 2 to cursor 1, narrowed at the top by fade. With a
        // 0.2, b 0.6, width 400 and fade 0.5, the inset is 40: the base runs 80..240 and the top
        // 120..200. At fade 1 the top closes to the midpoint.
        const float a = cursors[2]->position, b = cursors[1]->position;
        const float inset = (b - a) * w * 0.5f * fade;
        juce::Path region;
        region.startNewSubPath (w * a, h);
        region.lineTo (w * b, h);
        region.lineTo (w * b - inset, 0.0f);
        region.lineTo (w * a + inset, 0.0f);
        region.closeSubPath();
        g.setColour (juce::Colour (Palette::accent).withAlpha (0.2f));
        g.fillPath (region);
    }

    if (zooming)
    {
        g.setColour (juce::Colour (Palette::orange));
        g.drawLine (w * anchor, 0.0f, w * anchor, h, scaledThinLineWidth (*this));
    }
}
