/*
 * A placeholder slider style: it keeps its word for name(), copies itself in clone, and fills the
 * bounds last given to set_bounds with the registry's unknown colour whatever the value.
 * configure_slider sets only the drag mode without a text box.
 */
#include "widgets/PendingSliderStyle.h"

#include "uikit/ColourRegistry.h"
#include "widgets/SliderWidget.h"

namespace vlmr
{
PendingSliderStyle::PendingSliderStyle(const juce::String& style_word) : word(style_word) {}

void PendingSliderStyle::configure_slider(SliderWidget& slider)
{
    use_drag_without_text_box(slider);
}

void PendingSliderStyle::paint_with_modulation(juce::Graphics& g, float, float, SliderWidget&)
{
    g.setColour(juce::Colour(ColourRegistry::unknown_colour));
    g.fillRect(bounds);
}

void PendingSliderStyle::paint(juce::Graphics& g, float value, SliderWidget& slider)
{
    // The unmodulated paint passes value as both the value and the modulated value.
    paint_with_modulation(g, value, value, slider);
}

void PendingSliderStyle::set_bounds(SliderWidget&, juce::Rectangle<float> area)
{
    bounds = area;
}

juce::String PendingSliderStyle::name() const
{
    return word;
}

std::shared_ptr<ISliderStyle> PendingSliderStyle::clone() const
{
    return std::make_shared<PendingSliderStyle>(*this);
}
} // namespace vlmr
