/*
 * Tests FramePainter by painting a 40 by 20 PlainWidget into an image and probing single pixels.
 * Each frame_type string draws its shape in frame_clr. The block style's band follows header_h,
 * header_alpha and with_header. The static debug flags outline the area, and a change of colour
 * name shows at the next paint. draw_inset_frame is checked on an image of its own. Test colours
 * are registered once per suite, before any widget exists, and TearDown clears the static debug
 * flags.
 */
#include "UiTestSupport.h"

#include "uikit/FramePainter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vlmr
{
namespace frame_painter_tests_cpp
{
using test::PlainWidget;

// The ARGB values the test expects for the colour names the frame is given.
constexpr juce::uint32 gold = 0xffe3c37c;
constexpr juce::uint32 green = 0xff59aa68;
constexpr juce::uint32 transparent = 0x00000000;
constexpr juce::uint32 black = 0xff000000;

// Anti-aliased edges cover pixels partly: a probe asks only whether the pixel is
// clear or, when inked, whether it shows the expected colour.
::testing::AssertionResult looks_like(juce::Colour actual, juce::uint32 expected_argb)
{
    const juce::Colour expected(expected_argb);
    // A tolerance of 4 levels per channel absorbs rounding and blending.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
    // An expected clear pixel passes below alpha 0x10, and an inked one needs alpha above 0x60.
    // For example, against gold's red of 0xe3, an actual 0xe0 passes (a difference of 3) while
    // 0xde fails (a difference of 5).
    const bool ok = expected.getAlpha() == 0 ? actual.getAlpha() < 0x10
                                             : actual.getAlpha() > 0x60 && near(actual.getRed(), expected.getRed()) &&
                                                   near(actual.getGreen(), expected.getGreen()) &&
                                                   near(actual.getBlue(), expected.getBlue());
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.toDisplayString(true) << ", expected "
                                         << expected.toDisplayString(true);
}

struct Probe
{
    int x, y;
    juce::uint32 argb;
};

class FramePainterTest : public ::testing::Test
{
protected:
    // Before the widget exists: colour handles look their names up when made.
    static void SetUpTestSuite() { test::register_test_colours(); }

    void SetUp() override
    {
        // The fixed bounds give the probes their meaning: 20,10 is the centre, 0,10 the middle of
        // the left edge and 0,0 the corner.
        widget.setBounds(0, 0, 40, 20);
        widget.frame.frame_clr.name = "gold";
    }
    void TearDown() override
    {
        // The flags are static and shared by every painter, so a test that sets them would
        // otherwise change the tests after it.
        FramePainter::debug_outer_rect = false;
        FramePainter::debug_inner_rect = false;
    }

    void expect_pixels(const char* what, std::initializer_list<Probe> probes)
    {
        // Each call takes a fresh snapshot, so settings changed since the last call are painted.
        const auto image = test::snapshot(widget);
        for (const auto& p : probes)
            EXPECT_TRUE(looks_like(image.getPixelAt(p.x, p.y), p.argb)) << what << " at " << p.x << "," << p.y;
    }

    PlainWidget widget;
};

// Probes: centre, a point on the left edge's middle, the top-left corner pixel.
TEST_F(FramePainterTest, EachStyleDrawsItsShape)
{
    struct Case
    {
        const char* type;
        juce::uint32 centre, left_edge, corner;
    };
    const Case cases[] = {
        { "fill", gold, gold, gold },
        { "oval", gold, gold, transparent }, // corners of half the height
        { "flat", transparent, gold, gold },
        { "inner", transparent, black, black },             // the two-pixel inner edge
        { "block", transparent, gold, gold },               // outline only: the body is "invisible"
        { "Block", transparent, transparent, transparent }, // types are case-sensitive
        { "", transparent, transparent, transparent },
        { "frame", transparent, transparent, transparent },
    };
    for (const auto& c : cases)
    {
        // The cases reuse one widget; because every snapshot repaints from scratch, the previous
        // type leaves no trace.
        widget.frame.frame_type = c.type;
        expect_pixels(c.type, { { 20, 10, c.centre }, { 0, 10, c.left_edge }, { 0, 0, c.corner } });
    }
}

TEST_F(FramePainterTest, RoundOutlinesWithoutFilling)
{
    widget.frame.frame_type = "round";
    const auto image = test::snapshot(widget);
    // The centre must be exactly transparent, while the top and left edge pixels carry alpha above
    // 100.
    EXPECT_EQ(image.getPixelAt(20, 10).getARGB(), transparent);
    EXPECT_GT(image.getPixelAt(20, 0).getAlpha(), 100);
    EXPECT_GT(image.getPixelAt(0, 10).getAlpha(), 100);
}

TEST_F(FramePainterTest, BlockBandLiesAtTheBottomWithItsOwnOpacity)
{
    widget.frame.frame_type = "block";
    widget.frame.frame_back_clr.name = "green";
    // Setting with_header and header_alpha to 1 switches the band on at full opacity. header_h
    // then sets the band's share of the height, measured from the bottom.
    widget.frame.with_header = 1.0f;
    widget.frame.header_alpha = 1.0f;

    widget.frame.header_h = 0.0f; // no band at all
    // With no band, the whole body shows frame_back_clr.
    expect_pixels("no band", { { 20, 10, green }, { 20, 18, green } });

    widget.frame.header_h = 0.5f;
    // Half of 20 rows puts the band in rows 10 to 19, so y 15 is gold and y 5 stays green.
    expect_pixels("lower half", { { 20, 5, green }, { 20, 15, gold } });

    widget.frame.header_h = 1.0f;
    expect_pixels("whole frame", { { 20, 3, gold }, { 20, 15, gold } });

    widget.frame.header_alpha = 0.5f; // 127.5 rounds to the even 128
    widget.frame.frame_back_clr.name = "invisible";
    const auto image = test::snapshot(widget);
    // With an invisible body, only the band sets the alpha of this pixel.
    EXPECT_NEAR(image.getPixelAt(20, 10).getAlpha(), 128, 1);

    widget.frame.with_header = 0.5f; // only above one half
    expect_pixels("switched off", { { 20, 10, transparent } });
}

TEST_F(FramePainterTest, DebugFlagsOutlineTheArea)
{
    FramePainter::debug_outer_rect = true;
    // The outer rectangle is drawn in 0xff008000 along the bounds and leaves the centre clear. The
    // inner one, in 0xffffff00, is painted over it at the left edge.
    expect_pixels("outer", { { 0, 10, 0xff008000 }, { 20, 0, 0xff008000 }, { 20, 10, transparent } });
    FramePainter::debug_inner_rect = true;
    expect_pixels("inner on top", { { 0, 10, 0xffffff00 } });
}

TEST_F(FramePainterTest, ColourNameChangesShowAtTheNextPaint)
{
    widget.frame.frame_type = "fill";
    expect_pixels("gold", { { 5, 5, gold } });
    widget.frame.frame_clr.name = "green";
    // The name is looked up again at paint time, so renaming it between snapshots is enough to
    // change the colour.
    expect_pixels("green", { { 5, 5, green } });
}

TEST(DrawInsetFrame, InnerEdgeAllRoundAndHighlightBottomRight)
{
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g(image);
        // The frame covers 2 to 12 on each axis. Going by the probes, the second colour draws the
        // edge and the first the highlight.
        draw_inset_frame(g, { 2.0f, 2.0f, 10.0f, 10.0f }, juce::Colour(gold), juce::Colour(black));
    }
    const Probe probes[] = {
        { 6, 2, black },        { 2, 6, black },                   // top and left edges
        { 10, 6, black },       { 6, 10, black },                  // right and bottom, one pixel further in
        { 6, 6, transparent },  { 6, 12, gold },  { 12, 6, gold }, // the highlight straddles bottom and right
        { 6, 14, transparent },
    };
    for (const auto& p : probes)
        EXPECT_TRUE(looks_like(image.getPixelAt(p.x, p.y), p.argb)) << p.x << "," << p.y;
}
} // namespace frame_painter_tests_cpp
} // namespace vlmr
