#include "SliderTestSupport.h"
#include "widgets/ATVSlider.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace atv_slider_tests_cpp
{
constexpr juce::uint32 pie = 0xff40d080;
constexpr juce::uint32 symbol = 0xffe0e0e0;
constexpr juce::uint32 disabled = 0xff505050;

// Colour handles resolve when they are made, so the colours are registered before the widget.
struct AtvColours
{
    AtvColours()
    {
        auto& registry = ColourRegistry::shared();
        registry.set("atv_pie_clr", pie);
        registry.set("atv_zero_clr", symbol);
        registry.set("atv_disabled_clr", disabled);
    }
};

struct ATVSliderTest : ::testing::Test
{
    ATVSliderTest() { atv.setBounds(0, 0, 100, 100); }

    AtvColours colours;
    ATVSlider atv;
};

// Quadrants sampled between the dot and the ring of a 100 x 100 widget: upper left, upper
// right, lower left, lower right. Angles run clockwise from the top, the amount times pi: a full
// amount is half a disc.
TEST_F(ATVSliderTest, PieRunsFromTheTopByTheAmount)
{
    struct Case
    {
        float amount;
        std::array<bool, 4> filled;
    };
    const std::array<juce::Point<int>, 4> quadrants { { { 35, 35 }, { 65, 35 }, { 35, 65 }, { 65, 65 } } };
    for (const auto& c : { Case { -0.5f, { true, false, false, false } }, Case { 0.5f, { false, true, false, false } },
                           Case { 1.0f, { false, true, false, true } }, Case { -1.0f, { true, false, true, false } },
                           Case { 0.0f, { false, false, false, false } } })
    {
        atv._value.set(c.amount);
        const auto image = snapshot_of(atv);
        for (size_t q = 0; q < 4; ++q)
            EXPECT_EQ(pixel(image, quadrants[q].x, quadrants[q].y) == pie, c.filled[q])
                << c.amount << " quadrant " << q;
    }
    // Without a pie, the dot and the ring show; the pie covers both.
    const auto image = snapshot_of(atv);
    EXPECT_EQ(pixel(image, 50, 50), symbol);
    EXPECT_EQ(pixel(image, 50, 1), symbol);
    EXPECT_EQ(pixel(image, 50, 20), 0u);
}

TEST_F(ATVSliderTest, DisabledShowsNoPieAndTheDisabledColour)
{
    atv._value.set(0.8f);
    atv._is_enabled.set(false);
    EXPECT_FALSE(atv.isEnabled());

    const auto image = snapshot_of(atv);
    EXPECT_EQ(pixel(image, 50, 50), disabled);
    EXPECT_EQ(pixel(image, 65, 35), 0u);
}

TEST_F(ATVSliderTest, ValueAndSliderFollowEachOtherAndDoubleClickReturnsToZero)
{
    std::vector<float> values;
    int double_clicks = 0;
    SignalLog log;
    atv._value._on_change.connect(log, [&](float v) { values.push_back(v); });
    atv.on_double_click.connect(log, [&] { ++double_clicks; });

    atv._value.set(0.7f);
    EXPECT_DOUBLE_EQ(atv.getValue(), static_cast<double>(0.7f));
    atv.setValue(-0.25);
    EXPECT_FLOAT_EQ(atv._value.get(), -0.25f);

    atv.setValue(0.7);
    values.clear();
    MouseScript(atv).double_click();
    EXPECT_EQ(atv._value.get(), 0.0f);
    EXPECT_EQ(atv.getValue(), 0.0);
    EXPECT_EQ(values, std::vector<float> { 0.0f });
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(ATVSliderTest, DragEmitsStartAndStop)
{
    std::vector<std::string> seen;
    SignalLog log;
    atv.on_drag_start.connect(log, [&] { seen.push_back("start"); });
    atv.on_drag_stop.connect(log, [&] { seen.push_back("stop"); });

    MouseScript mouse(atv);
    mouse.down({ 50.0f, 50.0f });
    mouse.drag_by(0.0f, -25.0f);
    mouse.up();

    EXPECT_EQ(seen, (std::vector<std::string> { "start", "stop" }));
    EXPECT_NEAR(atv._value.get(), 0.2f, 1e-5f); // 25 of 250 pixels over a range of 2
}
} // namespace atv_slider_tests_cpp
} // namespace vlmr::test
