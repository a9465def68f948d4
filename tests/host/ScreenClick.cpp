/*
 * Drives the X server through the XTest extension to fake pointer moves, left-button presses and
 * key taps. Each function opens its own display connection, sends its events, flushes and closes
 * the connection. Each returns false when no display can be opened, and the key function also
 * returns false when the character has no keycode.
 */
#include "host/ScreenClick.h"

// Xlib's macros clash with the test framework's names, so they stay in this file.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vlmr::test
{
bool click_screen(int x, int y)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // Screen -1 moves the pointer on the current screen.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    // Button 1 is pressed and then released, which makes one click.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool move_screen_pointer(int x, int y)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool set_screen_button(bool down)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool type_screen_key(char key)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // The character's byte value is used as its keysym; newline is mapped to Return and space to
    // XK_space.
    KeySym symbol = static_cast<KeySym>(static_cast<unsigned char>(key));
    if (key == '\n')
        symbol = XK_Return;
    else if (key == ' ')
        symbol = XK_space;
    const auto code = XKeysymToKeycode(display, symbol);
    // Keycode 0 means the current keymap has no key for the symbol, so nothing is sent and false
    // is returned.
    const bool known = code != 0;
    if (known)
    {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
    XCloseDisplay(display);
    return known;
}
} // namespace vlmr::test
