/*
 * Builds a menu control from a parameter's text function or from camel-case labels, keeps the
 * chosen position in an atomic that the host listener and the clicks both write, and shows it on
 * the editor's tick. The binding carries writes to the host, and `dirty` tells refresh when the
 * label and popup must follow. Arrows, popup and label are laid out across the area under the
 * title, with the popup covering the full width beneath the arrows.
 */
#include "ui/controls/DropdownListContainer.h"
#include "ui/look/Palette.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
juce::Colour colourFromBits (float bits)
{
    // The float's 32 bits are copied unchanged into an ARGB word; memcpy avoids reading one type
    // through a pointer to another.
    juce::uint32 argb = 0;
    static_assert (sizeof (argb) == sizeof (bits));
    std::memcpy (&argb, &bits, sizeof (argb));
    return juce::Colour (argb);
}
}

juce::String DropdownListContainer::itemTextFromLabel (const std::string& label)
{
    std::string spaced;
    for (size_t i = 0; i < label.size(); ++i)
    {
        // A capital at position 0 gets no blank, and each later capital gets one: "FilterType"
        // becomes "Filter Type", "LFO" becomes "L F O".
        if (i > 0 && label[i] >= 'A' && label[i] <= 'Z')
            spaced += ' ';
        spaced += label[i];
    }
    return juce::String (spaced);
}

DropdownListContainer::DropdownListContainer (ParameterBase* entry, const std::string& nameIn,
                                              const std::vector<std::string>& labels, const std::vector<float>& values)
    : UIContainer (entry, nameIn), choiceParameter (dynamic_cast<Parameter*> (entry))
{
    lookAndFeel.itemColour = juce::Colour (Palette::accent);

    label = std::make_unique<juce::Label>();
    comboBox = std::make_unique<juce::ComboBox>();
    previousArrow = std::make_unique<CustomArrowButton> ("previous", 0.5f, accentColour);
    nextArrow = std::make_unique<CustomArrowButton> ("next", 0.0f, accentColour);
    pollByTimer = true;

    if (choiceParameter != nullptr && choiceParameter->textFunction != nullptr)
    {
        // Both ends of the range are included, so a range of 0 to 3 lists four items.
        for (int i = (int) choiceParameter->minimum; i <= (int) choiceParameter->maximum; ++i)
            items.add (juce::String (choiceParameter->textFunction (i)));
    }
    else
    {
        for (const auto& text : labels)
            items.add (itemTextFromLabel (text));
    }

    // Items past the end of `values` take the accent colour.
    useItemColours = ! singleColour && ! values.empty();
    for (int i = 0; i < items.size(); ++i)
    {
        const auto colour =
            useItemColours && (size_t) i < values.size() ? colourFromBits (values[(size_t) i]) : accentColour;
        // Combo box ids start at 1 because id 0 means nothing is selected, so item i has id i + 1.
        comboBox->getRootMenu()->addColouredItem (i + 1, items[i], colour, true, false, nullptr);
    }

    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    label->setColour (juce::Label::textColourId, accentColour);
    lookAndFeel.itemColour = accentColour;
    comboBox->setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (*label);
    addAndMakeVisible (*comboBox);
    addAndMakeVisible (*previousArrow);
    addAndMakeVisible (*nextArrow);

    previousArrow->onClick = [this] { stepBack(); };
    nextArrow->onClick = [this] { stepForward(); };
    comboBox->onChange = [this] { selectionChanged(); };
}

DropdownListContainer::~DropdownListContainer()
{
    // Detaching comes first so no listener call reaches members that are being torn down.
    binding.detach();

    // An open popup draws with this control's look: it closes before the look goes, whoever
    // deletes the control (an editor closing with its menu open does).
    comboBox->hidePopup();
    // The items are cleared and the look is dropped while the combo box still exists, and only
    // then are the children destroyed.
    comboBox->clear (juce::dontSendNotification);
    comboBox->setLookAndFeel (nullptr);
    previousArrow.reset();
    nextArrow.reset();
    comboBox.reset();
    label.reset();
}

//==================================================================================================
void DropdownListContainer::resized()
{
    UIContainer::resized();

    const float g = 2.0f * scaledThinLineWidth (*this);
    const auto width = (float) getWidth();
    const float h = (float) getHeight() - titleHeight;
    // For example, with a width of 200, a height of 40, a title of 16 and a line width of 1: h =
    // 24, a = min(18, 19.2, 50) = 18, g = 2. The arrows sit at x = 2 and x = 182, and the label at
    // x = 20 is 160 wide and 22 high.
    const float a = showArrows ? std::min ({ 18.0f * scaledThinLineWidth (*this), 0.8f * h, 0.25f * width }) : 0.0f;
    const int top = (int) titleHeight;

    previousArrow->setBounds ((int) g, top, (int) a, (int) h);
    nextArrow->setBounds ((int) (width - a), top, (int) a, (int) h);
    label->setBounds ((int) (a + g), top, (int) (width - 2.0f * a - 2.0f * g), (int) (h - g));
    comboBox->setBounds (0, top, getWidth(), (int) h);
    label->setFont (getUIFont (*this));
}

void DropdownListContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (choiceParameter == nullptr)
    {
        // Without a settable parameter, the next refresh still shows the default position 0.
        dirty.store (true, std::memory_order_release);
        return;
    }
    binding.attach (state, juce::String (choiceParameter->id), *this);
}

void DropdownListContainer::setItemsColour (juce::Colour colour)
{
    // clear() drops the selection, so the shown id is put back after the refill.
    const int shownId = comboBox->getSelectedId();
    comboBox->clear (juce::dontSendNotification);
    for (int i = 0; i < items.size(); ++i)
        comboBox->getRootMenu()->addColouredItem (i + 1, items[i], colour, true, false, nullptr);
    comboBox->setSelectedId (shownId, juce::dontSendNotification);
}

void DropdownListContainer::setAccentColour (juce::Colour c)
{
    // The popup is refilled only when the items share one colour and that colour changed.
    if (! useItemColours && c != accentColour)
        setItemsColour (c);

    accentColour = c;
    // Greying keeps the hue and only lowers alpha to inactiveAlpha.
    const auto shown = inactive ? c.withAlpha ((juce::uint8) CommonLookAndFeel::inactiveAlpha) : c;
    lookAndFeel.itemColour = shown;
    label->setColour (juce::Label::textColourId, shown);
    for (auto* arrow : { previousArrow.get(), nextArrow.get() })
    {
        arrow->arrowColour = shown;
        requestRepaint (*arrow);
    }
}

void DropdownListContainer::setInactive (bool v)
{
    inactive = v;
    restylePending = true;
    // Re-applying the current colour picks up the new greying.
    setAccentColour (accentColour);
}

//==================================================================================================
void DropdownListContainer::parameterChanged (const juce::String&, float newValue)
{
    if (! std::isfinite (newValue))
        return;

    // Rounding maps 2.6 to 3 and -0.4 to 0, and the clamp keeps the int cast in range for any huge
    // finite value.
    selectedIndex.store ((int) std::clamp (std::round ((double) newValue), -1.0e6, 1.0e6), std::memory_order_relaxed);
    // The release pairs with refresh's acquire exchange, so the stored index is visible once the
    // flag is seen.
    dirty.store (true, std::memory_order_release);
}

void DropdownListContainer::refresh()
{
    // Clearing with exchange means a change that lands during this tick raises the flag again for
    // the next one.
    if (! dirty.exchange (false, std::memory_order_acquire))
        return;

    const int index = selectedIndex.load (std::memory_order_relaxed);
    const bool listed = index >= 0 && index < items.size();
    label->setText (listed ? items[index] : juce::String(), juce::dontSendNotification);
    // A position outside the items selects id 0, which shows nothing in the popup.
    comboBox->setSelectedId (listed ? index + 1 : 0, juce::dontSendNotification);
}

void DropdownListContainer::stepForward()
{
    if (! binding.isAttached())
        return;

    int index = selectedIndex.load (std::memory_order_relaxed) + 1;
    // With 3 items, position 2 steps forward to 0.
    if (index >= items.size())
        index = 0;
    selectedIndex.store (index, std::memory_order_relaxed);
    writeSelection();
}

void DropdownListContainer::stepBack()
{
    if (! binding.isAttached())
        return;

    int index = selectedIndex.load (std::memory_order_relaxed) - 1;
    // With 3 items, position 0 steps back to 2.
    if (index < 0)
        index = items.size() - 1;
    selectedIndex.store (index, std::memory_order_relaxed);
    writeSelection();
}

void DropdownListContainer::writeSelection() { binding.write ((float) selectedIndex.load (std::memory_order_relaxed)); }

void DropdownListContainer::selectionChanged()
{
    // Id 0 (nothing selected) gives -1.
    const int chosen = comboBox->getSelectedId() - 1;

    if (! binding.isAttached())
    {
        // Unbound, a choice changes nothing: the popup goes back to what the label shows.
        const int index = selectedIndex.load (std::memory_order_relaxed);
        comboBox->setSelectedId (index >= 0 && index < items.size() ? index + 1 : 0, juce::dontSendNotification);
        return;
    }

    selectedIndex.store (chosen, std::memory_order_relaxed);
    // The host's current plain value is compared after rounding, so choosing the item already set
    // opens no transaction and writes nothing.
    if (std::round (readPlainValue (*binding.hostParameter)) != (float) chosen)
    {
        binding.beginTransaction();
        writeSelection();
    }
}
