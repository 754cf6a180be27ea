#pragma once

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/views/TableWaveshaperWindow.h"
#include "ui/views/WavetableWindow.h"

#include <memory>
#include <string>

class Parameter;

/*
    What the two table controls share: a window showing a table of waveforms, a vertical slider
    for the position in the table down the right strip, a horizontal slider for the second value
    along the bottom strip, and a "2D"/"3D" toggle in the corner between them. Both strips scale
    with the content width. The control has no title row; a right click offers the position and
    then the second value.

    The table itself (samples, frame count, changed flag) is handed to the window by whoever
    holds the control; until it is, the window draws only its frame and a tick or a toggle click
    skips it.
*/
class TableViewContainer : public UIContainer
{
public:
    ~TableViewContainer() override;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void setAccentColour (juce::Colour) override;

    std::unique_ptr<juce::ToggleButton> modeToggle;
    ButtonLookAndFeel toggleLook;
    std::unique_ptr<SliderContainer> positionSlider, secondSlider;
    bool* externalModeFlag = nullptr; // receives the toggle's state on every click when set
    Parameter* positionParameter = nullptr;
    Parameter* secondParameter = nullptr;

protected:
    /** `window` is made by the subclass before this adds the children. rightStrip and
        bottomStrip are the strips' shares of the content width. */
    TableViewContainer (Parameter* position, Parameter* second, const std::string& name, float rightStrip,
                        float bottomStrip);

    /** Adds the window, both sliders, the toggle and `extra` (when given), in that order, and
        sets the toggle going in `threeD`. */
    void addChildren (juce::Component& window, bool threeD, juce::Component* extra);

    void attachSliders (juce::AudioProcessorValueTreeState&);
    void refreshSliders();

    virtual juce::Component& window() = 0;
    virtual void setWindowColour (juce::Colour) = 0;
    /** The toggle's click: the window's 3D mode, and a rebuild of its curves at the next tick. */
    virtual void showThreeD (bool) = 0;

private:
    float rightStrip, bottomStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableViewContainer)
};

/** A wavetable's waves; starts in 3D. */
class WavetableViewContainer : public TableViewContainer
{
public:
    WavetableViewContainer (Parameter* position, Parameter* second, const std::string& name);
    ~WavetableViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override;
    void setInactive (bool) override;
    void refresh() override;

    std::unique_ptr<WavetableWindow> tableWindow;

protected:
    juce::Component& window() override { return *tableWindow; }
    void setWindowColour (juce::Colour) override;
    void showThreeD (bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableViewContainer)
};

/** A table waveshaper's curves; starts in 2D and adds an "Asym"/"Sym" switch in its top left. */
class TableWaveshaperViewContainer : public TableViewContainer
{
public:
    TableWaveshaperViewContainer (Parameter* position, Parameter* second, Parameter* symmetry, const std::string& name);
    ~TableWaveshaperViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

    std::unique_ptr<TableWaveshaperWindow> tableWindow;
    std::unique_ptr<OnOffContainer> symmetrySwitch;

protected:
    juce::Component& window() override { return *tableWindow; }
    void setWindowColour (juce::Colour) override;
    void showThreeD (bool) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperViewContainer)
};
