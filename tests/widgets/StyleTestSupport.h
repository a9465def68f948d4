#pragma once

#include "SliderTestSupport.h"

namespace vlmr::test
{
// An unbound widget of the given size holding a fresh Style, and what one paint
// with a value and a modulated value draws.
template <class Style>
struct StyledWidget
{
    StyledWidget(int width, int height) { widget.setBounds(0, 0, width, height); }

    Style& style() { return *static_cast<Style*>(widget.get_style()); }

    juce::Image draw(float value, float modulated)
    {
        juce::Image image(juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
        juce::Graphics g(image);
        style().paint_with_modulation(g, value, modulated, widget);
        return image;
    }

    struct Colours
    {
        Colours() { slider_colours::register_all(); }
    } colours;
    SliderWidget widget { std::make_shared<Style>() };
};

inline bool holds_colour(const juce::Image& image, juce::uint32 argb)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getARGB() == argb)
                return true;
    return false;
}
} // namespace vlmr::test
