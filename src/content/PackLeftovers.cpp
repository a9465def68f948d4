/*
 * Names the hidden folders an install works in and clears away what interrupted installs left in
 * the packs folder. install_folders gathers only real, unlinked folders whose names start with
 * either prefix. settle_interrupted_installs then renames a replaced folder back to its pack's
 * place when that place is empty and the name is usable, and removes every other such folder. Each
 * change goes through the given PackFolderOps and is logged.
 */
#include "content/PackLeftovers.h"

#include "content/PackFile.h"
#include "foundation/FileChecks.h"
#include "foundation/LogFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vlmr
{

namespace pack_leftovers_cpp
{
constexpr const char* staging_prefix = ".installing-";
constexpr const char* replaced_prefix = ".replaced-";

juce::String message_of(const std::error_code& error)
{
    return juce::String(error.message());
}

bool exists_at_all(const juce::File& file)
{
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link at the place still counts as
    // taken; on an error the status reads as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(to_std_path(file), error));
}

// Only real folders with the install's names: anything else there is none of the product's doing.
juce::Array<juce::File> install_folders(const juce::File& packs_folder)
{
    juce::Array<juce::File> found;
    std::error_code error;
    // A listing error ends the loop and keeps what was found so far, so an unreadable packs folder
    // yields no folders.
    for (std::filesystem::directory_iterator it(to_std_path(packs_folder), error), end; ! error && it != end;
         it.increment(error))
    {
        const auto name = juce::String::fromUTF8(it->path().filename().u8string().c_str());
        std::error_code ignored;
        // Errors from these tests count as false, so such an entry is skipped. is_directory
        // follows links, hence the separate link test.
        if ((name.startsWith(staging_prefix) || name.startsWith(replaced_prefix)) && it->is_directory(ignored) &&
            ! it->is_symlink(ignored))
            found.add(packs_folder.getChildFile(name));
    }
    return found;
}

void put_back(const juce::File& replaced, const juce::File& place, PackFolderOps& ops)
{
    // A failed rename leaves the folder under its replaced name, so the next settling finds it and
    // tries again.
    if (const auto error = ops.rename(to_std_path(replaced), to_std_path(place)))
        log_static_error("Install Pack: could not put back " + replaced.getFullPathName() + " as " +
                         place.getFullPathName() + ": " + message_of(error));
    else
        log_static_line("Install Pack: put back " + place.getFullPathName() +
                        ", which an interrupted install had moved aside");
}
} // namespace pack_leftovers_cpp

juce::String staging_folder_name()
{
    // The random part keeps two installs' staging folders apart.
    return juce::String(pack_leftovers_cpp::staging_prefix) + juce::Uuid().toString();
}

juce::String replaced_folder_name(const juce::String& pack_name)
{
    return juce::String(pack_leftovers_cpp::replaced_prefix) + pack_name;
}

bool remove_install_folder(const juce::File& folder, PackFolderOps& ops)
{
    const auto error = ops.remove_tree(to_std_path(folder));
    if (error)
        log_static_error("Install Pack: could not remove " + folder.getFullPathName() + ": " +
                         pack_leftovers_cpp::message_of(error));
    return ! error;
}

void settle_interrupted_installs(const juce::File& packs_folder, PackFolderOps& ops)
{
    using namespace pack_leftovers_cpp;
    for (const auto& folder : install_folders(packs_folder))
    {
        const auto name = folder.getFileName();
        // For example, ".replaced-Drums" gives "Drums"; for a staging folder the cut text is never
        // used, because the prefix test below fails first.
        const auto pack_name = name.substring(juce::String(replaced_prefix).length());
        // A place that holds anything, even a link, keeps what is there, and the aside copy is
        // removed, as is any folder whose name is no usable pack name.
        if (name.startsWith(replaced_prefix) && is_usable_pack_name(pack_name) &&
            ! exists_at_all(packs_folder.getChildFile(pack_name)))
            put_back(folder, packs_folder.getChildFile(pack_name), ops);
        else if (remove_install_folder(folder, ops))
            log_static_line("Install Pack: removed " + folder.getFullPathName() + ", left by an interrupted install");
    }
}

} // namespace vlmr
