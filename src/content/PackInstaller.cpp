#include "content/PackInstaller.h"

#include "content/PackArchive.h"
#include "content/PackEntryPath.h"
#include "content/PackFile.h"
#include "foundation/FileChecks.h"
#include "foundation/LogFile.h"
#include "foundation/ProductInfo.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace vlmr
{

namespace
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

// Copies no more than the entry claims to hold, and calls it damaged when it holds another
// amount or other bytes than its checksum says: a truncated or forged entry can neither fill
// the disk nor pass as whole. Whatever lies at the destination (a link to the installed pack's
// file, or a link a user made) is replaced, never written through.
juce::String unpack_entry(juce::ZipFile& archive, const PlannedEntry& entry, const juce::File& destination)
{
    auto damaged = "Entry " + quoted(entry.relative) + " is damaged";
    std::unique_ptr<juce::InputStream> in(archive.createStreamForEntry(entry.index));
    if (in == nullptr)
        return damaged;
    if (! destination.getParentDirectory().createDirectory())
        return "Can't create " + destination.getParentDirectory().getFullPathName();
    std::error_code error;
    std::filesystem::remove(to_std_path(destination), error);

    juce::FileOutputStream out(destination, copy_chunk_bytes);
    if (out.failedToOpen())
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
        if (! out.write(buffer, static_cast<size_t>(got)))
            return "Can't write " + destination.getFullPathName();
        crc.add(buffer, static_cast<size_t>(got));
        copied += got;
    }
    out.flush();
    if (out.getStatus().failed())
        return "Can't write " + destination.getFullPathName();
    return copied == entry.size && crc.value() == entry.crc ? juce::String() : damaged;
}

// The installed pack as it is, in a new folder: its folders made anew, its files linked (copied
// where the file system cannot link), so that unpacking over them adds and overwrites without
// touching a byte of the installed pack.
juce::String copy_installed_pack(const juce::File& target, const juce::File& staging)
{
    const auto from = to_std_path(target);
    const auto to = to_std_path(staging);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(from, error), end; ! error && it != end; it.increment(error))
    {
        const auto copy = to / std::filesystem::relative(it->path(), from, error);
        if (error)
            break;
        const auto status = it->symlink_status(error);
        if (error)
            break;
        if (std::filesystem::is_directory(status))
            std::filesystem::create_directory(copy, error);
        else if (std::filesystem::is_symlink(status))
            std::filesystem::copy_symlink(it->path(), copy, error);
        else if (std::filesystem::is_regular_file(status))
        {
            std::filesystem::create_hard_link(it->path(), copy, error);
            if (error)
            {
                error.clear();
                std::filesystem::copy_file(it->path(), copy, error);
            }
        }
    }
    return error ? "Can't copy " + target.getFullPathName() + ": " + juce::String(error.message()) : juce::String();
}

// The unpacked folder takes the pack's place in renames: the installed pack stays whole until
// the moment the new one is there.
juce::String swap_into_place(const juce::File& staging, const juce::File& target)
{
    std::error_code error;
    if (! target.exists())
    {
        std::filesystem::rename(to_std_path(staging), to_std_path(target), error);
        return error ? "Can't write " + target.getFullPathName() + ": " + juce::String(error.message())
                     : juce::String();
    }
    const auto replaced = target.getSiblingFile(".replaced-" + juce::Uuid().toString());
    std::filesystem::rename(to_std_path(target), to_std_path(replaced), error);
    if (error)
        return "Can't write " + target.getFullPathName() + ": " + juce::String(error.message());
    std::filesystem::rename(to_std_path(staging), to_std_path(target), error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::rename(to_std_path(replaced), to_std_path(target), ignored);
        return "Can't write " + target.getFullPathName() + ": " + juce::String(error.message());
    }
    std::filesystem::remove_all(to_std_path(replaced), error);
    return {};
}

juce::String unpack_all(juce::ZipFile& archive, const std::vector<PlannedEntry>& plan, const juce::File& target)
{
    // Beside the pack's folder, so that the swap is a rename within one file system; hidden, so
    // that listings never show it, and named at random, so that no pack can name it.
    const auto staging = target.getSiblingFile(".installing-" + juce::Uuid().toString());
    if (! staging.createDirectory())
        return "Can't create " + staging.getFullPathName();

    auto error = target.exists() ? copy_installed_pack(target, staging) : juce::String();
    for (const auto& entry : plan)
        if (error.isEmpty())
            error = unpack_entry(archive, entry, staging.getChildFile(entry.relative));
    if (error.isEmpty())
        error = swap_into_place(staging, target);
    // The standard library's removal, not the framework's: the framework's walk stops at names
    // it takes for folder references and would leave files behind.
    std::error_code ignored;
    std::filesystem::remove_all(to_std_path(staging), ignored);
    return error;
}
} // namespace

PackInstaller::PackInstaller(juce::File folder) : packs_folder(std::move(folder)) {}

juce::String PackInstaller::check_target(const juce::File& target, const juce::String& path) const
{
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

juce::String PackInstaller::try_install(const juce::File& zip) const
{
    const auto& path = zip.getFullPathName();
    auto error = check_zip_name(zip);
    if (error.isNotEmpty())
        return error;
    const auto target = folder_for(pack_name_of(zip));
    if (error = check_target(target, path); error.isNotEmpty())
        return error;
    // The reader holds the archive's whole directory in memory.
    if (zip.getSize() > max_pack_bytes)
        return "The pack " + quoted(path) + " is too large to install.";

    juce::ZipFile archive(zip);
    std::vector<PackArchiveEntry> checked;
    const auto damage = read_pack_archive(zip, checked);
    std::vector<PlannedEntry> plan;
    if (error = plan_entries(archive, checked, target, zip, plan); error.isNotEmpty())
        return error;
    if (damage.isEmpty() && ! readings_agree(archive, checked))
        return "The file " + quoted(path) + " is not a valid pack.";
    if (damage.isNotEmpty())
        return "The pack " + quoted(path) + " could not be installed: " + damage;

    if (packs_folder.createDirectory().failed())
        return "The pack " + quoted(path) + " could not be installed: Can't create " + packs_folder.getFullPathName();
    if (error = unpack_all(archive, plan, target); error.isNotEmpty())
        return "The pack " + quoted(path) + " could not be installed: " + error;
    return {};
}

} // namespace vlmr
