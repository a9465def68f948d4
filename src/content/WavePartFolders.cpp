/*
 * Keeps the newline-separated history of sample folders, and tests a folder for sample files by
 * matching its direct files against the audio extensions.
 */
#include "content/WavePartFolders.h"

#include "content/FileUtils.h"
#include "foundation/FolderListing.h"

namespace vlmr::WavePartFolders
{
namespace wave_part_folders_cpp
{
constexpr const char* separator = "\n";

juce::StringArray entries_of(const juce::String& history)
{
    juce::StringArray entries;
    // An empty history gives no entries rather than one empty line.
    if (history.isNotEmpty())
        entries.addTokens(history, separator, {});
    return entries;
}
} // namespace wave_part_folders_cpp

juce::String with_folder_first(const juce::String& history, const juce::String& folder)
{
    auto entries = wave_part_folders_cpp::entries_of(history);
    // Trimming first bounds the work. A folder that appears only past the tenth line counts as
    // new: 12 lines become 10, then the folder goes in front and the oldest drops.
    entries.removeRange(max_entries, entries.size());
    // Removes every exact, case-sensitive copy, so duplicates vanish too.
    entries.removeString(folder);
    entries.insert(0, folder);
    // Needed only when the folder was not already among the entries.
    entries.removeRange(max_entries, entries.size());
    return entries.joinIntoString(wave_part_folders_cpp::separator);
}

bool holds_audio_file(const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    const auto patterns = audio_file_extensions();
    for (const auto& file : list_folder(folder, FolderEntries::regular_files))
        for (const auto& pattern : patterns)
            if (matches_wildcard(file.getFileName(), pattern))
                return true;
    return false;
}
} // namespace vlmr::WavePartFolders
