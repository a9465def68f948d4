#pragma once

#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vlmr
{
// What the layout containers share: a component that fills itself with its
// "back_clr" (transparent by default) and draws its frame on top. Containers do
// not own their children. Message thread only.
class LayoutContainer : public juce::Component, public Layoutable
{
public:
    explicit LayoutContainer(const LayoutParams& initial_params);

    void paint(juce::Graphics& g) override;

    NamedColour back_clr { "invisible" };
};

// The geometry a container reads from child; a child that is not a Layoutable
// counts with the defaults.
LayoutParams layout_params_of(juce::Component* child);

// One child's stretch along the split axis.
struct Share
{
    int offset;
    int size;
};

// Splits extent pixels by weight, each share taken from what is left so the
// shares always add up to the extent; the last child takes the rest whatever its
// weight. The split ends early once the weights placed so far use up the total:
// later (zero-weight) children get no share. A zero remaining weight with more
// children to come gives them zero size instead of dividing by zero.
std::vector<Share> split_by_weight(const std::vector<float>& weights, int extent);

// Children stacked top to bottom, heights weighted by their H.
class V_Layout : public LayoutContainer
{
public:
    explicit V_Layout(const LayoutParams& initial_params = {});
    void resized() override;
};

// Children side by side, widths weighted by their W.
class H_Layout : public LayoutContainer
{
public:
    explicit H_Layout(const LayoutParams& initial_params = {});
    void resized() override;
};

// Every child covers the whole area (before its margins).
class Layered_Layout : public LayoutContainer
{
public:
    explicit Layered_Layout(const LayoutParams& initial_params = {});
    void resized() override;
};

// Children at fractions of the area: X, Y, W, H of the container's width and
// height; X of exactly -1 centres the child horizontally.
class FixedPosLayout : public LayoutContainer
{
public:
    explicit FixedPosLayout(const LayoutParams& initial_params = {});
    void resized() override;

    static constexpr float centred_x = -1.0f;
    static juce::Rectangle<int> cell_for(const LayoutParams& child, float width, float height);
};
} // namespace vlmr
