#pragma once

#include "ui/views/UIView.h"

#include <memory>
#include <vector>

/** What the cursor layer reports upward: a cursor dragged to a new place (a fraction 0..1 of the
    whole sample). */
class SampleControlViewDelegate
{
public:
    virtual ~SampleControlViewDelegate() = default;
    virtual void firstCursorMoved (float position) = 0;
    virtual void secondCursorMoved (float position) = 0;
    virtual void thirdCursorMoved (float position) = 0;
};

/** What a cursor reports to its layer. */
class SampleCursorDelegate
{
public:
    virtual ~SampleCursorDelegate() = default;
    virtual void cursorMoved (int index, float position) = 0;
};

/*
    One draggable bracket over a sample: a start bracket (kind 0) opens to the right of its
    position, an end bracket (kind 1) to the left. It shows the light colour while pressed. A
    left drag places it under the pointer, limited to the sample's ends; cursors keep no order
    among themselves, so any cursor may pass another.
*/
class SampleCursor : public UIView
{
public:
    SampleCursor (int kind, int index, juce::Colour, SampleCursorDelegate*);
    ~SampleCursor() override = default;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int kind;             // 0 start bracket, 1 end bracket
    float position = 0.0f; // fraction of the whole sample
    int index;
    bool pressed = false;
    SampleCursorDelegate* delegate; // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleCursor)
};

/*
    The cursor layer of a sample view: three cursors (first, second, and the third that starts
    the region), the shaded region from the third to the second cursor, narrowed towards its top
    by the fade amount, and while zooming a line at the zoom's anchor. The owner sets the fields
    and repaints; the layer itself takes no clicks, only its cursors do. Message thread only.
*/
class SampleControlView : public UIView, public SampleCursorDelegate
{
public:
    explicit SampleControlView (SampleControlViewDelegate*);
    ~SampleControlView() override;

    void paint (juce::Graphics&) override;

    /** Places the cursors at their positions. */
    void resized() override;

    void cursorMoved (int index, float position) override;

    SampleControlViewDelegate* delegate; // not owned
    float anchor = 0.0f;
    bool zooming = false;
    int cursorCount = 3;
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    float cursorWidthFactor = 7.0f;
    bool regionVisible = false;
    float fade = 0.0f; // 0 a rectangle .. 1 a triangle

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleControlView)
};
