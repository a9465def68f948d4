/*
 * Four figure styles that draw line patterns driven by the modulated value; the plain value
 * argument is ignored by all four. Each read_attributes registers its own tunables after the
 * base's, and each paint fills the background through the base and then strokes paths or lines in
 * the slider's value colour, with thickness a fraction of w(). fast_cos_turns approximates cosine
 * in turns with an even polynomial of the fraction's offset from one half, and the sine form is
 * the same function shifted by a quarter turn.
 */
#include "widgets/PatternStyles.h"

#include "uikit/Layoutable.h"
#include "widgets/SliderWidget.h"

#include <cmath>

namespace vlmr
{
namespace pattern_styles_cpp
{
// The star has always turned by this rounded pi per unit of value.
constexpr float star_pi = 3.14f;
constexpr float star_inner = 0.707f;
constexpr int spiral_min_points = 30;
constexpr float moire_turn_per_value = 5.14f;
// The moving grating starts four lines early and overshoots the square, so that
// it still covers the circle when turned.
constexpr int moire_lead_lines = 4;
constexpr float moire_overshoot = 20.0f;

juce::PathStrokeType pattern_stroke(float thickness)
{
    // Mitered joins keep corners sharp, and butt caps end lines exactly at their points.
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

float fast_sin_turns(float x) noexcept
{
    // sin(2 pi x) equals cos(2 pi (x - 1/4)).
    return fast_cos_turns(x - 0.25f);
}
} // namespace pattern_styles_cpp

float fast_cos_turns(float x) noexcept
{
    // Cosine is even, so abs is taken before the fraction; s runs over [-0.5, 0.5) and the sign
    // flip turns the polynomial around s = 0 into cos: x = 0 gives s = -0.5, q = 0.25 and a result
    // of 0.9975, and x = 0.5 gives -0.9975.
    const float a = std::abs(x);
    const float s = a - std::trunc(a) - 0.5f;
    const float q = s * s;
    return -(q * (q * (59.87f - 55.9f * q) - 19.45375f) + 0.9975f);
}

// ---- rose ----

void RoseStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("n_points", n_points);
    owner.add_float_attribute("line_thick", line_thick);
    owner.add_float_attribute("max_phi", max_phi);
    owner.add_float_attribute("min_fact", min_fact);
    owner.add_float_attribute("max_fact", max_fact);
}

void RoseStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    fill_back(g);
    // The step divides by the point count: no points, no curve (and no division by zero).
    if (! (n_points > 0.0f))
        return;
    // The petal factor interpolates linearly; with the defaults, a modulated value of 0.5 gives
    // 1.5.
    const float factor = min_fact + (max_fact - min_fact) * modulated;
    const float step = max_phi / n_points;
    juce::Path rose;
    // For a whole n_points this yields n_points + 1 points; with the defaults the step is 0.1 turn
    // and u runs from 0.2 to 10.2 turns.
    for (int i = 0; static_cast<float>(i) <= n_points; ++i)
    {
        const float u = 0.2f + static_cast<float>(i) * step;
        const float phase = u + step;
        // rho becomes negative where the cosine does, which puts the point on the opposite side of
        // the centre and forms the petals.
        const float rho = 0.46f * w() * fast_cos_turns(factor * u);
        const juce::Point<float> point(cx() - rho * fast_cos_turns(phase),
                                       cy() + rho * pattern_styles_cpp::fast_sin_turns(phase));
        if (i == 0)
            rose.startNewSubPath(point);
        else
            rose.lineTo(point);
    }
    g.setColour(slider.value_clr.colour());
    g.strokePath(rose, pattern_styles_cpp::pattern_stroke(w() * line_thick));
}

// ---- star ----

void StarStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("line_thick", line_thick);
}

void StarStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    using namespace pattern_styles_cpp;
    fill_back(g);
    const float r = w() / 2.0f;
    // l runs from -0.707 r at 0 to +0.707 r at 1 and is zero at 0.5, where the inner vertices meet
    // at the centre; passing through it flips them, so the star folds.
    const float l = (-star_inner + 2.0f * star_inner * modulated) * r;
    const float x0 = cx();
    const float y0 = cy();
    juce::Path star;
    star.startNewSubPath(x0 - r, y0);
    star.lineTo(x0 + l, y0 + l);
    star.lineTo(x0, y0 - r);
    star.lineTo(x0 - l, y0 + l);
    star.lineTo(x0 + r, y0);
    star.lineTo(x0 - l, y0 - l);
    star.lineTo(x0, y0 + r);
    star.lineTo(x0 + l, y0 - l);
    star.lineTo(x0 - r, y0);
    // The turn is modulated times 3.14 radians, from none at 0 to nearly half a turn at 1.
    star.applyTransform(juce::AffineTransform::rotation(modulated * star_pi, x0, y0));
    g.setColour(slider.value_clr.colour());
    g.strokePath(star, pattern_stroke(w() * line_thick));
}

// ---- spiral ----

void SpiralStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("n_circles", n_circles);
    owner.add_float_attribute("n_points", n_points);
    owner.add_float_attribute("line_thick", line_thick);
}

void SpiralStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    using namespace pattern_styles_cpp;
    fill_back(g);
    g.setColour(slider.value_clr.colour());
    // Step and radius divide by the point count: without points only the circle is drawn.
    if (n_points > 0.0f)
    {
        // The point count grows from 30 at 0 to n_points at 1: with the defaults and a value of
        // 0.5, that is int(70 * 0.5) + 30 = 65.
        const int count =
            static_cast<int>((n_points - static_cast<float>(spiral_min_points)) * modulated) + spiral_min_points;
        // Turns per point; the defaults give 0.08, so 100 points make 8 circles.
        const float step = n_circles / n_points;
        juce::Path spiral;
        spiral.startNewSubPath(bounds.getCentre());
        for (int i = 0; i <= count; ++i)
        {
            // Adding the modulated value to each phase turns the whole spiral with it.
            const float phase = modulated + static_cast<float>(i + 1) * step;
            // The radius grows linearly and reaches w/2 at i = n_points, so fewer points give a
            // smaller spiral.
            const float rho = static_cast<float>(i) / n_points * w() / 2.0f;
            spiral.lineTo(cx() - rho * fast_cos_turns(phase), cy() + rho * fast_sin_turns(phase));
        }
        g.strokePath(spiral, pattern_stroke(w() * line_thick));
    }
    // The diameter is reduced by one stroke width so that the circle's stroke stays within w.
    const float diameter = (1.0f - line_thick) * w();
    g.drawEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(bounds.getCentre()), w() * line_thick);
}

// ---- moire_lines ----

void MoireLinesStyle::read_attributes(Layoutable& owner)
{
    FigureStyle::read_attributes(owner);
    owner.add_float_attribute("n_lines", n_lines);
    owner.add_float_attribute("line_thick", line_thick);
}

void MoireLinesStyle::paint_with_modulation(juce::Graphics& g, float, float modulated, SliderWidget& slider)
{
    using namespace pattern_styles_cpp;
    fill_back(g);
    // The line spacing divides by the line count.
    if (! (n_lines > 0.0f))
        return;
    const auto square = inner_square();
    const float qx = square.getX();
    const float qy = square.getY();
    const float q = square.getWidth();
    // The count is truncated, but the spacing uses the float: n_lines 8.5 draws 8 lines spaced a
    // q/8.5 apart.
    const int lines = static_cast<int>(n_lines);
    const float spacing = q / n_lines;

    // Restores the circular clip and the rotation when the function returns.
    const juce::Graphics::ScopedSaveState saved(g);
    juce::Path round;
    round.addEllipse(square);
    g.reduceClipRegion(round);
    g.setColour(slider.value_clr.colour());
    for (int i = 0; i < lines; ++i)
        g.drawLine(qx + static_cast<float>(i) * spacing, qy, qx + static_cast<float>(i) * spacing, qy + q, 1.0f);

    // The angle is zero at 0.5, which makes both gratings parallel there, and it reaches about
    // ±2.57 radians at the ends.
    g.addTransform(juce::AffineTransform::rotation((modulated - 0.5f) * moire_turn_per_value, square.getCentreX(),
                                                   square.getCentreY()));
    // Line thickness grows with the value and is capped at 1 px.
    const float thickness = juce::jmin(w() * line_thick * (modulated + 0.2f), 1.0f);
    for (int j = -moire_lead_lines; j < lines; ++j)
    {
        const float lx = qx + static_cast<float>(j) * spacing;
        g.drawLine(lx, qy - moire_overshoot, lx, qy + q + moire_overshoot, thickness);
    }
}
} // namespace vlmr
