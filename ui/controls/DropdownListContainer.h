#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/look/ComboBoxLookAndFeel.h"
#include "ui/widgets/CustomArrowButton.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    A menu of the listener kind: a label shows the chosen item over a combo box whose popup lists
    the items, with optional arrows at both ends that step through them, wrapping round. The
    parameter holds the chosen item's position.

    Items come from the entry's text function over its whole range, else from the labels, each
    with a blank put before every inner capital ("Lfo1Amount2" is listed as "Lfo1 Amount2").

    A popup choice writes the position as an undo step of its own, and writes nothing when the
    item was already chosen; the arrows write without opening a transaction. Host changes reach
    the label on the next tick. A position outside the items shows an empty label. Until attached,
    or when the tree state lacks the ID, the popup and the arrows change nothing.

    selectedIndex is written by the listener (any thread) and by the arrows and popup (message
    thread); there is no lock, so a host change and a click in the same tick leave whichever
    store came last.
*/
class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** `values` carries one colour per item as the 32-bit ARGB pattern stored in a float. */
    DropdownListContainer (ParameterBase* entry, const std::string& name, const std::vector<std::string>& labels,
                           const std::vector<float>& values);
    ~DropdownListContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    /** Any thread: stores the rounded value as the chosen position and marks it. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The arrows: the next or previous item, wrapping round, written without a transaction. */
    void stepForward();
    void stepBack();

    /** Fills the popup again, every item in `colour` (ids 1..n). */
    void setItemsColour (juce::Colour colour);

    /** The text a label shows for a choice: blanks before inner capitals. */
    static juce::String itemTextFromLabel (const std::string& label);

    Parameter* choiceParameter = nullptr; // not owned; the entry as a settable parameter
    bool showArrows = true;
    bool useItemColours = false;
    bool singleColour = false;
    ComboBoxLookAndFeel lookAndFeel;
    ParameterListenerBinding binding;
    juce::StringArray items;
    std::atomic<int> selectedIndex { 0 };
    std::atomic<bool> dirty { false };
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::ComboBox> comboBox;
    std::unique_ptr<CustomArrowButton> previousArrow, nextArrow;

private:
    void selectionChanged();
    void writeSelection();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownListContainer)
};
