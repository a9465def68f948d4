#pragma once

#include <juce_core/juce_core.h>

// Sample paths stored in patches name files on the machine that made the patch.
// Factory and pack samples live in the maker's all-users folder, which has a
// different place on every platform; this layer maps the places other platforms
// use onto this machine's. Stateless; callable from any thread.
namespace vlmr
{

struct TranslatedPath
{
    juce::String stored_path; // as the patch holds it; never rewritten
    juce::String translated;  // where to look for the file on this machine
};

// A path inside the maker's all-users folder of macOS ("/Library/Application
// Support/Velmora") or Windows ("C:\ProgramData\Velmora") is moved into the
// maker's all-users folder here (the parent of common_data_dir()), with '/'
// between its names. Any other path stays as it is.
TranslatedPath translate_mac_path(const juce::String& path);

// The file name of a path without its extension. Both '\' and '/' separate
// names, since stored paths may come from Windows or from here. A leading '.'
// is part of the name, not an extension.
juce::String source_name_of(const juce::String& path);

} // namespace vlmr
