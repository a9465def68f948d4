#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Stateless helpers on file paths shared by patch and sample browsing and packs
// (names typed by the user are cleaned by foundation/FileNames.h). They run on the
// calling thread (message thread or pack worker).
// Paths are full paths compared as plain strings.

// Files of the folder (hidden ones left out), optionally with its sub-folders;
// sorted by code point when asked, never by natural number order.
juce::StringArray list_files(const juce::File& folder, bool recursive, bool sort);

// Appends the folder's sub-folders (hidden ones left out); when recursive, each
// folder's own sub-folders follow after all of its direct ones.
void list_subfolders(const juce::File& folder, bool recursive, juce::StringArray& result);

juce::StringArray list_subfolders_sorted(const juce::File& folder);

// Only "*.*" and an optional leading "*" are understood: the name matches when it
// ends with the pattern, ignoring case.
bool matches_wildcard(const juce::String& name, juce::String pattern);

// An empty pattern list matches everything.
juce::StringArray filter_by_wildcards(const juce::StringArray& names, const juce::StringArray& patterns);

juce::StringArray list_matching_files(const juce::File& folder, bool recursive, const juce::StringArray& patterns);

// As list_matching_files, but every entry that is no folder counts (FIFOs, devices and broken
// links too), for callers that must name a file they cannot read rather than pass over it.
juce::StringArray list_matching_entries(const juce::File& folder, bool recursive, const juce::StringArray& patterns);

// The neighbour of the file among the matching files of its folder, wrapping round
// at both ends; a file that is not among them steps to the first one, and a
// folder without matching files gives the path back unchanged.
juce::String step_file(const juce::String& path, const juce::StringArray& patterns, int step);
juce::String previous_file(const juce::String& path, const juce::StringArray& patterns);
juce::String next_file(const juce::String& path, const juce::StringArray& patterns);

// A path in the same folder that does not exist yet: "Kick" becomes "Kick 2",
// "Kick 7" becomes "Kick 8", counting on from trailing digits of the name.
juce::String versioned_file(const juce::String& path);

// is_regular_file for a path as text; a relative path names nothing.
bool is_regular_file(const juce::String& path);

// The extension patterns of loadable samples, for matches_wildcard.
juce::StringArray audio_file_extensions();

} // namespace vlmr
