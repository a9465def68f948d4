#include <X11/Xlib.h>

namespace vlmr::test
{
namespace x_server_atoms_cpp
{
// JUCE looks its window-manager atoms up with "only if it exists" and sets WM_PROTOCOLS on every
// window it makes without checking it; on a fresh Xvfb with no window manager nothing has
// interned that name yet, so the first window fails with BadAtom (X_ChangeProperty, atom 0).
// A window manager interns these names on a real desktop; here we do, before JUCE opens its
// display, and keep our connection open so that the server does not reset and forget them.
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        const char* names[] = { "WM_PROTOCOLS",        "WM_TAKE_FOCUS",   "WM_DELETE_WINDOW",
                                "_NET_WM_PING",        "WM_CHANGE_STATE", "WM_STATE",
                                "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",   "_NET_WM_STATE_HIDDEN" };
        for (const char* name : names)
            XInternAtom(display, name, False);
        XSync(display, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    Display* display = nullptr;
};

const WindowManagerAtoms interned_before_juce;
} // namespace x_server_atoms_cpp
} // namespace vlmr::test
