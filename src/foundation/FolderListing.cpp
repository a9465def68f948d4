/*
 * Lists a folder's direct entries through std::filesystem instead of the framework, filtering each
 * by its raw name and then by its kind before it becomes a juce::File.
 */
#include "foundation/FolderListing.h"

#include "foundation/FileChecks.h"

#include <filesystem>
#include <system_error>

namespace vlmr
{

namespace folder_listing_cpp
{
bool is_listable_name(const std::string& name)
{
    // The UTF-8 check runs on the raw bytes, before any juce::String is made from them.
    return ! name.empty() && name[0] != '.' &&
           juce::CharPointer_UTF8::isValidString(name.c_str(), static_cast<int>(name.size()));
}

bool is_wanted(const std::filesystem::directory_entry& entry, FolderEntries kind)
{
    std::error_code error;
    // All follow links, so that a link counts as what it leads to.
    switch (kind)
    {
        case FolderEntries::regular_files:
            return entry.is_regular_file(error);
        case FolderEntries::non_folders:
            // is_directory with an error code gives false when the status cannot be read, so such
            // an entry counts as a non-folder.
            return ! entry.is_directory(error);
        case FolderEntries::folders:
            return entry.is_directory(error);
    }
    // Reached only for a value outside the enumeration.
    return false;
}
} // namespace folder_listing_cpp

juce::Array<juce::File> list_folder(const juce::File& folder, FolderEntries kind)
{
    juce::Array<juce::File> found;
    // An empty path lists nothing.
    if (folder.getFullPathName().isEmpty())
        return found;
    std::error_code error;
    const auto base = to_std_path(folder);
    // An error, whether in opening the folder or in advancing, ends the loop and keeps the entries
    // found so far.
    for (std::filesystem::directory_iterator it(base, error), end; ! error && it != end; it.increment(error))
    {
        const auto name = it->path().filename().native();
        if (folder_listing_cpp::is_listable_name(name) && folder_listing_cpp::is_wanted(*it, kind))
            found.add(folder.getChildFile(juce::String::fromUTF8(name.c_str(), static_cast<int>(name.size()))));
    }
    return found;
}

} // namespace vlmr
