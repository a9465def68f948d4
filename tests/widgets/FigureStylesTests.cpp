#include "StyleTestSupport.h"
#include "widgets/FigureStyles.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace figure_styles_tests_cpp
{
using slider_colours::grab;
using slider_colours::value;

// Every figure here sits in a 100 x 100 widget: the bounds shrink to 95 %, W = 95,
// centred at (50, 50).

TEST(PanStyle, TheCirclesAreEqualAtTheCentreAndTheLeftOneVanishesAtTheRight)
{
    StyledWidget<PanStyle> pan(100, 100);
    // Diameter W x 0.7 = 66.5; centres 23.3 left and right of the middle.
    const auto centred = pan.draw(0.0f, 0.5f);
    EXPECT_EQ(pixel(centred, 26, 16), value) << "top of the left circle";
    EXPECT_EQ(pixel(centred, 73, 16), value) << "top of the right circle";
    const auto right = pan.draw(0.0f, 1.0f);
    EXPECT_EQ(pixel(right, 26, 16), 0u);
    EXPECT_EQ(pixel(right, 73, 16), value);
}

TEST(SpreadStyle, ASingleCircleAtZeroSplitsAsTheValueRises)
{
    StyledWidget<SpreadStyle> spread(100, 100);
    // Diameter 66.5 centred; at 1 each circle moves 9.975 pixels aside.
    EXPECT_EQ(pixel(spread.draw(0.0f, 0.0f), 16, 50), value);
    const auto apart = spread.draw(0.0f, 1.0f);
    EXPECT_EQ(pixel(apart, 16, 50), 0u);
    EXPECT_EQ(pixel(apart, 6, 50), value);
    EXPECT_EQ(pixel(apart, 93, 50), value);
}

TEST(TiltStyle, AtTheMiddleTheFlatEdgeLiesLevelWithTheDiscBelow)
{
    StyledWidget<TiltStyle> tilt(100, 100);
    const auto image = tilt.draw(0.5f, 0.5f);
    EXPECT_EQ(pixel(image, 50, 75), value);
    EXPECT_EQ(pixel(image, 50, 25), 0u);
    EXPECT_EQ(pixel(image, 30, 50), grab) << "the outline's flat edge";
}

TEST(IrisPosStyle, ThePointerTurnsOnceRoundWithTheValue)
{
    ColourRegistry::shared().set("iris_pos_ring_clr", 0xff506070);
    StyledWidget<IrisPosStyle> iris(100, 100);
    const auto up = iris.draw(0.0f, 0.0f);
    EXPECT_EQ(pixel(up, 50, 20), value);
    EXPECT_EQ(pixel(up, 80, 50), 0xff506070u);
    EXPECT_EQ(pixel(up, 50, 50), 0xff000000u) << "the pupil";
    const auto right = iris.draw(0.25f, 0.0f);
    EXPECT_EQ(pixel(right, 50, 20), 0xff506070u);
    EXPECT_EQ(pixel(right, 80, 50), value);
}

TEST(ColourDotStyle, TheRingTurnsBlackOnceTheDotFillsIt)
{
    StyledWidget<ColourDotStyle> dot(100, 100);
    // At value 0.5 the ring's diameter is 0.575 x 91.2: its right edge crosses x 76.
    EXPECT_EQ(pixel(dot.draw(0.5f, 0.2f), 76, 50), value);
    EXPECT_EQ(pixel(dot.draw(0.5f, 0.5f), 76, 50), 0xff000000u);
    EXPECT_EQ(pixel(dot.draw(0.5f, 0.2f), 50, 50), value) << "the dot";
}

TEST(GainStyle, TheTriangleNeverShrinksBelowThreePercentAndFillsWithTheLevelGradient)
{
    auto& registry = ColourRegistry::shared();
    registry.set("red", 0xffff0000);
    registry.set("green", 0xff00ff00);
    StyledWidget<GainStyle> gain(100, 100);
    // Frame: top 12, apex 88; at 3 % the top edge lies at 85.7.
    const auto silent = gain.draw(0.0f, 0.0f);
    EXPECT_EQ(pixel(silent, 50, 87), value) << "the smallest triangle is still outlined";
    EXPECT_EQ(pixel(silent, 50, 50), 0u);
    const auto full = gain.draw(0.0f, 1.0f);
    EXPECT_EQ(pixel(full, 50, 60), 0xff00ff00u) << "below the top 30 % all bottom colour";
    EXPECT_GT(full.getPixelAt(50, 14).getRed(), 200);
}
} // namespace figure_styles_tests_cpp
} // namespace vlmr::test
