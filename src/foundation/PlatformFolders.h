#pragma once

#include <juce_core/juce_core.h>

// The few operating-system facts the product needs beyond JUCE: where per-user
// and all-users application data live, and which language the user reads.
// Stateless: every call asks the environment anew, from any thread.
namespace vlmr::platform
{
// Per-user application data: $XDG_CONFIG_HOME, else ~/.config. Settings and the
// log file live here.
juce::File user_app_data_folder();

// Application data shared by the user's installations: $XDG_DATA_HOME, else
// ~/.local/share. A user without root rights can install factory patches and
// packs there.
juce::File common_app_data_folder();

// ISO 639 code of the user's language, lower case, from LC_ALL, LC_MESSAGES or
// LANG ("de_DE.UTF-8" gives "de"); "en" when none names a language.
juce::String user_language_code();
} // namespace vlmr::platform
