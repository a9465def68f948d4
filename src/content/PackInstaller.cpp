#include "content/PackInstaller.h"

#include "content/PackArchive.h"
#include "content/PackEntryPath.h"
#include "content/PackFile.h"
#include "content/PackLeftovers.h"
#include "content/PacksFolderLock.h"
#include "foundation/FileChecks.h"
#include "foundation/LogFile.h"
#include "foundation/ProductInfo.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace vlmr
{

namespace pack_installer_cpp
{
constexpr int copy_chunk_bytes = 65536;

struct PlannedEntry
{
    int index;
    juce::String relative;
    juce::int64 size;
    std::uint32_t crc;
};

juce::String quoted(const juce::String& path)
{
    return "'" + path + "'";
}

juce::String check_zip_name(const juce::File& zip)
{
    const auto& path = zip.getFullPathName();
    if (! is_regular_file(zip))
        return "The file " + quoted(path) + " does not exist.";
    if (zip.getFileExtension().toUpperCase() != ".ZIP")
        return "The file " + quoted(path) + " is not a .zip file.";
    if (! zip.getFileNameWithoutExtension().endsWith(ProductInfo::PACK_SUFFIX))
        return "The file " + quoted(path) + " is not a " + ProductInfo::PACK_SUFFIX + ".zip file.";
    if (! is_usable_pack_name(pack_name_of(zip)))
        return "The file " + quoted(path) + " does not name a pack.";
    return {};
}

// Whether something other than a real folder (a file, or a link that could lead anywhere) is in
// the way of a path below the folder.
bool is_in_the_way(const std::filesystem::path& path, bool must_be_folder)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || ! std::filesystem::exists(status))
        return false;
    if (std::filesystem::is_symlink(status))
        return must_be_folder;
    return must_be_folder != std::filesystem::is_directory(status);
}

// The folders leading to the entry must be real folders of the pack (a link among them could
// lead anywhere), and the entry must not be a folder already.
bool has_clear_way(const juce::File& target, const juce::String& relative)
{
    auto path = to_std_path(target);
    juce::StringArray levels;
    levels.addTokens(relative, "/", {});
    for (int i = 0; i < levels.size(); ++i)
    {
        path /= std::filesystem::u8path(levels[i].toStdString());
        if (is_in_the_way(path, i + 1 < levels.size()))
            return false;
    }
    return true;
}

// Names compared as a file system that ignores letter case would: two entries that land on one
// file there, or a file where another entry needs a folder, would mix their contents.
class NameClaims
{
public:
    bool claim(const juce::String& relative)
    {
        const auto key = relative.toLowerCase();
        if (folders.count(key) != 0 || ! files.insert(key).second)
            return false;
        for (int slash = key.indexOfChar('/'); slash >= 0; slash = key.indexOfChar(slash + 1, '/'))
        {
            const auto folder = key.substring(0, slash);
            if (files.count(folder) != 0)
                return false;
            folders.insert(folder);
        }
        return true;
    }

private:
    std::set<juce::String> files;
    std::set<juce::String> folders;
};

// The framework's reading of the archive must be the one checked: same entries, names, sizes.
bool readings_agree(const juce::ZipFile& archive, const std::vector<PackArchiveEntry>& checked)
{
    if (archive.getNumEntries() != static_cast<int>(checked.size()))
        return false;
    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (archive.getEntry(i)->filename != checked[static_cast<size_t>(i)].name ||
            archive.getEntry(i)->uncompressedSize != checked[static_cast<size_t>(i)].size)
            return false;
    return true;
}

// Every entry judged, and the pack refused as a whole, before anything is written.
juce::String plan_entries(const juce::ZipFile& archive, const std::vector<PackArchiveEntry>& checked,
                          const juce::File& target, const juce::File& zip, std::vector<PlannedEntry>& plan)
{
    const auto& path = zip.getFullPathName();
    if (archive.getNumEntries() > max_pack_entries)
        return "The pack " + quoted(path) + " is too large to install.";

    const auto allowed =
        juce::jmin(max_pack_bytes, juce::jmax(pack_ratio_allowance_bytes, zip.getSize() * max_pack_ratio));
    juce::int64 total = 0;
    NameClaims names;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto& entry = *archive.getEntry(i);
        const auto entry_path = PackEntryPath::of(entry.filename, entry.isSymbolicLink);
        if (entry_path.kind == PackEntryPath::Kind::unsafe)
            return "The pack " + quoted(path) + " holds an unsafe entry: " + quoted(entry.filename) + ".";
        if (entry_path.kind == PackEntryPath::Kind::skipped)
            continue;
        total += entry.uncompressedSize;
        if (total > allowed)
            return "The pack " + quoted(path) + " is too large to install.";
        if (! names.claim(entry_path.relative))
            return "The pack " + quoted(path) + " holds " + quoted(entry_path.relative) + " twice.";
        if (! has_clear_way(target, entry_path.relative))
            return "The pack " + quoted(path) + " can't be installed: something is in the way of " +
                   quoted(entry_path.relative) + ".";
        const auto crc = i < static_cast<int>(checked.size()) ? checked[static_cast<size_t>(i)].crc : 0u;
        plan.push_back({ i, entry_path.relative, entry.uncompressedSize, crc });
    }
    // Also what a damaged archive looks like to the reader: its directory at the end went.
    if (plan.empty())
        return "The file " + quoted(path) + " is not a valid pack.";
    return {};
}

// Both readings of the archive, every entry and the archive's own damage judged against the
// pack's place.
juce::String judge_entries(const juce::ZipFile& archive, const PackArchive& checked, const juce::File& target,
                           const juce::File& zip, std::vector<PlannedEntry>& plan)
{
    const auto& path = zip.getFullPathName();
    if (auto error = plan_entries(archive, checked.entries, target, zip, plan); error.isNotEmpty())
        return error;
    if (checked.damage.isEmpty() && ! readings_agree(archive, checked.entries))
        return "The file " + quoted(path) + " is not a valid pack.";
    if (checked.damage.isNotEmpty())
        return "The pack " + quoted(path) + " could not be installed: " + checked.damage;
    return {};
}

// Copies no more than the entry claims to hold, and calls it damaged when it holds another
// amount or other bytes than its checksum says: a truncated or forged entry can neither fill
// the disk nor pass as whole. Whatever lies at the destination (a link to the installed pack's
// file, or a link a user made) is replaced, never written through.
juce::String unpack_entry(juce::ZipFile& archive, const PlannedEntry& entry, const juce::File& destination,
                          PackFolderOps& ops)
{
    auto damaged = "Entry " + quoted(entry.relative) + " is damaged";
    std::unique_ptr<juce::InputStream> in(archive.createStreamForEntry(entry.index));
    if (in == nullptr)
        return damaged;
    if (ops.create_folder(to_std_path(destination.getParentDirectory())))
        return "Can't create " + destination.getParentDirectory().getFullPathName();
    const auto out = ops.create_file(to_std_path(destination));
    if (out == nullptr)
        return "Can't write " + destination.getFullPathName();
    juce::HeapBlock<char> buffer(copy_chunk_bytes);
    juce::int64 copied = 0;
    ZipCrc crc;
    while (copied <= entry.size)
    {
        const auto wanted = static_cast<int>(juce::jmin<juce::int64>(copy_chunk_bytes, entry.size + 1 - copied));
        const int got = in->read(buffer, wanted);
        if (got <= 0)
            break;
        if (! out->write(buffer, static_cast<size_t>(got)))
            return "Can't write " + destination.getFullPathName();
        crc.add(buffer, static_cast<size_t>(got));
        copied += got;
    }
    out->flush();
    if (out->getStatus().failed())
        return "Can't write " + destination.getFullPathName();
    return copied == entry.size && crc.value() == entry.crc ? juce::String() : damaged;
}

juce::String cant_write(const juce::File& target, const std::error_code& error)
{
    return "Can't write " + target.getFullPathName() + ": " + juce::String(error.message());
}

// Where the file system cannot swap: the installed pack is renamed aside under its own name, so
// that whatever stops the install between the two renames, settling puts it back.
juce::String swap_by_renames(const juce::File& staging, const juce::File& target, PackFolderOps& ops)
{
    const auto replaced = target.getSiblingFile(replaced_folder_name(target.getFileName()));
    if (const auto error = ops.rename(to_std_path(target), to_std_path(replaced)))
        return cant_write(target, error);
    if (const auto error = ops.rename(to_std_path(staging), to_std_path(target)))
    {
        if (ops.rename(to_std_path(replaced), to_std_path(target)))
            log_static_error("Install Pack: " + target.getFullPathName() + " stays at " + replaced.getFullPathName() +
                             " until the next install or listing of the packs puts it back");
        return cant_write(target, error);
    }
    remove_install_folder(replaced, ops);
    return {};
}

// The unpacked folder takes the pack's place in one step, and the installed pack, now under the
// staging folder's name, goes: at every moment one whole pack is at the pack's place. A copy that
// cannot be removed is logged and settled by the next install or listing; the new pack is
// installed all the same.
juce::String swap_into_place(const juce::File& staging, const juce::File& target, PackFolderOps& ops)
{
    if (! target.exists())
    {
        const auto error = ops.rename(to_std_path(staging), to_std_path(target));
        return error ? cant_write(target, error) : juce::String();
    }
    const auto error = ops.exchange(to_std_path(staging), to_std_path(target));
    if (error == std::errc::function_not_supported)
        return swap_by_renames(staging, target, ops);
    if (error)
        return cant_write(target, error);
    remove_install_folder(staging, ops);
    return {};
}

// Unpacked over a copy of the installed pack in a new folder beside it (so that the swap stays
// within one file system) whose files are links to the installed ones, so that unpacking adds and
// overwrites without touching a byte of the installed pack.
juce::String unpack_all(juce::ZipFile& archive, const std::vector<PlannedEntry>& plan, const juce::File& target,
                        PackFolderOps& ops)
{
    const auto staging = target.getSiblingFile(staging_folder_name());
    if (ops.create_folder(to_std_path(staging)))
        return "Can't create " + staging.getFullPathName();

    juce::String error;
    if (target.exists())
        if (const auto copy_error = ops.copy_linked(to_std_path(target), to_std_path(staging)))
            error = "Can't copy " + target.getFullPathName() + ": " + juce::String(copy_error.message());
    for (const auto& entry : plan)
        if (error.isEmpty())
            error = unpack_entry(archive, entry, staging.getChildFile(entry.relative), ops);
    if (error.isEmpty())
        error = swap_into_place(staging, target, ops);
    if (error.isNotEmpty())
        remove_install_folder(staging, ops);
    return error;
}
} // namespace pack_installer_cpp

PackInstaller::PackInstaller(juce::File folder, PackFolderOps& folder_ops, std::chrono::milliseconds wait)
    : packs_folder(std::move(folder)),
      ops(folder_ops),
      listing_wait(wait)
{}

juce::String PackInstaller::check_target(const juce::File& target, const juce::String& path) const
{
    using namespace pack_installer_cpp;
    // Resolved, so that a link in the packs folder cannot carry a pack elsewhere.
    if (resolved_path(target).getParentDirectory() != resolved_path(packs_folder) ||
        is_in_the_way(to_std_path(target), true))
        return "The pack " + quoted(path) + " can't be installed: " + quoted(target.getFullPathName()) +
               " is not a folder of the packs folder.";
    return {};
}

juce::String PackInstaller::install(const juce::File& zip) const
{
    auto error = try_install(zip);
    if (error.isNotEmpty())
        log_static_error(error);
    return error;
}

juce::String PackInstaller::claim_packs_folder(Claim& claim, const juce::String& path) const
{
    if (packs_folder.createDirectory().failed())
        return "The pack " + pack_installer_cpp::quoted(path) + " could not be installed: Can't create " +
               packs_folder.getFullPathName();
    if (claim.install.emplace(packs_folder); claim.install->is_busy())
        return "The pack " + pack_installer_cpp::quoted(path) +
               " could not be installed: another install is changing the packs folder.";
    if (claim.folder.emplace(packs_folder); claim.folder->is_busy())
    {
        log_static_line("Install Pack: waiting for the packs folder, which a listing of the packs holds");
        if (! claim.folder->wait_for(listing_wait))
            return "The pack " + pack_installer_cpp::quoted(path) +
                   " could not be installed: the packs folder is busy; try again later.";
    }
    settle_interrupted_installs(packs_folder, ops);
    return {};
}

juce::String PackInstaller::try_install(const juce::File& zip) const
{
    using namespace pack_installer_cpp;
    const auto& path = zip.getFullPathName();
    auto error = check_zip_name(zip);
    if (error.isNotEmpty())
        return error;
    if (zip.getSize() > max_pack_bytes)
        return "The pack " + quoted(path) + " is too large to install.";
    const auto checked = read_pack_archive(zip);
    if (checked.directory == PackArchive::Directory::too_large)
        return "The pack " + quoted(path) + " is too large to install.";
    if (checked.directory == PackArchive::Directory::missing)
        return "The file " + quoted(path) + " is not a valid pack.";
    const auto archive = open_checked_archive(zip, checked);

    // The pack's place is judged once what an interrupted install left there is settled; a
    // refused pack never makes the packs folder.
    Claim claim;
    if (packs_folder.isDirectory() && (error = claim_packs_folder(claim, path)).isNotEmpty())
        return error;
    const auto target = folder_for(pack_name_of(zip));
    if (error = check_target(target, path); error.isNotEmpty())
        return error;
    std::vector<PlannedEntry> plan;
    if (error = judge_entries(*archive, checked, target, zip, plan); error.isNotEmpty())
        return error;
    if (! claim.install.has_value() && (error = claim_packs_folder(claim, path)).isNotEmpty())
        return error;
    if (error = unpack_all(*archive, plan, target, ops); error.isNotEmpty())
        return "The pack " + quoted(path) + " could not be installed: " + error;
    return {};
}

} // namespace vlmr
