// Reaches the framework's display, which needs Xlib's headers: compiled apart from the runner's
// batch (tests/CMakeLists.txt), so that Xlib's macros reach no other test.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

// Before the framework's headers, which bring Xlib's macros (None among them) with the display.
#include <gtest/gtest.h>

#include "editor/VoskUi.h"
#include "engine/EngineSurface.h"
#include "engine/VoskProcessor.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/LogLines.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace vlmr::editor_stale_window_tests_cpp
{
// Exit codes of the process the test runs in.
constexpr int survived_and_logged = 0;
constexpr int survived_without_a_log_line = 2;

// What the failure under openbox comes down to: an editor has been open, and after it has closed,
// a late focus-out asks the framework's connection (XQueryTree) about a window that the window
// manager has just destroyed. The runner installs no X error handler, so Xlib's default, which
// prints the error and exits with 1, stands where a GTK host's fatal one would.
void ask_about_a_destroyed_window_after_the_editor_closed()
{
    const test::LogWatch log;
    VoskProcessor processor;
    {
        const VoskUi editor { EngineSurface(processor) };
    }
    auto* window_manager = XOpenDisplay(nullptr);
    const auto root = RootWindow(window_manager, DefaultScreen(window_manager));
    const auto frame = XCreateSimpleWindow(window_manager, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(window_manager, frame);
    XSync(window_manager, False);

    juce::XWindowSystem::getInstance()->isParentWindowOf(root, frame);
    XCloseDisplay(window_manager);
    const auto frame_id = juce::String::toHexString(static_cast<juce::int64>(frame));
    const bool logged = log.count("BadWindow (request 15, window 0x" + frame_id + ")") == 1;
    std::_Exit(logged ? survived_and_logged : survived_without_a_log_line);
}

// In a process of its own, so that a failure ends that process and not the runner.
TEST(EditorStaleWindowTest, ALateErrorAboutADestroyedWindowAfterTheEditorClosedLeavesTheHostRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ask_about_a_destroyed_window_after_the_editor_closed(), testing::ExitedWithCode(survived_and_logged),
                "");
}
} // namespace vlmr::editor_stale_window_tests_cpp
