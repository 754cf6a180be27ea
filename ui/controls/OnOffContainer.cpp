/*
 * Wraps one switch button around a parameter. The button's click calls toggle. Host changes pass
 * through an atomic value-and-flag pair. refresh copies that state onto the button without sending
 * a notification, so showing a host change never writes it back.
 */
#include "ui/controls/OnOffContainer.h"

#include "parameters/Parameter.h"
#include "ui/widgets/SwitchButton.h"

#include <cmath>

OnOffContainer::OnOffContainer (Parameter* entry, const std::string& nameIn, const std::vector<std::string>& labels)
    : ListenerButtonContainer (entry, nameIn)
{
    button = std::make_unique<SwitchButton>();
    addAndMakeVisible (*button);

    if (labels.size() == 1)
    {
        lookAndFeel.onText = juce::String (labels[0]);
        lookAndFeel.offText = juce::String (labels[0]);
    }
    else if (labels.size() == 2)
    {
        lookAndFeel.onText = juce::String (labels[0]);
        lookAndFeel.offText = juce::String (labels[1]);
    }

    button->setLookAndFeel (&lookAndFeel);
    button->onClick = [this] { toggle(); };
}

OnOffContainer::~OnOffContainer()
{
    // The binding is detached first so no listener call reaches a half-destroyed control, and the
    // look-and-feel is unset before the button goes, as JUCE expects.
    binding.detach();
    button->setLookAndFeel (nullptr);
    button.reset();
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    button->setBounds (getContentBounds());
}

void OnOffContainer::parameterChanged (const juce::String&, float newValue)
{
    // Example: 0.4 rounds to 0 (off) and 0.6 rounds to 1 (on).
    pendingOn.store (std::round (newValue) != 0.0f, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

void OnOffContainer::refresh()
{
    if (dirty.exchange (false, std::memory_order_acquire))
        button->setToggleState (pendingOn.load (std::memory_order_relaxed), juce::dontSendNotification);
}

void OnOffContainer::toggle()
{
    // Unbound, a click changes nothing: the button's own flip is put back.
    if (! binding.isAttached())
    {
        button->setToggleState (pendingOn.load (std::memory_order_relaxed), juce::dontSendNotification);
        return;
    }

    binding.beginTransaction();
    // pendingOn flips at once, so a second click before the host echo inverts the state again
    // instead of writing the same value twice.
    const bool on = ! pendingOn.load (std::memory_order_relaxed);
    pendingOn.store (on, std::memory_order_relaxed);
    binding.write (on ? 1.0f : 0.0f);
}
