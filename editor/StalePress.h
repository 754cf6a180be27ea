#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    A press whose release never came. When a host closes the editor while a mouse button is held
    on it, the button's release goes to no window of ours, and the framework still holds that
    button down: the next press on a reopened editor changes nothing in its eyes, so the user's
    first click is lost (a drag with nothing under it, then a release).

    The editor's tick finds such a press (a drag whose component is gone while the system says
    no button is down) and lets it go through the editor's own window, at a point outside it, so
    no control hears a release it never had a press for. Message thread.
*/
namespace StalePress
{
    /** Releases every stale press; the editor must be on the screen (nothing happens before). */
void release (juce::Component& editor);
}
