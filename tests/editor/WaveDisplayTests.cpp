#include "WaveDisplayRig.h"
#include "editor/TimeRuler.h"
#include "editor/WaveMapping.h"
#include "engine/SamplePlayback.h"
#include "engine/VoskSynth.h"
#include "modulation/VoskCurve.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/RepaintCounter.h"
#include "uikit/PollTicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace vlmr
{
namespace wave_display_tests_cpp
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

using test::part_argb;

// Opaque and within a few steps of the part's colour: the area fill over the line shifts the
// blend by a step or two.
bool is_part_colour(juce::Colour c, int part)
{
    const juce::Colour expected(part_argb[static_cast<std::size_t>(part)]);
    return c.getAlpha() == 255 && std::abs(c.getRed() - expected.getRed()) <= 4 &&
           std::abs(c.getGreen() - expected.getGreen()) <= 4 && std::abs(c.getBlue() - expected.getBlue()) <= 4;
}

class WaveDisplayDrawing : public test::WaveDisplayRig
{
protected:
    // The pixel under the weight-1 line at the plot top, at time t.
    juce::Colour top_line_colour(const juce::Image& image, float t)
    {
        const auto& mapping = display->get_mapping();
        return image.getPixelAt(static_cast<int>(mapping.time_to_x(t)), static_cast<int>(mapping.plot_top));
    }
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
    WaveDisplay shown(surface);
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

TEST_F(WaveDisplayDrawing, MarksOneBeatAtTheTempoAndNoBeatWithoutAUsableTempo)
{
    constexpr juce::uint32 beat_argb = 0xffe000e0;
    ColourRegistry::shared().set("red", beat_argb);
    WaveDisplay shown(surface);
    shown.setBounds(0, 0, 501, 200);
    shown.next_beat_thick = 3.0f;
    // The marker stands in the plot, above the ruler: half a second at 120 bpm.
    const auto marker_pixels = [&shown] {
        const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
        int count = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            count += static_cast<int>(rows_of(image, x, beat_argb).size());
        return count;
    };
    surface.set_tempo_bpm(120.0);
    const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
    EXPECT_GT(rows_of(image, static_cast<int>(shown.get_mapping().time_to_x(0.5f)), beat_argb).size(), 100u);
    // 60 / tempo seconds per beat has no place on the display for these.
    for (const double tempo : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        surface.set_tempo_bpm(tempo);
        EXPECT_EQ(marker_pixels(), 0) << tempo;
    }
    surface.set_tempo_bpm(120.0);
}

TEST_F(WaveDisplayDrawing, ClipLinesFollowTheClipSwitchWithoutANewRender)
{
    constexpr juce::uint32 panel_argb = 0xff304050;
    ColourRegistry::shared().set("panel_back_clr", panel_argb);
    WaveDisplay shown(surface);
    shown.setBounds(0, 0, 501, 200);
    // Full-scale lines at the plot bottom (180) and top (18) across the whole span.
    const auto covered_columns = [&shown] {
        const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
        int count = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt(x, 180).getARGB() == panel_argb ? 1 : 0;
        return count;
    };
    set("clip_on", 1.0f);
    EXPECT_EQ(covered_columns(), 0);
    set("clip_on", 0.0f);
    EXPECT_GT(covered_columns(), 300);
    set("clip_on", 1.0f);
    EXPECT_EQ(covered_columns(), 0);
}

TEST_F(WaveDisplayDrawing, FollowsAZoomChangeWithinItsTick)
{
    snapshot();
    set("wd_zoom", 9.0f);
    EXPECT_TRUE(test::pump_until([this] { return std::abs(display->get_mapping().span - 1.01f) < 1e-4f; }, 1000));
}

// A tempo that moves at every tick of the shared clock is followed at every tick: the display
// sees each change within 50 ms.
TEST_F(WaveDisplayDrawing, RefreshesOnEveryTickOfTheSharedClock)
{
    snapshot();
    int repaints = 0;
    display->setVisible(true);
    display->setCachedComponentImage(new test::RepaintCounter(*display, repaints));
    repaints = 0; // showing asks for one
    for (int tick = 0; tick < PollTicker::ticks_per_second; ++tick)
    {
        surface.set_tempo_bpm(60.0 + tick); // never the 120 of the last paint
        PollTicker::advance(1);
    }
    EXPECT_EQ(repaints, PollTicker::ticks_per_second);
}

TEST_F(WaveDisplayDrawing, AFileDragShowsTheDropTextOfTheThirdUnderTheMouseOnly)
{
    const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("drag.wav");
    ASSERT_TRUE(file.replaceWithText("not audio yet"));
    const juce::StringArray files { file.getFullPathName() };
    const auto before = snapshot();
    display->fileDragEnter(files, 250, 100);
    const auto during = snapshot();
    // Only the BODY third changes, and it gains the BODY colour of its text.
    int changed_outside = 0;
    int body_text_pixels = 0;
    for (int y = 0; y < during.getHeight(); ++y)
        for (int x = 0; x < during.getWidth(); ++x)
        {
            const bool in_body = x >= 167 && x < 334;
            if (! in_body && before.getPixelAt(x, y) != during.getPixelAt(x, y))
                ++changed_outside;
            if (in_body && during.getPixelAt(x, y).getARGB() == part_argb[1])
                ++body_text_pixels;
        }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_GT(body_text_pixels, 50);

    display->fileDragExit(files);
    const auto after = snapshot();
    int changed = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            changed += before.getPixelAt(x, y) != after.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
}

// Exact pixels of each colour in the image.
std::map<juce::uint32, int> pixels_by_colour(const juce::Image& image)
{
    std::map<juce::uint32, int> counts;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ++counts[image.getPixelAt(x, y).getARGB()];
    return counts;
}

// Every instance holds an empty kick without a rate until its first prepare: the fades and the
// points of the selected curve can be moved all the same, so their marks and the ruler show.
TEST(WaveDisplayEmpty, DrawsTheRulerTheHandlesAndTheSelectedCurveBeforeTheFirstRender)
{
    test::InstanceRig unprepared(0.0);
    EngineSurface surface(*unprepared.processor);
    const auto kick = surface.latest_kick();
    ASSERT_TRUE(kick == nullptr || kick->samples->isEmpty());
    auto& registry = *unprepared.model().param_registry;
    for (const auto& [id, real_value] : { std::pair { "wd_zoom", 5.0f },
                                          { "fade_1_center", 1.0f },
                                          { "fade_2_center", 1.0f },
                                          { "fade_out_center", 4.0f } })
    {
        auto& value = *registry.get_param(id)->value;
        value.set_value01(value.get_range().convertTo0to1(real_value));
    }
    const std::pair<const char*, juce::uint32> marks[] = {
        { "empty_ruler", 0xff102030 },     { "grab_1_clr", 0xff20e040 }, { "grab_2_clr", 0xff4020e0 },
        { "empty_fade_grab", 0xffe04020 }, { "curve_clr", 0xff00f0f0 },
    };
    for (const auto& [name, argb] : marks)
        ColourRegistry::shared().set(name, argb);
    WaveDisplay display(surface);
    display.ruler_back_clr.name = "empty_ruler";
    display.fade_grab_clr.name = "empty_fade_grab";
    display.curve = surface.curve("crv_gain");
    display.curve_param = registry.get_param("crv_gain");
    display.curve_thick = 3.0f;
    display.setBounds(0, 0, 501, 200);

    auto counts = pixels_by_colour(display.createComponentSnapshot(display.getLocalBounds(), true, 1.0f));
    for (const auto& [name, argb] : marks)
        EXPECT_GT(counts[argb], 40) << name;
}

// The olive of the waveform, perhaps darkened by the black of the transparent parts' area fills
// (their gradients take the alpha but keep the black); no other drawing has red equal to green.
bool is_wave_colour(juce::Colour c)
{
    return c.getRed() > 16 && std::abs(c.getRed() - c.getGreen()) <= 2 && c.getBlue() <= 2;
}

// Only the waveform is drawn, in olive.
void show_waveform_only()
{
    auto& colours = ColourRegistry::shared();
    colours.set("wave_clr", 0xff808000);
    for (const auto* name : { "wave_1_clr", "wave_2_clr", "wave_3_clr", "grab_1_clr", "grab_2_clr", "fade_grab_clr" })
        colours.set(name, 0);
}

// Columns of the display's snapshot where the kick's waveform is not within two pixels of where
// the kick's own samples and rate put it.
int misplaced_wave_columns(WaveDisplay& shown, const RenderedKick& kick)
{
    const auto image = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
    const auto& mapping = shown.get_mapping();
    int misplaced = 0;
    for (int x = 20; x < 480; x += 10)
    {
        const float t = mapping.x_to_time(static_cast<float>(x));
        const float sample =
            interpolate_cubic(kick.samples->getRawDataPointer(), t * kick.sample_rate, kick.samples->size() - 4);
        const int y = juce::roundToInt(mapping.sample_to_y(sample));
        bool found = false;
        for (int dy = -2; dy <= 2; ++dy)
            found = found || is_wave_colour(image.getPixelAt(x, y + dy));
        misplaced += found ? 0 : 1;
    }
    return misplaced;
}

TEST_F(WaveDisplayDrawing, DrawsAKickAtTheRateItWasRenderedAt)
{
    show_waveform_only();
    set("wd_zoom", 9.91f);
    rig.prepare(96000.0);
    const auto kick = surface.latest_kick();
    ASSERT_EQ(kick->sample_rate, 96000.0);
    WaveDisplay shown(surface);
    shown.setBounds(0, 0, 501, 200);
    EXPECT_EQ(misplaced_wave_columns(shown, *kick), 0);
}

TEST_F(WaveDisplayDrawing, FollowsEveryNewRenderWithItsOwnRate)
{
    show_waveform_only();
    set("wd_zoom", 9.91f);
    WaveDisplay shown(surface);
    shown.setBounds(0, 0, 501, 200);
    const auto first = surface.latest_kick();
    ASSERT_EQ(misplaced_wave_columns(shown, *first), 0);

    rig.prepare(96000.0);
    const auto second = surface.latest_kick();
    ASSERT_NE(second->render_id, first->render_id);
    test::pump_messages(3 * WaveDisplay::refresh_interval_ms);
    EXPECT_EQ(misplaced_wave_columns(shown, *second), 0);
    EXPECT_GT(misplaced_wave_columns(shown, *first), 5);
}

} // namespace wave_display_tests_cpp
} // namespace vlmr
