#pragma once

#include "widgets/ISliderStyle.h"

namespace vlmr
{
// "dial": a background arc, a value arc up to the modulated value (from twelve
// o'clock for bipolar parameters) and a pointer at the value.
class DialSliderStyle : public NamedSliderStyle<DialSliderStyle>
{
public:
    static constexpr const char* word = "dial";

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    void read_attributes(Layoutable& owner) override;

    // Half the sweep in units of pi: the arc runs from (2 - dial_frac) pi to (2 + dial_frac) pi.
    float dial_frac = 0.8f;
    // Ring thickness as a fraction of the outer radius; also the pointer's width.
    float thick = 0.1f;
    // The background ring's thickness; at 0 or below it is thick.
    float thick_back = -1.0f;
};

// "full_dial": a closed ring and a pointer at the value, both in the value
// colour; it shows no modulation.
class FullDialStyle : public NamedSliderStyle<FullDialStyle>
{
public:
    static constexpr const char* word = "full_dial";

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    void read_attributes(Layoutable& owner) override;

    float dial_frac = 0.8f;
    float thick = 0.1f;
};
} // namespace vlmr
