#pragma once

#include "editor/Overlay.h"
#include "ui/controls/UIContainer.h"
#include "ui/look/PresetButtonLookAndFeel.h"
#include "ui/widgets/TextField.h"

#include <memory>
#include <vector>

/** A control's editor item paired with the host parameter it edits. */
struct ControlEditorEntry
{
    juce::RangedAudioParameter* hostParameter = nullptr;
    ControlEditorItem item;
};

class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;
    virtual void closeRequested() = 0;
};

/*
    One parameter of the value editor: its name, its value as text, its unit, "OK" and
    "Set to default value". A rate shown as its period is edited in milliseconds. The value shows
    as the parameter's own text shows it, the knob's readout split into number and unit: "20" ms
    for "20ms", and "1.0" s for "1.0s" where a time reads in seconds from a second on, so the
    panel never shows a number the knob does not; a value typed there is read in the unit shown.
    Since the text may be rounded, applying it as shown changes nothing.

    A typed value is applied only when the whole text is a finite number: anything else
    ("abc", an empty field, "nan", "inf") would read as 0 or as no number at all and send the
    parameter to an end of its range, so the parameter is left alone and the panel stays open for
    a correction. Every applied value, typed or default, opens its own undo step first, so one undo
    takes back exactly this edit and not the one before it. Message thread only.
*/
class ControlEditorParameter : public juce::Component
{
public:
    /** treeState: whose undo history each applied value opens its step in; may be null. */
    explicit ControlEditorParameter (juce::AudioProcessorValueTreeState* treeState = nullptr);
    ~ControlEditorParameter() override;

    void setEntry (const ControlEditorEntry& entry);
    void resized() override;

    /** "OK" or Return: the typed value, when it is a finite number. Answers whether it was set. */
    bool applyTypedValue();
    void applyDefaultValue();

    /** The unit text of a parameter type; a rate is "Hz" with the rate-in-hertz flag, else "ms". */
    static juce::String unitFor (const Parameter& parameter);

    /** The whole text as a finite number, or nothing. */
    static std::optional<double> parseFiniteNumber (const juce::String& text);

    /** What the value field shows, and in which unit: the number of the parameter's own text when
        the rest of that text is the unit, or "s" where the unit is "ms" (`perUnit` 1000: one
        shown unit is that many of the parameter's); else the value with the framework's default
        formatting in the parameter's unit. */
    struct ShownValue
    {
        juce::String text;
        juce::String unit;
        float perUnit = 1.0f;
    };
    static ShownValue shownValue (float value, const juce::String& ownText, const juce::String& unit);

    ControlEditorParameterDelegate* delegate = nullptr; // not owned
    juce::RangedAudioParameter* hostParameter = nullptr;
    Parameter* parameter = nullptr;
    bool ownRange = false;
    float ownDefaultValue = 0.0f;
    juce::String unitText;
    float minimum = 0.0f, maximum = 0.0f;
    std::function<void (float, float, float&)> toProportion, fromProportion;

    juce::Label nameLabel;
    TextField valueEditor;
    juce::Label unitLabel;
    juce::TextButton okButton { "OK" };
    juce::TextButton defaultButton { "Set to default value" };
    PresetButtonLookAndFeel lookAndFeel;

private:
    bool showsPeriod() const;
    void write (float plainValue);
    void close();

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::String shownText; // the field's text as setEntry left it
    float perShownUnit = 1.0f; // the panel's unit in the parameter's (1000 for s over ms)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};

/*
    The value editor a right click opens in the middle of the editor: one panel per parameter of
    the click (two for a two-parameter pad), side by side on a dark blue rounded panel. A press
    outside the panels, "OK", Return or "Set to default value" hides it. Before any right click it
    lays out as for one entry. Message thread only.
*/
class ControlEditorOverlay : public Overlay, public ControlEditorParameterDelegate
{
public:
    ControlEditorOverlay() = default;
    ~ControlEditorOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeRequested() override;

    std::vector<std::unique_ptr<ControlEditorParameter>> panels;
    std::vector<ControlEditorEntry> entries;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
