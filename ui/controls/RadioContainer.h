#pragma once

#include "ui/controls/ListenerButtonContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    A row (or column) of radio buttons of the listener kind, one per choice: one per label, or,
    without labels, one per whole value of the entry's range named by its text function. The
    parameter holds the index of the lit button (its whole part), or, when `normalised`, a 0..1
    proportion over the buttons.

    A click on a button writes its value after opening an undo transaction; clicking the lit
    button writes the same value again, which writePlainValue ignores. A value outside the buttons
    lights nothing new and leaves the previous button lit. Until attached, or when the tree state
    lacks the ID, a click changes nothing.
*/
class RadioContainer : public ListenerButtonContainer
{
public:
    RadioContainer (Parameter* entry, const std::string& name, const std::vector<std::string>& labels);
    ~RadioContainer() override;

    void resized() override;
    void refresh() override;

    /** Any thread: stores the index of the button to light and marks it. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    bool normalised = false;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    bool squareButtons = false; // stacked buttons no wider than the height below the title
    bool horizontal = false;    // side by side instead of stacked
    std::atomic<int> pendingIndex { 0 };

private:
    void buttonClicked (size_t position);

    int firstValue = 0;  // the value of the first button: 0, or the range's minimum without labels
    int shownIndex = -1; // the button the last refresh lit, -1 before any

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioContainer)
};
