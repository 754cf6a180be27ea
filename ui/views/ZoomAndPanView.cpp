/*
 * Turns left-button drags into zoom and pan of the content child. A press records where it began
 * and re-reads the content's bounds, each drag stores the new pointer fraction and calls
 * updateVisibleArea, and a release puts the pointer back at the press height. updateVisibleArea
 * applies only the move from lastPosition to currentPosition and then advances lastPosition, so
 * each pointer move is applied once. resized calls it with no move, which just re-clamps and
 * re-places the content at the new size.
 */
#include "ui/views/ZoomAndPanView.h"

#include <algorithm>

bool ZoomAndPanView::fractionOf (const juce::MouseEvent& e, juce::Point<float>& result) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return false;

    // Positions are relative to this view, so a drag past its edges gives fractions below 0 or
    // above 1.
    result = { (float) e.x / w, (float) e.y / h };
    return true;
}

void ZoomAndPanView::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    juce::Point<float> position;
    if (! fractionOf (e, position))
        return;

    zoomGestureStarted();
    setMouseCursor (juce::MouseCursor::NoCursor);
    pressScreenPosition = e.getScreenPosition().toFloat();
    // With both points equal, the updateVisibleArea call below applies no move and only re-places
    // the content from the refreshed contentArea.
    lastPosition = currentPosition = position;

    // The content's bounds are the truth: a resize may have truncated them since the last gesture.
    if (content != nullptr)
    {
        const auto w = (float) getWidth();
        contentArea = { (float) content->getX() / w, 0.0f, (float) content->getWidth() / w, 1.0f };
    }
    updateVisibleArea();
}

void ZoomAndPanView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    if (fractionOf (e, currentPosition))
        updateVisibleArea();
}

void ZoomAndPanView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    zoomGestureEnded();
    auto source = e.source; // a handle to the pointer, so the copy moves the same one
    source.setScreenPosition ({ source.getScreenPosition().x, pressScreenPosition.y });
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resized() { updateVisibleArea(); }

void ZoomAndPanView::updateVisibleArea()
{
    const float offset = contentArea.x, zoom = contentArea.width;

    // D is how much the zoom drops; limited so that the new zoom stays within 1 .. maxZoom.
    float drop = (lastPosition.y - currentPosition.y) * zoom * zoomSensitivity;
    // Example: a drag down by 0.1 of the height at zoom 2 gives drop = -0.1 × 2 × 3 = -0.6, so the
    // zoom grows to 2.6; with maxZoom 10 the drop stays within -8 .. 1.
    drop = std::min (std::max (drop, zoom - maxZoom), zoom - 1.0f);

    // The content fraction under the last pointer x.
    const float anchor = (lastPosition.x - offset) / zoom;
    const float newZoom = zoom - drop;
    // The pointer's horizontal move pans one to one, and anchor × drop keeps the anchored content
    // point at the same place relative to the pointer.
    float newOffset = offset + (currentPosition.x - lastPosition.x) + anchor * drop;
    // Keeps the offset within 1 − newZoom .. 0 so the content covers the view; at zoom 2.6 that is
    // -1.6 .. 0.
    newOffset = std::max (std::min (newOffset, 0.0f), 1.0f - newZoom);

    contentArea = { newOffset, 0.0f, newZoom, 1.0f };
    lastPosition = currentPosition;

    const auto w = (float) getWidth();
    if (content != nullptr)
        content->setBounds ((int) (w * newOffset), 0, (int) (w * newZoom), getHeight());

    // The view's 0..1 in content fractions: offset -0.5 at zoom 2 shows 0.25 .. 0.75.
    visibleRangeChanged (-newOffset / newZoom, (1.0f - newOffset) / newZoom, anchor);
}
