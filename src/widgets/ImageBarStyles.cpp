#include "widgets/ImageBarStyles.h"

#include "state/PluginParam.h"
#include "uikit/Layoutable.h"
#include "widgets/SliderColours.h"
#include "widgets/SliderWidget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vlmr
{
namespace image_bar_styles_cpp
{
constexpr float degrees_to_radians = juce::MathConstants<float>::twoPi / 360.0f;
// The scale attributes count in two-hundredths of the widget height: an image 200 pixels high
// at scale 1 fills the widget's height whatever its size.
constexpr float scale_unit_height = 200.0f;

// The octopus image never fades out completely, so a slider at 0 still hints at it.
constexpr float octopus_min_opacity = 0.1f;
// The wash over the part below the octopus marker: the value colour at this alpha at the top,
// fading to black at the same alpha at the bottom.
constexpr juce::uint8 wash_alpha = 38;
const juce::Colour wash_bottom { 0x26000000 };

float lerp(float from, float to, float proportion)
{
    return (1.0f - proportion) * from + proportion * to;
}

// Interpolated opacities of layout values outside 0..1 saturate instead of wrapping around.
juce::Colour white_at(float opacity)
{
    return juce::Colours::white.withAlpha(
        static_cast<juce::uint8>(juce::jlimit(0, 255, juce::roundToInt(255.0f * opacity))));
}

// The octopus marker: a ring of diameter `ring` on a line of thickness `line`, which travels
// `travel` pixels over the value's range and lies at `y`.
struct Marker
{
    float ring;
    float half;
    float line;
    float travel;
    float y;
};

Marker marker_at(juce::Rectangle<float> bar, float value, float grab_size, float thick)
{
    const float height = bar.getHeight();
    const float ring = height * grab_size;
    const float half = ring / 2.0f;
    const float line = std::max(height * thick, 1.0f);
    const float travel = height - half - line;
    return { ring, half, line, travel, (1.0f - value) * travel + bar.getY() + half + line };
}
} // namespace image_bar_styles_cpp

// ---- plexa ----

float PlexaSliderStyle::Motion::at(bool for_b, float value) const
{
    return for_b ? image_bar_styles_cpp::lerp(b0, b1, value) : image_bar_styles_cpp::lerp(a0, a1, value);
}

void PlexaSliderStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void PlexaSliderStyle::set_bounds(SliderWidget& slider, juce::Rectangle<float> area)
{
    full_area = area;
    const float strip = area.getWidth() * orb_area_w;
    bounds = { area.getX() + strip, area.getY(), std::max(area.getWidth() - strip, 0.0f), area.getHeight() };
    vertical = true;
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

void PlexaSliderStyle::read_attributes(Layoutable& owner)
{
    const std::pair<const char*, Motion*> motions[] = {
        { "R", &rotation }, { "TX", &shift_x }, { "TY", &shift_y },
        { "SX", &scale_x }, { "SY", &scale_y }, { "AL", &opacity },
    };
    for (const auto& [prefix, motion] : motions)
    {
        const juce::String key(prefix);
        owner.add_float_attribute(key + "_a0", motion->a0);
        owner.add_float_attribute(key + "_a1", motion->a1);
        owner.add_float_attribute(key + "_b0", motion->b0);
        owner.add_float_attribute(key + "_b1", motion->b1);
    }
    owner.add_string_attribute("file_a", file_a);
    owner.add_string_attribute("file_b", file_b);
    owner.add_string_attribute("non_bar_clr", non_bar_clr.name);
    owner.add_string_attribute("img_back_clr", img_back_clr.name);
    owner.add_string_attribute("orb_clr", orb_clr.name);
    owner.add_float_attribute("orb_area_w", orb_area_w);
    owner.add_float_attribute("orb_size", orb_size);
}

void PlexaSliderStyle::load_resources()
{
    if (file_a.isNotEmpty())
        image_a.load(file_a);
    if (file_b.isNotEmpty())
        image_b.load(file_b);
}

juce::AffineTransform PlexaSliderStyle::image_transform(bool for_b, float value, float w, float h) const
{
    const float unit = h / image_bar_styles_cpp::scale_unit_height;
    return juce::AffineTransform::rotation(rotation.at(for_b, value) * image_bar_styles_cpp::degrees_to_radians,
                                           w / 2.0f, h / 2.0f)
        .scaled(scale_x.at(for_b, value) * unit, scale_y.at(for_b, value) * unit)
        .translated(shift_x.at(for_b, value) * w, shift_y.at(for_b, value) * h);
}

void PlexaSliderStyle::draw_image(juce::Graphics& g, bool for_b, float value, float fade,
                                  const juce::Component& widget) const
{
    const auto& picture = (for_b ? image_b : image_a).get_image();
    if (! picture.isValid())
        return;
    g.setColour(image_bar_styles_cpp::white_at(opacity.at(for_b, fade)));
    // The framework skips an empty clip and draws nothing for a transform scaled to nothing.
    g.drawImageTransformed(picture, image_transform(for_b, value, static_cast<float>(widget.getWidth()),
                                                    static_cast<float>(widget.getHeight())));
}

void PlexaSliderStyle::mask_outside_value_band(juce::Graphics& g, float value, bool bipolar)
{
    const float x = bounds.getX();
    const float y = bounds.getY();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    g.setColour(non_bar_clr.colour());
    if (! bipolar)
    {
        g.fillRect(x, y, w, std::max(h - value * h, 0.0f));
        return;
    }
    // The band between the value line and the centre line stays open, whichever lies higher.
    g.fillRect(x, y, w, h * std::min(1.0f - value, 0.5f));
    g.fillRect(x, y + (1.0f - std::min(value, 0.5f)) * h, w, h * std::min(value, 0.5f));
}

void PlexaSliderStyle::draw_background_and_images(juce::Graphics& g, float value, SliderWidget& slider)
{
    g.setColour(img_back_clr.colour());
    g.fillRect(bounds);

    const bool bipolar = slider.is_bipolar();
    // A bipolar widget fades with the distance from its centre, not with the value itself.
    const float fade = bipolar ? std::abs(value - 0.5f) * 2.0f : value;
    draw_image(g, false, value, fade, slider);
    draw_image(g, true, value, fade, slider);

    mask_outside_value_band(g, value, bipolar);

    const float strip = std::max(full_area.getWidth() - (1.0f - orb_area_w) * full_area.getWidth(), 0.0f);
    g.setColour(img_back_clr.colour());
    g.fillRect(full_area.withWidth(strip));
}

void PlexaSliderStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    draw_background_and_images(g, value, slider);

    const float grab = bounds.getHeight() * slider.grab_size;
    g.setColour(slider.selected ? slider.selected_clr.colour() : slider.grab_clr.colour());
    g.fillRect(bounds.getX(), bounds.getY() + (1.0f - value) * (bounds.getHeight() - grab), bounds.getWidth(), grab);

    // A routed parameter keeps its orb even while the modulation happens to be 0.
    const auto* param = slider.get_param();
    if (param == nullptr || ! param->has_modulation())
        return;
    const float orb = grab * orb_size;
    g.setColour(slider.selected ? slider.selected_clr.colour() : orb_clr.colour());
    g.fillEllipse(bounds.getX(), bounds.getY() + (1.0f - modulated) * (bounds.getHeight() - orb), orb, orb);
}

void PlexaSliderStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    draw_background_and_images(g, value, slider);
}

// ---- octopus ----

void OctopusStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void OctopusStyle::set_bounds(SliderWidget&, juce::Rectangle<float> area)
{
    bounds = area;
    vertical = area.getHeight() > area.getWidth();
}

void OctopusStyle::read_attributes(Layoutable& owner)
{
    owner.add_string_attribute("image", image);
    owner.add_float_attribute("thick", thick);
}

void OctopusStyle::fit_picture_to(const juce::Component& widget)
{
    if (image != picture_name)
    {
        picture = ScaledImage(image);
        picture_name = image;
    }
    // Before the first layout the widget has no size: rescaling to it would leave no picture.
    if (widget.getWidth() < 1 || widget.getHeight() < 1)
        return;
    picture.set_size(widget.getWidth(), widget.getHeight());
}

void OctopusStyle::paint_with_modulation(juce::Graphics& g, float value, float, SliderWidget& slider)
{
    using namespace image_bar_styles_cpp;
    const auto marker = marker_at(bounds, value, slider.grab_size, thick);
    fit_picture_to(slider);

    const juce::Rectangle<float> below(bounds.getX(), marker.y, bounds.getWidth(),
                                       std::max(marker.travel * value, 0.0f));
    if (! below.isEmpty())
    {
        g.setColour(darken(below_marker_clr.colour()));
        g.fillRect(below);
        const auto value_colour = slider.value_clr.colour();
        g.setGradientFill(juce::ColourGradient(value_colour.withAlpha(wash_alpha), bounds.getX(), bounds.getY(),
                                               wash_bottom, bounds.getX(), bounds.getBottom(), false));
        g.fillRect(below);
    }

    g.setOpacity(juce::jlimit(octopus_min_opacity, 1.0f, value));
    g.drawImageTransformed(picture.get_scaled(), juce::AffineTransform::translation(0.0f, marker.y));

    const float ring_left = bounds.getX() + (bounds.getWidth() - marker.ring) / 2.0f;
    const float ring_right = bounds.getX() + (bounds.getWidth() + marker.ring) / 2.0f;
    g.setColour(slider.value_clr.colour());
    g.drawLine(bounds.getX(), marker.y, ring_left, marker.y, marker.line);
    g.drawLine(bounds.getRight(), marker.y, ring_right, marker.y, marker.line);
    g.drawEllipse(ring_left, marker.y - marker.half, marker.ring, marker.ring, marker.line);
}

void OctopusStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    paint_with_modulation(g, value, value, slider);
}
} // namespace vlmr
