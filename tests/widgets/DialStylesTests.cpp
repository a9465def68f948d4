#include "StyleTestSupport.h"
#include "widgets/DialStyles.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace dial_styles_tests_cpp
{
using slider_colours::back;
using slider_colours::grab;
using slider_colours::value;

// A 250 x 100 area: the dial is the centred 100-pixel square (x 75 to 175), its
// ring 5 pixels thick (a tenth of the radius). 9 o'clock lies early in the sweep, 3 o'clock late, 6
// o'clock outside it.
constexpr int nine_x = 77, three_x = 172, ring_y = 50;
constexpr int left_of_dial = 72, six_x = 125, six_y = 95;

TEST(DialSliderStyle, SquareDialCentredInTheAreaWithTheValueArcOverTheBackground)
{
    StyledWidget<DialSliderStyle> dial(250, 100);
    struct Case
    {
        float modulated;
        juce::uint32 at_nine;
        juce::uint32 at_three;
    };
    for (const auto& c : { Case { 0.0f, back, back }, Case { 0.5f, value, back }, Case { 1.0f, value, value } })
    {
        const auto image = dial.draw(0.0f, c.modulated);
        EXPECT_EQ(pixel(image, nine_x, ring_y), c.at_nine) << c.modulated;
        EXPECT_EQ(pixel(image, three_x, ring_y), c.at_three) << c.modulated;
        EXPECT_EQ(pixel(image, left_of_dial, ring_y), 0u);
        EXPECT_EQ(pixel(image, six_x, six_y), 0u) << "the sweep leaves the bottom open";
    }
}

TEST(DialSliderStyle, ThePointerFollowsTheValueNotTheModulation)
{
    StyledWidget<DialSliderStyle> dial(250, 100);
    dial.widget.grab_size = 0.5f; // reaches half way to the centre
    EXPECT_EQ(pixel(dial.draw(0.5f, 1.0f), 125, 20), grab) << "value 0.5 points at twelve o'clock";
    EXPECT_EQ(pixel(dial.draw(0.0f, 0.5f), 125, 20), 0u);
}

TEST(DialSliderStyle, AWiderBackgroundRingCarriesTheValueRingInItsMiddle)
{
    StyledWidget<DialSliderStyle> dial(100, 100);
    dial.style().thick_back =
        0.3f; // background 15 px from x 0; the value ring's square is 90 px, its ring 4.5 px from x 5
    const auto image = dial.draw(0.0f, 1.0f);
    EXPECT_EQ(pixel(image, 1, 50), back);
    EXPECT_EQ(pixel(image, 7, 50), value);
    EXPECT_EQ(pixel(image, 12, 50), back);
}

TEST(FullDialStyle, ClosedRingAndPointerInTheValueColour)
{
    StyledWidget<FullDialStyle> dial(100, 100);
    dial.widget.grab_size = 0.5f;
    const auto image = dial.draw(0.5f, 0.0f);
    EXPECT_EQ(pixel(image, 50, 97), value) << "the ring is closed at the bottom";
    EXPECT_EQ(pixel(image, 50, 20), value) << "the pointer at the value";
    EXPECT_EQ(pixel(image, 50, 80), 0u);
}
} // namespace dial_styles_tests_cpp
} // namespace vlmr::test
