#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
class Layoutable;
class SliderWidget;

// The exchangeable look of a SliderWidget. A widget owns its style through a shared pointer and
// stores a clone of any style it is given, so one prototype can serve many widgets. A style
// carries its own attributes (registered on the owner's Layoutable) and reads the widget's
// named colours and numbers when it paints. Message thread only.
class ISliderStyle
{
public:
    ISliderStyle() = default;
    ISliderStyle(const ISliderStyle&) = default;
    ISliderStyle& operator=(const ISliderStyle&) = default;
    virtual ~ISliderStyle() = default;

    // Called once, right after the style is installed in slider.
    virtual void configure_slider(SliderWidget& slider) = 0;
    // A bound widget: value is the parameter's normalised value, modulated that value plus its
    // modulation offset, both in 0..1.
    virtual void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) = 0;
    // An unbound widget, with the slider's own proportion of its length.
    virtual void paint(juce::Graphics& g, float value, SliderWidget& slider) = 0;
    // Called from the widget's resized with its local bounds.
    virtual void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) = 0;
    // Registers the style's own attribute keys on owner, so that a layout line can set them.
    virtual void read_attributes(Layoutable& /*owner*/) {}
    // (Re)loads images named by the style's attributes.
    virtual void load_resources() {}
    // Exactly the word under which create() makes the style.
    virtual juce::String name() const = 0;
    // A copy with the same attributes, for another widget.
    virtual std::shared_ptr<ISliderStyle> clone() const = 0;

    // A new style with its default attributes for one of the style words, compared exactly
    // (case matters); empty for any other name, and a widget without a style paints itself red.
    static std::shared_ptr<ISliderStyle> create(const juce::String& name);

    // What every style's configure_slider does: the slider is dragged right or up to raise its
    // value and shows no text box.
    static void use_drag_without_text_box(juce::Slider& slider);

    bool vertical = false;
    juce::Rectangle<float> bounds;
};

// The base of every concrete style: name() and clone() come from the style's own class, which
// holds its style word as `static constexpr const char* word` (the word create() lists it by).
// Base is ISliderStyle or a shared frame derived from it.
template <class Style, class Base = ISliderStyle>
class NamedSliderStyle : public Base
{
public:
    juce::String name() const override { return Style::word; }
    std::shared_ptr<ISliderStyle> clone() const override
    {
        return std::make_shared<Style>(static_cast<const Style&>(*this));
    }
};
} // namespace vlmr
