// The plug-in's X error handler as the host's process sees it once the plug-in is gone. Talks to
// Xlib: compiled apart from the runner's batch (tests/host/CMakeLists.txt), so that Xlib's macros
// reach no other test.

// Before Xlib's headers, whose macros (None, Bool...) clash with the test framework's names.
#include <gtest/gtest.h>

#include "host/PluginHost.h"
#include "host/RawViewHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <cstdlib>

namespace vlmr::test::error_handler_chain_host_tests_cpp
{
// Exit codes of the process the test runs in.
constexpr int reached_the_host = 0;
constexpr int editor_did_not_open = 2;
constexpr int plug_in_unloaded = 3;
constexpr int error_lost = 4;

// The host's own handler, which the test records instead of ending the process.
int errors_reaching_the_host = 0;

int host_handler(Display*, XErrorEvent*)
{
    ++errors_reaching_the_host;
    return 0;
}

// A toolkit's handler, installed while the editor is open and passing every error on to the one
// it replaced: the plug-in's. It stays installed after the plug-in is gone, as a host's does.
XErrorHandler below_toolkit = nullptr;

int toolkit_handler(Display* display, XErrorEvent* event)
{
    return below_toolkit(display, event);
}

bool bundle_still_mapped()
{
    const auto library = PluginHost::bundle().getChildFile("Contents/x86_64-linux/Brimvale.so").getFullPathName();
    return dlopen(library.toRawUTF8(), RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

// BadWindow on the host's own connection: no business of the plug-in's.
void raise_error_on_a_host_connection()
{
    auto* display = XOpenDisplay(nullptr);
    const auto root = RootWindow(display, DefaultScreen(display));
    const auto window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XMapWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
}

void open_and_unload_the_plug_in_under_a_later_handler()
{
    // The host's framework installs a handler of its own as it connects to the display; the
    // recording one goes over it.
    juce::Desktop::getInstance().getDisplays();
    XSetErrorHandler(host_handler);
    {
        const RawViewHost host({ 100, 100, 560, 400 }, false);
        if (! host.is_open())
            std::_Exit(editor_did_not_open);
        below_toolkit = XSetErrorHandler(toolkit_handler);
    }
    if (! bundle_still_mapped())
        std::_Exit(plug_in_unloaded);
    raise_error_on_a_host_connection();
    std::_Exit(errors_reaching_the_host == 1 ? reached_the_host : error_lost);
}

// The toolkit's handler still passes errors to the plug-in's after the host has closed the
// editor, released the plug-in and unloaded its module: the plug-in stays loaded once its handler
// has been installed, and passes them on to the host's.
TEST(ErrorHandlerChain, AHandlerInstalledAboveThePlugInsStillReachesTheHostsOnceThePlugInIsGone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_and_unload_the_plug_in_under_a_later_handler(), testing::ExitedWithCode(reached_the_host), "");
}
} // namespace vlmr::test::error_handler_chain_host_tests_cpp
