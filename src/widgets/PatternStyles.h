#pragma once

#include "widgets/FigureStyles.h"

namespace vlmr
{
// Line patterns whose shape follows the modulated value, in the figure styles'
// frame; none shows the value itself. Lines are drawn in the value colour.

// "rose": a rose curve whose petal factor grows with the value.
class RoseStyle : public NamedSliderStyle<RoseStyle, FigureStyle>
{
public:
    static constexpr const char* word = "rose";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float n_points = 100.0f;
    float line_thick = 0.02f;
    float max_phi = 10.0f;
    float min_fact = 1.0f;
    float max_fact = 2.0f;
};

// "star": a four-pointed star that turns and folds with the value.
class StarStyle : public NamedSliderStyle<StarStyle, FigureStyle>
{
public:
    static constexpr const char* word = "star";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float line_thick = 0.02f;
};

// "spiral": a spiral that gains points and turns with the value, in a circle.
class SpiralStyle : public NamedSliderStyle<SpiralStyle, FigureStyle>
{
public:
    static constexpr const char* word = "spiral";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float n_circles = 8.0f;
    float n_points = 100.0f;
    float line_thick = 0.02f;
};

// "moire_lines": a fixed and a turning line grating, parallel at the centre value.
class MoireLinesStyle : public NamedSliderStyle<MoireLinesStyle, FigureStyle>
{
public:
    static constexpr const char* word = "moire_lines";

    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void read_attributes(Layoutable& owner) override;

    float n_lines = 8.0f;
    float line_thick = 0.04f;
};

// cos(2 pi x) to about 1e-3 by a polynomial in x, in turns: what the rose and
// the spiral draw with.
float fast_cos_turns(float x) noexcept;
} // namespace vlmr
