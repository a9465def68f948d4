#pragma once

#include "uikit/BinaryImage.h"
#include "uikit/NamedColour.h"
#include "uikit/ScaledImage.h"
#include "widgets/ISliderStyle.h"

namespace vlmr
{
// "plexa": a vertical bar with an orb strip at its left. Behind the bar two embedded images
// turn, scale, move and fade with the value; the bar outside the value band is masked, a grab
// line marks the value and, for a modulated parameter, an orb the modulated value.
class PlexaSliderStyle : public NamedSliderStyle<PlexaSliderStyle>
{
public:
    static constexpr const char* word = "plexa";

    // One animated quantity: its value for image a and for image b, at slider value 0 and 1.
    struct Motion
    {
        float a0 = 0.0f;
        float a1 = 0.0f;
        float b0 = 0.0f;
        float b1 = 0.0f;

        float at(bool for_b, float value) const;
    };

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    void read_attributes(Layoutable& owner) override;
    void load_resources() override;

    // Where image a or b lies at a value in a widget of width w and height h: turned about the
    // widget's centre, then scaled about the origin, then moved.
    juce::AffineTransform image_transform(bool for_b, float value, float w, float h) const;

    Motion rotation; // degrees
    Motion shift_x;  // fractions of the widget width
    Motion shift_y;  // fractions of the widget height
    Motion scale_x;  // in two-hundredths of the widget height
    Motion scale_y;
    Motion opacity; // 0..1
    juce::String file_a;
    juce::String file_b;
    NamedColour non_bar_clr { "shade4" };
    NamedColour img_back_clr { "shade4" };
    NamedColour orb_clr { "slider_selected" };
    // The orb strip's share of the area's width, at the left.
    float orb_area_w = 0.2f;
    // The orb's diameter in grab-line thicknesses.
    float orb_size = 3.0f;

private:
    void draw_background_and_images(juce::Graphics& g, float value, SliderWidget& slider);
    void draw_image(juce::Graphics& g, bool for_b, float value, float fade, const juce::Component& widget) const;
    void mask_outside_value_band(juce::Graphics& g, float value, bool bipolar);

    BinaryImage image_a;
    BinaryImage image_b;
    // All of the area set_bounds was given; the base bounds hold the bar right of the orb strip.
    juce::Rectangle<float> full_area;
};

// "octopus": one embedded image, stretched to the widget, slides up with the value under a
// marker line with a ring, fading in from a tenth of its opacity. It shows no modulation.
class OctopusStyle : public NamedSliderStyle<OctopusStyle>
{
public:
    static constexpr const char* word = "octopus";

    void configure_slider(SliderWidget& slider) override;
    void paint_with_modulation(juce::Graphics& g, float value, float modulated, SliderWidget& slider) override;
    void paint(juce::Graphics& g, float value, SliderWidget& slider) override;
    void set_bounds(SliderWidget& slider, juce::Rectangle<float> area) override;
    void read_attributes(Layoutable& owner) override;

    const ScaledImage& get_picture() const noexcept { return picture; }

    // Resource name of the image.
    juce::String image;
    // Line thickness as a fraction of the bar height; never below one pixel.
    float thick = 0.02f;

private:
    // Loads the image when its name changed and fits the copy to the widget, which an empty
    // widget (before its first layout) leaves as it is.
    void fit_picture_to(const juce::Component& widget);

    NamedColour below_marker_clr { "shade0" };
    ScaledImage picture { juce::String() };
    juce::String picture_name;
};
} // namespace vlmr
