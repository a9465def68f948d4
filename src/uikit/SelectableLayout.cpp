/*
 * Draws the marks a SelectableLayout paints while it is its group's selection: two strokes meeting
 * at each corner of the rectangle.
 */
#include "uikit/SelectableLayout.h"

#include <algorithm>

namespace vlmr
{
void draw_corner_marks(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, float fraction)
{
    const float shorter = std::min(r.getWidth(), r.getHeight());
    const float thickness = std::max(shorter / 15.0f, 1.0f);
    // For a 150 by 300 rectangle with fraction 0.2, shorter is 150, thickness 10 and each stroke
    // 30 long.
    const float m = shorter * fraction;
    const float x0 = r.getX();
    const float y0 = r.getY();
    const float x1 = r.getRight();
    const float y1 = r.getBottom();

    g.setColour(colour);
    g.drawLine(x0, y0, x0 + m, y0, thickness);
    g.drawLine(x0, y0, x0, y0 + m, thickness);
    g.drawLine(x1, y0, x1 - m, y0, thickness);
    g.drawLine(x1, y0, x1, y0 + m, thickness);
    g.drawLine(x0, y1, x0 + m, y1, thickness);
    g.drawLine(x0, y1, x0, y1 - m, thickness);
    g.drawLine(x1, y1, x1 - m, y1, thickness);
    g.drawLine(x1, y1, x1, y1 - m, thickness);
}
} // namespace vlmr
