#pragma once

#include "ui/keyboard/InstrumentProcessorDelegate.h"
#include "ui/keyboard/KeyboardView.h"
#include "ui/keyboard/WheelView.h"

#include <atomic>
#include <memory>

class WheelViewDelegate;

/*
    The performance strip at the bottom of the instrument editor: the pitch wheel, the modulation
    wheel and the 128-key keyboard side by side.

    It plays in one direction and shows in the other. Mouse presses on the keys and the user's
    wheel moves go to the delegates (the editor, which turns them into MIDI). The processor
    mirrors the host's notes and wheels into it through InstrumentProcessorDelegate on the audio
    thread; those calls only store atomics (no allocation, no lock, no drawing), and refresh(),
    run by the editor's tick on the message thread, turns them into repaints and wheel
    positions: one repaint per changed key and one position per wheel per tick, however many
    messages came in between.

    The editor hands the processor this view after building it and takes it back (the processor
    waits until no mirror call is still inside) before deleting it.
*/
class PerformanceView : public juce::Component, public InstrumentProcessorDelegate
{
public:
    PerformanceView (KeyboardKeyDelegate* keyDelegate, WheelViewDelegate* wheelDelegate);
    ~PerformanceView() override;

    //==============================================================================================
    // Mirror, audio thread. A note outside 0..127 is dropped.
    void noteOn (int note, bool secondary) override;
    void noteOff (int note, bool secondary) override;
    void pitchWheelMoved (float position) override;
    void modWheelMoved (float position) override;

    /** The editor's tick, message thread: repaints each key marked since the last tick, then
        shows each wheel's mirrored position (without reporting it as a user move). */
    void refresh();

    /** Message thread: whether a mirror call came since the last look; the look clears it. The
        editor asks on every frame, so a strip nothing plays costs its tick nothing. */
    bool takeMirrored() noexcept { return mirrored.exchange (false, std::memory_order_acquire); }

    //==============================================================================================
    KeyboardView& getKeyboard() noexcept { return *keyboard; }
    WheelView& getPitchWheel() noexcept { return *pitchWheel; }
    WheelView& getModWheel() noexcept { return *modWheel; }

    void resized() override;

    const int margin = 2; // device pixels, not scaled
    int wheelWidth = 24;  // recomputed by every layout

private:
    void setPressed (int note, bool secondary, bool pressed) noexcept;

    // Declared in this order so they are destroyed modulation wheel, pitch wheel, keyboard.
    std::unique_ptr<KeyboardView> keyboard;
    std::unique_ptr<WheelView> pitchWheel;
    std::unique_ptr<WheelView> modWheel;

    // Raised (with release) after every mirror call's own stores, so the tick that a frame runs
    // on seeing it finds the keys and wheels it marked.
    std::atomic<bool> mirrored { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceView)
};
