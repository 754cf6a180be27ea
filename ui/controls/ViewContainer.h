#pragma once

#include "ui/controls/UIContainer.h"

#include <memory>

/*
    A control that shows one view of type View over its content area: the skeleton the pads,
    meters, lamps, curve, filter and sample displays share.

    The derived control makes the view in its own constructor and hands it to showView: several
    views take members of the control (its option records, itself as a delegate) that exist only
    once the derived part is built, so the base never builds the view itself. The view goes with
    the base, after the derived destructor has run: a control that listens to the parameter tree
    removes its listeners there, and the framework's listener lock then guarantees no audio-thread
    call is still inside the view when it is destroyed.
*/
template <typename View>
class ViewContainer : public UIContainer
{
public:
    using UIContainer::UIContainer;

    void resized() override
    {
        UIContainer::resized();
        if (view != nullptr)
            view->setBounds (viewBounds());
    }

    std::unique_ptr<View> view;

protected:
    View& showView (std::unique_ptr<View> made)
    {
        view = std::move (made);
        addAndMakeVisible (*view);
        return *view;
    }

    /** Where the view lies: the content area, unless the control keeps room beside it. */
    virtual juce::Rectangle<int> viewBounds() const { return getContentBounds(); }

    /** The content area with its position and size each truncated to whole pixels, where the
        lamps and the band displays have always lain. */
    juce::Rectangle<int> truncatedContentArea() const
    {
        const auto area = getContentArea();
        return { (int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight() };
    }
};
