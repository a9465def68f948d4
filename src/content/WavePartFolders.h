#pragma once

#include <juce_core/juce_core.h>

// The history of sample folders the wave parts use (settings RECENTLY_USED_WAV_DIRS): folder
// paths, newest first, one a line. Stateless.
namespace vlmr::WavePartFolders
{
constexpr int max_entries = 10;

// The history with the folder moved (or added) to the front, at most max_entries long. Every
// line of the stored text counts as an entry; an empty text holds none.
juce::String with_folder_first(const juce::String& history, const juce::String& folder);

// Whether the folder itself (not its sub-folders) holds a file with a sample extension; stops
// at the first one, however large the folder.
bool holds_audio_file(const juce::File& folder);
} // namespace vlmr::WavePartFolders
