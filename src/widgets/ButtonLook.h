#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// The hover and press shade of every button colour: each of red, green and blue moves 2/7 of
// the way to white (the factor is the float nearest 5/7), so white stays white and black
// becomes 72; alpha is kept.
juce::Colour lighten(juce::Colour colour);

// A button's tooltip for its toggle state: the off text names what switching on would do, so
// it is shown only while the button is off and only when one was given.
juce::String toggled_tooltip(bool on, const juce::String& tooltip, const juce::String& tooltip_off);

// A widget inside a disabled panel draws disabled too, though the framework keeps its own flag.
bool enabled_with_parent(const juce::Component& component);
} // namespace vlmr
