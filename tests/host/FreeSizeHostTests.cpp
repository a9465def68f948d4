// A host that gives the plug-in's view whatever size its window frame has, as a DAW that lets the
// window manager size the frame does: it calls the view's onSize without asking the view's size
// check first.

#include "host/EditorHostSupport.h"
#include "host/RawViewHost.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace free_size_host_tests_cpp
{
class FreeSizeHost : public EditorHostTest
{};

// Twice as wide as high, on the test's screen: the layout's aspect is 1.4.
constexpr int frame_width = 1260;
constexpr int frame_height = 600;

TEST_F(FreeSizeHost, AFrameOffTheLayoutsAspectShowsItUnstretchedInTheMiddle)
{
    juce::Image screen;
    int resize_requests = 0;
    {
        RawViewHost host_view({ 0, 0, frame_width, frame_height }, false);
        ASSERT_TRUE(host_view.is_open());
        // What the view would like for the frame, and then the frame's size all the same.
        const auto asked = host_view.checked_size(frame_width, frame_height);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_NEAR(static_cast<double>(asked.getWidth()) / asked.getHeight(), 1.4, 0.005);
        const int requests_before = host_view.resize_requests();
        ASSERT_TRUE(host_view.set_view_size(frame_width, frame_height));
        pump_messages(1500);
        screen = grab_screen();
        resize_requests = host_view.resize_requests() - requests_before;
    }

    // The TRANSIENT's colour line (533 of the layout's 800 high, from 23 to 383 of its 1120 wide)
    // at the layout's size for the frame's height, in the middle; beside the layout only the panel
    // colour. Stretched to the frame, the line would run on where the panel colour must be.
    ASSERT_FALSE(screen.isNull());
    const double scale = frame_height / 800.0;
    const int left = (frame_width - juce::roundToInt(1120 * scale)) / 2;
    const auto line_colour_near = [&](int x) {
        for (int y = juce::roundToInt(526 * scale); y <= juce::roundToInt(540 * scale); ++y)
            if (screen.getPixelAt(x, y) == juce::Colour(0xfff4ff00))
                return true;
        return false;
    };
    EXPECT_TRUE(line_colour_near(left + juce::roundToInt(30 * scale)));
    EXPECT_TRUE(line_colour_near(left + juce::roundToInt(370 * scale)));
    EXPECT_FALSE(line_colour_near(left + juce::roundToInt(395 * scale)));
    for (const auto x : { 5, left - 5, frame_width - 5 })
        EXPECT_EQ(screen.getPixelAt(x, juce::roundToInt(533 * scale)), juce::Colour(0xff131313)) << x;
    // The view answers the host's size check; it does not fight the host's choice.
    EXPECT_EQ(resize_requests, 0);
    expect_clean_log();
}

} // namespace free_size_host_tests_cpp
} // namespace vlmr::test
