#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Makes a user-typed name usable as a file name: forbidden and control characters
// go, at most 40 characters stay, blanks at both ends go; a name that ends up
// empty or made of dots only (a folder reference, not a file) takes default_name.
// Looks at no more of the name than it keeps. Stateless; any thread.
juce::String remove_illegal_filename_chars(const juce::String& name, const juce::String& default_name);

// C0 and C1 control characters and DEL: they show as nothing or garble a listing.
bool is_control_character(juce::juce_wchar c);

} // namespace vlmr
