#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// The editor's typeface, made from the font embedded in the library
// (barlowreg_ttf) so that it never depends on what fonts the system has.
// Message thread.
juce::Typeface::Ptr create_ui_typeface();
} // namespace vlmr
