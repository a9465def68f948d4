/*
 * Computes disabled-state colours by scaling red, green and blue through one float factor and
 * truncating, keeping alpha.
 */
#include "widgets/SliderColours.h"

namespace vlmr
{
namespace slider_colours_cpp
{
// 5/7 as the float the drawing has always used.
constexpr float darken_factor = 0.71428573f;

juce::uint8 scale_level(juce::uint8 level, float factor)
{
    // The cast truncates: 255 times the darken factor is 182.14, stored as 182.
    return static_cast<juce::uint8>(static_cast<float>(level) * factor);
}
} // namespace slider_colours_cpp

juce::Colour scale_rgb(juce::Colour colour, float factor)
{
    using namespace slider_colours_cpp;
    return juce::Colour(scale_level(colour.getRed(), factor), scale_level(colour.getGreen(), factor),
                        scale_level(colour.getBlue(), factor), colour.getAlpha());
}

juce::Colour darken(juce::Colour colour)
{
    return scale_rgb(colour, slider_colours_cpp::darken_factor);
}

juce::Colour grey_out(juce::Colour colour)
{
    // Zero saturation makes the three channels equal before darkening.
    return darken(colour.withSaturation(0.0f));
}
} // namespace vlmr
