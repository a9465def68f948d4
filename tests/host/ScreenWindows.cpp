/*
 * Asks the X server about its windows over a connection of its own, opened and closed inside each
 * call, so the two functions share no state and need no call order. One lists the viewable direct
 * children of the root window with their geometry; the other reads the root's
 * _NET_SUPPORTING_WM_CHECK property.
 */
#include "host/ScreenWindows.h"

// Xlib's macros clash with the test framework's names, so they stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vlmr::test
{
std::vector<ScreenWindow> shown_windows()
{
    std::vector<ScreenWindow> shown;
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists only the root's direct children, so windows nested inside them are not
    // counted; the children array it allocates is released with XFree.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            // A child whose attributes cannot be read is skipped. IsViewable also needs every
            // ancestor mapped, and x and y are relative to the parent, which here is the root, so
            // they are screen pixels.
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                shown.push_back({ attributes.x, attributes.y, attributes.width, attributes.height });
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}

bool window_manager_runs()
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // With only-if-exists set to True, a name nobody has interned gives None, and the property is
    // then not read at all.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool runs = false;
    if (check != None)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &left, &data) == Success)
        {
            // A missing property or one of another type than XA_WINDOW returns no items, so this
            // is true only when the root holds a window id there.
            runs = count == 1;
            if (data != nullptr)
                XFree(data);
        }
    }
    XCloseDisplay(display);
    return runs;
}
} // namespace vlmr::test
