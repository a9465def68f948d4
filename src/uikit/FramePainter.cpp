/*
 * Draws a widget's frame: optional debug outlines first, then one style chosen by exact match on
 * frame_type, with colours resolved from their names at paint time. The block style stacks a
 * background fill, an optional bottom band in the frame colour at header_alpha, and an outline
 * frame_thick wide.
 */
#include "uikit/FramePainter.h"

#include <cmath>

namespace vlmr
{
namespace frame_painter_cpp
{
constexpr juce::uint32 debug_outer_argb = 0xff008000;
constexpr juce::uint32 debug_inner_argb = 0xffffff00;
// Corner size of the round and block styles, as a fraction of the height.
constexpr float small_corner_fraction = 0.05f;
} // namespace frame_painter_cpp

void FramePainter::paint(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (debug_outer_rect)
    {
        g.setColour(juce::Colour(frame_painter_cpp::debug_outer_argb));
        g.drawRect(area, 1.0f);
    }
    if (debug_inner_rect)
    {
        g.setColour(juce::Colour(frame_painter_cpp::debug_inner_argb));
        g.drawRect(area, 1.0f);
    }
    paint_style(g, area);
}

void FramePainter::paint_style(juce::Graphics& g, juce::Rectangle<float> area)
{
    const float h = area.getHeight();
    g.setColour(frame_clr.colour());
    // The oval corner is half the height times round_corners; at 1 and height 20 it is 10, so the
    // short ends are full semicircles.
    if (frame_type == "oval")
        g.fillRoundedRectangle(area, h * 0.5f * round_corners);
    else if (frame_type == "inner")
        draw_inset_frame(g, area, frame_clr.colour(), juce::Colour(0xff000000));
    else if (frame_type == "flat")
        g.drawRect(area, 1.0f);
    else if (frame_type == "round")
        g.drawRoundedRectangle(area, h * frame_painter_cpp::small_corner_fraction, 1.0f);
    else if (frame_type == "fill")
        g.fillRect(area);
    else if (frame_type == "block")
        paint_block(g, area);
}

void FramePainter::paint_block(juce::Graphics& g, juce::Rectangle<float> area)
{
    const float h = area.getHeight();
    // One corner size for the fill, the band and the outline, so all three round alike; height 100
    // with round_corners 1 gives 5.
    const float corner = h * frame_painter_cpp::small_corner_fraction * round_corners;
    g.setColour(frame_back_clr.colour());
    g.fillRoundedRectangle(area, corner);

    if (with_header > 0.5f)
    {
        // The band sits at the bottom; the plain rectangle over its upper half
        // squares off the band's upper corners.
        const float y0 = area.getY() + (1.0f - header_h) * h;
        // With area y 0, height 100 and header_h 0.2, y0 is 80 and the band spans 80 to 100;
        // header_h of 0 or less leaves an empty band.
        const float band_h = std::max(0.0f, area.getBottom() - y0);
        juce::Path band;
        band.addRoundedRectangle(area.getX(), y0, area.getWidth(), band_h, corner);
        band.addRectangle(area.getX(), y0, area.getWidth(), std::max(0.0f, band_h - band_h * 0.5f));
        g.setColour(header_colour());
        g.fillPath(band);
    }

    g.setColour(frame_clr.colour());
    g.drawRoundedRectangle(area, corner, frame_thick);
}

juce::Colour FramePainter::header_colour()
{
    juce::uint8 alpha = 0;
    // Clamped by hand before the cast: anything not above 0, NaN included, gives 0, and 0.5 gives
    // 127.5, which rounds to 128.
    if (header_alpha >= 1.0f)
        alpha = 255;
    else if (header_alpha > 0.0f)
        alpha = static_cast<juce::uint8>(std::nearbyint(header_alpha * 255.0f)); // ties to even
    return frame_clr.colour().withAlpha(alpha);
}

void draw_inset_frame(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour outer, juce::Colour inner)
{
    const float x0 = r.getX();
    const float y0 = r.getY();
    const float x1 = r.getRight();
    const float y1 = r.getBottom();

    g.setColour(inner);
    // The two-pixel inner lines go first, so the one-pixel outer lines on the bottom and right
    // edges are painted over them.
    g.drawLine(x0, y1 - 1.0f, x1, y1 - 1.0f, 2.0f);
    g.drawLine(x0, y1 - 1.0f, x0, y0, 2.0f);
    g.drawLine(x0, y0, x1, y0, 2.0f);
    g.drawLine(x1 - 1.0f, y0, x1 - 1.0f, y1 - 1.0f, 2.0f);

    g.setColour(outer);
    g.drawLine(x0, y1, x1, y1, 1.0f);
    g.drawLine(x1, y1, x1, y0, 1.0f);
}
} // namespace vlmr
