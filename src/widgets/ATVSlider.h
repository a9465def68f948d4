#pragma once

#include "foundation/Property.h"
#include "foundation/Signal.h"
#include "widgets/SliderWidget.h"

namespace vlmr
{
// An attenuverter: a slider for an amount in -1..1, drawn as a centre dot, a ring and a pie
// from the top of the ring, clockwise for positive amounts. Other code drives it through
// _value and _is_enabled and listens to its three signals; a double-click returns it to 0.
// Message thread only.
class ATVSlider : public SliderWidget
{
public:
    ATVSlider();

    void paint(juce::Graphics& g) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    SharedProperty<bool> _is_enabled { "ATVSlider::_is_enabled", true };
    SharedProperty<float> _value { "atv_slider::_value", 0.0f };
    Signal<> on_double_click { "atv_slider::on_double_click" };
    Signal<> on_drag_start { "atv_slider::on_drag_start" };
    Signal<> on_drag_stop { "atv_slider::on_drag_stop" };

    // Fractions of the drawing square: the dot's diameter and the ring's thickness.
    float dot = 0.1f;
    float ring = 0.05f;
    NamedColour pie_clr { "atv_pie_clr" };
    NamedColour symbol_clr { "atv_zero_clr" };
    NamedColour disabled_clr { "atv_disabled_clr" };
    // Not among the product's colours, so a hovered enabled attenuverter shows red.
    NamedColour hovered_clr { "atv_hoovered" };

private:
    juce::Colour symbol_colour();
    void set_amount(float amount);
};
} // namespace vlmr
