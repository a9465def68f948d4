#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace vlmr
{

// The file operations by which installing changes the packs folder, one step each, so that the
// installer's tests can make any step fail or stop an install after it, as a killed process
// would. Each answers with the system's error (none on success). Stateless; any thread.
class PackFolderOps
{
public:
    using Path = std::filesystem::path;

    virtual ~PackFolderOps() = default;

    // The operations on the disk.
    static PackFolderOps& real();

    // The folder, with its missing parents.
    virtual std::error_code create_folder(const Path& folder);
    // The installed pack's tree anew below `to` (an existing folder): its folders made, its
    // files linked (copied where the file system cannot link), its links copied as links.
    virtual std::error_code copy_linked(const Path& from, const Path& to);
    // A new file at the path, after removing whatever lay there, so that nothing is ever
    // written through a link; null when it cannot be made.
    virtual std::unique_ptr<juce::FileOutputStream> create_file(const Path& file);
    virtual std::error_code rename(const Path& from, const Path& to);
    // Swaps two folders in one step; std::errc::function_not_supported where the file system
    // cannot.
    virtual std::error_code exchange(const Path& a, const Path& b);
    // A tree the product made, gone: folders in it that were made read-only are made writable
    // first (the product owns them). Nothing there is no error.
    virtual std::error_code remove_tree(const Path& tree);
};

} // namespace vlmr
