#pragma once

#include "ui/controls/MultibandCompressorBandContainer.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/dynamics/CompressorWindow.h"
#include "ui/views/dynamics/DoubleCompressorWindow.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterBase;
class ParameterUI;

/*
    The display controls of the dynamics effects. Each is bound to a display entry whose engine
    slot it reads element by element on the editor's tick (an element past the slot's end reads
    0, so a slot shorter than the control expects draws zeros rather than reading past it), and
    each edits its linked parameters only through the window's drags.
*/

/** What the two compressor controls share: a window of type W over the content area, which
    takes the control's accent colour, and the two linked parameters it drags. */
template <typename W>
class CompressorWindowContainer : public UIContainer
{
public:
    CompressorWindowContainer (ParameterBase* display, Parameter* first, Parameter* second, const std::string& nameIn)
        : UIContainer (display, nameIn), window (std::make_unique<W>()), firstParameter (first), secondParameter (second)
    {
        pollByTimer = true;
        addAndMakeVisible (*window);
    }

    ~CompressorWindowContainer() override { window.reset(); }

    void resized() override
    {
        UIContainer::resized();
        window->setBounds (getContentBounds());
    }

    void setAccentColour (juce::Colour c) override
    {
        accentColour = c;
        window->colour = c;
        window->repaint();
    }

    std::unique_ptr<W> window;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorWindowContainer)
};

/** A single-threshold compressor: the window draws five published values (threshold, slope,
    knee, level, make-up gain) and drags the two linked parameters. */
class CompressorViewContainer : public CompressorWindowContainer<CompressorWindow>
{
public:
    CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second, const std::string& name);

    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorViewContainer)
};

/** A two-threshold dynamics processor: the linked parameters are the upper and the lower
    threshold, element 0 of the display slot the level. showLevel is the window's level switch. */
class DoubleCompressorViewContainer : public CompressorWindowContainer<DoubleCompressorWindow>
{
public:
    DoubleCompressorViewContainer (ParameterUI* display, Parameter* upper, Parameter* lower, const std::string& name);

    void mouseDown (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setInactive (bool) override;
    void refresh() override;

    bool showLevel = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorViewContainer)
};

/** Three bands "LOW", "MID", "HIGH" side by side over the whole control. Twelve linked entries
    give each band four (thresholds and ratios), any other count two. Band i's levels are
    elements 2i and 2i + 1 of the display slot. */
class MultibandCompressorContainer : public UIContainer
{
public:
    MultibandCompressorContainer (ParameterUI* display, const std::vector<Parameter*>& linked, const std::string& name);
    ~MultibandCompressorContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;
    bool fourParameterBands = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorContainer)
};
