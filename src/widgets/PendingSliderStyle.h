#pragma once

#include "widgets/ISliderStyle.h"

namespace vlmr
{
// Stands in for a style word whose drawing is not made yet: it keeps the word, so layouts and
// their round trips stay intact, and paints the whole area opaque red, as a widget without a
// style does, so that the gap shows in the editor.
class PendingSliderStyle : public ISliderStyle
{
public:
    explicit PendingSliderStyle(const juce::String& style_word);

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    juce::String name() const override;
    std::shared_ptr<ISliderStyle> clone() const override;

private:
    juce::String word;
};
} // namespace vlmr
