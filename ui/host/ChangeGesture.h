#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/*
    One user action as a host records it: begin, the changes, end, on every host parameter the
    action changes. Hosts write automation in touch and latch modes only inside a gesture, so a
    drag holds one of these from press to release.

    A parameter's gesture begins just before its first change, or at begin() for a drag that
    holds the host's touch from the press on, and every gesture begun ends at end() or when this
    object goes: a control deleted mid-drag, as when the host closes the editor, never leaves a
    host's gesture open. The parameters must outlive it (the processor outlives its editor).
    The processor's own parameters reach the host through its HostGestureGate, which holds begins
    and ends back while a host restores a state on a thread of its own. Message thread.
*/
class ChangeGesture
{
public:
    ChangeGesture() = default;
    ~ChangeGesture() { end(); }

    /** Begins the parameter's gesture now, unless this action has begun it already. */
    void begin (juce::RangedAudioParameter&);

    /** Begins the parameter's gesture unless this action has begun it, and makes sure the host
        has heard that begin before the change that follows. */
    void beforeChange (juce::RangedAudioParameter&);

    /** Sets the host parameter to the plain value (snapped to a legal value) inside this
        action's gesture on it, unless it holds that value already: values are compared as the
        0..1 proportions the host stores, within 1e-6, far below any step of any range (the
        framework's approximatelyEqual never matches two negative values). A value that is not a
        number is ignored. */
    void write (juce::RangedAudioParameter&, float plainValue);

    /** Sets the parameter's 0..1 proportion (when it differs exactly) inside this action. */
    void writeProportion (juce::RangedAudioParameter&, float proportion);

    /** Ends every gesture this action began, in the order they began. */
    void end();

    bool isOpen() const noexcept { return ! begun.empty(); }

private:
    std::vector<juce::RangedAudioParameter*> begun;

    JUCE_DECLARE_NON_COPYABLE (ChangeGesture)
};
