/*
 * A bipolar amount control dragged without a text box, painted as a dot and ring with a pie that
 * shows the amount. The slider's value and _value follow each other: a drag reaches _value through
 * valueChanged, and a change of _value from elsewhere moves the slider asynchronously. Each side
 * skips equal values, so neither feeds back forever.
 */
#include "widgets/ATVSlider.h"

namespace vlmr
{
ATVSlider::ATVSlider() : SliderWidget(nullptr)
{
    ISliderStyle::use_drag_without_text_box(*this);
    // An interval of zero keeps the range continuous.
    setRange(-1.0, 1.0, 0.0);
    _is_enabled.set(isEnabled());
    add_float_attribute("dot", dot);
    add_float_attribute("ring", ring);
    add_string_attribute("symb_clr", disabled_clr.name);
    _is_enabled._on_change.connect(*this, [this](bool enabled) { setEnabled(enabled); });
    _value._on_change.connect(*this, [this](float amount) {
        if (static_cast<float>(getValue()) != amount)
            setValue(amount, juce::sendNotificationAsync);
    });
}

void ATVSlider::set_amount(float amount)
{
    _value.set(amount); // equal values are silent
}

void ATVSlider::valueChanged()
{
    set_amount(static_cast<float>(getValue()));
}

void ATVSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    set_amount(0.0f);
    on_double_click.emit();
}

void ATVSlider::startedDragging()
{
    on_drag_start.emit();
}

void ATVSlider::stoppedDragging()
{
    on_drag_stop.emit();
}

juce::Colour ATVSlider::symbol_colour()
{
    if (! _is_enabled.get())
        return disabled_clr.colour();
    return get_observer().hovered.get() ? hovered_clr.colour() : symbol_clr.colour();
}

// No background and no frame: the attenuverter sits on whatever panel holds it.
void ATVSlider::paint(juce::Graphics& g)
{
    const auto square = fit_square(getLocalBounds(), 0.0f, 0.0f).toFloat();
    const float a = square.getWidth();
    const auto centre = square.getCentre();

    g.setColour(symbol_colour());
    const float dot_size = a * dot;
    g.fillEllipse(juce::Rectangle<float>(dot_size, dot_size).withCentre(centre));
    const float ring_size = a * (1.0f - ring);
    // With a = 100 and ring 0.1, the stroke is centred on a 90-wide ellipse and reaches out to
    // 100, filling the square exactly.
    g.drawEllipse(juce::Rectangle<float>(ring_size, ring_size).withCentre(centre), a * ring);

    const float amount = static_cast<float>(getValue());
    if (! _is_enabled.get() || amount == 0.0f)
        return;
    const float sweep = amount * juce::MathConstants<float>::pi; // clockwise from the top
    juce::Path pie;
    // Amount -0.5 gives a sweep of -pi/2, so the pie spans -pi/2 to 0, left of the top.
    pie.addPieSegment(square, std::min(0.0f, sweep), std::max(0.0f, sweep), 0.0f);
    g.setColour(pie_clr.colour());
    g.fillPath(pie);
}
} // namespace vlmr
