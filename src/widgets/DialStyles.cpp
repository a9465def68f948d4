/*
 * Draws the two dial slider styles. Both fit a square in their area, map a 0..1 proportion to an
 * angle with angle_at, and build rings from pie segments and pointers from rotated rectangles.
 * Angles are radians clockwise from twelve o'clock, as JUCE paths use them. The plain dial layers
 * a background arc, a value arc to the modulated value and a pointer at the set value. The full
 * dial draws a closed ring and a pointer in one colour.
 */
#include "widgets/DialStyles.h"

#include "uikit/Layoutable.h"
#include "widgets/SliderColours.h"
#include "widgets/SliderWidget.h"

namespace vlmr
{
namespace dial_styles_cpp
{
// The dials have always swept with this rounded pi; their arcs end where it puts them.
constexpr float dial_pi = 3.14159f;
// 2 pi, used only for the closed ring of the full dial.
constexpr float full_turn = 6.2831855f;

// The largest square of the area, centred in it.
juce::Rectangle<float> dial_square(juce::Rectangle<float> area)
{
    const float side = juce::jmin(area.getWidth(), area.getHeight());
    return juce::Rectangle<float>(side, side).withCentre(area.getCentre());
}

void fill_ring_segment(juce::Graphics& g, juce::Rectangle<float> square, float from, float to, float inner)
{
    juce::Path segment;
    // inner is the hole's share of the outer size, so 1 - thick leaves a band that is thick of the
    // radius wide.
    segment.addPieSegment(square, from, to, inner);
    g.fillPath(segment);
}

// Starts at the rim and reaches inwards by grab_size of the radius.
void fill_pointer(juce::Graphics& g, juce::Rectangle<float> square, float angle, float thick, float grab_size)
{
    const float side = square.getWidth();
    juce::Path pointer;
    // The pointer is built pointing up from the origin: thick/2 of the side wide (thick of the
    // radius), running from the rim at -side/2 inwards; it is then rotated and moved to the
    // centre.
    pointer.addRectangle(-side * thick / 4.0f, -side / 2.0f, side * thick / 2.0f, side / 2.0f * grab_size);
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(square.getCentre()));
}

float start_angle(float dial_frac)
{
    // Example: dial_frac 0.8 starts at 1.2 pi and angle_at(1) is 2.8 pi, which points the same way
    // as 0.8 pi, so the 0.4 pi gap is centred at the bottom.
    return (2.0f - dial_frac) * dial_pi;
}

float angle_at(float proportion, float dial_frac)
{
    // Proportion 0.5 always lands on 2 pi, straight up, whatever dial_frac is.
    return start_angle(dial_frac) + 2.0f * dial_frac * dial_pi * proportion;
}

void set_dial_bounds(ISliderStyle& style, juce::Rectangle<float> area)
{
    style.bounds = area;
    style.vertical = area.getHeight() > area.getWidth();
}
} // namespace dial_styles_cpp

void DialSliderStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void DialSliderStyle::set_bounds(SliderWidget&, juce::Rectangle<float> area)
{
    dial_styles_cpp::set_dial_bounds(*this, area);
}

void DialSliderStyle::read_attributes(Layoutable& owner)
{
    owner.add_float_attribute("dial_frac", dial_frac);
    owner.add_float_attribute("thick", thick);
    owner.add_float_attribute("thick_back", thick_back);
}

void DialSliderStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    paint_with_modulation(g, value, value, slider);
}

void DialSliderStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    using namespace dial_styles_cpp;
    const auto square = dial_square(bounds);
    const float end_angle = angle_at(1.0f, dial_frac);
    const float back_thick = thick_back > 0.0f ? thick_back : thick;
    const auto back = slider.back_clr.colour();
    // Only the background shade checks isEnabled here.
    g.setColour(slider.isEnabled() ? back : darken(back));
    fill_ring_segment(g, square, start_angle(dial_frac), end_angle, 1.0f - back_thick);

    // A thinner value ring runs along the middle of a wider background ring.
    const float value_side =
        thick_back > 0.0f ? (1.0f - (thick_back - thick) / 2.0f) * square.getWidth() : square.getWidth();
    const auto value_square = square.withSizeKeepingCentre(value_side, value_side);
    g.setColour(slider.value_colour_with_selection());
    if (slider.is_bipolar())
        fill_ring_segment(g, value_square, 0.0f, (modulated - 0.5f) * 2.0f * dial_frac * dial_pi, 1.0f - thick);
    else
        fill_ring_segment(g, value_square, start_angle(dial_frac), angle_at(modulated, dial_frac), 1.0f - thick);

    g.setColour(slider.grab_clr.colour());
    // The pointer follows the set value while the arc shows the modulated one, so the difference
    // between them shows the modulation.
    fill_pointer(g, value_square, angle_at(value, dial_frac), thick, slider.grab_size);
}

void FullDialStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void FullDialStyle::set_bounds(SliderWidget&, juce::Rectangle<float> area)
{
    dial_styles_cpp::set_dial_bounds(*this, area);
}

void FullDialStyle::read_attributes(Layoutable& owner)
{
    owner.add_float_attribute("dial_frac", dial_frac);
    owner.add_float_attribute("thick", thick);
}

void FullDialStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    paint_with_modulation(g, value, value, slider);
}

void FullDialStyle::paint_with_modulation(juce::Graphics& g, float value, float, SliderWidget& slider)
{
    using namespace dial_styles_cpp;
    const auto square = dial_square(bounds);
    const auto colour = slider.value_clr.colour();
    // Ring and pointer share this colour, greyed out only while the slider is disabled.
    g.setColour(slider.isEnabled() ? colour : grey_out(colour));
    fill_ring_segment(g, square, 0.0f, full_turn, 1.0f - thick);
    // Visible only where it reaches past the ring towards the centre.
    fill_pointer(g, square, angle_at(value, dial_frac), thick, slider.grab_size);
}
} // namespace vlmr
