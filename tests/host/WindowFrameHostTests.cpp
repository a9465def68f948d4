// The editor in a host window the way a DAW on a Linux desktop shows it: the view's window straight
// in the host's window, under a window manager that focuses a window when it is clicked (openbox,
// as it comes), and sized by the editor's own grip.

#include "host/EditorHostSupport.h"
#include "host/RawViewHost.h"
#include "host/ScreenClick.h"
#include "host/ScreenWindows.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vlmr::test
{
namespace window_frame_host_tests_cpp
{
// openbox with its default configuration for as long as it lives: it focuses a window on every
// click in it, which moves the X input focus to the host's window and back to the plug-in's.
class ClickToFocusWindowManager
{
public:
    ClickToFocusWindowManager()
    {
        if (window_manager_runs())
            return;
        started = openbox.start(juce::StringArray { "openbox", "--sm-disable" }, 0);
        if (started)
            pump_until([] { return window_manager_runs(); }, 10000);
    }
    ~ClickToFocusWindowManager()
    {
        if (started)
            openbox.kill();
    }

private:
    juce::ChildProcess openbox;
    bool started = false;
};

juce::Array<juce::File> saved_patches_named(const juce::String& name)
{
    return juce::File(juce::String(std::getenv("HOME")))
        .findChildFiles(juce::File::findFiles, true, name + ".*", juce::File::FollowSymlinks::no);
}

class WindowFrameHost : public EditorHostTest
{};

TEST_F(WindowFrameHost, ThePatchNameTakesTypedKeysUnderAClickToFocusWindowManager)
{
    const ClickToFocusWindowManager window_manager;
    ASSERT_TRUE(window_manager_runs()) << "openbox did not start";
    {
        RawViewHost host_view({ 20, 40, 1120, 800 }, true);
        ASSERT_TRUE(host_view.is_open());
        pump_messages(1000);
        // The window manager frames the window and may have placed it elsewhere.
        const auto window = host_view.window().getScreenBounds();
        const auto name = Area::patch_name.getCentre() + window.getPosition();
        const auto mute = Area::part_1_mute + window.getPosition();
        // Rounds of: the TRANSIENT's mute switched on and off again (it keeps the keyboard), a
        // click outside the window (the desktop, where the user was), a click on the name, a new
        // name typed. Each click on the name moves the input focus to the host's window and back,
        // and the framework then hands the keyboard to the component that had it when the window
        // lost the focus: the switch.
        for (const auto* typed : { "kick seven", "kick eight" })
        {
            for (const auto& file : saved_patches_named(typed))
                file.deleteFile();
            for (int click = 0; click < 2; ++click)
            {
                ASSERT_TRUE(click_screen(mute.x, mute.y));
                pump_messages(400);
            }
            ASSERT_TRUE(click_screen(window.getRight() + 40, window.getBottom() + 40));
            pump_messages(400);
            ASSERT_TRUE(click_screen(name.x, name.y));
            pump_messages(400);
            for (const char key : juce::String(typed) + "\n")
            {
                ASSERT_TRUE(type_screen_key(key));
                pump_messages(60);
            }
            // The committed name is saved as a user patch of that name.
            EXPECT_TRUE(pump_until([typed] { return ! saved_patches_named(typed).isEmpty(); }, 3000)) << typed;
        }
    }
    pump_messages(200);
    expect_clean_log();
}

// A drag with the host's loop running between the pointer's steps, as a hand makes it.
void drag_screen(juce::Point<int> from, juce::Point<int> to, int steps)
{
    move_screen_pointer(from.x, from.y);
    pump_messages(100);
    set_screen_button(true);
    pump_messages(100);
    for (int step = 1; step <= steps; ++step)
    {
        const auto at = from + (to - from) * step / steps;
        move_screen_pointer(at.x, at.y);
        pump_messages(40);
    }
    set_screen_button(false);
    pump_messages(300);
}

// A frame twice as wide as high letterboxes the layout (aspect 1.4), low enough on the screen
// that the largest editor the screen's user area holds below its top is shorter than the user
// area. With BRIMVALE_GRIP_SCREENSHOT naming a PNG file, the screen after the grip's drag is
// saved there for a person to look at.
TEST_F(WindowFrameHost, TheOneGripSitsOnTheDrawnLayoutAndKeepsTheEditorOnTheScreen)
{
    const juce::Rectangle<int> frame { 0, 300, 1260, 600 };
    const auto user_area = juce::Desktop::getInstance().getDisplays().getDisplayForRect(frame)->userArea;
    ASSERT_GE(user_area.getBottom(), frame.getBottom()) << "the test needs a screen of 1280 x 1024 or larger";
    RawViewHost host_view(frame, false);
    ASSERT_TRUE(host_view.is_open());
    ASSERT_TRUE(host_view.set_view_size(frame.getWidth(), frame.getHeight()));
    pump_messages(800);

    // No grip in the frame's corner: the layout ends 210 pixels before it.
    const int requests_before = host_view.resize_requests();
    drag_screen(frame.getBottomRight() - juce::Point<int>(4, 4), frame.getBottomRight() + juce::Point<int>(10, 10), 5);
    EXPECT_EQ(host_view.resize_requests(), requests_before);

    // The layout's drawn grip, in the corner of the 840 x 600 layout in the frame's middle; the
    // pointer goes on to the screen's far corner.
    const juce::Point<int> layout_corner { frame.getX() + 210 + 840, frame.getBottom() };
    drag_screen(layout_corner - juce::Point<int>(4, 4), user_area.getBottomRight() - juce::Point<int>(1, 1), 12);
    ASSERT_GT(host_view.resize_requests(), requests_before);
    const auto size = host_view.last_requested_size();
    // As large as the room below and right of the editor's corner allows, at the layout's aspect.
    const int room_height =
        juce::jmin(user_area.getBottom() - frame.getY(), static_cast<int>((user_area.getRight() - frame.getX()) / 1.4));
    EXPECT_EQ(size.getHeight(), room_height);
    EXPECT_NEAR(size.getWidth(), size.getHeight() * 1.4, 1.0);
    EXPECT_LE(frame.getX() + size.getWidth(), user_area.getRight());
    EXPECT_LE(frame.getY() + size.getHeight(), user_area.getBottom());

    if (const auto* target = std::getenv("BRIMVALE_GRIP_SCREENSHOT"))
    {
        pump_messages(1000);
        juce::ChildProcess import;
        ASSERT_TRUE(import.start(juce::StringArray { "import", "-window", "root", target }));
        EXPECT_TRUE(import.waitForProcessToFinish(20000));
    }
}
} // namespace window_frame_host_tests_cpp
} // namespace vlmr::test
