#pragma once

#include "uikit/NamedColour.h"
#include "widgets/ISliderStyle.h"

namespace vlmr
{
// The frame shared by the figure and pattern styles: the drawing area is the
// given one shrunk to 95 % about its centre, an unbound paint shows the value
// as its own modulation, and most of them fill the area's ellipse with "back"
// first. They draw in the widget's value and grab colours as they are.
class FigureStyle : public ISliderStyle
{
public:
    void configure_slider(SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    void read_attributes(Layoutable& owner) override;

    NamedColour back { "invisible" };

protected:
    void fill_back(juce::Graphics& g);
    // Shorthands for the bounds: x, y, width W, height H and centre (cx, cy).
    float x() const { return bounds.getX(); }
    float y() const { return bounds.getY(); }
    float w() const { return bounds.getWidth(); }
    float h() const { return bounds.getHeight(); }
    float cx() const { return bounds.getCentreX(); }
    float cy() const { return bounds.getCentreY(); }
    // The square of side 0.92 W centred in the bounds, used by tilt, irispos and moire_lines.
    juce::Rectangle<float> inner_square() const;
};

// "gain": a triangle filled up to the modulated value with a level gradient,
// outlined at the value.
class GainStyle : public NamedSliderStyle<GainStyle, FigureStyle>
{
public:
    static constexpr const char* word = "gain";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.05f;
    // The part of the height, from the top, over which the gradient runs.
    float db0 = 0.7f;
    NamedColour top_clr { "red" };
    NamedColour bot_clr { "green" };

private:
    juce::Path triangle(float proportion) const;
};

// "pan": two circles that trade size as the modulated value moves from left to right.
class PanStyle : public NamedSliderStyle<PanStyle, FigureStyle>
{
public:
    static constexpr const char* word = "pan";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.05f;
    float radius = 0.7f;
    float dist = 0.7f;
};

// "spread": two circles that move apart with the modulated value.
class SpreadStyle : public NamedSliderStyle<SpreadStyle, FigureStyle>
{
public:
    static constexpr const char* word = "spread";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.02f;
    float radius = 0.7f;
};

// "tilt": a half-disc filled at the modulated tilt, outlined at the value's.
class TiltStyle : public NamedSliderStyle<TiltStyle, FigureStyle>
{
public:
    static constexpr const char* word = "tilt";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.05f;

private:
    juce::Path half_disc(float proportion) const;
};

// "irispos": an eye whose pointer turns once round with the value.
class IrisPosStyle : public NamedSliderStyle<IrisPosStyle, FigureStyle>
{
public:
    static constexpr const char* word = "irispos";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.02f;
    float radius = 0.2f;
    // Fixed, not an attribute.
    NamedColour ring_clr { "iris_pos_ring_clr" };
};

// "clr_dot": a ring sized by the value around a dot sized and faded by the
// modulated value; the ring turns black once the dot reaches it.
class ColourDotStyle : public NamedSliderStyle<ColourDotStyle, FigureStyle>
{
public:
    static constexpr const char* word = "clr_dot";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float ring_thick = 0.04f;
    float min_r = 0.15f;
    float alpha0 = 1.0f;
    float alpha1 = 1.0f;
};
} // namespace vlmr
