#pragma once

#include "widgets/ISliderStyle.h"

namespace vlmr
{
// The style "bar": a flat bar filled up to the modulated value, with a thin grab marker at the
// value itself, so modulation shows as the gap between the two. It lies vertically when its area
// is taller than wide. It has no attributes of its own: it draws with the widget's colours,
// grab_size and with_frame.
class FlatBarSliderStyle : public NamedSliderStyle<FlatBarSliderStyle>
{
public:
    static constexpr const char* word = "bar";

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;

    // The filled part for proportion p: from the start, or from the centre line when bipolar.
    juce::Rectangle<float> filled_part(float p, bool bipolar) const;
    // The marker at value v, kept inside the bar at both ends.
    juce::Rectangle<float> grab_marker(float v, float grab_size) const;

private:
    static void draw_frame_if_wanted(juce::Graphics& g, juce::Rectangle<float> area, const SliderWidget& slider);
};
} // namespace vlmr
