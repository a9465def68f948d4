#pragma once

#include "uikit/Layouts.h"
#include "uikit/NamedColour.h"
#include "uikit/Selectable.h"

namespace vlmr
{
// Eight short strokes along the edges, two at each corner, each fraction of the
// shorter side long; the stroke thickness is a fifteenth of the shorter side but
// never below one pixel.
void draw_corner_marks(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, float fraction);

// A V_Layout or H_Layout that can be selected: while it is its group's selection
// it shows corner marks in its indicator colour. It paints no background.
template <class Layout>
class SelectableLayout : public Layout, public Selectable
{
public:
    explicit SelectableLayout(const LayoutParams& initial_params = {}) : Layout(initial_params) {}

    void paint(juce::Graphics& g) override
    {
        if (_the_selected.get() == static_cast<Selectable*>(this))
            draw_corner_marks(g, this->getLocalBounds().toFloat(), sel_indicator.colour(), mark_fraction);
        this->paint_frame(g, *this);
    }

    void selection_changed(bool) override { this->repaint(); }

    // Not a layout attribute; a derived widget may rename it.
    NamedColour sel_indicator { "sel_indicator_default" };

private:
    static constexpr float mark_fraction = 0.2f;
};
} // namespace vlmr
