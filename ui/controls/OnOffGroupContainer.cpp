/*
 * Lays switches out on a grid, with the base passing attach, refresh, colour and greying on to
 * each item it owns. OnOffGroupContainer makes one OnOffContainer per parameter.
 * BitFlagsGroupContainer makes one BitFlagsContainer per bit of a single integer parameter, each
 * of which reads and writes only its own mask. BitFlagsGroupContainer also adds an all-or-nothing
 * action through the host parameter it looks up at attach.
 */
#include "ui/controls/OnOffGroupContainer.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// The max keeps the gap between cells at one pixel or more.
float scaledThickLine (const juce::Component& control)
{
    const auto& metrics = LayoutMetrics::of (control);
    return std::max (1.0f, metrics.scaled (metrics.thickLineWidth));
}

    // A value as a whole number, kept well inside int (and NaN as 0) so every cast is defined.
long long wholeNumber (double v) { return std::isfinite (v) ? (long long) std::clamp (v, -1.0e15, 1.0e15) : 0; }

// Returns the k-th label alone, or no label so the switch keeps its default texts.
std::vector<std::string> oneLabel (const std::vector<std::string>& labels, size_t k)
{
    return k < labels.size() ? std::vector<std::string> { labels[k] } : std::vector<std::string> {};
}
}

//==================================================================================================
OnOffGroupContainerBase::OnOffGroupContainerBase (Parameter* first, const std::string& nameIn)
    : UIContainer (first, nameIn)
{
    pollByTimer = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase() { items.clear(); }

void OnOffGroupContainerBase::addItem (std::unique_ptr<UIContainer> item)
{
    addAndMakeVisible (*item);
    // Margins and title are stripped so the group's grid, not each switch's own frame, sets the
    // spacing.
    item->marginLeft = item->marginRight = item->marginTop = item->marginBottom = false;
    item->hideTitle();
    items.push_back (std::move (item));
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();

    const auto count = (int) items.size();
    // With fewer items than columns, the grid narrows to the item count.
    const int cols = std::min (columns, count);
    if (count == 0 || cols <= 0)
        return;
    const int rows = (count + cols - 1) / cols;

    // Each cell starts g/2 inside the content area and is g smaller than its share, which leaves a
    // gap of g between neighbours. Example: width 200, side margins 10, two columns and g 2 give
    // cells 90 wide; the second starts at 90 + 11 = 101 with width 88.
    const float g = scaledThickLine (*this);
    const float left = getMarginLeft() + g / 2.0f;
    const float top = getMarginTop() + titleHeight + g / 2.0f;
    const float cellWidth = ((float) getWidth() - getMarginLeft() - getMarginRight()) / (float) cols;
    const float cellHeight = ((float) getHeight() - getMarginTop() - getMarginBottom() - titleHeight) / (float) rows;

    for (int k = 0; k < count; ++k)
    {
        const int c = k % cols, r = k / cols;
        // With two columns and 3 switches there are 2 rows, and the last switch (k 2, column 0)
        // gets span 3 % 2 + 1 = 2, the whole row. With 4 switches the last one gets span 1.
        const int span = k == count - 1 ? count % cols + 1 : 1;
        items[(size_t) k]->setBounds ((int) ((float) c * cellWidth + left), (int) ((float) r * cellHeight + top),
                                      (int) ((float) span * cellWidth - g), (int) (cellHeight - g));
        items[(size_t) k]->setVisible (true);
    }
}

void OnOffGroupContainerBase::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& item : items)
        item->attach (state);
}

void OnOffGroupContainerBase::setAccentColour (juce::Colour c)
{
    accentColour = c;
    for (auto& item : items)
        item->setAccentColour (c);
}

void OnOffGroupContainerBase::setInactive (bool v)
{
    UIContainer::setInactive (v);
    for (auto& item : items)
        item->setInactive (v);
}

void OnOffGroupContainerBase::refresh()
{
    for (auto& item : items)
        item->refresh();
}

//==================================================================================================
OnOffGroupContainer::OnOffGroupContainer (const std::vector<Parameter*>& parameters, const std::string& nameIn,
                                          const std::vector<std::string>& labels)
    : OnOffGroupContainerBase (parameters.empty() ? nullptr : parameters.front(), nameIn)
{
    for (size_t k = 0; k < parameters.size(); ++k)
        addItem (std::make_unique<OnOffContainer> (parameters[k], "", oneLabel (labels, k)));
}

OnOffGroupContainer::~OnOffGroupContainer() = default;

//==================================================================================================
BitFlagsContainer::BitFlagsContainer (Parameter* entry, const std::vector<std::string>& labels, int maskIn)
    : OnOffContainer (entry, "", labels), mask (maskIn)
{}

BitFlagsContainer::~BitFlagsContainer()
{
    // The listener goes before this class' part does.
    binding.detach();
}

void BitFlagsContainer::parameterChanged (const juce::String&, float newValue)
{
    // Example: value 5 with mask 4 gives 5 & 4 = 4, on; with mask 2 it gives 0, off. Because of
    // the rounding, 4.6 counts as 5.
    const long long rounded = wholeNumber (std::round ((double) newValue));
    pendingOn.store ((rounded & mask) != 0, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

void BitFlagsContainer::toggle()
{
    if (! binding.isAttached())
    {
        button->setToggleState (pendingOn.load (std::memory_order_relaxed), juce::dontSendNotification);
        return;
    }

    binding.beginTransaction();
    // Whether the bit is set or cleared follows the shown state, not the bit in the host value;
    // the other bits come from the host value truncated. Example: value 5, mask 2 and a switch
    // shown off give 5 | 2 = 7.
    const bool wasOn = pendingOn.load (std::memory_order_relaxed);
    pendingOn.store (! wasOn, std::memory_order_relaxed);

    long long current = wholeNumber (std::trunc ((double) readPlainValue (*binding.hostParameter)));
    current = wasOn ? (current & ~(long long) mask) : (current | mask);
    binding.write ((float) current);
}

//==================================================================================================
int BitFlagsGroupContainer::bitCount (float maximum)
{
    // NaN, infinities and any maximum below 1 give no bits. Example: maximum 7 gives log2 8 = 3
    // bits, and maximum 10 gives trunc(log2 11) = 3.
    if (! std::isfinite (maximum) || maximum < 1.0f)
        return 0;
    return std::min (30, (int) std::trunc (std::log2 ((double) maximum + 1.0)));
}

BitFlagsGroupContainer::BitFlagsGroupContainer (Parameter* entry, const std::string& nameIn,
                                                const std::vector<std::string>& labels)
    : OnOffGroupContainerBase (entry, nameIn)
{
    // Without an entry there are no switches. Switch i gets mask 1 << i, so with 30 bits the
    // largest mask is 1 << 29.
    const int n = entry != nullptr ? bitCount (entry->maximum) : 0;
    for (int i = 0; i < n; ++i)
        addItem (std::make_unique<BitFlagsContainer> (entry, oneLabel (labels, (size_t) i), 1 << i));
}

BitFlagsGroupContainer::~BitFlagsGroupContainer() = default;

void BitFlagsGroupContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    OnOffGroupContainerBase::attach (state);
    // Looked up after the items are attached. It stays nullptr when there is no parameter or the
    // state lacks its ID, and the all-bits action then does nothing.
    hostParameter = parameter != nullptr ? state.getParameter (juce::String (parameter->id)) : nullptr;
}

void BitFlagsGroupContainer::simpleButtonClicked (SimpleButtonContainer*)
{
    if (hostParameter == nullptr)
        return;

    // Example: with a range ending at 15, a value of 15 becomes 0 and a value of 6 becomes 15;
    // exact float equality with the end decides which.
    const float end = hostParameter->getNormalisableRange().end;
    writePlainValue (*hostParameter, readPlainValue (*hostParameter) == end ? 0.0f : end);
}
