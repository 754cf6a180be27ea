/*
 * Builds one radio-grouped toggle per page name and lays them side by side in equal slices inside
 * a one-pixel frame. A click reports the button's position to the delegate, which is read only at
 * click time, so it may be set after setPages.
 */
#include "editor/PageSelector.h"

#include <algorithm>

PageSelector::~PageSelector()
{
    // The buttons go before the look-and-feel they point at.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void PageSelector::setPages (const std::vector<std::string>& names, int selectedIndex)
{
    for (size_t i = 0; i < names.size(); ++i)
    {
        auto button = std::make_unique<juce::ToggleButton>();
        button->setLookAndFeel (&lookAndFeel);
        button->setButtonText (juce::String (names[i]));
        button->setRadioGroupId (1);
        addAndMakeVisible (*button);
        if ((int) i == selectedIndex)
            button->setToggleState (true, juce::dontSendNotification);
        // The index is captured by value, so each button reports its own position in `names`.
        button->onClick = [this, index = (int) i]
        {
            if (delegate != nullptr)
                delegate->pageSelected (index);
        };
        buttons.push_back (std::move (button));
    }
    resized();
}

void PageSelector::resized()
{
    if (buttons.empty())
        return;

    const float innerWidth = (float) std::max (0, getWidth() - 2);
    const int innerHeight = std::max (0, getHeight() - 2);
    // Example: width 102 with 3 buttons gives an inner width of 100 and a step of 33.33. The x
    // positions are 1, 34 and 67, each 33 wide, so truncation can leave up to a pixel unused at
    // the right.
    const float step = innerWidth / (float) buttons.size();
    float x = 0.0f;
    for (auto& button : buttons)
    {
        button->setBounds ((int) (1.0f + x), 1, (int) step, innerHeight);
        x += step;
    }
}
