#include "editor/TimeRuler.h"
#include "editor/WaveDisplay.h"
#include "editor/WaveMapping.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "engine/SamplePlayback.h"
#include "engine/WaveState.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"
#include "uikit/ColourRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vlmr
{
namespace
{
struct RulerCase
{
    float span;
    int step_ms;
    int num_ticks;
    const char* first_label;
    const char* tenth_label;
};

class WaveDisplayRuler : public testing::TestWithParam<RulerCase>
{};

TEST_P(WaveDisplayRuler, PicksTheStepAndLabelsOnlyTheFirstAndTenthTick)
{
    const auto& c = GetParam();
    const TimeRuler ruler(c.span);
    EXPECT_EQ(ruler.step_ms, c.step_ms);
    EXPECT_EQ(ruler.num_ticks, c.num_ticks);
    EXPECT_EQ(ruler.label(1), c.first_label);
    EXPECT_EQ(ruler.label(10), c.tenth_label);
    EXPECT_TRUE(ruler.label(2).isEmpty());
    EXPECT_TRUE(ruler.label(11).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Spans, WaveDisplayRuler,
    testing::Values(RulerCase { 5.01f, 200, 25, "200 ms", "2 s" }, RulerCase { 10.0f, 500, 20, "500 ms", "5 s" },
                    RulerCase { 11.0f, 1000, 11, "1 s", "10 s" }, RulerCase { 0.01f, 1, 10, "1 ms", "10 ms" },
                    RulerCase { 0.0f, 1, 0, "1 ms", "10 ms" }, RulerCase { NAN, 1, 0, "1 ms", "10 ms" }));

TEST(WaveDisplayRulerAtZoomFive, TicksEveryTwoHundredMillisecondsUpToFiveSeconds)
{
    const TimeRuler ruler(WaveMapping::span_for_zoom(5.0f, 0.01f, 10.0f));
    EXPECT_FLOAT_EQ(ruler.tick_seconds(1), 0.2f);
    EXPECT_FLOAT_EQ(ruler.tick_seconds(10), 2.0f);
    EXPECT_FLOAT_EQ(ruler.tick_seconds(ruler.num_ticks), 5.0f);
}

TEST(WaveDisplayMapping, ZoomSpansFromTenSecondsDownToTenMilliseconds)
{
    EXPECT_FLOAT_EQ(WaveMapping::span_for_zoom(5.0f, 0.01f, 10.0f), 5.01f);
    EXPECT_NEAR(WaveMapping::span_for_zoom(10.0f, 0.01f, 10.0f), 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(WaveMapping::span_for_zoom(0.01f, 0.01f, 10.0f), 10.0f);
}

struct SkewCase
{
    float skew;
    float t;
    float x;
};

class WaveDisplaySkew : public testing::TestWithParam<SkewCase>
{};

TEST_P(WaveDisplaySkew, BendsTimeInsideTheSpanOnlyAndInvertsBack)
{
    const auto& c = GetParam();
    WaveMapping mapping;
    mapping.width = 100.0f;
    mapping.span = 2.0f;
    mapping.skew = c.skew;
    EXPECT_NEAR(mapping.time_to_x(c.t), c.x, 1e-3f);
    EXPECT_NEAR(mapping.x_to_time(c.x), c.t, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(WaveDisplayTable, WaveDisplaySkew,
                         testing::Values(SkewCase { 1.0f, 1.0f, 50.0f }, SkewCase { 2.0f, 0.5f, 50.0f },
                                         SkewCase { 2.0f, 0.02f, 10.0f }, SkewCase { 4.0f, 0.125f, 50.0f },
                                         SkewCase { 4.0f, 0.0f, 0.0f }, SkewCase { 4.0f, 2.0f, 100.0f },
                                         SkewCase { 4.0f, 4.0f, 200.0f }, SkewCase { 3.0f, -1.0f, -50.0f }));

TEST(WaveDisplayMapping, FadeShapeRunsThroughZeroHalfAndOne)
{
    EXPECT_NEAR(fade_shape(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(fade_shape(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(fade_shape(1.0f), 1.0f, 1e-6f);
}

const auto* const factory_patches = testing::AddGlobalTestEnvironment(new test::FactoryPatchesEnvironment);

constexpr std::array<juce::uint32, 3> part_argb { 0xff10e020, 0xff2040f0, 0xfff0a010 };

// Opaque and within a few steps of the part's colour: the area fill over the line shifts the
// blend by a step or two.
bool is_part_colour(juce::Colour c, int part)
{
    const juce::Colour expected(part_argb[static_cast<std::size_t>(part)]);
    return c.getAlpha() == 255 && std::abs(c.getRed() - expected.getRed()) <= 4 &&
           std::abs(c.getGreen() - expected.getGreen()) <= 4 && std::abs(c.getBlue() - expected.getBlue()) <= 4;
}

// A prepared instance with hard fades at 1, 2 and 4 s, shown over 5.01 s unskewed, with the
// part colours set apart from each other.
class WaveDisplayDrawing : public testing::Test
{
protected:
    WaveDisplayDrawing()
    {
        auto& colours = ColourRegistry::shared();
        for (int part = 0; part < 3; ++part)
            colours.set("wave_" + juce::String(part + 1) + "_clr", part_argb[static_cast<std::size_t>(part)]);
        set("wd_zoom", 5.0f);
        set("wd_skew", 1.0f);
        set("fade_1_center", 1.0f);
        set("fade_1_length", 0.0f);
        set("fade_2_center", 1.0f);
        set("fade_2_length", 0.0f);
        set("fade_out_center", 4.0f);
        set("fade_out_length", 0.0f);
        display = std::make_unique<WaveDisplay>(nullptr, surface, params());
        display->setBounds(0, 0, 501, 200);
    }

    ParamRegistry& params() { return *rig.model().param_registry; }

    void set(const char* id, float value)
    {
        const auto param = params().get_param(id);
        ASSERT_NE(param, nullptr) << id;
        param->value->set_value01(param->value->get_range().convertTo0to1(value));
    }

    juce::Image snapshot() { return display->createComponentSnapshot(display->getLocalBounds(), true, 1.0f); }

    // The pixel under the weight-1 line at the plot top, at time t.
    juce::Colour top_line_colour(const juce::Image& image, float t)
    {
        const auto& mapping = display->get_mapping();
        return image.getPixelAt(static_cast<int>(mapping.time_to_x(t)), static_cast<int>(mapping.plot_top));
    }

    test::InstanceRig rig;
    EngineSurface surface { *rig.processor };
    std::unique_ptr<WaveDisplay> display;
};

TEST_F(WaveDisplayDrawing, EachPartFullWeightDrawsInItsColourBetweenItsFades)
{
    const auto image = snapshot();
    for (const auto& [t, part] : { std::pair { 0.3f, 0 }, std::pair { 1.5f, 1 }, std::pair { 3.0f, 2 } })
        EXPECT_TRUE(is_part_colour(top_line_colour(image, t), part)) << t << " s";
}

// Rows of the given column whose pixel is exactly the colour.
std::vector<int> rows_of(const juce::Image& image, int x, juce::uint32 argb)
{
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt(x, y).getARGB() == argb)
            rows.push_back(y);
    return rows;
}

TEST_F(WaveDisplayDrawing, ShowsTheSelectedCurveOnlyWithItsParameterAndLiftsItByTheOffset)
{
    constexpr juce::uint32 curve_argb = 0xff00f0f0;
    ColourRegistry::shared().set("curve_clr", curve_argb);
    WaveDisplay shown(nullptr, surface, params());
    shown.setBounds(0, 0, 501, 200);
    // Thick enough for whole rows of the exact colour.
    shown.curve_thick = 3.0f;
    const auto snap = [&shown] { return shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f); };
    const int column = 250;
    EXPECT_TRUE(rows_of(snap(), column, curve_argb).empty());

    auto curve = surface.curve("crv_gain");
    ASSERT_NE(curve, nullptr);
    for (int i = 0; i < 100 && curve->num_points() > 0; ++i)
        curve->remove_point(0);
    ASSERT_EQ(curve->num_points(), 0);
    shown.curve = curve;
    EXPECT_TRUE(rows_of(snap(), column, curve_argb).empty()) << "no curve without its parameter";

    shown.curve_param = params().get_param("crv_gain");
    ASSERT_NE(shown.curve_param, nullptr);
    set("crv_gain", 0.5f);
    const auto rows = rows_of(snap(), column, curve_argb);
    ASSERT_FALSE(rows.empty());
    // A curve without points is a flat line at value 0 plus the offset.
    const float expected = shown.get_mapping().value_to_y(0.5f);
    EXPECT_NEAR(rows.front(), expected, 2.0f);
    EXPECT_NEAR(rows.back(), expected, 2.0f);
}

TEST_F(WaveDisplayDrawing, MarksOneBeatAtTheTempoAndNoBeatWithoutATempo)
{
    constexpr juce::uint32 beat_argb = 0xffe000e0;
    ColourRegistry::shared().set("red", beat_argb);
    WaveDisplay shown(nullptr, surface, params());
    shown.setBounds(0, 0, 501, 200);
    shown.next_beat_thick = 3.0f;
    // The marker stands in the plot, above the ruler: half a second at 120 bpm.
    const auto marker_rows = [&shown] {
        const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
        return rows_of(image, static_cast<int>(shown.get_mapping().time_to_x(0.5f)), beat_argb).size();
    };
    surface.set_tempo_bpm(120.0);
    EXPECT_GT(marker_rows(), 100u);
    // 60 / 0 seconds per beat has no place on the display.
    surface.set_tempo_bpm(0.0);
    EXPECT_EQ(marker_rows(), 0u);
}

TEST_F(WaveDisplayDrawing, FollowsAZoomChangeWithinItsTick)
{
    snapshot();
    set("wd_zoom", 9.0f);
    EXPECT_TRUE(test::pump_until([this] { return std::abs(display->get_mapping().span - 1.01f) < 1e-4f; }, 1000));
}

TEST_F(WaveDisplayDrawing, EmptyPartsShowTheirDropTextInTheirThird)
{
    const auto before = snapshot();
    // A forced load of nothing leaves the part without samples.
    surface.wave_part(1)->set_wave_source("", nullptr, true);
    ASSERT_EQ(surface.wave_part(1)->get_playback()->get_length(), 0);
    const auto after = snapshot();
    // Only the BODY third changes, and it gains the BODY colour of its text.
    int changed_outside = 0;
    int body_text_pixels = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
        {
            const bool in_body = x >= 167 && x < 334;
            if (! in_body && before.getPixelAt(x, y) != after.getPixelAt(x, y))
                ++changed_outside;
            if (in_body && after.getPixelAt(x, y).getARGB() == part_argb[1])
                ++body_text_pixels;
        }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_GT(body_text_pixels, 50);
}

TEST(WaveDisplayEmpty, DrawsNothingBeforeTheFirstKick)
{
    test::InstanceRig unprepared(0.0);
    EngineSurface surface(*unprepared.processor);
    WaveDisplay display(nullptr, surface, *unprepared.model().param_registry);
    display.setBounds(0, 0, 300, 120);
    const auto image = display.createComponentSnapshot(display.getLocalBounds(), true, 1.0f);
    int painted = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            painted += image.getPixelAt(x, y).getAlpha() != 0 ? 1 : 0;
    EXPECT_EQ(painted, 0);
}

// The olive of the waveform, perhaps darkened by the black of the transparent parts' area fills
// (their gradients take the alpha but keep the black); no other drawing has red equal to green.
bool is_wave_colour(juce::Colour c)
{
    return c.getRed() > 16 && std::abs(c.getRed() - c.getGreen()) <= 2 && c.getBlue() <= 2;
}

TEST_F(WaveDisplayDrawing, DrawsAKickAtTheRateItWasRenderedAt)
{
    // Only the waveform is drawn, over a tenth of a second, at a rate other than the default.
    constexpr juce::uint32 wave_argb = 0xff808000;
    auto& colours = ColourRegistry::shared();
    colours.set("wave_clr", wave_argb);
    for (const auto* name : { "wave_1_clr", "wave_2_clr", "wave_3_clr", "grab_1_clr", "grab_2_clr", "fade_grab_clr" })
        colours.set(name, 0);
    set("wd_zoom", 9.91f);
    rig.prepare(96000.0);
    const auto kick = surface.latest_kick();
    ASSERT_EQ(kick->sample_rate, 96000.0);
    WaveDisplay shown(nullptr, surface, params());
    shown.setBounds(0, 0, 501, 200);
    const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);

    const auto& mapping = shown.get_mapping();
    int misplaced = 0;
    for (int x = 20; x < 480; x += 10)
    {
        const float t = mapping.x_to_time(static_cast<float>(x));
        const float sample =
            interpolate_cubic(kick->samples->getRawDataPointer(), t * kick->sample_rate, kick->samples->size() - 4);
        const int y = juce::roundToInt(mapping.sample_to_y(sample));
        bool found = false;
        for (int dy = -2; dy <= 2; ++dy)
            found = found || is_wave_colour(image.getPixelAt(x, y + dy));
        misplaced += found ? 0 : 1;
    }
    EXPECT_EQ(misplaced, 0);
}

} // namespace
} // namespace vlmr
