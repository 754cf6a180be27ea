#pragma once

#include "ui/views/UIView.h"

/*
    A view that zooms and pans one child (the content) with the mouse: a vertical drag zooms
    (down in, up out) by a factor that follows the current zoom, a horizontal drag pans one to
    one, and the content point under the pointer stays under it while zooming.

    The state is contentArea, the content's place in units of the view's size: x is the pan
    offset (never above 0), width the zoom factor (1 .. maxZoom), y 0 and height 1. Whatever the
    pointer does the content keeps covering the whole view, so the visible part never leaves it.

    The pointer is hidden during a gesture and put back at the height where the press began, so a
    long zoom drag does not leave it at the screen's edge. Only the left button zooms; other
    buttons reach the owning control. Message thread only.
*/
class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView() = default;
    ~ZoomAndPanView() override = default;

    virtual void zoomGestureStarted() = 0;
    virtual void zoomGestureEnded() = 0;

    /** The visible part as fractions of the content (start, end) and the content fraction that
        stays under the pointer while zooming (anchor). */
    virtual void visibleRangeChanged (float start, float end, float anchor) = 0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** Applies the pointer's move from lastPosition to currentPosition to contentArea, places the
        content and reports the visible range. */
    void updateVisibleArea();

    struct Area
    {
        float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    };

    float maxZoom = 10.0f;
    float zoomSensitivity = 3.0f;
    juce::Component* content = nullptr; // not owned
    juce::Point<float> lastPosition, currentPosition; // fractions of the view's width and height
    Area contentArea;
    juce::Point<float> pressScreenPosition; // logical screen coordinates

private:
    /** The pointer as fractions of the view's size; false while the view has no area. */
    bool fractionOf (const juce::MouseEvent&, juce::Point<float>& result) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomAndPanView)
};
