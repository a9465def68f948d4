#pragma once

#include "uikit/ColourRegistry.h"

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// A colour attribute of a widget or layout, held by name. The registry is
// consulted only when the name changes, so painting with an unchanged name
// costs one string comparison. Message thread only.
class NamedColour
{
public:
    explicit NamedColour(const juce::String& default_name, const ColourRegistry& registry = ColourRegistry::shared());

    // Written by the layout reader when the attribute is set; the next get()
    // looks the new name up.
    juce::String name;

    juce::uint32 get();
    juce::Colour colour() { return juce::Colour(get()); }
    void resolve();

private:
    const ColourRegistry* registry;
    juce::String resolved_for;
    juce::uint32 argb = 0;
};
} // namespace vlmr
