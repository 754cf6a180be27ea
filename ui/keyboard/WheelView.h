#pragma once

#include "ui/keyboard/WheelLookAndFeel.h"

#include <atomic>
#include <memory>

class WheelViewDelegate;

/*
    The pitch wheel (index 0) or the modulation wheel (index 1): a vertical slider over 0..1
    drawn by WheelLookAndFeel. The pitch wheel starts centred and springs back to 0.5 when the
    mouse lets go; the modulation wheel stays where it is left.

    Only the user's moves and the pitch wheel's spring-back reach the delegate. A position the
    processor mirrors from the host (setPendingValue, audio thread) is stored first and flagged
    after; the editor's tick (applyPendingValue) takes the flag with exchange (false) and moves
    the slider without notification, so a host bend is never sent back into the engine late.
*/
class WheelView : public juce::Component, private juce::Slider::Listener
{
public:
    WheelView (WheelViewDelegate* delegate, int index);

    /** A pitch wheel whose last reported position is off centre when the strip goes away (the
        editor closed under the pointer, or before the spring-back's notification ran) reports
        its return to the centre here, so the bend does not stay in the engine. */
    ~WheelView() override;

    /** Audio thread: remembers a mirrored position for the next tick. A position that is not a
        number is dropped; others are kept within 0..1. */
    void setPendingValue (float position) noexcept;

    /** Message thread, once per editor tick: shows the last mirrored position, if one came. */
    void applyPendingValue();

    juce::Slider& getSlider() noexcept { return *slider; }

    void resized() override;

    WheelViewDelegate* delegate = nullptr; // not owned
    WheelLookAndFeel lookAndFeel;
    const int index;
    std::atomic<float> pendingValue { 0.0f };
    std::atomic<bool> hasPendingValue { false };

    static_assert (std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                   "the audio thread writes the pending position");

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    std::unique_ptr<juce::Slider> slider;
    float lastReported = 0.5f; // the pitch wheel's last position sent to the delegate

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelView)
};
