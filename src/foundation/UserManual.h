#pragma once

#include "foundation/Launcher.h"

#include <juce_core/juce_core.h>

// The user manual ships in English and German in the all-users data folder; the user's
// language picks one. Stateless; message thread (the launcher's thread).
namespace vlmr
{

// "de", "ger" and "deu" in any letter case name German.
bool is_german_language(const juce::String& language_code);

// The manual in the user's language (platform::user_language_code), whether it exists or not.
juce::File user_manual_file();

// Opens the manual in the user's language with the launcher when it is a regular file (not a
// link) in the all-users data folder. A missing manual is
// left alone, as the menu item promises no more than the installed files. Returns the
// launcher's text for the user, empty otherwise.
juce::String open_user_manual(Launcher& launcher);

} // namespace vlmr
