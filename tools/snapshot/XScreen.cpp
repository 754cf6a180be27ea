/*
 * Reads back and drives the X server a person at the screen would see, each free function on its
 * own connection from open(), whose unique_ptr closes it on every return path. capture copies a
 * region of the root window pixel by pixel into an RGB image, decoding each pixel with the image's
 * channel masks. The input functions route their XTest calls through withXTest, which checks for
 * the extension first and flushes the faked events before the connection closes.
 * ScopedWindowManagerAtoms is the one piece that keeps a connection open, for its whole lifetime.
 */
#include "tools/snapshot/XScreen.h"

// After the framework's headers: Xlib defines macros (Bool, None, Status) that clash with names
// inside them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace XScreen
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr open() { return DisplayPtr (XOpenDisplay (nullptr)); }

        // Position of the lowest set bit of a channel mask, and the channel's value scaled to 8 bits.
int channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask has no set bit, so the shift loop below would never end; such a channel reads as
    // 0.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long max = mask >> shift;
    // max is the channel's full-scale value, so every reading lands in 0..255. For a mask of
    // 0xF800 the shift is 11 and max is 31: a field of 31 gives 255, and one of 16 gives 16 * 255
    // / 31 = 131.
    return (int) (((pixel & mask) >> shift) * 255 / max);
}
}

juce::Rectangle<int> screenBounds()
{
    const auto display = open();
    if (display == nullptr)
        return {};
    const int screen = DefaultScreen (display.get());
    return { 0, 0, DisplayWidth (display.get(), screen), DisplayHeight (display.get(), screen) };
}

juce::Image capture (juce::Rectangle<int> area)
{
    const auto display = open();
    if (display == nullptr || area.isEmpty())
        return {};

    const int screen = DefaultScreen (display.get());
    const juce::Rectangle<int> root (0, 0, DisplayWidth (display.get(), screen), DisplayHeight (display.get(), screen));
    // XGetImage refuses a rectangle that reaches outside the window it reads, so such an area is
    // turned away before the request.
    if (! root.contains (area))
        return {};

        // Everything other clients have drawn so far, before the read.
    XSync (display.get(), False);
    // ZPixmap packs every plane (AllPlanes) into one value per pixel, which the channel masks
    // below pick apart.
    auto* ximage = XGetImage (display.get(), RootWindow (display.get(), screen), area.getX(), area.getY(),
                              (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (ximage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // XGetPixel takes coordinates relative to the image that was read, so (0, 0) here
                // is the area's top-left corner.
                const auto p = XGetPixel (ximage, x, y);
                out.setPixelColour (x, y,
                                    juce::Colour ((juce::uint8) channel (p, ximage->red_mask),
                                                  (juce::uint8) channel (p, ximage->green_mask),
                                                  (juce::uint8) channel (p, ximage->blue_mask)));
            }
    }
    XDestroyImage (ximage);
    return image;
}

namespace
{
        // Opens a connection, runs `fake` on it when the server has XTest and sends what it
        // faked before closing; false when there is no display or no XTest, or `fake` refused.
template <typename Fake>
bool withXTest (Fake&& fake)
{
    const auto display = open();
    if (display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return false;

    // XSync runs even when fake returned false, so events it queued before refusing, such as
    // characters typed before an unmappable one, still reach the server.
    const bool faked = fake (display.get());
    XSync (display.get(), False);
    return faked;
}
}

bool click (juce::Point<int> at, int button)
{
    return withXTest (
        [&] (Display* d)
        {
            // The pointer moves before the press so the button event lands where `at` is;
            // CurrentTime (0) as the delay argument fakes each event without waiting.
            XTestFakeMotionEvent (d, DefaultScreen (d), at.x, at.y, CurrentTime);
            XTestFakeButtonEvent (d, (unsigned) button, True, CurrentTime);
            XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
            return true;
        });
}

bool press (juce::Point<int> at, int button)
{
    return withXTest (
        [&] (Display* d)
        {
            XTestFakeMotionEvent (d, DefaultScreen (d), at.x, at.y, CurrentTime);
            // The button stays held after this connection closes; moveTo then reports motion with
            // it down, and release with the same button ends the drag.
            XTestFakeButtonEvent (d, (unsigned) button, True, CurrentTime);
            return true;
        });
}

bool moveTo (juce::Point<int> at)
{
    return withXTest (
        [&] (Display* d)
        {
            XTestFakeMotionEvent (d, DefaultScreen (d), at.x, at.y, CurrentTime);
            return true;
        });
}

bool release (int button)
{
    return withXTest (
        [&] (Display* d)
        {
            XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
            return true;
        });
}

bool tapKey (const char* keysymName)
{
    return withXTest (
        [&] (Display* d)
        {
            // An unknown name gives NoSymbol, and a keysym that no key of this keyboard produces
            // gives keycode 0; both refuse without faking anything.
            const auto keysym = XStringToKeysym (keysymName);
            const auto keycode = keysym != NoSymbol ? XKeysymToKeycode (d, keysym) : 0;
            if (keycode == 0)
                return false;
            XTestFakeKeyEvent (d, keycode, True, CurrentTime);
            XTestFakeKeyEvent (d, keycode, False, CurrentTime);
            return true;
        });
}

bool typeText (const juce::String& text)
{
    return withXTest (
        [&] (Display* d)
        {
            const auto shift = XKeysymToKeycode (d, XStringToKeysym ("Shift_L"));

            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            {
                // Printable ASCII characters are their own keysyms.
                const auto c = *p;
                if (c < 0x20 || c > 0x7e)
                    return false;
                const auto keysym = (KeySym) c;
                const auto keycode = XKeysymToKeycode (d, keysym);
                if (keycode == 0)
                    return false;

                // The character on the key's second level ("?" over "/", "A" over "a") wants Shift.
                const bool shifted = XkbKeycodeToKeysym (d, keycode, 0, 0) != keysym;
                if (shifted && shift == 0)
                    return false;
                // Shift goes down before the key and up after it, so the server sees the key only
                // while Shift is held.
                if (shifted)
                    XTestFakeKeyEvent (d, shift, True, CurrentTime);
                XTestFakeKeyEvent (d, keycode, True, CurrentTime);
                XTestFakeKeyEvent (d, keycode, False, CurrentTime);
                if (shifted)
                    XTestFakeKeyEvent (d, shift, False, CurrentTime);
            }
            return true;
        });
}

ScopedWindowManagerAtoms::ScopedWindowManagerAtoms()
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return;

        // Every atom the framework looks up without creating when it first connects; it writes or
        // reads some of them on every top-level window whether they exist or not.
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (d, name, False);
    // False as only_if_exists makes XInternAtom create each missing atom; XSync waits until the
    // server has done so before the connection is kept.
    XSync (d, False);
    display = d;
}

ScopedWindowManagerAtoms::~ScopedWindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

juce::Point<int> pageButtonCentre (int page, int width, int height)
{
    // Example: page 2 in a 600 by 720 window gives x = 2.5 * 600 / 6 = 250 and y = 47.5 * 720 /
    // 360 = 95.
    return { (int) (((double) page + 0.5) * width / 6.0), (int) (47.5 * height / 360.0) };
}
}
