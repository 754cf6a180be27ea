/*
 * Puts the pitch wheel (index 0), the modulation wheel (index 1) and the keyboard side by side,
 * and carries the processor's mirrored state to the message thread. Mirror calls only write
 * atomics: a key's pressed flag and repaint mark, or a wheel's pending position, then the shared
 * mirrored flag. refresh consumes the marks and positions.
 */
#include "ui/keyboard/PerformanceView.h"

PerformanceView::PerformanceView (KeyboardKeyDelegate* keyDelegate, WheelViewDelegate* wheelDelegate)
    : keyboard (std::make_unique<KeyboardView> (keyDelegate)),
      pitchWheel (std::make_unique<WheelView> (wheelDelegate, 0)),
      modWheel (std::make_unique<WheelView> (wheelDelegate, 1))
{
    addAndMakeVisible (*keyboard);
    addAndMakeVisible (*pitchWheel);
    addAndMakeVisible (*modWheel);
}

PerformanceView::~PerformanceView() = default;

void PerformanceView::setPressed (int note, bool secondary, bool pressed) noexcept
{
    // The processor passes data bytes unchecked: nothing outside the keys is indexed.
    if (note < 0 || (float) note >= keyboard->keyCount)
        return;
    auto& k = keyboard->key (note);
    (secondary ? k.isSecondaryPressed : k.isPressed).store (pressed, std::memory_order_relaxed);
    k.needsRepaint.store (true, std::memory_order_release);
    mirrored.store (true, std::memory_order_release);
}

void PerformanceView::noteOn (int note, bool secondary) { setPressed (note, secondary, true); }

void PerformanceView::noteOff (int note, bool secondary) { setPressed (note, secondary, false); }

void PerformanceView::pitchWheelMoved (float position)
{
    pitchWheel->setPendingValue (position);
    mirrored.store (true, std::memory_order_release);
}

void PerformanceView::modWheelMoved (float position)
{
    modWheel->setPendingValue (position);
    mirrored.store (true, std::memory_order_release);
}

void PerformanceView::refresh()
{
    for (int note = 0; note < keyboard->size(); ++note)
    {
        auto& k = keyboard->key (note);
        if (k.needsRepaint.exchange (false, std::memory_order_acquire))
            k.repaint();
    }
    pitchWheel->applyPendingValue();
    modWheel->applyPendingValue();
}

void PerformanceView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int m = margin;
    // With w 1000 each wheel slot is 20: the pitch wheel sits at x 2 and the mod wheel at 22, each
    // 16 wide, and the keyboard runs from 42 for 956, leaving the margin at the right.
    wheelWidth = (int) ((float) w * 0.02f);

    pitchWheel->setBounds (m, 2 * m, wheelWidth - 2 * m, h - 3 * m);
    modWheel->setBounds (wheelWidth + m, 2 * m, wheelWidth - 2 * m, h - 3 * m);
    keyboard->setBounds (2 * wheelWidth + m, 2 * m, w - 2 * (wheelWidth + m), h - 3 * m);
}
