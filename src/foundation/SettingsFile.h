#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user settings file: XML, keys matched without regard to case, every
// change written before the setting call returns. Each plug-in instance opens
// its own PropertiesFile on the one file and reloads it every second, so the
// value written last wins across instances.
namespace vlmr
{
// user_data_dir()/"Brimvale.settings". JUCE's own placement on Linux
// (~/<folderName>) ignores the XDG folders, so the file is always opened with
// this path: juce::PropertiesFile(settings_file_location(), settings_file_options()).
juce::File settings_file_location();

juce::PropertiesFile::Options settings_file_options();
} // namespace vlmr
