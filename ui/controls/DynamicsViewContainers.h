#pragma once

#include "ui/controls/MultibandCompressorBandContainer.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/dynamics/CompressorWindow.h"
#include "ui/views/dynamics/DoubleCompressorWindow.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/*
    The display controls of the dynamics effects. Each is bound to a display entry whose engine
    slot it reads element by element on the editor's tick (an element past the slot's end reads
    0, so a slot shorter than the control expects draws zeros rather than reading past it), and
    each edits its linked parameters only through the window's drags.
*/

/** A single-threshold compressor: the window draws five published values (threshold, slope,
    knee, level, make-up gain) and drags the two linked parameters. */
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second, const std::string& name);
    ~CompressorViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

    std::unique_ptr<CompressorWindow> window;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorViewContainer)
};

/** A two-threshold dynamics processor: the linked parameters are the upper and the lower
    threshold, element 0 of the display slot the level. showLevel is the window's level switch. */
class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer (ParameterUI* display, Parameter* upper, Parameter* lower, const std::string& name);
    ~DoubleCompressorViewContainer() override;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    std::unique_ptr<DoubleCompressorWindow> window;
    bool showLevel = true;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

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
