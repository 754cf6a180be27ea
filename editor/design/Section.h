#pragma once

#include "editor/design/ActivationRule.h"
#include "editor/design/SectionItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LEDContainer;
class OnOffContainer;
class UIContainer;

/*
    A titled, coloured panel of a page: an upper-case title over strips of control slots, on a
    faint vertical gradient of the section colour, optionally with an on/off switch at the left
    of its title bar and an activity lamp at its right.

    The design builds sections before any control exists; the editor later hands each section the
    controls it lists (addContainer), colours them through it (applyAccentColour) and sizes the
    pages, which lays out the slots. The section owns none of the controls.

    A section with a header switch carries its own activation rule: while the switch is off, every
    control of its slots (alternatives included) is greyed. When the switch is one of the slots it
    greys itself too and stays where it is; otherwise its control belongs in the title bar.

    Layout is a function of the section's size and the layout metrics alone: margins of
    trunc(2M) at the sides and trunc(M) at top and bottom, M the scaled thick line (at least 1);
    a title bar 1.1 x the title font (1.5 x the UI font) high, reserved even for an empty title;
    below it the strips side by side by weight, each slot in the section's height units, one pixel
    wider and taller than its share so that neighbours overlap and leave no seam.

    Message thread only.
*/
class Section : public juce::Component
{
public:
    Section (std::vector<SectionColumn> columns, std::string title, juce::Colour colour, int headerSwitchParameter = -1,
             int ledParameter = -1, bool hideTitle = false, bool drawBackground = true,
             bool headerSwitchGreysItems = true);
    ~Section() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Every parameter index the section shows: a header switch that lives in the title bar,
        the lamp, then each slot followed by its alternatives, strip by strip. */
    std::vector<int> getParameterIndices() const;

    /** Takes the control for one index: the title-bar switch (which must be a switch: it loses
        its title and shows the power symbol), the lamp (which loses its title and decays), or the
        control of a slot. */
    void addContainer (int parameterIndex, UIContainer* container);

    /** Gives every control the section colour and hides the alternatives until a switch rule
        shows one. */
    void applyAccentColour();

    /** The bounds of a slot and its alternatives, as resized() gives them. */
    juce::Rectangle<int> getSlotBounds (size_t column, size_t item) const;

    juce::Colour colour;
    std::unique_ptr<ActivationRule> headerRule; // null without a header switch
    std::string title;
    std::vector<SectionColumn> columns;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Rectangle<int> contentArea;
    float titleHeight = 0.0f;
    std::map<int, UIContainer*> containers; // not owned
    bool hideTitle;
    bool drawBackground;
    bool headerSwitchGreysItems;
    int headerSwitchParameter;
    int ledParameter;
    OnOffContainer* headerSwitch = nullptr; // not owned
    bool headerSwitchInTitle = false;
    LEDContainer* led = nullptr; // not owned

private:
    // Calls visit (column, item, bounds) for every slot in strip and slot order.
    void forEachSlot (const std::function<void (size_t, size_t, juce::Rectangle<int>)>& visit) const;
    UIContainer* findContainer (int parameterIndex) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};
