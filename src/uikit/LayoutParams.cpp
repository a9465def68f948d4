/*
 * Turns a child's LayoutParams into pixel geometry: margins as fractions of the cell, and a
 * justified square inside a rectangle.
 */
#include "uikit/LayoutParams.h"

#include <algorithm>

namespace vlmr
{
namespace layout_params_cpp
{
int fraction_of(float fraction, int extent)
{
    return static_cast<int>(fraction * static_cast<float>(extent));
}

// Start and size of a square side s placed along one axis of length extent.
std::pair<int, int> justify(int start, int extent, int s, float just)
{
    if (just <= -1.0f)
        return { start, s };
    if (just >= 1.0f)
        return { start + extent - s, s };
    if (just == 0.0f)
        return { start + (extent - s) / 2, s };
    return { start, extent };
}
} // namespace layout_params_cpp

juce::Rectangle<int> apply_margins(const LayoutParams& p, juce::Rectangle<int> cell)
{
    using namespace layout_params_cpp;
    const int w = cell.getWidth();
    const int h = cell.getHeight();
    // Each side sums its own edge, the paired margin and the all-round margin; a 200 x 50 cell
    // with A 0.1 gives 20 left and right and 5 top and bottom, leaving 160 x 40.
    const int left = fraction_of(p.S + p.L + p.A, w);
    const int right = fraction_of(p.S + p.R + p.A, w);
    const int top = fraction_of(p.V + p.T + p.A, h);
    const int bottom = fraction_of(p.V + p.B + p.A, h);
    const int width = std::max(0, std::max(0, w - left) - right);
    const int height = std::max(0, std::max(0, h - top) - bottom);
    return { cell.getX() + left, cell.getY() + top, width, height };
}

juce::Rectangle<int> fit_square(juce::Rectangle<int> r, float h_just, float v_just)
{
    const int s = std::max(0, std::min(r.getWidth(), r.getHeight()));
    // A 100 x 40 rectangle at x 10, centred horizontally, gives side 40 at x 10 + 60 / 2 = 40.
    const auto [x, w] = layout_params_cpp::justify(r.getX(), r.getWidth(), s, h_just);
    const auto [y, h] = layout_params_cpp::justify(r.getY(), r.getHeight(), s, v_just);
    return { x, y, w, h };
}
} // namespace vlmr
