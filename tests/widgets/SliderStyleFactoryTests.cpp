#include "SliderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vlmr::test
{
namespace slider_style_factory_tests_cpp
{
const char* const style_words[] = { "bar",     "dial",        "full_dial", "plexa", "octopus",
                                    "clr_dot", "moire_lines", "spiral",    "star",  "spread",
                                    "rose",    "irispos",     "tilt",      "pan",   "gain" };

TEST(SliderStyleFactory, EveryStyleWordMakesAStyleThatAnswersWithTheSameWord)
{
    for (const char* word : style_words)
    {
        const auto style = ISliderStyle::create(word);
        ASSERT_NE(style, nullptr) << word;
        EXPECT_EQ(style->name(), word);
        EXPECT_EQ(style->clone()->name(), word);
    }
}

TEST(SliderStyleFactory, AnyOtherNameMakesNoStyle)
{
    for (const char* name : { "", "Bar", "BAR", "Dial", "full_Dial", "GAIN", " bar", "bar ", "bars", "knob" })
        EXPECT_EQ(ISliderStyle::create(name), nullptr) << '"' << name << '"';
}

// Before the first layout a widget has no size, and layouts may squeeze a slider to a sliver:
// every style must paint there without dividing by zero or rescaling to nothing.
TEST(SliderStyleFactory, EveryStylePaintsAtDegenerateSizes)
{
    slider_colours::register_all();
    for (const char* word : style_words)
        for (const auto size : { juce::Point<int>(0, 0), juce::Point<int>(1, 1), juce::Point<int>(7, 300) })
        {
            SliderWidget widget(ISliderStyle::create(word));
            widget.setBounds(0, 0, size.x, size.y);
            auto& style = *widget.get_style();
            EXPECT_TRUE(std::isfinite(style.bounds.getWidth()) && std::isfinite(style.bounds.getHeight())) << word;

            juce::Image canvas(juce::Image::ARGB, 8, 301, true);
            juce::Graphics g(canvas);
            // Unclipped, so that every drawing call runs even for an empty widget.
            widget.paint(g);
            for (const float value : { 0.0f, 0.5f, 1.0f })
                style.paint_with_modulation(g, value, 1.0f - value, widget);
        }
}

// A widget stores a clone: one prototype serves many widgets, and each keeps its own bounds.
TEST(SliderStyleFactory, WidgetsCloneTheirPrototypeAndCloningKeepsBoundsAndOrientation)
{
    slider_colours::register_all();
    const auto prototype = ISliderStyle::create("bar");
    SliderWidget tall(prototype);
    SliderWidget wide(prototype);
    tall.setBounds(0, 0, 20, 100);
    wide.setBounds(0, 0, 100, 20);

    ASSERT_NE(tall.get_style(), prototype.get());
    ASSERT_NE(tall.get_style(), wide.get_style());
    EXPECT_TRUE(tall.get_style()->vertical);
    EXPECT_FALSE(wide.get_style()->vertical);

    const auto copy = tall.get_style()->clone();
    EXPECT_TRUE(copy->vertical);
    EXPECT_EQ(copy->bounds, tall.get_style()->bounds);

    tall.setValue(tall.proportionOfLengthToValue(0.3));
    const auto before = snapshot_of(tall);
    tall.set_style(copy);
    const auto after = snapshot_of(tall);
    for (int y = 0; y < 100; y += 7)
        EXPECT_EQ(pixel(before, 10, y), pixel(after, 10, y)) << y;
}
} // namespace slider_style_factory_tests_cpp
} // namespace vlmr::test
