/*
 * Checks two image-based slider styles, PlexaSliderStyle and OctopusStyle, each wrapped in a
 * StyledWidget of a fixed size. The draw call takes the value and then the modulated value, and
 * returns the rendered image. Plexa tests check several things: which attributes map to which
 * members, how the bar is masked above the value, the open band of a bipolar bar, the modulation
 * orb, and how images scale, turn, shift and fade with the value. Image results are compared pixel
 * by pixel, within a small tolerance, against references built here from the same logo resource.
 * Octopus tests check the marker lines, where the image hangs at both ends, and the unscaled
 * picture before the first layout.
 */
#include "StyleTestSupport.h"
#include "state/FixedDepth.h"
#include "uikit/BinaryImage.h"
#include "uikit/ImageRescale.h"
#include "widgets/ImageBarStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vlmr::test
{
namespace image_bar_styles_tests_cpp
{
using slider_colours::grab;
using slider_colours::selected;
using slider_colours::value;

// Distinct opaque test colours, so each sampled pixel shows which layer drew it.
constexpr juce::uint32 mask = 0xff102030;
constexpr juce::uint32 image_back = 0xff304050;
constexpr juce::uint32 orb = 0xff70a010;
// A 256 x 256 product logo: a translucent disc with an opaque emblem.
const char* const logo = "vosk_logo_png";

// Loads the same resource the styles are given, so reference images start from identical pixels.
juce::Image logo_image()
{
    BinaryImage image;
    image.load(logo);
    return image.get_image();
}

// Compares every channel, alpha included, within the tolerance, so small rounding differences
// between two drawing paths don't fail a comparison.
bool near(juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}

// A 100-pixel-wide plexa: the orb strip covers x 0 to 20, the bar x 20 to 100. The grab line is
// 2 % of the height thick.
struct Plexa : StyledWidget<PlexaSliderStyle>
{
    // Stores the test colours in the shared registry and points the style's three colour names at
    // them. Pixels can then be matched exactly against mask, image_back and orb.
    explicit Plexa(int height = 200) : StyledWidget(100, height)
    {
        auto& registry = ColourRegistry::shared();
        registry.set("test_mask", mask);
        registry.set("test_image_back", image_back);
        registry.set("test_orb", orb);
        style().non_bar_clr.name = "test_mask";
        style().img_back_clr.name = "test_image_back";
        style().orb_clr.name = "test_orb";
    }
};

// Each motion has four float attributes named prefix_a0, _a1, _b0 and _b1. The test compares
// addresses, so every attribute must point at the style's own member, and a value written by the
// layout lands directly in the style. read_attributes runs first so the keys exist.
TEST(PlexaSliderStyle, EveryAttributeKeyReachesItsMember)
{
    Plexa plexa;
    auto& style = plexa.style();
    style.read_attributes(plexa.widget);
    const std::pair<const char*, PlexaSliderStyle::Motion*> motions[] = {
        { "R", &style.rotation }, { "TX", &style.shift_x }, { "TY", &style.shift_y },
        { "SX", &style.scale_x }, { "SY", &style.scale_y }, { "AL", &style.opacity },
    };
    for (const auto& [prefix, motion] : motions)
    {
        const juce::String key(prefix);
        EXPECT_EQ(plexa.widget.find_float_attribute(key + "_a0"), &motion->a0) << prefix;
        EXPECT_EQ(plexa.widget.find_float_attribute(key + "_a1"), &motion->a1) << prefix;
        EXPECT_EQ(plexa.widget.find_float_attribute(key + "_b0"), &motion->b0) << prefix;
        EXPECT_EQ(plexa.widget.find_float_attribute(key + "_b1"), &motion->b1) << prefix;
    }
    EXPECT_EQ(plexa.widget.find_float_attribute("orb_area_w"), &style.orb_area_w);
    EXPECT_EQ(plexa.widget.find_float_attribute("orb_size"), &style.orb_size);
    for (const char* key : { "file_a", "file_b", "non_bar_clr", "img_back_clr", "orb_clr" })
        EXPECT_NE(plexa.widget.find_string_attribute(key), nullptr) << key;
}

// The grab line's top sits at (1 - v) * 196. At 0 it covers y 196 to 200, so y 198 is grab and y 5
// is masked. At 1 it covers y 0 to 4, so y 2 is grab and y 190 is open.
TEST(PlexaSliderStyle, MasksTheBarAboveTheValueWithTheGrabLineAtTheValue)
{
    struct Case
    {
        float value;
        int masked_y; // -1: none
        int open_y;
        int grab_y;
    };
    // The grab line of 4 pixels travels 196 pixels: at 0.5 it covers y 98 to 102.
    for (const auto& c : { Case { 0.0f, 5, -1, 198 }, Case { 0.5f, 90, 110, 100 }, Case { 1.0f, -1, 190, 2 } })
    {
        Plexa plexa;
        const auto image = plexa.draw(c.value, c.value);
        if (c.masked_y >= 0)
        {
            EXPECT_EQ(pixel(image, 60, c.masked_y), mask) << c.value;
        }
        if (c.open_y >= 0)
        {
            EXPECT_EQ(pixel(image, 60, c.open_y), image_back) << c.value;
        }
        EXPECT_EQ(pixel(image, 60, c.grab_y), grab) << c.value;
        // Column 10 lies in the 20-pixel orb strip, which shows the image back at every value.
        for (int y = 0; y < 200; y += 10)
            EXPECT_EQ(pixel(image, 10, y), image_back) << "the orb strip is never masked, at " << y;
    }
}

TEST(PlexaSliderStyle, ABipolarBarLeavesOnlyTheBandBetweenCentreAndValueOpen)
{
    SyncRig rig;
    struct Case
    {
        float value;
        int open_y;
        int masked_above_y;
        int masked_below_y;
    };
    // The open band runs between the centre at y 100 and the value line. At 0.25 the line is near
    // y 150, so y 125 is open and y 95 and 160 are masked. At 0.75 the line is near y 50, so y 75
    // is open and y 40 and 105 are masked.
    for (const auto& c : { Case { 0.25f, 125, 95, 160 }, Case { 0.75f, 75, 40, 105 } })
    {
        Plexa plexa;
        plexa.widget.bind(rig.host_param("wave_1_pitch"), &rig.undo);
        ASSERT_TRUE(plexa.widget.is_bipolar());
        const auto image = plexa.draw(c.value, c.value);
        EXPECT_EQ(pixel(image, 60, c.open_y), image_back) << c.value;
        EXPECT_EQ(pixel(image, 60, c.masked_above_y), mask) << c.value;
        EXPECT_EQ(pixel(image, 60, c.masked_below_y), mask) << c.value;
    }
}

TEST(PlexaSliderStyle, TheOrbShowsForARoutedParameterEvenWhileItsModulationIsZero)
{
    SyncRig rig;
    const auto param = rig.host_param("master_gain");
    Plexa plexa;
    plexa.widget.bind(param, &rig.undo);
    // The orb is 12 pixels wide at the bar's left edge; at 0.5 its centre lies at (26, 100).
    EXPECT_EQ(pixel(plexa.draw(0.5f, 0.5f), 26, 96), mask) << "no routing, no orb";

    // A routing computer with one source at depth 1 is enough to make the orb appear.
    auto routing = std::make_shared<ModValueOffsetComputer>();
    routing->add(std::make_shared<FakeValueSource>(), std::make_shared<FixedDepth>(1.0f));
    param->mod_offset.set_computer(routing);
    EXPECT_EQ(pixel(plexa.draw(0.5f, 0.5f), 26, 96), orb);
    // With a modulated value of 0 the orb's centre moves to the bottom, about y 200, so y 194
    // falls inside it.
    EXPECT_EQ(pixel(plexa.draw(0.5f, 0.0f), 26, 194), orb) << "the orb follows the modulated value";

    // Selection recolours both the orb and the grab line.
    plexa.widget.selected = true;
    const auto selected_image = plexa.draw(0.5f, 0.5f);
    EXPECT_EQ(pixel(selected_image, 26, 96), selected);
    EXPECT_EQ(pixel(selected_image, 60, 100), selected) << "the grab line";
}

// The images are loaded and fully opaque, but they are left at their default scale. From row 4
// down, below the 4-pixel grab line at value 1, only the image back shows.
TEST(PlexaSliderStyle, WithoutScaleTheImagesDrawNothing)
{
    Plexa plexa;
    plexa.style().file_a = logo;
    plexa.style().file_b = logo;
    plexa.style().opacity = { 1.0f, 1.0f, 1.0f, 1.0f };
    plexa.style().load_resources();
    const auto image = plexa.draw(1.0f, 1.0f);
    for (int y = 4; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(pixel(image, x, y), image_back) << x << ", " << y;
}

// The logo as the bar should show it: placed by `place`, faded by `alpha`, over the image back.
juce::Image expected_bar(int height, const std::function<juce::Image(const juce::Image&)>& place, juce::uint8 alpha)
{
    // The colour's alpha fades the drawn image, which is how the reference applies opacity.
    juce::Image expected(juce::Image::ARGB, 100, height, true);
    juce::Graphics g(expected);
    g.fillAll(juce::Colour(image_back));
    g.setColour(juce::Colours::white.withAlpha(alpha));
    g.drawImageAt(place(logo_image()), 0, 0);
    return expected;
}

juce::Image shifted(const juce::Image& source, int dx, int dy)
{
    // Pastes the source at an offset onto a transparent 100 x 400 canvas. Anything pushed past the
    // canvas edges is lost.
    juce::Image moved(juce::Image::ARGB, 100, 400, true);
    juce::Graphics g(moved);
    g.drawImageAt(source, dx, dy);
    return moved;
}

// Turned half round about the centre of a 100 x 200 widget: pixel (x, y) comes from (99 - x, 199 - y).
juce::Image turned_in_widget(const juce::Image& source)
{
    // Copies pixel by pixel, so the reference does not use the drawing transform that is being
    // tested.
    juce::Image turned(juce::Image::ARGB, 100, 200, true);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            turned.setPixelAt(x, y, source.getPixelAt(99 - x, 199 - y));
    return turned;
}

// The drawn size is scale * height / 200 of the logo, so scale 1 at height 200 and scale 0.5 at
// height 400 both draw it at its own size. Only x 20 to 100 is compared, leaving out the orb
// strip.
TEST(PlexaSliderStyle, ImagesScaleInTwoHundredthsOfTheHeightAndTurnMoveAndFadeWithTheValue)
{
    struct Case
    {
        const char* what;
        int height;
        float value;
        bool on_b; // the logo is image b, and image a is left empty
        std::function<void(PlexaSliderStyle&)> set_up;
        std::function<juce::Image(const juce::Image&)> place;
        juce::uint8 alpha;
        int first_row; // below the mask and the grab line
    };
    const auto scale_and_show = [](PlexaSliderStyle& s, float scale) {
        s.scale_x = { scale, scale, scale, scale };
        s.scale_y = { scale, scale, scale, scale };
        s.opacity = { 1.0f, 1.0f, 1.0f, 1.0f };
    };
    const auto as_is = [](const juce::Image& image) { return image; };
    const Case cases[] = {
        { "scale 1 at height 200 is the image itself", 200, 1.0f, false, [&](auto& s) { scale_and_show(s, 1.0f); },
          as_is, 255, 4 },
        { "scale 0.5 at height 400 is the image itself", 400, 1.0f, false, [&](auto& s) { scale_and_show(s, 0.5f); },
          as_is, 255, 8 },
        { "image b moves by its own fractions of the widget", 200, 1.0f, true,
          [&](auto& s) {
              scale_and_show(s, 1.0f);
              // Image b follows the b fields. At value 1 it takes b1, which is 0.1 of the width
              // 100 and 0.05 of the height 200, so it moves by 10 pixels each way. Image a is
              // empty, so the a fields never show.
              s.shift_x = { 0.3f, 0.3f, 0.0f, 0.1f };
              s.shift_y = { 0.3f, 0.3f, 0.0f, 0.05f };
          },
          [](const juce::Image& image) { return shifted(image, 10, 10); }, 255, 4 },
        { "a half turn about the widget centre", 200, 1.0f, false,
          [&](auto& s) {
              scale_and_show(s, 1.0f);
              // At value 1 the rotation reaches b1, 180 degrees, a half turn about the widget
              // centre.
              s.rotation = { 0.0f, 180.0f, 0.0f, 180.0f };
          },
          turned_in_widget, 255, 4 },
        { "half way the opacity is half way", 200, 0.5f, false,
          [&](auto& s) {
              scale_and_show(s, 1.0f);
              // At value 0.5 the opacity lies half way from 0 to 1, and 0.5 * 255 rounds to 128.
              // Row 102 is the first below the mask and the grab line at that value.
              s.opacity = { 0.0f, 1.0f, 0.0f, 1.0f };
          },
          as_is, 128, 102 },
    };
    for (const auto& c : cases)
    {
        // first_row skips the grab line, which is 4 pixels thick at height 200 and 8 pixels at
        // height 400.
        Plexa plexa(c.height);
        auto& style = plexa.style();
        c.set_up(style);
        (c.on_b ? style.file_b : style.file_a) = logo;
        style.load_resources();

        const auto drawn = plexa.draw(c.value, c.value);
        const auto expected = expected_bar(c.height, c.place, c.alpha);
        // Differences are counted rather than asserted per pixel, so a failing case reports once
        // with its label.
        int differing = 0;
        for (int y = c.first_row; y < c.height; ++y)
            for (int x = 20; x < 100; ++x)
                differing += near(drawn.getPixelAt(x, y), expected.getPixelAt(x, y), 2) ? 0 : 1;
        EXPECT_EQ(differing, 0) << c.what;
    }
}

// The marker's colour below it, set before the style resolves it.
struct ShadeZero
{
    // Listed as the first base, its constructor runs before StyledWidget's, so the colour exists
    // when the style is built.
    ShadeZero() { ColourRegistry::shared().set("shade0", 0xff808080); }
};

// An octopus whose ring is a quarter of the height and whose lines are as thin as they may be
// (a tenth of a pixel asked, one drawn). In a 40 x 100 widget the ring is 25 pixels wide and the
// marker lies at y 13.5 at value 1 and at 100 at value 0.
struct ThinOctopus : ShadeZero, StyledWidget<OctopusStyle>
{
    ThinOctopus() : StyledWidget(40, 100)
    {
        widget.grab_size = 0.25f;
        style().thick = 0.001f;
    }
};

// The marker at y 13.5 with a one-pixel line fills row 13 and leaves row 12 clear. The ring's
// inside stays transparent. The top edge is antialiased, so rows 0 to 2 are scanned for any
// coverage instead of one exact pixel.
TEST(OctopusStyle, MarkerLinesAreNeverThinnerThanAPixelAndMeetTheRing)
{
    ThinOctopus octopus;
    const auto image = octopus.draw(1.0f, 1.0f);
    EXPECT_EQ(pixel(image, 2, 13), value) << "left line, one full row";
    EXPECT_EQ(pixel(image, 37, 13), value) << "right line";
    EXPECT_EQ(pixel(image, 2, 12), 0u);
    EXPECT_EQ(pixel(image, 20, 7), 0u) << "inside the ring";
    int ring_top = 0;
    for (int y = 0; y < 3; ++y)
        ring_top = std::max(ring_top, static_cast<int>(image.getPixelAt(20, y).getAlpha()));
    EXPECT_GT(ring_top, 0) << "the ring's top reaches y 1";
}

// At 0 the marker lies on the bottom edge, y 100. A 25-pixel ring centred there starts at y 87.5,
// and everything above row 87 stays transparent.
TEST(OctopusStyle, AtZeroTheImageHangsBelowTheBar)
{
    ThinOctopus octopus;
    octopus.style().image = logo;
    const auto image = octopus.draw(0.0f, 0.0f);
    // Only the upper half of the ring, from y 87, shows above the marker at the bottom edge.
    for (int y = 0; y < 87; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(image, x, y), 0u) << x << ", " << y;
}

TEST(OctopusStyle, AtOneTheImageStretchedToTheWidgetHangsFromTheMarker)
{
    struct Octopus : ShadeZero, StyledWidget<OctopusStyle>
    {
        Octopus() : StyledWidget(40, 200) { style().image = logo; }
    } octopus;
    // Ring 4 pixels, lines 4 pixels: the marker lies at y 6.
    const auto drawn = octopus.draw(1.0f, 1.0f);
    // The stretched logo is the reference. It is drawn 6 pixels lower, where the marker lies.
    const auto stretched = rescale_avir(logo_image(), 40, 200);
    int opaque = 0;
    for (int y = 4; y < 194; ++y)
        for (int x = 0; x < 40; ++x)
            if (stretched.getPixelAt(x, y).getAlpha() == 255)
            {
                ++opaque;
                ASSERT_EQ(pixel(drawn, x, y + 6), stretched.getPixelAt(x, y).getARGB()) << x << ", " << y;
            }
    // The minimum count keeps the check from passing with nothing compared.
    EXPECT_GT(opaque, 100);
}

TEST(OctopusStyle, BeforeTheFirstLayoutTheImageStaysUnscaled)
{
    struct Octopus : ShadeZero, StyledWidget<OctopusStyle>
    {
        // A zero-sized widget, so the first paint happens before any layout.
        Octopus() : StyledWidget(0, 0) { style().image = logo; }
    } octopus;
    juce::Image canvas(juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g(canvas);
        // Painting is what triggers the picture's rescale. Before layout there is no size to scale
        // to, so the scaled picture keeps the source bounds.
        octopus.widget.paint(g);
    }
    const auto& picture = octopus.style().get_picture();
    ASSERT_TRUE(picture.get_scaled().isValid()) << "a rescale to 0 x 0 leaves no image";
    EXPECT_EQ(picture.get_scaled().getBounds(), picture.get_source().getBounds());

    // Once the widget has a size, the next paint scales the picture to the full 40 x 200.
    octopus.widget.setBounds(0, 0, 40, 200);
    juce::Graphics g(canvas);
    octopus.widget.paint(g);
    EXPECT_EQ(picture.get_scaled().getBounds(), juce::Rectangle<int>(0, 0, 40, 200));
}
} // namespace image_bar_styles_tests_cpp
} // namespace vlmr::test
