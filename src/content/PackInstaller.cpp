#include "content/PackInstaller.h"

#include "content/PackEntryPath.h"
#include "content/PackFile.h"
#include "foundation/FileChecks.h"
#include "foundation/LogFile.h"
#include "foundation/ProductInfo.h"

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
};

juce::String quoted(const juce::String& path)
{
    return "'" + path + "'";
}

juce::String check_zip_name(const juce::File& zip)
{
    const auto path = zip.getFullPathName();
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

// Every entry judged, and the pack refused as a whole, before anything is written.
juce::String plan_entries(const juce::ZipFile& archive, const juce::File& target, const juce::String& path,
                          std::vector<PlannedEntry>& plan)
{
    if (archive.getNumEntries() > max_pack_entries)
        return "The pack " + quoted(path) + " is too large to install.";

    juce::int64 total = 0;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto& entry = *archive.getEntry(i);
        const auto entry_path = PackEntryPath::of(entry.filename, entry.isSymbolicLink);
        if (entry_path.kind == PackEntryPath::Kind::unsafe)
            return "The pack " + quoted(path) + " holds an unsafe entry: " + quoted(entry.filename) + ".";
        if (entry_path.kind == PackEntryPath::Kind::skipped)
            continue;
        total += entry.uncompressedSize;
        if (total > max_pack_bytes)
            return "The pack " + quoted(path) + " is too large to install.";
        if (! has_clear_way(target, entry_path.relative))
            return "The pack " + quoted(path) + " can't be installed: something is in the way of " +
                   quoted(entry_path.relative) + ".";
        plan.push_back({ i, entry_path.relative, entry.uncompressedSize });
    }
    // Also what a damaged archive looks like to the reader: its directory at the end went.
    if (plan.empty())
        return "The file " + quoted(path) + " is not a valid pack.";
    return {};
}

// Copies no more than the entry claims to hold, and calls it damaged when it holds another
// amount: a truncated or forged entry can neither fill the disk nor pass as whole.
juce::String unpack_entry(juce::ZipFile& archive, const PlannedEntry& entry, const juce::File& destination)
{
    const auto damaged = "Entry " + quoted(entry.relative) + " is damaged";
    std::unique_ptr<juce::InputStream> in(archive.createStreamForEntry(entry.index));
    if (in == nullptr)
        return damaged;
    if (! destination.getParentDirectory().createDirectory())
        return "Can't create " + destination.getParentDirectory().getFullPathName();

    juce::FileOutputStream out(destination, copy_chunk_bytes);
    if (out.failedToOpen())
        return "Can't write " + destination.getFullPathName();
    juce::HeapBlock<char> buffer(copy_chunk_bytes);
    juce::int64 copied = 0;
    while (copied <= entry.size)
    {
        const auto wanted = static_cast<int>(juce::jmin<juce::int64>(copy_chunk_bytes, entry.size + 1 - copied));
        const int got = in->read(buffer, wanted);
        if (got <= 0)
            break;
        if (! out.write(buffer, static_cast<size_t>(got)))
            return "Can't write " + destination.getFullPathName();
        copied += got;
    }
    out.flush();
    if (out.getStatus().failed())
        return "Can't write " + destination.getFullPathName();
    return copied == entry.size ? juce::String() : damaged;
}

juce::String move_into_place(const juce::File& staging, const juce::File& target, const std::vector<PlannedEntry>& plan)
{
    std::set<juce::String> moved;
    for (const auto& entry : plan)
    {
        // A name given twice was unpacked twice over the same staged file; it moves once.
        if (! moved.insert(entry.relative).second)
            continue;
        const auto destination = target.getChildFile(entry.relative);
        std::error_code error;
        if (destination.getParentDirectory().createDirectory())
            std::filesystem::rename(to_std_path(staging.getChildFile(entry.relative)), to_std_path(destination), error);
        else
            error = std::make_error_code(std::errc::io_error);
        if (error)
            return "Can't write " + destination.getFullPathName() + ": " + juce::String(error.message());
    }
    return {};
}

juce::String unpack_all(juce::ZipFile& archive, const std::vector<PlannedEntry>& plan, const juce::File& target)
{
    // Hidden, so that listings never show it, and named at random, so that no entry of a pack
    // can name it.
    const auto staging = target.getChildFile(".unpacking-" + juce::Uuid().toString());
    if (! staging.createDirectory())
        return "Can't create " + staging.getFullPathName();

    juce::String error;
    for (const auto& entry : plan)
        if (error = unpack_entry(archive, entry, staging.getChildFile(entry.relative)); error.isNotEmpty())
            break;
    if (error.isEmpty())
        error = move_into_place(staging, target, plan);
    staging.deleteRecursively(false);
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
    const auto path = zip.getFullPathName();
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
    std::vector<PlannedEntry> plan;
    if (error = plan_entries(archive, target, path, plan); error.isNotEmpty())
        return error;

    const bool created = ! target.isDirectory();
    if (error = unpack_all(archive, plan, target); error.isNotEmpty())
    {
        log_static_error(error);
        // Only a folder made just now, and only while it is empty: an old pack stays.
        if (created)
            target.deleteFile();
        return "The pack " + quoted(path) + " could not be installed: " + error;
    }
    return {};
}

} // namespace vlmr
