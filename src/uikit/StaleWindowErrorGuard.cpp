// The framework declares its windowing system (and with it its display) only to sources that ask
// for Xlib's headers. Like every source that talks to Xlib, it compiles apart from its library's
// batch (brimvale_compile_with_xlib in cmake/BrimvaleLibraries.cmake).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "uikit/StaleWindowErrorGuard.h"

#include "foundation/LogFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

// XESetCloseDisplay, Xlib's call for what is to happen as a connection closes.
#include <X11/Xlibint.h>

#include <atomic>
#include <thread>

namespace vlmr
{
namespace stale_window_error_guard_cpp
{
// The connection whose stale-window errors are swallowed; null once it has closed.
std::atomic<Display*> guarded { nullptr };
// Where every other error goes. Xlib reports its default handler when none was set, so this is
// never null once ours is installed.
std::atomic<XErrorHandler> previous { nullptr };
// Whether our handler is installed or may still be called by one installed after it. Such a
// handler keeps ours as its previous one, so ours must not be installed over it a second time:
// each would pass errors to the other for ever.
std::atomic<bool> in_chain { false };

juce::String describe(const XErrorEvent& event)
{
    return "X error ignored on the editor's connection: BadWindow (request " + juce::String(event.request_code) +
           ", window 0x" + juce::String::toHexString(static_cast<juce::int64>(event.resourceid)) +
           "), a window that no longer exists";
}

XErrorHandler previous_handler()
{
    // Xlib installs ours a moment before it hands the installing thread the handler it replaces;
    // an error reported on another thread in that moment waits for it.
    auto handler = previous.load();
    while (handler == nullptr)
    {
        std::this_thread::yield();
        handler = previous.load();
    }
    return handler;
}

int on_error(Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow && display == guarded.load())
    {
        log_static_line(describe(*event));
        return 0;
    }
    return previous_handler()(display, event);
}

void put_in()
{
    if (in_chain.exchange(true))
        return;
    previous = XSetErrorHandler(on_error);
}

// Xlib offers no way to read the installed handler but to replace it: a handler installed after
// ours is put back at once.
void take_out()
{
    if (! in_chain.load())
        return;
    const auto replaced = XSetErrorHandler(previous.load());
    if (replaced == on_error)
        in_chain = false;
    else
        XSetErrorHandler(replaced);
}

// Called by XCloseDisplay once it has flushed the connection and reported its last errors; the
// connection's memory is freed right after, and another connection may be opened at its address.
int on_close(Display* display, XExtCodes*)
{
    auto* closing = display;
    if (guarded.compare_exchange_strong(closing, nullptr))
        take_out();
    return 0;
}

// A host may unload the library while the framework's connection is still open; a handler left
// installed would then call into code that is gone.
struct TakeOutAtUnload
{
    ~TakeOutAtUnload() { take_out(); }
};

const TakeOutAtUnload take_out_at_unload;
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
    guarded = display;
    put_in();
}
} // namespace vlmr
