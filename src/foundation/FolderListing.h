#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// The one way menus, browsers and packs list a folder. The framework's own listing decodes each
// name as UTF-8 without checking it and overruns its buffer on a name that is not valid UTF-8,
// which any folder a user or a pack fills may hold: such entries are skipped here, before the
// framework sees them. Hidden entries (a leading '.') are left out too. Unsorted. Any thread.
enum class FolderEntries
{
    regular_files, // files that are regular once links are followed: no FIFO, device or socket
    non_folders,   // whatever is no folder once links are followed: FIFOs, devices, sockets and
                   // broken links too, for callers that must name what they cannot read
    folders        // folders, links to folders included
};

juce::Array<juce::File> list_folder(const juce::File& folder, FolderEntries kind);

} // namespace vlmr
