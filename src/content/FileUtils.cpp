/*
 * Lists a folder's files and sub-folders, filters names by simple suffix patterns, steps to a
 * neighbouring file and makes free numbered file names. list_files and list_matching_entries both
 * go through list_entries, which walks folders with its own stack and enters each resolved folder
 * only once, while list_subfolders recurses and never enters a symbolic link. step_file gets its
 * neighbours from the sorted, non-recursive list_matching_files, so stepping follows code point
 * order of full paths. versioned_file checks the disk for each candidate name until one is free.
 */
#include "content/FileUtils.h"

#include "foundation/FileChecks.h"
#include "foundation/FolderListing.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace vlmr
{

namespace file_utils_cpp
{

// Longer digit runs would overflow the counter; the leading digits stay part of
// the name and only the last ones count on.
constexpr int max_version_digits = 9;

juce::StringArray to_paths(const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add(file.getFullPathName());
    return paths;
}

// Counts only the digits that close the text: "Kick12" gives 2, "12Kick" and "" give 0.
int trailing_digit_count(const juce::String& text)
{
    int count = 0;
    for (int i = text.length() - 1; i >= 0 && juce::CharacterFunctions::isDigit(text[i]); --i)
        ++count;
    return count;
}

// Resolving links makes two paths to one real folder compare equal in list_entries; when canonical
// fails the unresolved path stands in, so such a folder is still entered at most once.
std::string resolved_folder(const juce::File& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical(to_std_path(folder), error);
    return error ? to_std_path(folder).native() : real.native();
}

bool exists_as_file_or_folder(const juce::String& path)
{
    // A relative path counts as absent, so versioned_file returns its first candidate for one.
    return juce::File::isAbsolutePath(path) && juce::File(path).exists();
}

juce::StringArray list_entries(const juce::File& folder, bool recursive, bool sort, FolderEntries kind)
{
    juce::StringArray paths;
    // Walked without recursion; each real folder is entered once, so links that lead back up
    // end the walk instead of looping.
    juce::Array<juce::File> pending { folder };
    std::set<std::string> entered;
    while (! pending.isEmpty())
    {
        // Taking from the end makes the walk depth first; the listing order only matters when sort
        // is false.
        const auto next = pending.removeAndReturn(pending.size() - 1);
        // insert reports false for a folder already entered, whichever path led to it.
        if (! entered.insert(resolved_folder(next)).second)
            continue;
        paths.addArray(to_paths(list_folder(next, kind)));
        if (recursive)
            pending.addArray(list_folder(next, FolderEntries::folders));
    }
    if (sort)
        paths.sort(false);
    return paths;
}

} // namespace file_utils_cpp

juce::StringArray list_files(const juce::File& folder, bool recursive, bool sort)
{
    return file_utils_cpp::list_entries(folder, recursive, sort, FolderEntries::regular_files);
}

void list_subfolders(const juce::File& folder, bool recursive, juce::StringArray& result)
{
    const auto subfolders = list_folder(folder, FolderEntries::folders);
    for (const auto& subfolder : subfolders)
        result.add(subfolder.getFullPathName());

    if (! recursive)
        return;

    // A linked folder is listed but not entered: a link to an ancestor would
    // recurse for ever.
    for (const auto& subfolder : subfolders)
        if (! subfolder.isSymbolicLink())
            list_subfolders(subfolder, true, result);
}

juce::StringArray list_subfolders_sorted(const juce::File& folder)
{
    juce::StringArray result;
    list_subfolders(folder, false, result);
    result.sort(false);
    return result;
}

bool matches_wildcard(const juce::String& name, juce::String pattern)
{
    if (pattern == "*.*")
        return true;
    if (pattern.startsWithChar('*'))
        pattern = pattern.substring(1);
    return name.toUpperCase().endsWith(pattern.toUpperCase());
}

juce::StringArray filter_by_wildcards(const juce::StringArray& names, const juce::StringArray& patterns)
{
    // An empty list becomes the single pattern "*.*", which matches every name.
    const auto effective = patterns.isEmpty() ? juce::StringArray("*.*") : patterns;

    juce::StringArray result;
    for (const auto& name : names)
        for (const auto& pattern : effective)
            if (matches_wildcard(name, pattern))
            {
                result.add(name);
                // One matching pattern is enough: the name is added once however many patterns
                // match it.
                break;
            }
    return result;
}

juce::StringArray list_matching_files(const juce::File& folder, bool recursive, const juce::StringArray& patterns)
{
    return filter_by_wildcards(list_files(folder, recursive, true), patterns);
}

juce::StringArray list_matching_entries(const juce::File& folder, bool recursive, const juce::StringArray& patterns)
{
    return filter_by_wildcards(file_utils_cpp::list_entries(folder, recursive, true, FolderEntries::non_folders),
                               patterns);
}

juce::String step_file(const juce::String& path, const juce::StringArray& patterns, int step)
{
    if (! juce::File::isAbsolutePath(path))
        return path;

    const auto folder = juce::File(path).getParentDirectory();
    if (! folder.isDirectory())
        return path;

    const auto files = list_matching_files(folder, false, patterns);
    const int n = files.size();
    if (n == 0)
        return path;

    // The path is looked up as an exact, case-sensitive string. From index 0 with step -1 among 3
    // files, ((0 - 1) % 3 + 3) % 3 gives 2, the last file.
    const int index = files.indexOf(path);
    if (index < 0)
        return files[0];

    // Steps larger than the list still wrap instead of indexing below zero.
    return files[((index + step) % n + n) % n];
}

juce::String previous_file(const juce::String& path, const juce::StringArray& patterns)
{
    return step_file(path, patterns, -1);
}

juce::String next_file(const juce::String& path, const juce::StringArray& patterns)
{
    return step_file(path, patterns, 1);
}

juce::String versioned_file(const juce::String& path)
{
    using namespace file_utils_cpp;
    const auto separator = juce::File::getSeparatorChar();
    const int name_start = path.lastIndexOfChar(separator) + 1;
    const auto folder = path.substring(0, name_start);
    const auto name = path.substring(name_start);

    // The last dot splits off the extension, so "a.tar.gz" keeps "a.tar" as its base and ".hidden"
    // has an empty base.
    const int dot = name.lastIndexOfChar('.');
    auto base = dot >= 0 ? name.substring(0, dot) : name;
    const auto extension = dot >= 0 ? name.substring(dot) : juce::String();

    // The number goes between the name and its extension; no placeholder character
    // is used since every character can occur in a file name here.
    juce::int64 version = 2;
    // Example: "Kick 7.wav" gives base "Kick ", version 7; "Kick 7.wav" exists, so "Kick 8.wav" is
    // returned. Leading zeros are lost: "Kick 007" counts on from "Kick 7". With more than 9
    // digits, "a1234567890" keeps "a1" in the base and counts from 234567890.
    const int digits = juce::jmin(trailing_digit_count(base), max_version_digits);
    if (digits > 0)
    {
        version = base.getLastCharacters(digits).getLargeIntValue();
        base = base.dropLastCharacters(digits);
    }
    else
    {
        // Without digits a space separates name and number, and counting starts at 2: "Kick" tries
        // "Kick 2" first.
        base << " ";
    }

    // Starting at the number the name already has, the path itself is tried first; the loop only
    // ends on a name that exists neither as file nor folder.
    for (;; ++version)
    {
        auto candidate = folder + base + juce::String(version) + extension;
        if (! exists_as_file_or_folder(candidate))
            return candidate;
    }
}

bool is_regular_file(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) && is_regular_file(juce::File(path));
}

juce::StringArray audio_file_extensions()
{
    return { ".wav", ".aiff", ".aif", ".flac", ".ogg", ".mp3", ".wmf" };
}

} // namespace vlmr
