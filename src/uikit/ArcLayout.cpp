/*
 * Places each child on a circular arc whose centre and radius come from the layout's size and its
 * cx, cy and rad attributes. Widths are shared by weight and the last child takes whatever is
 * left, so the rounding loss goes to it. Each child's angle comes from the middle of its weight
 * share, mapped between phi1 and phi2.
 */
#include "uikit/ArcLayout.h"

#include <cmath>

namespace vlmr
{

ArcLayout::ArcLayout(const LayoutParams& initial_params) : LayoutContainer(initial_params)
{
    add_float_attribute("cx", cx);
    add_float_attribute("cy", cy);
    add_float_attribute("rad", rad);
    add_float_attribute("phi1", phi1);
    add_float_attribute("phi2", phi2);
    add_float_attribute("scale", scale);
}

void ArcLayout::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Whole pixels: the middle of an odd size is the pixel before it.
    const int half_w = w / 2;
    const int half_h = h / 2;
    const float centre_x = static_cast<float>(w) * cx + static_cast<float>(half_w);
    const float centre_y = static_cast<float>(h) * cy + static_cast<float>(half_h);
    // The radius is the distance from the vertical middle to the centre, times rad: for w 200 and
    // h 100 with the defaults, centre is (100, 250), radius 200, and the top of the arc is y 50.
    const float radius = (centre_y - static_cast<float>(half_h)) * rad;

    const auto children = snapshot_children(*this);
    float total_weight = 0.0f;
    for (auto& child : children)
        total_weight += layout_params_of(child.getComponent()).W;

    float remaining_weight = total_weight;
    float weight_before = 0.0f;
    int remaining_width = w;
    size_t left = children.size();
    for (auto& child : children)
    {
        const float weight = layout_params_of(child.getComponent()).W;
        // Zero weights left with children to come: zero-width cells, not 0 / 0.
        int share = remaining_width;
        // The last child gets all remaining width, so the shares always add up to w.
        if (left > 1)
            share = remaining_weight == 0.0f
                        ? 0
                        : static_cast<int>((weight / remaining_weight) * static_cast<float>(remaining_width));
        const int cell_w = static_cast<int>(static_cast<float>(share) * scale);
        const int cell_h = static_cast<int>(static_cast<float>(h) * scale);
        // All weights zero: every child sits at the arc's middle.
        const float t = total_weight == 0.0f ? 0.5f : (weight * 0.5f + weight_before) / total_weight;
        const float angle = (phi1 + (phi2 - phi1) * t) * 2.0f * juce::MathConstants<float>::pi;
        // Sine for x and minus cosine for y put angle 0 straight up and turn clockwise on screen.
        const int x = static_cast<int>(centre_x + radius * std::sin(angle) - static_cast<float>(cell_w) * 0.5f);
        const int y = static_cast<int>(centre_y - radius * std::cos(angle) - static_cast<float>(cell_h) * 0.5f);
        // A child whose component is gone gets no bounds but still uses up its share and its
        // weight.
        if (child != nullptr)
            set_bounds_with_margins(*child, { x, y, cell_w, cell_h });

        remaining_weight -= weight;
        remaining_width -= share;
        weight_before += weight;
        --left;
    }
}
} // namespace vlmr
