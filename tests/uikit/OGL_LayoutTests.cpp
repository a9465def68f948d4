/*
 * Tests OGL_Layout's painting, child layout and repaint ticker, and OGLConfigurator's verdict on
 * reported OpenGL cards, along with the log lines each writes. The fixture registers three colours
 * in the shared registry before each test body builds its layout. A LogWatch collects the log
 * lines written during the test. Context removal is queued to the message thread, so some tests
 * pump messages before checking the result. Reports are built by the card helper, and only the
 * major version and the vertex-array flag vary between them.
 */
#include "support/LogLines.h"
#include "support/MessagePump.h"
#include "uikit/ColourRegistry.h"
#include "uikit/OGL_Layout.h"
#include "uikit/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr
{
namespace ogl_layout_tests_cpp
{
// Three clearly different colours, so every snapshot pixel can be told apart as panel, light
// stroke or dark stroke.
constexpr juce::uint32 panel = 0xff202428;
constexpr juce::uint32 light = 0xffe0e0e0;
constexpr juce::uint32 dark = 0xff000000;

class OglLayoutTest : public testing::Test
{
protected:
    // Runs before each test body constructs its layout, and the pixel checks below expect exactly
    // these values.
    void SetUp() override
    {
        auto& registry = ColourRegistry::shared();
        registry.set("panel_back_clr", panel);
        registry.set("resize_grab_light", light);
        registry.set("resize_grab_dark", dark);
    }

    // Collects the log lines written while the fixture lives; text() and count() query them.
    test::LogWatch log;
};

TEST(RepaintTicker, RepaintsAtTheFirstTickThenEveryEleventhAndWhenTheWindowComesToTheFront)
{
    // Pins the ratio to 10, so the expected ticks below still hold; changing either constant stops
    // compilation rather than failing the test in confusing ways.
    static_assert(OGL_Layout::repaint_period_ms / OGL_Layout::tick_interval_ms == 10);
    OGL_Layout::RepaintTicker ticker;
    std::vector<int> repainted;
    // Foreground throughout, except ticks 15 to 17 in the background.
    for (int tick = 0; tick < 30; ++tick)
        if (ticker.tick(tick < 15 || tick > 17))
            repainted.push_back(tick);
    // 0, 11 and 22 by the countdown, 0 and 18 by coming to the front.
    EXPECT_EQ(repainted, (std::vector<int> { 0, 11, 18, 22 }));
}

TEST_F(OglLayoutTest, PaintsThePanelAndEightGripStrokesInTheBottomRightCorner)
{
    // A first argument of true is the setting that, in the disabled-OpenGL test below, leaves the
    // layout with no context.
    OGL_Layout layout(true, -1);
    layout.setBounds(0, 0, 1000, 600);
    const auto image = test::snapshot(layout);
    // The grip covers 20 x 20 pixels (0.02 of the width) with 1.5-pixel strokes.
    EXPECT_EQ(image.getPixelAt(500, 300).getARGB(), panel);
    // (978, 578) lies just outside the grip square, which spans 980 to 999 on both axes, so it
    // must still be plain panel.
    EXPECT_EQ(image.getPixelAt(978, 578).getARGB(), panel);
    const auto panel_brightness = juce::Colour(panel).getPerceivedBrightness();
    int light_pixels = 0;
    int dark_pixels = 0;
    // Scans the 40 x 40 block before the corner, so every pixel left of x 980 or above y 580 must
    // be exact panel, which keeps the grip inside its 20 x 20 square.
    for (int y = 560; y < 600; ++y)
        for (int x = 960; x < 1000; ++x)
        {
            const auto argb = image.getPixelAt(x, y).getARGB();
            const bool in_corner = x >= 980 && y >= 580;
            if (! in_corner)
            {
                EXPECT_EQ(argb, panel) << x << "," << y;
            }
            // The strokes are anti-aliased: count pixels lighter and darker than the panel.
            const auto brightness = juce::Colour(argb).getPerceivedBrightness();
            // The margins differ because the panel is already dark: black strokes can lower its
            // brightness only a little, while the light strokes raise it a lot.
            light_pixels += brightness > panel_brightness + 0.2f ? 1 : 0;
            dark_pixels += brightness < panel_brightness - 0.05f ? 1 : 0;
        }
    // More than 8 of each shows that both stroke colours are drawn, and not only one of them.
    EXPECT_GT(light_pixels, 8);
    EXPECT_GT(dark_pixels, 8);

    // Clearing the flag with no new bounds is enough for the next snapshot to show a plain corner.
    layout.draw_grip = false;
    const auto plain = test::snapshot(layout);
    EXPECT_EQ(plain.getPixelAt(998, 598).getARGB(), panel);
}

TEST_F(OglLayoutTest, EveryChildCoversTheWholeAreaLessItsMargins)
{
    OGL_Layout layout(true, -1);
    test::PlainWidget plain;
    LayoutParams margins;
    margins.A = 0.1f;
    test::PlainWidget inset(margins);
    layout.add_child(plain);
    layout.add_child(inset);
    layout.setBounds(0, 0, 200, 100);
    EXPECT_EQ(plain.getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    // The expected rectangle comes from the same apply_margins helper, so the check is that the
    // layout applies the margins, not the margin arithmetic itself.
    EXPECT_EQ(inset.getBounds(), apply_margins(margins, { 0, 0, 200, 100 }));
    // The look-up returns the address of the member itself, so writing through it changes the
    // layout's corner_size.
    float* corner = layout.find_float_attribute("corner_size");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner, &layout.corner_size);
}

TEST_F(OglLayoutTest, DisabledOpenGlLogsWhyAndMakesNoContext)
{
    {
        // The id 3 appears in the log line as "(3)".
        OGL_Layout layout(true, 3);
        EXPECT_FALSE(layout.get_configurator().has_context());
        EXPECT_TRUE(layout.isOpaque());
    }
    const auto text = log.text();
    EXPECT_TRUE(text.contains("(3) open_gl disabled in plugin settings - no try to activate opengl."));
    // No "OpenGL" text means the disabled path writes no card verdict and no GPU lines.
    EXPECT_FALSE(text.contains("OpenGL"));
}

// The minor version is always 1, and the version text follows the major version: card(2, true)
// gives "2.1 test".
OGLConfigurator::GlReport card(int major, bool vertex_arrays)
{
    OGLConfigurator::GlReport report;
    report.major = major;
    report.minor = 1;
    report.has_vertex_arrays = vertex_arrays;
    report.vendor = "Vendor X";
    report.renderer = "Renderer Y";
    report.version = juce::String(major) + ".1 test";
    report.shading_language = "1.20";
    return report;
}

TEST_F(OglLayoutTest, CardsBelowOpenGl3OrWithoutVertexArraysLoseTheirContextOnTheMessageThread)
{
    // Two rejected cases: major 2 with vertex arrays, and major 3 without them.
    for (const auto& report : { card(2, true), card(3, false) })
    {
        OGL_Layout layout(false, -1);
        auto& configurator = layout.get_configurator();
        ASSERT_TRUE(configurator.has_context());
        configurator.judge(report);
        EXPECT_EQ(configurator.get_state(), OGLConfigurator::removed_for_good);
        // Removal waits for the message thread: the render thread never deletes its own context.
        EXPECT_TRUE(configurator.has_context());
        // Pumps the message loop until the context is gone, with 2000 as the limit.
        EXPECT_TRUE(test::pump_until([&] { return ! configurator.has_context(); }, 2000));
        // Later checks change nothing.
        configurator.judge(card(4, true));
        EXPECT_EQ(configurator.get_state(), OGLConfigurator::removed_for_good);
    }
    const auto text = log.text();
    // The layout's id of -1 is printed as "(-)".
    EXPECT_TRUE(
        text.contains("[ STATIC ] (-) OpenGL - forcibly removed context because card/version is not supported:"));
    EXPECT_FALSE(text.contains("detected supported card"));
}

TEST_F(OglLayoutTest, AQueuedRemovalFindsNoConfiguratorAfterTheEditorClosed)
{
    {
        // The layout, and with it its configurator, is destroyed right after the removal is
        // queued. Pumping afterwards runs the queued removal, and the test passes if nothing
        // crashes.
        OGL_Layout layout(false, -1);
        layout.get_configurator().judge(card(2, true));
    }
    test::pump_messages(50);
    SUCCEED();
}

TEST_F(OglLayoutTest, EachConfiguratorLogsASupportedCardOnceAndTheGpuLinesComeOncePerProcess)
{
    OGLConfigurator first;
    OGLConfigurator second;
    first.judge(card(3, true));
    // The repeated report must not log again: the count of 2 below is one line for each
    // configurator.
    first.judge(card(3, true));
    second.judge(card(4, true));
    EXPECT_EQ(first.get_state(), OGLConfigurator::supported);
    EXPECT_EQ(second.get_state(), OGLConfigurator::supported);
    OGLConfigurator::log_gpu_info(card(5, true));

    EXPECT_EQ(log.count("OpenGL - detected supported card and driver:"), 2);
    // Reads the whole process log rather than the watch, because the once-per-process GPU lines
    // may have been written by an earlier test.
    const auto whole = test::log_text();
    for (const juce::String gpu_line :
         { "OpenGL/GPU: Vendor:  ", "OpenGL/GPU: Render:  ", "OpenGL/GPU: Version: ", "OpenGL/GPU: Shader:  " })
    {
        EXPECT_GE(whole.indexOf(gpu_line), 0) << gpu_line;
        // The first and last positions are equal only when the line occurs exactly once.
        EXPECT_EQ(whole.indexOf(gpu_line), whole.lastIndexOf(gpu_line)) << gpu_line;
    }
}
} // namespace ogl_layout_tests_cpp
} // namespace vlmr
