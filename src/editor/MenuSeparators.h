#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// Appends a separator only after an item: never first, never two in a row, however the items
// before it came and went.
void add_separator_after_item(juce::PopupMenu& menu);
} // namespace vlmr
