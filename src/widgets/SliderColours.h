#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// The slider styles' shared colour rules. Channels are scaled and truncated to integers the same
// way everywhere, so every style darkens to exactly the same levels.

// Red, green and blue times factor, truncated; alpha kept.
juce::Colour scale_rgb(juce::Colour colour, float factor);
// What a disabled widget draws its background with: 5/7 of each level.
juce::Colour darken(juce::Colour colour);
// Saturation taken out, then darkened: how a disabled widget draws its value and marker.
juce::Colour grey_out(juce::Colour colour);
} // namespace vlmr
