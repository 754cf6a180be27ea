#pragma once

#include "ui/look/ButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

/** Told which page the user picked. */
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;
    virtual void pageSelected (int pageIndex) = 0;
};

/*
    The row of page buttons under the header: one toggle per page in one radio group, so exactly
    one stays on, splitting the width evenly inside a one-pixel frame. It draws nothing itself;
    its shared look-and-feel draws the buttons. Message thread only.
*/
class PageSelector : public juce::Component
{
public:
    PageSelector() = default;
    ~PageSelector() override;

    /** One button per name, the one at selectedIndex on (without notification); called once. */
    void setPages (const std::vector<std::string>& names, int selectedIndex);

    void resized() override;

    PageSelectorDelegate* delegate = nullptr; // not owned
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSelector)
};
