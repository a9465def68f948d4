/*
 * Checks the fast cosine and the pixels that several pattern styles draw. Each style test builds a
 * 100 by 100 StyledWidget around one style, changes the style's fields and draws at two values. It
 * then inspects single pixels or looks for the value colour anywhere in the image. The fixed
 * slider colours from the support header give a known colour to look for.
 */
#include "StyleTestSupport.h"
#include "widgets/PatternStyles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vlmr::test
{
namespace pattern_styles_tests_cpp
{
using slider_colours::value;

TEST(PatternStyles, FastCosineStaysWithinAFewThousandthsOfTheCosine)
{
    // The argument is in turns, so 2πx converts it to radians, and the range from -2 to 2 runs
    // over four full periods.
    for (float x = -2.0f; x <= 2.0f; x += 0.01f)
        ASSERT_NEAR(fast_cos_turns(x), std::cos(2.0 * juce::MathConstants<double>::pi * x), 0.003) << x;
}

// The figures sit in a 100 x 100 widget: W = 95, centred at (50, 50).

TEST(RoseStyle, NoPointsDrawOnlyTheBackground)
{
    // The colour is registered before the style names it.
    ColourRegistry::shared().set("pattern_back", 0xff112233);
    StyledWidget<RoseStyle> rose(100, 100);
    rose.style().back.name = "pattern_back";
    // With the default point count the figure is drawn in the value colour; the loop then shows
    // that zero or negative counts draw none of it.
    EXPECT_TRUE(holds_colour(rose.draw(0.5f, 0.5f), value));
    for (float points : { -1.0f, 0.0f })
    {
        rose.style().n_points = points;
        const auto image = rose.draw(0.5f, 0.5f);
        EXPECT_FALSE(holds_colour(image, value)) << points;
        // Only the registered background shows at the centre.
        EXPECT_EQ(pixel(image, 50, 50), 0xff112233u) << points;
    }
}

TEST(SpiralStyle, StartsAtTheCentreAndWithoutPointsDrawsOnlyItsCircle)
{
    StyledWidget<SpiralStyle> spiral(100, 100);
    spiral.style().line_thick = 0.1f; // lines 9.5 pixels wide; the circle's top edge at y 7
    spiral.style().n_points = 20.0f;  // still 31 points after the centre
    EXPECT_EQ(pixel(spiral.draw(0.0f, 0.0f), 50, 50), value);

    spiral.style().n_points = 0.0f;
    const auto image = spiral.draw(0.0f, 0.5f);
    EXPECT_NE(pixel(image, 50, 50), value);
    EXPECT_EQ(pixel(image, 50, 7), value) << "the circle";
}

TEST(StarStyle, AtTheMiddleTheInnerPointsMeetInACross)
{
    StyledWidget<StarStyle> star(100, 100);
    star.style().line_thick = 0.1f;
    // The cross lies along the axes: the centre and a point straight above it are lit, while (30,
    // 30) on the diagonal stays fully transparent.
    const auto cross = star.draw(0.0f, 0.5f);
    EXPECT_EQ(pixel(cross, 50, 50), value);
    EXPECT_EQ(pixel(cross, 50, 20), value);
    EXPECT_EQ(pixel(cross, 30, 30), 0u);
}

TEST(MoireLinesStyle, GratingsAreParallelAtTheMiddleAndCrossAwayFromIt)
{
    StyledWidget<MoireLinesStyle> moire(100, 100);
    // Rows 40 and 60 lie 10 pixels either side of the centre row, so parallel horizontal gratings
    // give equal rows there.
    const auto rows_match = [](const juce::Image& image) {
        for (int x = 0; x < 100; ++x)
            if (image.getPixelAt(x, 40) != image.getPixelAt(x, 60))
                return false;
        return true;
    };
    EXPECT_TRUE(rows_match(moire.draw(0.0f, 0.5f)));
    EXPECT_FALSE(rows_match(moire.draw(0.0f, 0.9f)));

    // With no lines, none of the value colour is drawn even where the gratings would cross.
    moire.style().n_lines = 0.0f;
    EXPECT_FALSE(holds_colour(moire.draw(0.0f, 0.9f), value));
}
} // namespace pattern_styles_tests_cpp
} // namespace vlmr::test
