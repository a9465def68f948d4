/*
 * Small helpers for the button widgets: a lighter shade for hover and press, a tooltip picked by
 * toggle state, and an enabled test that also checks the direct parent.
 */
#include "widgets/ButtonLook.h"

namespace vlmr
{
namespace button_look_cpp
{
juce::uint8 lighten_channel(juce::uint8 c)
{
    constexpr float keep_of_distance_to_white = 0.71428573f;
    // The cast truncates, so a channel of 128 gives 255 - 127 * 0.714 = 164.3, which becomes 164.
    return static_cast<juce::uint8>(255.0f - static_cast<float>(255 - c) * keep_of_distance_to_white);
}
} // namespace button_look_cpp

juce::Colour lighten(juce::Colour colour)
{
    using namespace button_look_cpp;
    return juce::Colour(lighten_channel(colour.getRed()), lighten_channel(colour.getGreen()),
                        lighten_channel(colour.getBlue()), colour.getAlpha());
}

juce::String toggled_tooltip(bool on, const juce::String& tooltip, const juce::String& tooltip_off)
{
    return on || tooltip_off.isEmpty() ? tooltip : tooltip_off;
}

bool enabled_with_parent(const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    // Only one level up is checked, so a disabled grandparent does not make this false.
    return component.isEnabled() && (parent == nullptr || parent->isEnabled());
}
} // namespace vlmr
