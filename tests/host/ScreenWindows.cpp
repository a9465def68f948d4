#include "host/ScreenWindows.h"

// Xlib's macros clash with the test framework's names, so they stay in this file.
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
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                shown.push_back({ attributes.x, attributes.y, attributes.width, attributes.height });
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}
} // namespace vlmr::test
