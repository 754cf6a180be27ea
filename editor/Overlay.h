#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/look/Palette.h"

/*
    A translucent panel that the editor lays over its pages, below the header: the preset browser,
    the About panel and the control value editor are overlays. The base draws a rounded dark
    backdrop over the content area and hides the overlay when the user presses outside that area;
    it tells nobody, so whoever shows an overlay reads its visibility rather than expecting a call.

    The content area is the whole overlay unless a derived overlay sets a smaller one in its own
    resized (after calling this one). Presses on child components go to the children. Message
    thread only.
*/
class Overlay : public juce::Component
{
public:
    Overlay() = default;
    ~Overlay() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Palette::background at backdropOpacity (clamped to 0..1, times 255, rounded). */
    juce::Colour getBackdropColour() const;

    /** Where the content lies, in the overlay's own coordinates. */
    juce::Rectangle<int> contentBounds;

    /** Opacity of the backdrop; each derived overlay sets its own. */
    float backdropOpacity = 0.85f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
