/*
 * Positions container children inside resized: V_Layout and H_Layout share place_weighted, which
 * reads each child's H or W as a weight, splits the extent with split_by_weight and hands each
 * cell to set_bounds_with_margins; Layered_Layout gives every child the whole area and
 * FixedPosLayout works out fractional cells. Each pass walks a snapshot of the children and skips
 * any deleted during the pass.
 */
#include "uikit/Layouts.h"

namespace vlmr
{
namespace layouts_cpp
{
enum class Axis
{
    vertical,
    horizontal
};

void place_weighted(juce::Component& container, Axis axis)
{
    const auto children = snapshot_children(container);
    std::vector<float> weights;
    weights.reserve(children.size());
    for (auto& child : children)
    {
        // layout_params_of gives defaults for a deleted (null) child, so weights stays
        // index-aligned with children.
        const auto p = layout_params_of(child.getComponent());
        weights.push_back(axis == Axis::vertical ? p.H : p.W);
    }
    const int extent = axis == Axis::vertical ? container.getHeight() : container.getWidth();
    const auto shares = split_by_weight(weights, extent);
    // shares can be shorter than children when the split ends early; children past its end are not
    // touched and keep their previous bounds.
    for (size_t i = 0; i < shares.size(); ++i)
    {
        auto* child = children[i].getComponent();
        if (child == nullptr)
            continue;
        const auto [offset, size] = shares[i];
        // Each cell spans the whole cross axis; only the split axis uses the share.
        const juce::Rectangle<int> cell = axis == Axis::vertical
                                              ? juce::Rectangle<int>(0, offset, container.getWidth(), size)
                                              : juce::Rectangle<int>(offset, 0, size, container.getHeight());
        Layoutable::set_bounds_with_margins(*child, cell);
    }
}
} // namespace layouts_cpp

LayoutParams layout_params_of(juce::Component* child)
{
    if (auto* layoutable = Layoutable::of(child))
        return layoutable->params;
    return {};
}

LayoutContainer::LayoutContainer(const LayoutParams& initial_params) : Layoutable(this, initial_params)
{
    add_string_attribute("back_clr", back_clr.name);
}

void LayoutContainer::paint(juce::Graphics& g)
{
    g.fillAll(back_clr.colour());
    paint_frame(g, *this);
}

// Weights {1, 1, 2} over 100 pixels: the first gets 1/4 of 100 = 25, the second 1/3 of the
// remaining 75 = 25, and the last takes the remaining 50, giving (0,25), (25,25), (50,50). Sizes
// are truncated and the lost pixels pass on to later children. Empty weights give no shares.
std::vector<Share> split_by_weight(const std::vector<float>& weights, int extent)
{
    std::vector<Share> shares;
    float remaining_weight = 0.0f;
    for (float w : weights)
        remaining_weight += w;
    int remaining = extent;
    int offset = 0;
    size_t left = weights.size();
    for (float weight : weights)
    {
        int size = remaining;
        if (left > 1)
            size = remaining_weight == 0.0f
                       ? 0
                       : static_cast<int>((weight / remaining_weight) * static_cast<float>(remaining));
        shares.push_back({ offset, size });
        remaining_weight -= weight;
        // With all weights zero and several children, the first gets size 0 and the split stops at
        // once; a single zero-weight child still gets the whole extent, since it is last.
        if (remaining_weight == 0.0f)
            break;
        remaining -= size;
        offset += size;
        --left;
    }
    return shares;
}

V_Layout::V_Layout(const LayoutParams& initial_params) : LayoutContainer(initial_params) {}

void V_Layout::resized()
{
    layouts_cpp::place_weighted(*this, layouts_cpp::Axis::vertical);
}

H_Layout::H_Layout(const LayoutParams& initial_params) : LayoutContainer(initial_params) {}

void H_Layout::resized()
{
    layouts_cpp::place_weighted(*this, layouts_cpp::Axis::horizontal);
}

Layered_Layout::Layered_Layout(const LayoutParams& initial_params) : LayoutContainer(initial_params) {}

void Layered_Layout::resized()
{
    for (auto& child : snapshot_children(*this))
        if (child != nullptr)
            set_bounds_with_margins(*child, getLocalBounds());
}

FixedPosLayout::FixedPosLayout(const LayoutParams& initial_params) : LayoutContainer(initial_params) {}

void FixedPosLayout::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    for (auto& child : snapshot_children(*this))
        if (child != nullptr)
            set_bounds_with_margins(*child, cell_for(layout_params_of(child.getComponent()), w, h));
}

juce::Rectangle<int> FixedPosLayout::cell_for(const LayoutParams& p, float w, float h)
{
    const auto trunc = [](float v) { return static_cast<int>(v); };
    // Any X other than exactly -1, other negatives included, is used as a fraction: with width
    // 200, X 0.25 and W 0.5 the cell starts at 50 and is 100 wide.
    if (p.X != centred_x)
        return { trunc(p.X * w), trunc(p.Y * h), trunc(p.W * w), trunc(p.H * h) };
    const float child_w = p.W * w;
    // Centring subtracts the child's width from the container's and halves it: W 0.5 over 200
    // gives x = (200 - 100) / 2 = 50.
    const int x = static_cast<int>((static_cast<double>(w) - static_cast<double>(child_w)) * 0.5);
    return { x, trunc(p.Y * h), trunc(child_w), trunc(p.H * h) };
}
} // namespace vlmr
