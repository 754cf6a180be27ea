/*
 * Wraps one vertical 0..1 slider, drawn by its own look, between the delegate and the processor's
 * mirror. User moves and the async spring-back arrive in sliderValueChanged, which records
 * lastReported and reports them; mirrored positions go through the atomic pair and are shown with
 * dontSendNotification, so they never reach the delegate.
 */
#include "ui/keyboard/WheelView.h"

#include "ui/keyboard/WheelViewDelegate.h"

#include <cmath>

WheelView::WheelView (WheelViewDelegate* d, int wheelIndex)
    : delegate (d), index (wheelIndex), slider (std::make_unique<juce::Slider>())
{
    slider->setLookAndFeel (&lookAndFeel);
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider->setRange (0.0, 1.0, 0.0);
    slider->addListener (this);
    addAndMakeVisible (*slider);
    // Set without notification, so lastReported's 0.5 still matches the slider and nothing is sent
    // at startup.
    if (index == 0)
        slider->setValue (0.5, juce::dontSendNotification);
}

WheelView::~WheelView()
{
    if (index == 0 && lastReported != 0.5f && delegate != nullptr)
        delegate->wheelMoved (0, 0.5f);

    slider->removeListener (this);
    slider->setLookAndFeel (nullptr);
    slider.reset(); // before the look it was drawn with
}

void WheelView::setPendingValue (float position) noexcept
{
    if (std::isnan (position))
        return;
    // Value first with relaxed, flag second with release, so applyPendingValue's acquire exchange
    // sees this value or a later one.
    pendingValue.store (juce::jlimit (0.0f, 1.0f, position), std::memory_order_relaxed);
    hasPendingValue.store (true, std::memory_order_release);
}

void WheelView::applyPendingValue()
{
    if (hasPendingValue.exchange (false, std::memory_order_acquire))
        slider->setValue (pendingValue.load (std::memory_order_relaxed), juce::dontSendNotification);
}

void WheelView::resized() { slider->setBounds (0, 0, getWidth(), getHeight()); }

void WheelView::sliderValueChanged (juce::Slider*)
{
    lastReported = (float) slider->getValue();
    if (delegate != nullptr)
        delegate->wheelMoved (index, lastReported);
}

void WheelView::sliderDragEnded (juce::Slider*)
{
    // Reported like a user move once the message loop runs, so the engine hears the pitch wheel
    // come back to rest.
    if (index == 0)
        slider->setValue (0.5, juce::sendNotificationAsync);
}
