// The framework declares its windowing system (and with it its display) only to sources that ask
// for Xlib's headers. Like every source that talks to Xlib, it compiles apart from its library's
// batch (brimvale_compile_with_xlib in cmake/BrimvaleLibraries.cmake).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "uikit/StaleWindowErrorGuard.h"

#include "foundation/LogFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

// XESetCloseDisplay, Xlib's call for what is to happen as a connection closes, and the installed
// error handler with the lock Xlib changes it under.
#include <X11/Xlibint.h>

#include <dlfcn.h>
#include <link.h>

#include <atomic>

namespace vlmr
{
namespace stale_window_error_guard_cpp
{
// The connection whose stale-window errors are swallowed; null once it has closed.
std::atomic<Display*> guarded { nullptr };
// The handler installed before ours, exactly as Xlib held it: null where none was ever set.
std::atomic<XErrorHandler> previous { nullptr };
// Whether our handler is installed or may still be called by one installed after it. Such a
// handler keeps ours as its previous one, so ours must not be installed over it a second time:
// each would pass errors to the other for ever.
std::atomic<bool> in_chain { false };
// The stale-window errors of the guarded connection so far. A window manager that hands the focus
// through windows it destroys at once raises hundreds a second: the first few get a line each,
// the rest a count when the connection closes.
std::atomic<int> ignored { 0 };
constexpr int lines_a_connection = 5;

juce::String describe(const XErrorEvent& event)
{
    return "X error ignored on the editor's connection: BadWindow (request " + juce::String(event.request_code) +
           ", window 0x" + juce::String::toHexString(static_cast<juce::int64>(event.resourceid)) +
           "), a window that no longer exists";
}

void log_unlisted(int ignored_in_all)
{
    if (ignored_in_all > lines_a_connection)
        log_static_line(
            "X errors ignored on the editor's connection: " + juce::String(ignored_in_all - lines_a_connection) +
            " more about windows that no longer exist, not logged one by one");
}

// Where every error but ours goes: the handler before ours, or what Xlib itself does when no
// handler was ever set.
int pass_on(Display* display, XErrorEvent* event)
{
    if (const auto handler = previous.load())
        return handler(display, event);
    return _XDefaultError(display, event);
}

// Reads only atomics and the event: Xlib may report an error on any thread.
int on_error(Display* display, XErrorEvent* event)
{
    if (event->error_code != BadWindow || display != guarded.load())
        return pass_on(display, event);
    if (++ignored <= lines_a_connection)
        log_static_line(describe(*event));
    return 0;
}

// Xlib changes the installed handler (XSetErrorHandler) under its global lock. Holding that lock
// makes "is ours the installed one? then put the one before back" a single step against every
// other thread's XSetErrorHandler, such as a library's short trap: set a handler, make a request,
// restore. No Xlib call may be made while it is held: the lock is not recursive.
class InstalledHandler
{
public:
    InstalledHandler() { _XLockMutex(_Xglobal_lock); }
    ~InstalledHandler() { _XUnlockMutex(_Xglobal_lock); }

    XErrorHandler get() const { return _XErrorFunction; }
    void set(XErrorHandler handler) { _XErrorFunction = handler; }

    InstalledHandler(const InstalledHandler&) = delete;
    InstalledHandler& operator=(const InstalledHandler&) = delete;
};

// A handler installed above ours keeps ours as its previous one and may outlive our take-out, as
// may a thread that has just read ours as the installed one. Once ours has been installed, this
// library therefore stays loaded for the rest of the process: an unload would leave such a chain
// ending in unmapped code. A program is never unloaded, so only a shared library needs it.
bool stay_loaded()
{
    Dl_info info {};
    link_map* library = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&on_error), &info, reinterpret_cast<void**>(&library), RTLD_DL_LINKMAP) == 0 ||
        library == nullptr)
        return false;
    if (library->l_name == nullptr || library->l_name[0] == '\0')
        return true;
    // The handle is never closed: it is what keeps the library.
    return dlopen(library->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

void put_in()
{
    if (in_chain.load())
        return;
    // Before the lock: the loader's own lock must never be taken inside Xlib's.
    if (! stay_loaded())
    {
        log_static_error("the editor's X connection stays unguarded: the plug-in could not keep itself loaded");
        return;
    }
    InstalledHandler installed;
    previous = installed.get();
    installed.set(on_error);
    in_chain = true;
}

// Puts the handler before ours back, exactly as it was, if ours is still the installed one. One
// installed above ours stays where it is, and ours with it, in its chain: ours then passes every
// error on until it is the installed one again at a later close, or the process exits.
void take_out()
{
    InstalledHandler installed;
    if (! in_chain.load() || installed.get() != on_error)
        return;
    installed.set(previous.load());
    in_chain = false;
}

// Called by XCloseDisplay once it has synced the connection and reported the errors of every
// request made on it; the connection's memory is freed right after, and another connection may be
// opened at its address. Close procedures of other extensions may run after this one and make
// requests of their own: Xlib syncs once more after the last of them, and those requests' errors,
// which are theirs and not a stale window's, go to the handler installed then.
int on_close(Display* display, XExtCodes*)
{
    auto* closing = display;
    if (guarded.compare_exchange_strong(closing, nullptr))
    {
        log_unlisted(ignored.exchange(0));
        take_out();
    }
    return 0;
}

// The library stays loaded once the handler went in, so this runs as the process exits: a host's
// own exit handlers may still meet X errors, which then reach its handler directly.
struct TakeOutAtExit
{
    ~TakeOutAtExit() { take_out(); }
};

const TakeOutAtExit take_out_at_exit;
} // namespace stale_window_error_guard_cpp

void StaleWindowErrorGuard::guard_framework_display()
{
    auto* windowing = juce::XWindowSystem::getInstance();
    if (windowing != nullptr && windowing->isX11Available())
        guard_display(windowing->getDisplay());
}

void StaleWindowErrorGuard::guard_display(Display* display)
{
    using namespace stale_window_error_guard_cpp;
    if (display == nullptr || guarded.load() == display)
        return;
    // The extension codes only give the close procedure a slot of its own among the connection's.
    auto* codes = XAddExtension(display);
    if (codes == nullptr)
        return;
    XESetCloseDisplay(display, codes->extension, on_close);
    log_unlisted(ignored.exchange(0));
    guarded = display;
    put_in();
}
} // namespace vlmr
