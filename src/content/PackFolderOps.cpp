/*
 * These are the real disk operations behind the installer's replaceable steps. Each one reports a
 * std::error_code instead of throwing, or a null stream from create_file. copy_linked builds a
 * staging tree whose files share their bytes with the installed pack. exchange swaps folders in
 * one step where the kernel allows it. remove_tree makes folders writable before deleting them.
 */
#include "content/PackFolderOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace vlmr
{

namespace pack_folder_ops_cpp
{
constexpr int write_buffer_bytes = 65536;

std::error_code last_error()
{
    return { errno, std::generic_category() };
}

void copy_entry(const std::filesystem::directory_entry& entry, const std::filesystem::path& copy,
                std::error_code& error)
{
    // symlink_status looks at the entry itself, so a link is copied as a link and never followed.
    const auto status = entry.symlink_status(error);
    if (error)
        return;
    if (std::filesystem::is_directory(status))
        std::filesystem::create_directory(copy, error);
    else if (std::filesystem::is_symlink(status))
        std::filesystem::copy_symlink(entry.path(), copy, error);
    else if (std::filesystem::is_regular_file(status))
    {
        // A hard link shares the installed file's bytes without copying them. Linking fails across
        // file systems or where links are unsupported, so the bytes are copied in that case.
        std::filesystem::create_hard_link(entry.path(), copy, error);
        if (error)
        {
            error.clear();
            std::filesystem::copy_file(entry.path(), copy, error);
        }
    }
}
} // namespace pack_folder_ops_cpp

PackFolderOps& PackFolderOps::real()
{
    // All callers share one instance because the class keeps no state.
    static PackFolderOps ops;
    return ops;
}

std::error_code PackFolderOps::create_folder(const Path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error;
}

std::error_code PackFolderOps::copy_linked(const Path& from, const Path& to)
{
    std::error_code error;
    // The walk stops at the first failure from iterating, from computing the relative path or from
    // copying, and that error is returned.
    for (std::filesystem::recursive_directory_iterator it(from, error), end; ! error && it != end; it.increment(error))
    {
        const auto copy = to / std::filesystem::relative(it->path(), from, error);
        if (! error)
            pack_folder_ops_cpp::copy_entry(*it, copy, error);
        if (error)
            break;
    }
    return error;
}

std::unique_ptr<juce::FileOutputStream> PackFolderOps::create_file(const Path& file)
{
    std::error_code error;
    // The remove error is ignored because nothing may be there. Removing a link deletes only the
    // link, so the new file can never land on the link's target.
    std::filesystem::remove(file, error);
    auto out = std::make_unique<juce::FileOutputStream>(juce::File(juce::String::fromUTF8(file.u8string().c_str())),
                                                        pack_folder_ops_cpp::write_buffer_bytes);
    return out->failedToOpen() ? nullptr : std::move(out);
}

std::error_code PackFolderOps::rename(const Path& from, const Path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
}

std::error_code PackFolderOps::exchange(const Path& a, const Path& b)
{
    // The Linux-only RENAME_EXCHANGE flag swaps both names in one step, so neither path is ever
    // missing.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    // Older kernels lack the call, and some file systems (network ones among them) the flag.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return std::make_error_code(std::errc::function_not_supported);
    return pack_folder_ops_cpp::last_error();
}

std::error_code PackFolderOps::remove_tree(const Path& tree)
{
    std::error_code error;
    // symlink_status means a link to a folder is not treated as a folder, so its target's
    // permissions are never changed.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(tree, error)))
    {
        // Entered only after it was made writable, so that a folder without read or search
        // permission is opened too. Links are never followed: only the product's own folders
        // change.
        std::filesystem::permissions(tree, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        for (std::filesystem::recursive_directory_iterator it(tree, error), end; ! error && it != end;
             it.increment(error))
        {
            std::error_code ignored;
            if (it->is_directory(ignored) && ! it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
    }
    // Errors from the permission pass are dropped so that remove_all always runs. A path that does
    // not exist gives no error.
    error.clear();
    std::filesystem::remove_all(tree, error);
    return error;
}

} // namespace vlmr
