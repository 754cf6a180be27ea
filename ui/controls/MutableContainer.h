#pragma once

#include "parameters/ParameterTypes.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/UIContainer.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** How one row of a mode shows its parameter: the range and unit its value text uses, what the
    value editor offers, and which row (if any) the parameter switches on and off. */
struct ModeRange
{
    float shownValue = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    int steps = 0;
    juce::String unit;
    MappingFunction fromNormalised = nullptr; // 0..1 -> shown value; linear without one
    MappingFunction toNormalised = nullptr;
    int switchTarget = -1; // the row this parameter turns inactive at 0, or negative for none
};

struct ModeEntry
{
    std::string displayName;
    ModeRange* range = nullptr; // not owned
};

/** The rows of every mode, by mode name: entry i describes row i and parameter i. */
using ModeTable = std::map<std::string, std::vector<ModeEntry*>>;

/** A row of the group: one of its children and its share of the height. */
struct MutableRow
{
    UIContainer* component = nullptr;
    float weight = 1.0f;
};

/*
    A group of at least three parameters whose layout and texts change with a mode: it owns three
    sliders and three knobs (over parameters 0, 1, 2), a scale radio ("Chrom", "Major", "Minor")
    and a switch (both over parameter 1), and shows the ones its owner puts into rows, top to
    bottom, each row's height its weight's share. The mode table (supplied by the owner) gives
    each row a display name, a range and a unit: a slider or knob row shows its value in that
    range with one decimal and the unit ("0.5dB"), and a row may grey another row while its own
    value is 0.

    Without a mode table, or for a mode the table lacks, there are no entries: no rows are
    described, changes are dropped at the next refresh and a right click offers nothing.

    parameterChanged may run on any thread: each parameter has one pending record (a value and a
    flag, both atomic), so the latest change of each parameter waits for the next refresh without
    any allocation or lock. The group is refreshed by its owner (it does not poll).
*/
class MutableContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    MutableContainer (const std::vector<Parameter*>& parameters, const std::string& name);
    ~MutableContainer() override;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The owner's mode setup: these components (the group's own children) as the rows, top to
        bottom, shown; every other child hidden. */
    void setRows (const std::vector<MutableRow>& rows);

    /** The entries of the current mode (empty without a table or for a mode it lacks). */
    const std::vector<ModeEntry*>& currentEntries() const;

    /** Lays the rows out by weight over the control's size (on every resize and new rows). */
    void layoutRows();

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    const ModeTable* modeTable = nullptr; // not owned; supplied by the owner
    std::string modeName { "Volume" };
    std::unique_ptr<SliderContainer> slider1, slider2, slider3;
    std::unique_ptr<KnobContainer> knob1, knob2, knob3;
    std::unique_ptr<RadioContainer> scaleRadio;
    std::unique_ptr<OnOffContainer> onOffSwitch;
    std::vector<UIContainer*> children;
    std::vector<MutableRow> rows;
    std::vector<Parameter*> parameters;
    std::vector<juce::RangedAudioParameter*> hostParameters;

private:
    struct PendingChange
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> waiting { false };
    };
    std::unique_ptr<PendingChange[]> pending; // one per parameter
    std::vector<juce::String> listenedIds;

    void apply (size_t index, float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MutableContainer)
};
