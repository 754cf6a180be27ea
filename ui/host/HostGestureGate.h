#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <utility>
#include <vector>

/*
    Where the user's gestures meet the host: every begin and end of a gesture on one of the
    processor's parameters goes through here, on the message thread.

    A host may restore a state from a thread of its own. For as long as a restore runs, the VST3
    wrapper passes nothing the message thread sends on to the host: a begin, a change or an end
    sent then is lost, and the host is left with a gesture that never ends, a second begin, or
    changes outside any gesture. So while a restore runs (`restoreRunning`), begins and ends
    are held back here; once none runs, the host is told what it missed, before the next change
    and at the editor's next frame. A gesture that began and ended within one restore never
    reaches the host at all. The restore itself is counted from the first thing it does, so that
    a restore that waits for the state lock while a randomisation or an undo finishes holds that
    action's ends back too.

    Two actions holding the same parameter at once (a drag and an undo) are one gesture to the
    host: it begins with the first and ends with the last.

    restoreStarted()/restoreFinished() on any thread; everything else on the message thread.
*/
class HostGestureGate
{
public:
    HostGestureGate() = default;

    /** A host parameter that knows the HostGestureGate of its processor: what ChangeGesture asks
        of every parameter it writes. The processor's own parameters are of this kind. */
    class Route
    {
    public:
        virtual ~Route() = default;
        virtual HostGestureGate& gestureGate() const noexcept = 0;
    };

    /** A framework parameter class made a Route to `gestures`. */
    template <typename Parameter>
    class RoutedParameter final : public Parameter, public Route
    {
    public:
        template <typename... Arguments>
        explicit RoutedParameter (HostGestureGate& g, Arguments&&... arguments)
            : Parameter (std::forward<Arguments> (arguments)...), gestures (g)
        {}

        HostGestureGate& gestureGate() const noexcept override { return gestures; }

    private:
        HostGestureGate& gestures;
    };

    /** The HostGestureGate a parameter's gestures go through, or null for a parameter of another
        processor (whose gestures go to its host directly). */
    static HostGestureGate* of (const juce::AudioProcessorParameter&);

    /** One more action holds the parameter: the host hears a begin unless one holds it already. */
    void begin (juce::AudioProcessorParameter&);

    /** One action fewer holds the parameter: the host hears the end when none holds it any more. */
    void end (juce::AudioProcessorParameter&);

    /** Tells the host the begins and ends a restore held back, unless one still runs. Called
        before each change an action sends, and on every frame of the editor. */
    void catchUp();

    /** A restore (on any thread) runs between these two calls. */
    void restoreStarted() noexcept { restoresRunning.fetch_add (1, std::memory_order_acq_rel); }
    void restoreFinished() noexcept { restoresRunning.fetch_sub (1, std::memory_order_acq_rel); }
    bool restoreRunning() const noexcept { return restoresRunning.load (std::memory_order_acquire) > 0; }

    class ScopedRestore
    {
    public:
        explicit ScopedRestore (HostGestureGate& g) : gestures (g) { gestures.restoreStarted(); }
        ~ScopedRestore() { gestures.restoreFinished(); }

    private:
        HostGestureGate& gestures;
        JUCE_DECLARE_NON_COPYABLE (ScopedRestore)
    };

private:
    struct Held
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        int actions = 0;       // the actions holding the parameter now
        bool told = false;     // the host has heard the begin and not yet the end
    };

    Held& heldFor (juce::AudioProcessorParameter&);
    void tell (Held&);

    std::vector<Held> held;  // by parameter index
    bool heldBack = false;   // a restore kept something from the host
    std::atomic<int> restoresRunning { 0 };

    JUCE_DECLARE_NON_COPYABLE (HostGestureGate)
};
