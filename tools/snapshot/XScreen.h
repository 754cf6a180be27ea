#pragma once

#include <juce_graphics/juce_graphics.h>

/*
    The X server as a person at the screen sees it: what the screen shows and a mouse click.

    A hosted VST3 editor draws in a window of the module's own (with its own connection to the
    server), so a host cannot snapshot it as a component; it reads the pixels back from the
    server instead. Each call opens and closes its own connection, so these work beside any
    framework's and from any thread.
*/
namespace XScreen
{
    /** The root window's bounds, or an empty rectangle without a display. */
juce::Rectangle<int> screenBounds();

    /** What the screen shows in `area` (which must lie on the screen), as an RGB image; an invalid
        image when the area is off the screen or the server refuses. Windows above others hide
        them, as on a real screen. */
juce::Image capture (juce::Rectangle<int> area);

    /** Moves the pointer to `at` (screen coordinates) and presses and releases a mouse button
        (1 left, 3 right) through the XTest extension; false when that is not available. */
bool click (juce::Point<int> at, int button = 1);

    /** A drag in steps as a hand makes it: press() holds the button down at `at`, moveTo()
        moves the pointer (dragging while a button is held), release() lets the button go. Each
        is false when XTest is not available. */
bool press (juce::Point<int> at, int button = 1);
bool moveTo (juce::Point<int> at);
bool release (int button = 1);

    /** Presses and releases the key of an X keysym name ("Return", "BackSpace", "End", "5",
        "period", "minus"), into whatever window has the keyboard focus; false when XTest is not
        available or the name is not a key of this keyboard. */
bool tapKey (const char* keysymName);

    /** Types printable ASCII text key by key, holding Shift for the characters on a key's second
        level ("?", ":", "A"), into whatever window has the keyboard focus; false when XTest is
        not available or a character is not on this keyboard. */
bool typeText (const juce::String& text);

    /** A bare X server (Xvfb without a window manager) lacks atoms such as WM_PROTOCOLS, which
        JUCE 7.0.5 looks up without creating and then uses as window properties: the first
        top-level window dies with BadAtom. This interns them and holds a connection open, since
        the server forgets its atoms when its last client leaves. Make one before the framework
        first talks to the server (its atoms are looked up once per process) and keep it while
        windows may open; without a display it does nothing. */
class ScopedWindowManagerAtoms
{
public:
    ScopedWindowManagerAtoms();
    ~ScopedWindowManagerAtoms();

        /** Whether the display could be opened ($DISPLAY set and reachable). */
    bool connected() const noexcept { return display != nullptr; }

    ScopedWindowManagerAtoms (const ScopedWindowManagerAtoms&) = delete;
    ScopedWindowManagerAtoms& operator= (const ScopedWindowManagerAtoms&) = delete;

private:
    void* display = nullptr;
};

    /** Where the editor's page button `page` (0..5) sits in a window of this size at the screen's
        origin: the middle of sixth `page` of the width, 47.5 / 360 of the height down (the
        page selector's row below the 35-unit header). */
juce::Point<int> pageButtonCentre (int page, int width, int height);
}
