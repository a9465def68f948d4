/*
 * Checks FlatBarSliderStyle in two ways. The first tests call set_bounds and then read back the
 * rectangles that filled_part and grab_marker compute. A bar taller than it is wide runs
 * vertically, from the bottom up. Any other bar runs horizontally from the left, and a square
 * counts as horizontal. The paint tests render a 60 x 200 SliderWidget with snapshot_of and
 * compare single pixels against the registered slider colours, covering selection, disabling, the
 * bipolar centre and the inset outline.
 */
#include "SliderTestSupport.h"
#include "widgets/SliderColours.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace flat_bar_slider_style_tests_cpp
{
using Rect = juce::Rectangle<float>;

// One row of the geometry table: a label, the bar's area, whether it is bipolar, the proportion p,
// and the rectangle filled_part must return.
struct GeometryCase
{
    const char* what;
    Rect area;
    bool bipolar;
    float p;
    Rect filled;
};

class BarGeometry : public ::testing::TestWithParam<GeometryCase>
{};

TEST_P(BarGeometry, FilledPartRunsFromTheStartOrFromTheCentreLine)
{
    const auto& c = GetParam();
    SliderWidget widget(nullptr);
    // A new style for each case, so only this case's bounds reach filled_part.
    FlatBarSliderStyle bar;
    bar.set_bounds(widget, c.area);
    EXPECT_EQ(bar.filled_part(c.p, c.bipolar), c.filled) << c.what;
}

// At 20 x 100 and p 0.25 the unipolar fill is the bottom quarter, y 75 to 100. A bipolar fill runs
// from the centre line at y 50 toward the value, so 0.25 gives y 50 to 75 and 0.75 gives y 25 to
// 50. Horizontally, 0.25 on a bipolar bar gives x 25 to 50. At p 0 or at the bipolar centre the
// fill has zero size at that edge or line.
INSTANTIATE_TEST_SUITE_P(
    FlatBarSliderStyle, BarGeometry,
    ::testing::Values(GeometryCase { "vertical from the bottom", { 0, 0, 20, 100 }, false, 0.25f, { 0, 75, 20, 25 } },
                      GeometryCase { "vertical, offset area", { 5, 10, 20, 100 }, false, 1.0f, { 5, 10, 20, 100 } },
                      GeometryCase { "vertical empty", { 0, 0, 20, 100 }, false, 0.0f, { 0, 100, 20, 0 } },
                      GeometryCase { "bipolar vertical below", { 0, 0, 20, 100 }, true, 0.25f, { 0, 50, 20, 25 } },
                      GeometryCase { "bipolar vertical above", { 0, 0, 20, 100 }, true, 0.75f, { 0, 25, 20, 25 } },
                      GeometryCase { "bipolar vertical centre", { 0, 0, 20, 100 }, true, 0.5f, { 0, 50, 20, 0 } },
                      GeometryCase { "square lies horizontally", { 0, 0, 100, 100 }, false, 0.25f, { 0, 0, 25, 100 } },
                      GeometryCase { "bipolar horizontal left", { 0, 0, 100, 40 }, true, 0.25f, { 25, 0, 25, 40 } },
                      GeometryCase { "bipolar horizontal right", { 0, 0, 100, 40 }, true, 0.75f, { 50, 0, 25, 40 } },
                      GeometryCase { "bipolar horizontal centre", { 0, 0, 100, 40 }, true, 0.5f, { 50, 0, 0, 40 } }));

// The 0.02 thickness is 2 pixels on a 100-pixel bar. The marker travels over 98 pixels so it never
// pokes out. Vertically its top is (1 - v) * 98, which gives 98 at 0, 49 at 0.5 and 0 at 1.
// Horizontally its left is v * 98.
TEST(FlatBarSliderStyle, GrabMarkerStaysFlushInsideTheBarAtBothEnds)
{
    struct Case
    {
        Rect area;
        float v;
        Rect marker;
    };
    // One widget serves every case, while each case gets its own style.
    SliderWidget widget(nullptr);
    for (const auto& c :
         { Case { { 0, 0, 20, 100 }, 0.0f, { 0, 98, 20, 2 } }, Case { { 0, 0, 20, 100 }, 1.0f, { 0, 0, 20, 2 } },
           Case { { 0, 0, 20, 100 }, 0.5f, { 0, 49, 20, 2 } }, Case { { 0, 0, 100, 100 }, 0.0f, { 0, 0, 2, 100 } },
           Case { { 0, 0, 100, 100 }, 1.0f, { 98, 0, 2, 100 } } })
    {
        FlatBarSliderStyle bar;
        bar.set_bounds(widget, c.area);
        EXPECT_EQ(bar.grab_marker(c.v, 0.02f), c.marker) << c.v;
    }
}

// Registers the slider colours before each paint test, so pixels can be compared against
// slider_colours values. The rig supplies the parameters that the bars bind to.
struct BarPaintTest : ::testing::Test
{
    BarPaintTest() { slider_colours::register_all(); }
    SyncRig rig;
};

// 60 x 200 lies vertically; at 0.5 the marker covers rows 98 to 101.
TEST_F(BarPaintTest, BoundBarShowsBackValueAndGrabInTheirColours)
{
    BoundBar bar(rig, rig.dyn_param("S"));
    bar.param->value->set_value01(0.5f);

    auto image = snapshot_of(bar.widget);
    // Row 50 lies above the value line, so it shows the back colour. Row 150 lies below it, in the
    // filled part, and row 100 lies inside the grab marker.
    EXPECT_EQ(pixel(image, 30, 50), slider_colours::back);
    EXPECT_EQ(pixel(image, 30, 150), slider_colours::value);
    EXPECT_EQ(pixel(image, 30, 100), slider_colours::grab);

    // Selection recolours only the filled part; the check at row 150 shows it.
    bar.widget.selected = true;
    image = snapshot_of(bar.widget);
    EXPECT_EQ(pixel(image, 30, 150), slider_colours::selected);
}

// Disabled through its parent, as a panel greys out its sliders.
TEST_F(BarPaintTest, DisabledBoundBarDarkensBackAndGreysValueAndGrab)
{
    juce::Component panel;
    BoundBar bar(rig, rig.dyn_param("S"));
    bar.param->value->set_value01(0.5f);
    bar.widget.selected = true; // a disabled widget never shows the selection
    panel.addAndMakeVisible(bar.widget);
    panel.setEnabled(false);

    // The snapshot is taken of the widget alone, but the disabled state comes from the parent
    // panel.
    const auto image = snapshot_of(bar.widget);
    const auto back = juce::Colour(slider_colours::back);
    EXPECT_EQ(pixel(image, 30, 50), darken(back).getARGB());
    // darken scales each channel by 5/7 in integer arithmetic, so a red of 70 becomes 50.
    EXPECT_EQ(darken(back).getRed(), static_cast<juce::uint8>(back.getRed() * 5 / 7));
    EXPECT_EQ(pixel(image, 30, 150), grey_out(juce::Colour(slider_colours::value)).getARGB());
    EXPECT_EQ(pixel(image, 30, 100), grey_out(juce::Colour(slider_colours::grab)).getARGB());
    const auto grey_value = juce::Colour(pixel(image, 30, 150));
    // Equal red and blue in the greyed value show that grey_out removed the hue.
    EXPECT_EQ(grey_value.getRed(), grey_value.getBlue());
}

TEST_F(BarPaintTest, DisabledUnboundBarDrawsAThirdOfItsBackAndAQuarterOfItsGreyValue)
{
    // A widget built straight from a style has no bound parameter, unlike BoundBar.
    SliderWidget widget(std::make_shared<FlatBarSliderStyle>());
    widget.setBounds(0, 0, 60, 200);
    // proportionOfLengthToValue puts the value half way along whatever range the widget has.
    widget.setValue(widget.proportionOfLengthToValue(0.5));
    widget.setEnabled(false);

    const auto image = snapshot_of(widget);
    const auto back = juce::Colour(slider_colours::back);
    const auto grey = juce::Colour(slider_colours::value).withSaturation(0.0f);
    EXPECT_EQ(pixel(image, 30, 50), scale_rgb(back, 1.0f / 3.0f).getARGB());
    EXPECT_EQ(juce::Colour(pixel(image, 30, 50)).getBlue(), back.getBlue() / 3);
    EXPECT_EQ(pixel(image, 30, 150), scale_rgb(grey, 0.25f).getARGB());
    EXPECT_EQ(pixel(image, 30, 99), scale_rgb(back, 1.0f / 3.0f).getARGB()); // no grab marker
}

TEST_F(BarPaintTest, BipolarBarAtItsCentreDrawsNoFilledPart)
{
    // The pitch parameter is bipolar, so the fill is measured from the centre line at row 100.
    BoundBar bar(rig, rig.host_param("wave_1_pitch"));
    ASSERT_TRUE(bar.widget.is_bipolar());
    bar.param->value->set_value01(0.5f);

    const auto image = snapshot_of(bar.widget);
    EXPECT_EQ(pixel(image, 30, 60), slider_colours::back);
    EXPECT_EQ(pixel(image, 30, 140), slider_colours::back);
    EXPECT_EQ(pixel(image, 30, 100), slider_colours::grab);

    // At 0.75 the value line sits near row 50. Row 75 lies between that line and the centre and is
    // filled. Row 30, above the value, and row 140, below the centre, keep the back colour.
    bar.param->value->set_value01(0.75f); // from the value down to the centre line only
    const auto raised = snapshot_of(bar.widget);
    EXPECT_EQ(pixel(raised, 30, 75), slider_colours::value);
    EXPECT_EQ(pixel(raised, 30, 140), slider_colours::back);
    EXPECT_EQ(pixel(raised, 30, 30), slider_colours::back);
}

// The outline goes over the filled part and under the grab marker.
TEST_F(BarPaintTest, InsetOutlineLiesBetweenFilledPartAndGrabMarker)
{
    BoundBar bar(rig, rig.dyn_param("S"));
    bar.param->value->set_value01(0.5f);
    // A frame above 0.5 draws a black outline on column 0. The outline covers the filled part at
    // row 150, but the grab marker is still drawn over it at row 100.
    bar.widget.with_frame = 1.0f;

    const auto image = snapshot_of(bar.widget);
    EXPECT_EQ(pixel(image, 0, 150), 0xff000000);
    EXPECT_EQ(pixel(image, 0, 100), slider_colours::grab);
    EXPECT_EQ(pixel(image, 30, 150), slider_colours::value);

    bar.widget.with_frame = 0.5f; // only above 0.5
    EXPECT_EQ(pixel(snapshot_of(bar.widget), 0, 150), slider_colours::value);
}
} // namespace flat_bar_slider_style_tests_cpp
} // namespace vlmr::test
