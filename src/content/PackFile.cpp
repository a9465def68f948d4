/*
 * Stateless helpers for pack files: they build a pack's zip name from its name and take the name
 * back out, recognise pack zips, check that a name can be a folder of the packs folder, and
 * resolve links so that two paths are compared by where they really lie.
 */
#include "content/PackFile.h"

#include "foundation/FileChecks.h"
#include "foundation/FileNames.h"
#include "foundation/ProductInfo.h"

#include <filesystem>
#include <system_error>

namespace vlmr
{

juce::StringArray pack_part_names()
{
    return { "Transient", "Body", "Tail" };
}

juce::String pack_file_name(const juce::String& pack_name)
{
    return pack_name + ProductInfo::PACK_SUFFIX + ".zip";
}

juce::File resolved_path(const juce::File& file)
{
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(to_std_path(file), error);
    // weakly_canonical resolves the part of the path that exists and appends the rest as written;
    // on any error the file comes back unchanged, so callers still get a path to compare.
    return error ? file : juce::File(juce::String::fromUTF8(resolved.u8string().c_str()));
}

bool is_pack_file(const juce::File& file)
{
    // The extension check ignores letter case, but the suffix check does not.
    return is_regular_file(file) && file.getFileExtension().toUpperCase() == ".ZIP" &&
           file.getFileNameWithoutExtension().endsWith(ProductInfo::PACK_SUFFIX);
}

juce::String pack_name_of(const juce::File& zip)
{
    const auto name = zip.getFileName();
    // The first occurrence of the suffix ends the name, so any later text, including a second
    // suffix, is dropped.
    const int suffix = name.indexOf(ProductInfo::PACK_SUFFIX);
    return suffix < 0 ? name : name.substring(0, suffix);
}

bool is_usable_pack_name(const juce::String& name)
{
    if (name.isEmpty() || name.startsWithChar('.') || name.containsAnyOf("/\\"))
        return false;
    for (const auto c : name)
        if (is_control_character(c))
            return false;
    return true;
}

} // namespace vlmr
