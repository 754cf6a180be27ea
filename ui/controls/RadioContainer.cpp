/*
 * Lays out one toggle button per choice in one radio group, as a row or a column, and keeps the
 * lit button in step with a parameter across threads. parameterChanged, on any thread, turns the
 * value into a button index, stores it and raises dirty with release; refresh on the tick takes
 * the flag with acquire and lights that button. A click goes through buttonClicked, which ignores
 * the button being turned off and writes the clicked button's value through the binding.
 */
#include "ui/controls/RadioContainer.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"
#include "ui/widgets/SwitchButton.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A host value as a whole number, kept well inside int so the cast is defined.
int wholePart (float value) { return (int) std::clamp (std::trunc ((double) value), -1.0e6, 1.0e6); }
}

RadioContainer::RadioContainer (Parameter* entry, const std::string& nameIn, const std::vector<std::string>& labels)
    : ListenerButtonContainer (entry, nameIn)
{
    lookAndFeel.squareButton = false;

    std::vector<juce::String> texts;
    if (! labels.empty())
    {
        for (const auto& label : labels)
            texts.emplace_back (label);
    }
    else if (entry != nullptr && entry->textFunction != nullptr)
    {
        // Buttons for the whole values minimum..maximum: button k stands for minimum + k.
        firstValue = (int) entry->minimum;
        // With minimum 2 and maximum 5 this makes four buttons for 2, 3, 4 and 5, and firstValue
        // is 2.
        for (int i = firstValue; i <= (int) entry->maximum; ++i)
            texts.emplace_back (entry->textFunction (i));
    }

    for (size_t k = 0; k < texts.size(); ++k)
    {
        auto button = std::make_unique<SwitchButton>();
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setButtonText (texts[k]);
        // One shared group id makes turning any button on turn the others off.
        button->setRadioGroupId (1);
        button->onClick = [this, k] { buttonClicked (k); };
        buttons.push_back (std::move (button));
    }
}

RadioContainer::~RadioContainer()
{
    // The binding goes first, then each button drops its look-and-feel pointer before the buttons
    // are destroyed.
    binding.detach();
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

//==================================================================================================
void RadioContainer::resized()
{
    UIContainer::resized();

    const auto n = (int) buttons.size();
    if (n == 0)
        return;

    const float g = 0.5f * scaledThinLineWidth (*this);
    const float left = getMarginLeft(), right = getMarginRight(), top = getMarginTop(), bottom = getMarginBottom();
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto gaps = (float) (n - 1) * g;

    float w, h;
    if (horizontal)
    {
        // The gaps come out of the width before it is shared: width 200, margins 10 and 10, three
        // buttons and g = 1 give (200 − 20 − 2) / 3 ≈ 59.3, the second button starting near 70.
        w = (width - left - right - gaps) / (float) n;
        h = height - titleHeight - top - bottom;
    }
    else
    {
        w = width - left - right;
        if (squareButtons)
            w = std::min (w, height - titleHeight);
        h = (height - titleHeight - top - bottom - gaps) / (float) n;
    }

    for (int k = 0; k < n; ++k)
    {
        const auto fk = (float) k;
        // Stacked buttons are centred across the width, which shows only when squareButtons has
        // narrowed them.
        const float x = horizontal ? fk * w + fk * g + left : (width - w) * 0.5f;
        const float y = horizontal ? top + titleHeight : top + titleHeight + fk * h + fk * g;
        buttons[(size_t) k]->setBounds ((int) x, (int) y, (int) w, (int) h);
    }
}

//==================================================================================================
void RadioContainer::parameterChanged (const juce::String&, float newValue)
{
    if (! std::isfinite (newValue))
        return;

    const auto n = (int) buttons.size();
    const int index =
        normalised ? (int) std::round ((double) newValue * (double) (n - 1)) : wholePart (newValue) - firstValue;
    pendingIndex.store (index, std::memory_order_relaxed);
    // The index is stored before the release on the flag, so refresh's acquire sees it.
    dirty.store (true, std::memory_order_release);
}

void RadioContainer::refresh()
{
    if (! dirty.exchange (false, std::memory_order_acquire))
        return;

    const int index = pendingIndex.load (std::memory_order_relaxed);
    if (index >= 0 && index < (int) buttons.size())
    {
        buttons[(size_t) index]->setToggleState (true, juce::dontSendNotification);
        shownIndex = index;
    }
}

void RadioContainer::buttonClicked (size_t position)
{
    auto& clicked = *buttons[position];

    // Turning a button on makes the radio group turn the lit one off, with a click message of
    // its own; only the button that is now on speaks for the user.
    if (! clicked.getToggleState())
        return;

    if (! binding.isAttached())
    {
        // Unbound, a click changes nothing: the lit button is put back.
        if (shownIndex >= 0)
            buttons[(size_t) shownIndex]->setToggleState (true, juce::dontSendNotification);
        else
            clicked.setToggleState (false, juce::dontSendNotification);
        return;
    }

    binding.beginTransaction();
    const auto n = buttons.size();
    const float x =
        normalised ? (n > 1 ? (float) position / (float) (n - 1) : 0.0f) : (float) (firstValue + (int) position);
    binding.write (x);
}
