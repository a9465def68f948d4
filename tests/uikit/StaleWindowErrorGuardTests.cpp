// Reaches the framework's display, which needs Xlib's headers: compiled apart from the runner's
// batch (tests/CMakeLists.txt), so that Xlib's macros reach no other test.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// Before the framework's headers, which bring Xlib's macros (None among them) with the display.
#include <gtest/gtest.h>

#include "uikit/StaleWindowErrorGuard.h"

#include "support/LogLines.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xproto.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vlmr::stale_window_error_guard_tests_cpp
{
struct ReachedError
{
    Display* display;
    XErrorEvent event;
};

// GTK's handler ends the process; its stand-in records what reaches it while a test is armed, and
// a test fails if its error got there. Unarmed it passes errors to the handler it replaced (Xlib's
// default, which ends the runner), so that the other tests' errors end the runner as before.
bool stand_in_armed = false;
std::vector<ReachedError> reached_stand_in;
XErrorHandler below_stand_in = nullptr;

int fatal_stand_in(Display* display, XErrorEvent* event)
{
    if (! stand_in_armed)
        return below_stand_in(display, event);
    reached_stand_in.push_back({ display, *event });
    return 0;
}

// Once a run, before any guard: the stand-in stays below whatever the guard puts in front of it.
void install_stand_in_once()
{
    if (below_stand_in == nullptr)
        below_stand_in = XSetErrorHandler(fatal_stand_in);
}

// Xlib tells the installed handler only to one that replaces it.
XErrorHandler installed_handler()
{
    const auto handler = XSetErrorHandler(nullptr);
    XSetErrorHandler(handler);
    return handler;
}

Display* framework_display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

Window root_of(Display* display)
{
    return RootWindow(display, DefaultScreen(display));
}

// A window its maker has destroyed, as a window manager destroys a frame on a close.
Window destroyed_window(Display* display)
{
    const auto window = XCreateSimpleWindow(display, root_of(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

// Both requests have replies, so their errors reach the handler before they return.
void query_tree(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
        XFree(children);
}

// No atom has this number on a fresh server: BadAtom.
constexpr Atom unknown_atom = 0x1fffffff;

void ask_unknown_atom_name(Display* display)
{
    if (char* name = XGetAtomName(display, unknown_atom))
        XFree(name);
}

juce::String ignored_line(Window window)
{
    return "[ STATIC ] (-) X error ignored on the editor's connection: BadWindow (request 15, window 0x" +
           juce::String::toHexString(static_cast<juce::int64>(window)) + "), a window that no longer exists";
}

class StaleWindowErrorGuardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        install_stand_in_once();
        reached_stand_in.clear();
        stand_in_armed = true;
        window_manager = XOpenDisplay(nullptr);
        ASSERT_NE(window_manager, nullptr);
        gone = destroyed_window(window_manager);
    }

    void TearDown() override
    {
        stand_in_armed = false;
        if (window_manager != nullptr)
            XCloseDisplay(window_manager);
    }

    test::LogWatch log;
    // Another client's connection: the window manager's in the failure, the host's in general.
    Display* window_manager = nullptr;
    Window gone = 0;
};

enum class Connection
{
    framework,
    other
};

enum class Request
{
    // The framework's own question on a late focus-out: XWindowSystem::isParentWindowOf.
    focus_check_on_destroyed_window,
    tree_of_destroyed_window,
    geometry_of_destroyed_window,
    unknown_atom_name
};

struct ErrorCase
{
    const char* name;
    Connection connection;
    Request request;
    // What reaches the handler before the guard when the guard passes the error on.
    int error_code;
    int request_code;
    bool ignored;
};

// A request on a destroyed window that reports it as a drawable: BadDrawable.
void ask_geometry(Display* display, Window window)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
}

class ErrorsOnAGuardedFramework : public StaleWindowErrorGuardTest, public testing::WithParamInterface<ErrorCase>
{};

TEST_P(ErrorsOnAGuardedFramework, OnlyBadWindowOnTheFrameworksConnectionStopsAtTheGuard)
{
    const auto& error = GetParam();
    StaleWindowErrorGuard::guard_framework_display();
    auto* display = error.connection == Connection::framework ? framework_display() : window_manager;

    switch (error.request)
    {
        case Request::focus_check_on_destroyed_window:
            EXPECT_FALSE(juce::XWindowSystem::getInstance()->isParentWindowOf(root_of(display), gone));
            break;
        case Request::tree_of_destroyed_window:
            query_tree(display, gone);
            break;
        case Request::geometry_of_destroyed_window:
            ask_geometry(display, gone);
            break;
        case Request::unknown_atom_name:
            ask_unknown_atom_name(display);
            break;
    }

    if (error.ignored)
    {
        EXPECT_TRUE(reached_stand_in.empty());
        EXPECT_EQ(log.lines_containing(ignored_line(gone)), 1);
        return;
    }
    ASSERT_EQ(reached_stand_in.size(), 1u);
    const auto& reached = reached_stand_in.front();
    EXPECT_EQ(reached.display, display);
    EXPECT_EQ(reached.event.display, display);
    EXPECT_EQ(reached.event.error_code, error.error_code);
    EXPECT_EQ(reached.event.request_code, error.request_code);
    EXPECT_EQ(reached.event.resourceid, error.request == Request::unknown_atom_name ? unknown_atom : gone);
    EXPECT_EQ(log.count("X error ignored"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorsOnAGuardedFramework,
    testing::Values(ErrorCase { "LateFocusCheck", Connection::framework, Request::focus_check_on_destroyed_window,
                                BadWindow, X_QueryTree, true },
                    ErrorCase { "TreeOfDestroyedWindow", Connection::framework, Request::tree_of_destroyed_window,
                                BadWindow, X_QueryTree, true },
                    // Another error about the same destroyed window is not the guard's: only BadWindow is.
                    ErrorCase { "GeometryOfDestroyedWindow", Connection::framework,
                                Request::geometry_of_destroyed_window, BadDrawable, X_GetGeometry, false },
                    ErrorCase { "UnknownAtom", Connection::framework, Request::unknown_atom_name, BadAtom,
                                X_GetAtomName, false },
                    ErrorCase { "OtherConnectionsDestroyedWindow", Connection::other, Request::tree_of_destroyed_window,
                                BadWindow, X_QueryTree, false },
                    ErrorCase { "OtherConnectionsUnknownAtom", Connection::other, Request::unknown_atom_name, BadAtom,
                                X_GetAtomName, false }),
    [](const testing::TestParamInfo<ErrorCase>& error) { return error.param.name; });

TEST_F(StaleWindowErrorGuardTest, GuardingTheFrameworkAgainAddsNothing)
{
    StaleWindowErrorGuard::guard_framework_display();
    const auto guarding = installed_handler();
    StaleWindowErrorGuard::guard_framework_display();
    EXPECT_EQ(installed_handler(), guarding);
    EXPECT_NE(guarding, fatal_stand_in);

    query_tree(framework_display(), gone);
    EXPECT_TRUE(reached_stand_in.empty());
    EXPECT_EQ(log.lines_containing(ignored_line(gone)), 1);
}

TEST_F(StaleWindowErrorGuardTest, ClosingTheGuardedConnectionPutsThePreviousHandlerBack)
{
    auto* guarded = XOpenDisplay(nullptr);
    ASSERT_NE(guarded, nullptr);
    StaleWindowErrorGuard::guard_display(guarded);
    EXPECT_NE(installed_handler(), fatal_stand_in);
    query_tree(guarded, gone);
    EXPECT_TRUE(reached_stand_in.empty());

    XCloseDisplay(guarded);
    EXPECT_EQ(installed_handler(), fatal_stand_in);
    // A connection opened now may take the closed one's address: its errors are not the guard's.
    auto* next = XOpenDisplay(nullptr);
    ASSERT_NE(next, nullptr);
    query_tree(next, gone);
    XCloseDisplay(next);
    EXPECT_EQ(reached_stand_in.size(), 1u);
}

// A handler installed after ours, passing errors on to it as the guard passes them on.
XErrorHandler below_later_handler = nullptr;

int later_handler(Display* display, XErrorEvent* event)
{
    return below_later_handler(display, event);
}

TEST_F(StaleWindowErrorGuardTest, AHandlerInstalledAfterTheGuardStaysWhenTheConnectionCloses)
{
    auto* guarded = XOpenDisplay(nullptr);
    ASSERT_NE(guarded, nullptr);
    StaleWindowErrorGuard::guard_display(guarded);
    below_later_handler = XSetErrorHandler(later_handler);

    XCloseDisplay(guarded);
    EXPECT_EQ(installed_handler(), later_handler);
    // Still called through the later handler, the guard passes everything on once its
    // connection has closed.
    auto* next = XOpenDisplay(nullptr);
    ASSERT_NE(next, nullptr);
    query_tree(next, gone);
    XCloseDisplay(next);
    EXPECT_EQ(reached_stand_in.size(), 1u);

    // As the later handler's owner would take it out: ours is the installed one again.
    XSetErrorHandler(below_later_handler);
}

// A window manager handing the focus through windows it destroys at once raises a flood of them.
TEST_F(StaleWindowErrorGuardTest, AFloodLogsTheFirstFewErrorsAndCountsTheRestAsTheConnectionCloses)
{
    auto* guarded = XOpenDisplay(nullptr);
    ASSERT_NE(guarded, nullptr);
    StaleWindowErrorGuard::guard_display(guarded);
    for (int i = 0; i < 12; ++i)
        query_tree(guarded, gone);
    EXPECT_EQ(log.lines_containing(ignored_line(gone)), 5);
    EXPECT_EQ(log.count("more about windows"), 0);

    XCloseDisplay(guarded);
    EXPECT_TRUE(reached_stand_in.empty());
    EXPECT_EQ(log.lines_containing("[ STATIC ] (-) X errors ignored on the editor's connection: 7 more about windows "
                                   "that no longer exist, not logged one by one"),
              1);
}

// A library's short trap on another thread: set a handler, make a request, put the one before back.
int trap(Display*, XErrorEvent*)
{
    return 0;
}

class TrapsOnAnotherThread
{
public:
    TrapsOnAnotherThread() : thread([this] { run(); }) {}
    ~TrapsOnAnotherThread()
    {
        done = true;
        thread.join();
    }

    // Returns once a few traps have been set, so that the next step meets them running.
    void start()
    {
        const auto before = traps.load();
        trapping = true;
        while (traps.load() < before + 3)
            std::this_thread::yield();
    }

    // Returns once the last trap has put its handler back.
    void stop()
    {
        trapping = false;
        while (! idle.load())
            std::this_thread::yield();
    }

private:
    void run()
    {
        while (! done)
        {
            idle = ! trapping.load();
            if (idle)
            {
                std::this_thread::yield();
                continue;
            }
            const auto before = XSetErrorHandler(trap);
            std::this_thread::yield();
            XSetErrorHandler(before);
            ++traps;
        }
    }

    std::atomic<bool> done { false };
    std::atomic<bool> trapping { false };
    std::atomic<bool> idle { true };
    std::atomic<int> traps { 0 };
    std::thread thread;
};

// The take-out meets another thread's traps: whichever comes first, no finished trap may be left
// installed, and every error still reaches the handler the process had before.
TEST_F(StaleWindowErrorGuardTest, TrapsOnAnotherThreadAsTheGuardedConnectionClosesAreNeverLeftInstalled)
{
    TrapsOnAnotherThread traps;
    for (int cycle = 0; cycle < 400; ++cycle)
    {
        auto* guarded = XOpenDisplay(nullptr);
        ASSERT_NE(guarded, nullptr);
        StaleWindowErrorGuard::guard_display(guarded);
        traps.start();
        XCloseDisplay(guarded);
        traps.stop();
        ASSERT_NE(installed_handler(), trap) << "cycle " << cycle;
    }

    auto* next = XOpenDisplay(nullptr);
    ASSERT_NE(next, nullptr);
    query_tree(next, gone);
    EXPECT_EQ(reached_stand_in.size(), 1u);
    // Where a trap held the top as the connection closed, the guard stayed below it, passing
    // everything on; with no trap about, the next close takes it out.
    StaleWindowErrorGuard::guard_display(next);
    XCloseDisplay(next);
    EXPECT_EQ(installed_handler(), fatal_stand_in);
}
} // namespace vlmr::stale_window_error_guard_tests_cpp
