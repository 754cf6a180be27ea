/*
 * Lays out a titled, coloured panel as weighted columns of slots measured in height units. The
 * constructor builds the header-switch rule and the title label; the editor then hands in one
 * container per index from getParameterIndices through addContainer. applyAccentColour tints the
 * controls and hides the alternatives, and resized computes the margins and the title height
 * before forEachSlot places every slot. Containers added after the last resize get no bounds until
 * the next one.
 */
#include "editor/design/Section.h"

#include "ui/LayoutMetrics.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffContainer.h"

#include <algorithm>

namespace
{
    // Titles are plain ASCII; only a..z change, so no locale can touch the bytes of a UTF-8 text.
void upperCaseInPlace (std::string& text)
{
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = (char) (c - 'a' + 'A');
}

    // M: the scaled thick line, at least 1 (the maximum taken in double, as the margins always were).
float marginUnit (const juce::Component& section)
{
    const auto& metrics = LayoutMetrics::of (section);
    // For example, a scaled thick line of 0.4 gives M = 1, so resized uses a side margin of 2 and
    // a top margin of 1.
    return (float) std::max (1.0, (double) metrics.scaled (metrics.thickLineWidth));
}

juce::Font titleFont (const juce::Component& section)
{
    const auto font = getUIFont (section);
    // Title text is half again as tall as the UI font.
    return font.withHeight (1.5f * font.getHeight());
}
}

Section::Section (std::vector<SectionColumn> columnsIn, std::string titleIn, juce::Colour colourIn,
                  int headerSwitchParameterIn, int ledParameterIn, bool hideTitleIn, bool drawBackgroundIn,
                  bool headerSwitchGreysItemsIn)
    : colour (colourIn), title (std::move (titleIn)), columns (std::move (columnsIn)),
      titleLabel (std::make_unique<juce::Label>()), hideTitle (hideTitleIn), drawBackground (drawBackgroundIn),
      headerSwitchGreysItems (headerSwitchGreysItemsIn), headerSwitchParameter (headerSwitchParameterIn),
      ledParameter (ledParameterIn)
{
    if (headerSwitchParameter >= 0)
    {
        bool inSlots = false;
        std::vector<int> targets;
        for (const auto& column : columns)
            for (const auto& item : column.items)
            {
                // Only each slot's primary index is compared with the switch; a switch listed only
                // as an alternative does not count as in the slots.
                inSlots = inSlots || item.parameterIndex == headerSwitchParameter;
                if (headerSwitchGreysItems)
                {
                    targets.push_back (item.parameterIndex);
                    targets.insert (targets.end(), item.alternatives.begin(), item.alternatives.end());
                }
            }

        // A switch found in no slot becomes a title-bar switch: getParameterIndices then asks for
        // it and addContainer moves its on/off control into the title row.
        headerSwitchInTitle = ! inSlots;
        // An empty value list: the targets are active while the switch is anything but off.
        headerRule =
            std::make_unique<ActivationRule> (std::vector<ActivationCondition> { { headerSwitchParameter, {} } },
                                              std::move (targets));
    }

    // With a hidden title the label is still allocated but never added, and resized leaves it
    // unsized.
    if (! hideTitle)
    {
        upperCaseInPlace (title);
        titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
        titleLabel->setJustificationType (juce::Justification::centred);
        titleLabel->setColour (juce::Label::textColourId, colour);
        addAndMakeVisible (*titleLabel);
    }
}

Section::~Section() = default;

//==================================================================================================
std::vector<int> Section::getParameterIndices() const
{
    // The order is the title switch, then the LED, then the slots column by column with each
    // slot's alternatives right after it; duplicates are kept.
    std::vector<int> indices;
    if (headerSwitchParameter >= 0 && headerSwitchInTitle)
        indices.push_back (headerSwitchParameter);
    if (ledParameter >= 0)
        indices.push_back (ledParameter);

    for (const auto& column : columns)
        for (const auto& item : column.items)
        {
            indices.push_back (item.parameterIndex);
            indices.insert (indices.end(), item.alternatives.begin(), item.alternatives.end());
        }
    return indices;
}

void Section::addContainer (int parameterIndex, UIContainer* container)
{
    // The container becomes a child even when it is then taken as the header switch or the LED.
    if (container != nullptr)
        addAndMakeVisible (*container);

    // A control of another kind in the title bar's places would have nothing to show there: it is
    // kept as a slot's control instead.
    if (parameterIndex == headerSwitchParameter && headerSwitchInTitle)
    {
        // The title-bar switch is drawn as a bare power icon with no title and no on/off text; it
        // is not stored in `containers`, so slot layout never moves it.
        if (auto* onOff = dynamic_cast<OnOffContainer*> (container))
        {
            headerSwitch = onOff;
            onOff->hideTitle();
            onOff->lookAndFeel.onText = {};
            onOff->lookAndFeel.offText = {};
            onOff->lookAndFeel.powerIcon = true;
            onOff->lookAndFeel.drawIcon = true;
            return;
        }
    }
    else if (parameterIndex == ledParameter)
    {
        if (auto* lamp = dynamic_cast<LEDContainer*> (container))
        {
            led = lamp;
            lamp->hideTitle();
            lamp->view->decays = true;
            return;
        }
    }

    // A second container for the same index replaces the first, and a null one is stored too, so
    // findContainer returns null for that index.
    containers[parameterIndex] = container;
}

UIContainer* Section::findContainer (int parameterIndex) const
{
    const auto found = containers.find (parameterIndex);
    return found != containers.end() ? found->second : nullptr;
}

void Section::applyAccentColour()
{
    if (headerSwitch != nullptr)
        headerSwitch->setAccentColour (colour);
    if (led != nullptr)
        led->setAccentColour (colour);

    // A slot whose control never arrived is passed over rather than followed into nothing.
    for (const auto& column : columns)
        for (const auto& item : column.items)
        {
            if (auto* control = findContainer (item.parameterIndex))
                control->setAccentColour (colour);

            for (const int alternative : item.alternatives)
                if (auto* control = findContainer (alternative))
                {
                    // Alternatives start hidden whatever the switch's position; only the primary
                    // control of a shared slot stays visible here.
                    control->setVisible (false);
                    control->setAccentColour (colour);
                }
        }
}

//==================================================================================================
void Section::forEachSlot (const std::function<void (size_t, size_t, juce::Rectangle<int>)>& visit) const
{
    // Worked example for FILTER 1: one column of weight 1 and units 4 + 1 = 5. With a content
    // height of 200 and a title height of 30, unitHeight = 170 / 5 = 34, the cutoff slot is 4 * 34
    // + 1 = 137 high, and the type slot starts 136 below the title.
    float weightSum = 0.0f, maxUnits = 0.0f;
    for (const auto& column : columns)
    {
        weightSum += column.widthWeight;
        float units = 0.0f;
        for (const auto& item : column.items)
            units += item.heightUnits + item.gapUnits;
        maxUnits = std::max (maxUnits, units);
    }

    // Strips without width or height would make every unit infinite: nothing to place then.
    if (! (weightSum > 0.0f) || ! (maxUnits > 0.0f))
        return;

    // A title taller than the content area makes this negative; the max (0, …) at visit keeps the
    // heights from going below zero.
    const float unitHeight = ((float) contentArea.getHeight() - titleHeight) / maxUnits;
    const float unitWidth = (float) contentArea.getWidth() / weightSum;

    float before = 0.0f;
    for (size_t c = 0; c < columns.size(); ++c)
    {
        const auto& column = columns[c];
        float u = 0.0f;
        for (size_t i = 0; i < column.items.size(); ++i)
        {
            const auto& item = column.items[i];
            u += item.gapUnits;
            // x depends only on the weights of the columns before this one, so a widthFactor above
            // 1 extends the slot to the right over the next columns.
            const float x = (float) contentArea.getX() + unitWidth * before;
            const float y = u * unitHeight + (float) contentArea.getY() + titleHeight;
            // The ASSIGNABLE EG attack slot has widthFactor 4 and weight 1 out of 4, so it spans
            // the full width; the +1 on w and h lets each slot reach one pixel into the next, so
            // truncating to int leaves no gap.
            const float w = item.widthFactor * column.widthWeight * unitWidth + 1.0f;
            const float h = item.heightUnits * unitHeight + 1.0f;
            // A section too small for its title bar gives its slots no height rather than a negative one.
            visit (c, i, { (int) x, (int) y, std::max (0, (int) w), std::max (0, (int) h) });
            u += item.heightUnits;
        }
        before += column.widthWeight;
    }
}

// Walks every slot and keeps the matching one; for indices that match nothing, or a section too
// empty to place anything, it returns an empty rectangle.
juce::Rectangle<int> Section::getSlotBounds (size_t column, size_t item) const
{
    juce::Rectangle<int> found;
    forEachSlot (
        [&] (size_t c, size_t i, juce::Rectangle<int> bounds)
        {
            if (c == column && i == item)
                found = bounds;
        });
    return found;
}

void Section::resized()
{
    const int W = getWidth(), H = getHeight();
    const float M = marginUnit (*this);
    // Sides get twice the margin unit and the top and bottom get one, truncated to whole pixels.
    const int side = (int) (2.0f * M), top = (int) M;
    contentArea = { side, top, std::max (0, W - 2 * side), std::max (0, H - 2 * top) };

    if (hideTitle)
    {
        titleHeight = 0.0f;
    }
    else
    {
        const auto font = titleFont (*this);
        titleLabel->setFont (font);
        // The title row is 1.1 times the title font's height; with the title hidden it is 0, and
        // the slots start at the top of the content area.
        titleHeight = 1.1f * font.getHeight();
        titleLabel->setBounds (contentArea.getX(), contentArea.getY(), contentArea.getWidth(), (int) titleHeight);
    }

    // The header switch and the LED are squares the height of the title row, set at the left edge
    // and against the right edge.
    const int square = (int) titleHeight;
    if (headerSwitch != nullptr)
        headerSwitch->setBounds (0, contentArea.getY(), square, square);
    if (led != nullptr)
        led->setBounds ((int) ((float) W - titleHeight), contentArea.getY(), square, square);

    forEachSlot (
        [this] (size_t c, size_t i, juce::Rectangle<int> bounds)
        {
            const auto& item = columns[c].items[i];
            if (auto* control = findContainer (item.parameterIndex))
                control->setBounds (bounds);
            // Alternatives get the same bounds as their slot's primary control, so whichever one
            // the switch rule shows fills the slot.
            for (const int alternative : item.alternatives)
                if (auto* control = findContainer (alternative))
                    control->setBounds (bounds);
        });
}

void Section::paint (juce::Graphics& g)
{
    // Without a background the section paints nothing and shows what lies behind it.
    if (! drawBackground)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float bottom = std::max (0.0f, H - 2.0f);
    // A vertical fade of the section colour from alpha 0x36 at the top to 0x03 at the bottom,
    // inset by one pixel on each side.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x36), 0.0f, 1.0f,
                                             colour.withAlpha ((juce::uint8) 0x03), 0.0f, bottom, false));
    g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, std::max (0.0f, W - 2.0f), bottom));
}
