/*
 * Draws a flat bar slider whose filled part follows one proportion and, for a bound widget, whose
 * thin grab marker follows another. set_bounds stores the area and picks the orientation, and
 * filled_part and grab_marker compute their rectangles from that stored state, so set_bounds must
 * run before any paint. Both paint methods fill the background, then the filled part, then the
 * optional frame. Only the modulated path adds the marker, drawn last so it lies over the frame.
 */
#include "widgets/FlatBarSliderStyle.h"

#include "uikit/FramePainter.h"
#include "widgets/SliderColours.h"
#include "widgets/SliderWidget.h"

#include <algorithm>

namespace vlmr
{
namespace flat_bar_slider_style_cpp
{
// An unbound disabled bar is dimmer than a bound one: a third for the back, a quarter of the
// grey level for the value.
constexpr float unbound_disabled_back = 0.33333334f;
constexpr float unbound_disabled_value = 0.25f;

// The two colours of the inset frame drawn when the widget's with_frame is set.
const juce::Colour frame_outer { 0xff535353 };
const juce::Colour frame_inner { 0xff000000 };
} // namespace flat_bar_slider_style_cpp

void FlatBarSliderStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void FlatBarSliderStyle::set_bounds(SliderWidget& slider, juce::Rectangle<float> area)
{
    bounds = area;
    vertical = ! (area.getWidth() >= area.getHeight()); // a square bar lies horizontally
    // Sets the same drag style as configure_slider, again on every layout.
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

juce::Rectangle<float> FlatBarSliderStyle::filled_part(float p, bool bipolar) const
{
    const float x = bounds.getX();
    const float y = bounds.getY();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    // Unipolar bars fill from the bottom or the left: vertical with h 100 and p 0.25 gives a
    // rectangle from y+75 with height 25. The max turns a proportion below 0 into an empty
    // rectangle.
    if (! bipolar)
        return vertical ? juce::Rectangle<float>(x, y + (1.0f - p) * h, w, std::max(p * h, 0.0f))
                        : juce::Rectangle<float>(x, y, std::max(p * w, 0.0f), h);
    // Bipolar bars fill from the centre line: with h 100, p 0.25 runs from y+50 down by 25, and p
    // 0.75 runs from y+25 down to the centre.
    if (vertical)
        return p <= 0.5f ? juce::Rectangle<float>(x, y + h / 2.0f, w, std::max(h / 2.0f - p * h, 0.0f))
                         : juce::Rectangle<float>(x, y + (1.0f - p) * h, w, std::max(p * h - h / 2.0f, 0.0f));
    // Horizontal bipolar: with w 80, p 0.25 starts at x+20 with width 20 and ends at the centre.
    return p <= 0.5f ? juce::Rectangle<float>(x + p * w, y, std::max(w / 2.0f - p * w, 0.0f), h)
                     : juce::Rectangle<float>(x + w / 2.0f, y, std::max(p * w - w / 2.0f, 0.0f), h);
}

// The marker is grab_size of the bar's length and travels over the length minus itself: with h
// 100, grab 0.1, v 0 puts it at y+90 and v 1 at y.
juce::Rectangle<float> FlatBarSliderStyle::grab_marker(float v, float grab_size) const
{
    const float x = bounds.getX();
    const float y = bounds.getY();
    const float w = bounds.getWidth();
    const float h = bounds.getHeight();
    if (vertical)
    {
        const float u = grab_size * h;
        return { x, y + (1.0f - v) * (h - u), w, u };
    }
    const float u = grab_size * w;
    return { x + v * (w - u), y, u, h };
}

void FlatBarSliderStyle::draw_frame_if_wanted(juce::Graphics& g, juce::Rectangle<float> area,
                                              const SliderWidget& slider)
{
    // with_frame acts as a flag: any value above 0.5 draws the frame.
    if (slider.with_frame > 0.5f)
        draw_inset_frame(g, area, flat_bar_slider_style_cpp::frame_outer, flat_bar_slider_style_cpp::frame_inner);
}

// The fill shows the modulated value and the marker the plain value, so their distance is the
// modulation.
void FlatBarSliderStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    const bool enabled = slider.isEnabled();
    const auto back = slider.back_clr.colour();
    g.setColour(enabled ? back : darken(back));
    g.fillRect(bounds);

    // The widget picks the value colour here, taking selection into account.
    g.setColour(slider.value_colour_with_selection());
    g.fillRect(filled_part(modulated, slider.is_bipolar()));

    draw_frame_if_wanted(g, bounds, slider);

    const auto grab = slider.grab_clr.colour();
    // A disabled widget greys its marker instead of hiding it.
    g.setColour(enabled ? grab : grey_out(grab));
    g.fillRect(grab_marker(value, slider.grab_size));
}

// An unbound bar draws no marker, and its disabled colours come from the constants above rather
// than darken.
void FlatBarSliderStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    const bool enabled = slider.isEnabled();
    const auto back = slider.back_clr.colour();
    g.setColour(enabled ? back : scale_rgb(back, flat_bar_slider_style_cpp::unbound_disabled_back));
    g.fillRect(bounds);

    // Disabled: the value colour loses its saturation, then its RGB is scaled to a quarter.
    if (! enabled)
        g.setColour(scale_rgb(slider.value_clr.colour().withSaturation(0.0f),
                              flat_bar_slider_style_cpp::unbound_disabled_value));
    else
        g.setColour(slider.selected ? slider.selected_clr.colour() : slider.value_clr.colour());
    g.fillRect(filled_part(value, slider.is_bipolar()));

    draw_frame_if_wanted(g, bounds, slider);
}
} // namespace vlmr
