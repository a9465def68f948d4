/*
 * FigureStyle supplies the shrunken bounds, the back fill and the inner square. Each named style
 * adds its own attributes after the base ones and paints from value and modulated. Gain, tilt and
 * clr_dot show the modulated value as a filled shape and the set value as an outline or ring, so
 * modulation appears as the difference between them. Pan and spread use only modulated, and
 * irispos uses only value. Sizes and stroke widths are fractions of the shrunken width W.
 */
#include "widgets/FigureStyles.h"

#include "uikit/Layoutable.h"
#include "widgets/SliderWidget.h"

namespace vlmr
{
namespace figure_styles_cpp
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float area_fraction = 0.95f;
constexpr float inner_square_fraction = 0.92f;
// Neither gain triangle ever shrinks below this part of its size.
constexpr float gain_min_proportion = 0.03f;
const juce::Colour black { 0xff000000 };

// Takes a diameter, not a radius.
juce::Rectangle<float> circle(juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float>(diameter, diameter).withCentre(centre);
}
} // namespace figure_styles_cpp

void FigureStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void FigureStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    paint_with_modulation(g, value, value, slider);
}

void FigureStyle::set_bounds(SliderWidget&, juce::Rectangle<float> area)
{
    bounds = area.withSizeKeepingCentre(area.getWidth() * figure_styles_cpp::area_fraction,
                                        area.getHeight() * figure_styles_cpp::area_fraction);
}

void FigureStyle::read_attributes(Layoutable& owner)
{
    owner.add_string_attribute("back", back.name);
}

void FigureStyle::fill_back(juce::Graphics& g)
{
    g.setColour(back.colour());
    // Fills the ellipse inside the bounds, so a non-square area gets an oval.
    g.fillEllipse(bounds);
}

juce::Rectangle<float> FigureStyle::inner_square() const
{
    // Sized from W alone, whatever the height.
    const float side = figure_styles_cpp::inner_square_fraction * w();
    return juce::Rectangle<float>(side, side).withCentre(bounds.getCentre());
}

// ---- gain ----

void GainStyle::read_attributes(Layoutable& owner)
{
    // Base attributes come first, then the gain ones; each derived style follows the same order.
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
    owner.add_float_attribute("db0", db0);
    owner.add_string_attribute("top_clr", top_clr.name);
    owner.add_string_attribute("bot_clr", bot_clr.name);
}

juce::Path GainStyle::triangle(float proportion) const
{
    // The triangle takes the middle 0.8 of the height; paint_with_modulation repeats this formula
    // so its gradient lines up with the triangle.
    const float height = 0.8f * h();
    const float top = y() + (h() - height) / 2.0f;
    const float half_width = figure_styles_cpp::area_fraction * w() / 2.0f;
    const float p = juce::jlimit(figure_styles_cpp::gain_min_proportion, 1.0f, proportion);
    // The apex stays at the bottom while the top edge moves down and narrows with p: at 0.5 it
    // sits halfway down at half the width, and the clamp keeps a sliver at 0.
    const float edge = top + (1.0f - p) * height;
    juce::Path path;
    path.addTriangle(cx(), top + height, cx() - half_width * p, edge, cx() + half_width * p, edge);
    return path;
}

void GainStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    const float height = 0.8f * h();
    const float top = y() + (h() - height) / 2.0f;
    juce::ColourGradient level(top_clr.colour(), 0.0f, top, bot_clr.colour(), 0.0f, top + height, false);
    // A stop in bot_clr at 1 - db0: with db0 0.7 the colour blends from top_clr to bot_clr over
    // the top 30 % and is solid bot_clr below.
    level.addColour(1.0 - db0, bot_clr.colour());
    g.setGradientFill(level);
    g.fillPath(triangle(modulated));

    g.setColour(slider.value_clr.colour());
    // The stroke scales with W by 0.95 again, on top of the 95 % bounds.
    g.strokePath(triangle(value), juce::PathStrokeType(figure_styles_cpp::area_fraction * w() * line_thick));
}

// ---- pan ----

void PanStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
    owner.add_float_attribute("radius", radius);
    owner.add_float_attribute("dist", dist);
}

void PanStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    fill_back(g);
    // position runs from -1 to 1. At 0.5 both circles are full size; moving right shrinks the left
    // one, to half at 0.75 and to nothing at 1, and moving left does the same to the right one.
    const float position = 2.0f * modulated - 1.0f;
    // size is the full diameter, radius times W; the centres sit dist times half of it on either
    // side.
    const float size = w() * radius;
    const float offset = size / 2.0f * dist;
    g.setColour(slider.value_clr.colour());
    g.drawEllipse(figure_styles_cpp::circle({ cx() - offset, cy() }, juce::jmin(1.0f - position, 1.0f) * size),
                  w() * line_thick);
    g.drawEllipse(figure_styles_cpp::circle({ cx() + offset, cy() }, juce::jmin(position + 1.0f, 1.0f) * size),
                  w() * line_thick);
}

// ---- spread ----

void SpreadStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
    owner.add_float_attribute("radius", radius);
}

void SpreadStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    fill_back(g);
    const float diameter = radius * w();
    // The width places the circles vertically too: the figure keeps its shape in a tall area.
    const float top = y() + (1.0f - radius) * w() / 2.0f;
    const float left = cx() - diameter / 2.0f;
    // Example: W 100 and radius 0.7 give diameter 70 and a top 15 below y; at modulated 1 each
    // circle moves 10.5 from the centre.
    const float shift = (1.0f - radius) * (diameter / 2.0f) * modulated;
    g.setColour(slider.value_clr.colour());
    g.drawEllipse(left - shift, top, diameter, diameter, w() * line_thick);
    g.drawEllipse(left + shift, top, diameter, diameter, w() * line_thick);
}

// ---- tilt ----

void TiltStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
}

// The right half of the disc, turned from 0.9 pi at 0 to 0.1 pi at 1.
juce::Path TiltStyle::half_disc(float proportion) const
{
    const auto square = inner_square();
    const auto centre = square.getCentre();
    const float r = square.getWidth() / 2.0f;
    juce::Path path;
    // Starts at the top of the circle; the arc from 0 to pi continues from there clockwise round
    // the right side to the bottom, and closing draws the diameter back up.
    path.startNewSubPath(centre.x, centre.y - r);
    path.addCentredArc(centre.x, centre.y, r, r, 0.0f, 0.0f, figure_styles_cpp::pi, false);
    path.closeSubPath();
    // At 0.5 the turn is a quarter, which makes the flat side horizontal.
    path.applyTransform(juce::AffineTransform::rotation((1.0f - (proportion * 0.8f + 0.1f)) * figure_styles_cpp::pi,
                                                        centre.x, centre.y));
    return path;
}

void TiltStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    fill_back(g);
    g.setColour(slider.value_clr.colour());
    // Filled at the modulated tilt in the value colour; the outline at the set value uses the grab
    // colour.
    g.fillPath(half_disc(modulated));
    g.setColour(slider.grab_clr.colour());
    g.strokePath(half_disc(value), juce::PathStrokeType(w() * line_thick));
}

// ---- irispos ----

void IrisPosStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
    owner.add_float_attribute("radius", radius);
}

void IrisPosStyle::paint_with_modulation(juce::Graphics& g, float value, float, SliderWidget& slider)
{
    using namespace figure_styles_cpp;
    fill_back(g);
    const auto eye = inner_square();
    const auto centre = eye.getCentre();
    const auto value_colour = slider.value_clr.colour();
    g.setColour(ring_clr.colour());
    g.fillEllipse(eye);
    g.setColour(value_colour);
    g.drawEllipse(eye, w() * line_thick);
    g.setColour(black);
    // The pupil's diameter is radius times W.
    g.fillEllipse(circle(centre, w() * radius));

    juce::Path pointer;
    pointer.startNewSubPath(centre.x, eye.getY());
    pointer.lineTo(centre);
    // One full turn over the range, so both 0 and 1 point straight up.
    pointer.applyTransform(juce::AffineTransform::rotation(value * 2.0f * pi, centre.x, centre.y));
    g.setColour(value_colour);
    // The pointer is 2.5 times as wide as the eye's outline.
    g.strokePath(pointer, juce::PathStrokeType(w() * line_thick * 2.5f));
}

// ---- clr_dot ----

void ColourDotStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("ring_thick", ring_thick);
    owner.add_float_attribute("min_r", min_r);
    owner.add_float_attribute("alpha0", alpha0);
    owner.add_float_attribute("alpha1", alpha1);
}

void ColourDotStyle::paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider)
{
    using namespace figure_styles_cpp;
    fill_back(g);
    // Leaves room for the ring's stroke, which straddles the ellipse edge: at value 1 the ring's
    // outer diameter is (1 - ring_thick) W + ring_thick W = W.
    const float usable = (1.0f - ring_thick) * w();
    // Value 0 still gives min_r of the usable size: ring_thick 0.04, W 100 and min_r 0.15 give a
    // ring from 14.4 to 96.
    const float ring = ((1.0f - min_r) * value + min_r) * usable;
    const float dot = ((1.0f - min_r) * modulated + min_r) * usable;
    const auto base = slider.value_clr.colour();
    // Linear in modulated between alpha0 and alpha1; with both at 1 the value colour keeps its
    // alpha.
    const float fade = (1.0f - modulated) * alpha0 + modulated * alpha1;
    // Clamped at both ends: alpha attributes outside 0..1 must not wrap round.
    const auto alpha = juce::jlimit(0, 255, juce::roundToInt(static_cast<float>(base.getAlpha()) * fade));
    const auto faded = base.withAlpha(static_cast<juce::uint8>(alpha));

    g.setColour(faded);
    g.fillEllipse(circle(bounds.getCentre(), dot));
    // Dot and ring use the same formula, so with min_r below 1 this is the case modulated >=
    // value.
    g.setColour(dot >= ring ? black : faded);
    g.drawEllipse(circle(bounds.getCentre(), ring), w() * ring_thick);
}
} // namespace vlmr
