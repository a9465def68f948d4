/*
 * Draws the embedded bitmaps with JUCE's Graphics onto transparent ARGB images, using paths,
 * ellipses and lettering in the palette colours. Each public draw_ function first measures its
 * lettering, because the text width sets the image width. It then creates the image, opens a
 * Graphics context on it and paints the backing, the symbol and the text in that order, so later
 * layers sit on top. The helpers in artwork_cpp are shared by all of them, and draw_emblem is used
 * by both the brand logo and the product logo. Nothing is kept between calls: each call returns a
 * newly drawn image.
 */
#include "Artwork.h"

#include <cmath>

namespace vlmr::images
{
namespace artwork_cpp
{
// Taken from resources/named_colours.txt, so that the bitmaps match the editor.
namespace palette
{
const juce::Colour light { 0xffe3e3e3 };  // shade8
const juce::Colour mid { 0xffb3b3b3 };    // shade6
const juce::Colour dim { 0xff535353 };    // shade4
const juce::Colour accent { 0xff989ffa }; // lila_soft, the selection colour
const juce::Colour gold { 0xffe3c37c };   // gold
const juce::Colour plate { 0xa0181818 };  // a dark, translucent backing
} // namespace palette

constexpr float pi = juce::MathConstants<float>::pi;

// The height is in pixels. In JUCE the extra kerning is a fraction of the font height, so 0.2 at
// height 54 adds about 10.8 px between letters.
juce::Font lettering(const juce::Typeface::Ptr& font, float height, float extra_kerning)
{
    return juce::Font(font).withHeight(height).withExtraKerningFactor(extra_kerning);
}

// Rounds up so that the image, whose width is built from this, never cuts off the last glyph; a
// width of 301.2 becomes 302.
int text_width(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

juce::Image transparent_image(int width, int height)
{
    // The last argument clears the pixels to transparent black, so anything left undrawn stays
    // see-through on the editor.
    return juce::Image(juce::Image::ARGB, width, height, true);
}

// A kick as it looks on a scope: a sine whose pitch falls from three times to its final
// frequency while it dies away, from the left edge of the area to the right one.
juce::Path kick_trace(juce::Rectangle<float> area)
{
    constexpr int points = 400;
    constexpr double final_cycles = 2.2;    // cycles across the area at the final pitch
    constexpr double pitch_drop_rate = 6.0; // per area width
    constexpr double decay_rate = 4.0;      // per area width

    // The path starts on the centre line because the phase starts at 0 and sin(0) is 0, so the
    // first segment joins without a jump.
    juce::Path trace;
    trace.startNewSubPath(area.getX(), area.getCentreY());
    double phase = 0.0;
    for (int i = 1; i <= points; ++i)
    {
        const double t = static_cast<double>(i) / points;
        // The pitch multiplier runs from 3 at t = 0 (1 + 2·e^0) down to about 1.005 at t = 1 (1 +
        // 2·e^-6).
        const double pitch = 1.0 + 2.0 * std::exp(-pitch_drop_rate * t);
        // The pitch changes along the trace, so the phase is summed step by step instead of
        // computed as sin(2π·f·t); that keeps the wave continuous. At the final pitch the 400
        // steps add up to 2.2 cycles.
        phase += juce::MathConstants<double>::twoPi * final_cycles * pitch / points;
        // The level falls to e^-4 ≈ 0.018 at the right edge, so the trace ends almost flat.
        const double level = std::exp(-decay_rate * t);
        // Amplitude 1 reaches the top or bottom edge of the area. The value is subtracted because
        // y grows downwards.
        const auto y = area.getCentreY() - static_cast<float>(std::sin(phase) * level) * area.getHeight() * 0.5f;
        trace.lineTo(area.getX() + static_cast<float>(t) * area.getWidth(), y);
    }
    return trace;
}

// The product's emblem, as in the SVG product logo: a drum ring with eight lugs around a kick.
void draw_emblem(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ring, juce::Colour trace)
{
    // Only the box width is read, so the emblem is sized by width and stays round even in a box
    // that is not square.
    const auto centre = box.getCentre();
    const float radius = box.getWidth() * 0.5f;
    const float ring_radius = radius * 0.86f;
    const float ring_width = radius * 0.094f;
    const float lug_radius = radius * 0.072f;

    g.setColour(ring);
    // drawEllipse strokes along the ellipse's outline, so half the ring width lies inside
    // ring_radius and half lies outside it.
    g.drawEllipse(juce::Rectangle<float>(2.0f * ring_radius, 2.0f * ring_radius).withCentre(centre), ring_width);
    for (int i = 0; i < 8; ++i)
    {
        // The steps are π/4 apart, so there are eight lugs, 45° from each other. JUCE measures
        // angle 0 from the top, so the first lug is at 12 o'clock.
        const float angle = static_cast<float>(i) * pi / 4.0f;
        // The lugs sit 0.3 ring widths outside the ring's centre line, so they bulge past the
        // ring's outer edge.
        const auto lug = centre.getPointOnCircumference(ring_radius + ring_width * 0.3f, angle);
        g.fillEllipse(juce::Rectangle<float>(2.0f * lug_radius, 2.0f * lug_radius).withCentre(lug));
    }

    // The trace area is 1.3 by 1.1 ring radii, which keeps the kick well inside the ring.
    const auto trace_area = juce::Rectangle<float>(ring_radius * 1.3f, ring_radius * 1.1f).withCentre(centre);
    g.setColour(trace);
    g.strokePath(kick_trace(trace_area),
                 juce::PathStrokeType(radius * 0.075f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace artwork_cpp

juce::Image draw_maker_logo(const juce::Typeface::Ptr& font)
{
    using namespace artwork_cpp;
    constexpr int height = 96;
    constexpr int text_x = 108;
    const auto name = lettering(font, 54.0f, 0.2f);
    // The width is the mark area (108 px), plus the word, plus an 8 px right margin.
    auto image = transparent_image(text_x + text_width(name, "VELMORA") + 8, height);
    juce::Graphics g(image);

    const juce::Rectangle<float> mark(8.0f, 8.0f, 80.0f, 80.0f);
    g.setColour(palette::gold);
    // Shrinking the circle by 2 px keeps its 3 px stroke inside the 80 px mark.
    g.drawEllipse(mark.reduced(2.0f), 3.0f);
    juce::Path v;
    v.startNewSubPath(mark.getX() + 22.0f, mark.getY() + 25.0f);
    v.lineTo(mark.getCentreX(), mark.getBottom() - 21.0f);
    v.lineTo(mark.getRight() - 22.0f, mark.getY() + 25.0f);
    g.strokePath(v, juce::PathStrokeType(7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour(palette::light);
    g.setFont(name);
    g.drawText("VELMORA", juce::Rectangle<int>(text_x, 0, image.getWidth() - text_x, height),
               juce::Justification::centredLeft, false);
    return image;
}

juce::Image draw_brand_logo(const juce::Typeface::Ptr& font)
{
    using namespace artwork_cpp;
    constexpr int height = 120;
    constexpr int text_x = 132;
    const auto title = lettering(font, 66.0f, 0.12f);
    const auto subtitle = lettering(font, 17.0f, 0.42f);
    // The wider of the two lines sets both the image width and the text boxes.
    const auto text_w = std::max(text_width(title, "BRIMVALE"), text_width(subtitle, "KICK SYNTHESISER"));
    auto image = transparent_image(text_x + text_w + 8, height);
    juce::Graphics g(image);

    // A 112 px emblem at (4, 4) leaves a 4 px margin in the 120 px height.
    draw_emblem(g, { 4.0f, 4.0f, 112.0f, 112.0f }, palette::light, palette::accent);

    g.setColour(palette::light);
    g.setFont(title);
    g.drawText("BRIMVALE", juce::Rectangle<int>(text_x, 6, text_w, 70), juce::Justification::centredLeft, false);
    g.setColour(palette::accent);
    // The accent rule, 26 by 2 px, sits at y 80. That is between the title box, which ends at 76,
    // and the subtitle box, which starts at 86.
    g.fillRect(juce::Rectangle<float>(static_cast<float>(text_x) + 2.0f, 80.0f, 26.0f, 2.0f));
    g.setColour(palette::mid);
    g.setFont(subtitle);
    g.drawText("KICK SYNTHESISER", juce::Rectangle<int>(text_x, 86, text_w, 24), juce::Justification::centredLeft,
               false);
    return image;
}

juce::Image draw_product_logo()
{
    using namespace artwork_cpp;
    constexpr int size = 256;
    auto image = transparent_image(size, size);
    juce::Graphics g(image);

    // A 4 px inset leaves a 248 px disc.
    const juce::Rectangle<float> disc(4.0f, 4.0f, size - 8.0f, size - 8.0f);
    // The last argument makes the gradient radial. It runs from the centre to the disc's
    // top-centre point, so the outer colour is reached exactly at the disc's rim.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xd0262626), disc.getCentre(), juce::Colour(0x90101010),
                                           disc.getTopLeft().withX(disc.getCentreX()), true));
    g.fillEllipse(disc);
    // An 18 px inset gives a 212 px box, so the emblem's radius is 106 px.
    draw_emblem(g, disc.reduced(18.0f), palette::light, palette::accent);
    return image;
}

juce::Image draw_product_text(const juce::Typeface::Ptr& font)
{
    using namespace artwork_cpp;
    constexpr int height = 100;
    const auto name = lettering(font, 84.0f, 0.03f);
    // The extra 16 px allows an 8 px margin on each side. drawText below trims the left 8 px,
    // which puts the second margin on the right.
    auto image = transparent_image(text_width(name, "Brimvale") + 16, height);
    juce::Graphics g(image);

    // The gradient is vertical (both x are 0): light at y 12, fading to mid by y 88.
    g.setGradientFill(juce::ColourGradient(palette::light, 0.0f, 12.0f, palette::mid, 0.0f, 88.0f, false));
    g.setFont(name);
    g.drawText("Brimvale", image.getBounds().withTrimmedLeft(8), juce::Justification::centredLeft, false);
    return image;
}

juce::Image draw_action_button(const juce::Typeface::Ptr& font, const juce::String& label, ButtonIcon icon)
{
    using namespace artwork_cpp;
    constexpr int height = 64;
    constexpr int text_x = 66;
    const auto text = lettering(font, 26.0f, 0.16f);
    // The width is the icon area up to text_x, plus the label, plus 22 px of padding after it.
    auto image = transparent_image(text_x + text_width(text, label) + 22, height);
    juce::Graphics g(image);

    const auto face = image.getBounds().toFloat().reduced(1.0f);
    g.setColour(palette::plate);
    g.fillRoundedRectangle(face, 10.0f);
    g.setColour(palette::dim);
    // The stroke is centred on its path. Shrinking the path by half the 1.5 px line width keeps
    // the whole outline inside the filled face.
    g.drawRoundedRectangle(face.reduced(0.75f), 10.0f, 1.5f);

    const juce::Rectangle<float> box(16.0f, 12.0f, 40.0f, 40.0f);
    const float cx = box.getCentreX();
    juce::Path symbol;
    // save_as gets a floppy disk. Both other icons share the tray and differ only in the direction
    // of the arrow.
    if (icon == ButtonIcon::save_as)
    {
        // a floppy disk: the body with its clipped corner, the shutter and the label
        symbol.startNewSubPath(box.getX() + 5.0f, box.getY() + 5.0f);
        symbol.lineTo(box.getRight() - 12.0f, box.getY() + 5.0f);
        symbol.lineTo(box.getRight() - 5.0f, box.getY() + 12.0f);
        symbol.lineTo(box.getRight() - 5.0f, box.getBottom() - 5.0f);
        symbol.lineTo(box.getX() + 5.0f, box.getBottom() - 5.0f);
        symbol.closeSubPath();
        symbol.addRectangle(box.getX() + 12.0f, box.getY() + 5.0f, 13.0f, 8.0f);
        symbol.addRectangle(box.getX() + 11.0f, box.getY() + 21.0f, 18.0f, 14.0f);
    }
    else
    {
        // a tray, and an arrow into it (import) or out of it (export)
        symbol.startNewSubPath(box.getX() + 4.0f, box.getY() + 22.0f);
        symbol.lineTo(box.getX() + 4.0f, box.getBottom() - 5.0f);
        symbol.lineTo(box.getRight() - 4.0f, box.getBottom() - 5.0f);
        symbol.lineTo(box.getRight() - 4.0f, box.getY() + 22.0f);
        const bool inwards = icon == ButtonIcon::import_file;
        // With the box at y 12, import puts the tip at 38, just below the tray's top at 34, and
        // the tail at 16. Export swaps the two, so the arrow points up out of the tray.
        const float tip = inwards ? box.getY() + 26.0f : box.getY() + 4.0f;
        const float tail = inwards ? box.getY() + 4.0f : box.getY() + 26.0f;
        // The barbs lie 7 px back from the tip, towards the tail, so the arrowhead always points
        // at the tip.
        const float barb = inwards ? tip - 7.0f : tip + 7.0f;
        symbol.startNewSubPath(cx, tail);
        symbol.lineTo(cx, tip);
        symbol.startNewSubPath(cx - 7.0f, barb);
        symbol.lineTo(cx, tip);
        symbol.lineTo(cx + 7.0f, barb);
    }
    g.setColour(palette::accent);
    g.strokePath(symbol, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour(palette::light);
    g.setFont(text);
    g.drawText(label, juce::Rectangle<int>(text_x, 0, image.getWidth() - text_x, height),
               juce::Justification::centredLeft, false);
    return image;
}
} // namespace vlmr::images
