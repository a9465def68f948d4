#include "content/PackCreator.h"

#include "content/FileUtils.h"
#include "content/TreeFile.h"
#include "content/WavFile.h"
#include "foundation/FileChecks.h"
#include "foundation/LogFile.h"
#include "foundation/ProductInfo.h"
#include "foundation/ValueHelpers.h"
#include "identifiers/StateIds.h"
#include "identifiers/WaveIds.h"
#include "state/PatchFile.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vlmr
{

namespace pack_creator_cpp
{
constexpr int compression_level = 7;
constexpr size_t zip_buffer_bytes = 16384;
constexpr float gathering_share = 0.8f;
constexpr float zipping_share = 0.1f;
const std::array<juce::Identifier, 3> part_ids { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 };

PackResult failed(const juce::String& error)
{
    return { {}, error };
}

// Whatever is named like a patch, FIFOs and devices too: reading refuses those without opening
// them, and the creation fails naming them instead of leaving a patch out unseen.
juce::Array<juce::File> collect_patches(const juce::File& folder)
{
    juce::Array<juce::File> patches;
    for (const auto& path : list_matching_entries(folder, true, { ProductInfo::PATCH_EXTENSION }))
        patches.add(juce::File(path));
    return patches;
}

// Names are compared without letter case too: on the file systems of macOS and Windows, where
// the pack may be installed, two such patches would share one set of files.
std::optional<juce::String> find_duplicate_name(const juce::Array<juce::File>& patches)
{
    juce::StringArray seen;
    for (const auto& patch : patches)
    {
        const auto base_name = patch_name_from_path(patch.getFullPathName());
        if (seen.contains(base_name, true))
            return base_name;
        seen.add(base_name);
    }
    return std::nullopt;
}

// A fresh folder that is neither the chosen folder nor inside it, so that gathering never adds
// to what is packed and cleaning up never deletes any of it; the work folder first, the system's
// temporary folder when the chosen folder holds the work folder.
juce::File fresh_gathering_folder(const juce::File& source, const juce::File& work_folder,
                                  const juce::String& pack_name)
{
    const auto real_source = resolved_path(source);
    for (const auto& base : { work_folder, juce::File::getSpecialLocation(juce::File::tempDirectory) })
    {
        auto candidate = base.getNonexistentChildFile("." + pack_name + " pack", "", false);
        const auto real = resolved_path(candidate);
        if (real != real_source && ! real.isAChildOf(real_source) && candidate.createDirectory().wasOk())
            return candidate;
    }
    return {};
}

bool make_pack_folders(const juce::File& folder)
{
    bool made = folder.getChildFile("Patches").createDirectory().wasOk();
    for (const auto& part_name : pack_part_names())
        made = folder.getChildFile("Samples").getChildFile(part_name).createDirectory().wasOk() && made;
    return made;
}

// Through a temporary file and a rename, so that a failed write keeps the zip made before.
juce::String write_zip(const juce::ZipFile::Builder& builder, const juce::File& zip)
{
    zip.getParentDirectory().createDirectory();
    const auto partial = zip.getParentDirectory().getNonexistentChildFile("." + zip.getFileName(), ".part", false);
    bool written = false;
    {
        juce::FileOutputStream out(partial, zip_buffer_bytes);
        if (out.failedToOpen())
            return "Can't save " + zip.getFullPathName();
        written = builder.writeToStream(out, nullptr);
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(to_std_path(partial), to_std_path(zip), error);
    if (written && ! error)
        return {};
    partial.deleteFile();
    return "Can't zip " + zip.getFullPathName();
}
} // namespace pack_creator_cpp

struct PackCreator::Gathered
{
    juce::File folder;
    // Each file with its entry name: levels separated by '/', as the zip standard has it.
    juce::Array<std::pair<juce::File, juce::String>> entries;
};

PackCreator::PackCreator(juce::File work, juce::File installed_packs)
    : work_folder(std::move(work)),
      installed_packs_folder(std::move(installed_packs))
{}

juce::File PackCreator::installed_sample(const juce::String& pack_name, int part, const juce::String& base_name) const
{
    const auto part_name = pack_part_names()[part];
    return installed_packs_folder.getChildFile(pack_name).getChildFile("Samples").getChildFile(part_name).getChildFile(
        base_name + " - " + part_name + ".wav");
}

PackResult PackCreator::create(const juce::File& folder, Progress& progress) const
{
    using namespace pack_creator_cpp;
    const auto pack_name = folder.getFileName();
    if (! folder.isDirectory() || ! is_usable_pack_name(pack_name))
        return failed("This is not a directory of presets.");

    log_static_line("Create Pack: collect presets...");
    const auto patches = collect_patches(folder);
    if (patches.isEmpty())
        return failed("The directory does not contain any preset.");

    log_static_line("Create Pack: verify that names are unique...");
    if (const auto duplicate = find_duplicate_name(patches))
        return failed("There is duplicate presetname: " + *duplicate);

    log_static_line("Create Pack: create temp dir for the pack ...");
    Gathered gathered { fresh_gathering_folder(folder, work_folder, pack_name), {} };
    PackResult result;
    if (gathered.folder == juce::File() || ! make_pack_folders(gathered.folder))
        result =
            failed("Can't create the directory for the pack: " + work_folder.getChildFile(pack_name).getFullPathName());
    else
        result = gather_and_zip(patches, pack_name, gathered, progress);

    log_static_line("Create Pack: cleanup ...");
    if (gathered.folder != juce::File())
        gathered.folder.deleteRecursively(false);
    return result;
}

PackResult PackCreator::gather_and_zip(const juce::Array<juce::File>& patches, const juce::String& pack_name,
                                       Gathered& gathered, Progress& progress) const
{
    using namespace pack_creator_cpp;
    log_static_line("Create Pack: iterate presets ...");
    const auto count = static_cast<float>(patches.size());
    for (int i = 0; i < patches.size(); ++i)
    {
        if (progress.should_stop())
            return {};
        progress.set_progress(static_cast<float>(i) / count * gathering_share);
        if (const auto error = gather_patch(patches[i], pack_name, gathered); error.isNotEmpty())
            return failed(error);
    }
    if (progress.should_stop())
        return {};

    log_static_line("Create Pack: create zipfile ...");
    juce::ZipFile::Builder builder;
    const auto entries = static_cast<float>(gathered.entries.size());
    for (int k = 0; k < gathered.entries.size(); ++k)
    {
        progress.set_progress(gathering_share + static_cast<float>(k) / entries * zipping_share);
        builder.addFile(gathered.entries[k].first, compression_level, gathered.entries[k].second);
    }

    log_static_line("Create Pack: write zipfile ...");
    const auto zip = work_folder.getChildFile(pack_file_name(pack_name));
    if (const auto error = write_zip(builder, zip); error.isNotEmpty())
        return failed(error);
    return { zip, {} };
}

juce::String PackCreator::gather_patch(const juce::File& patch, const juce::String& pack_name, Gathered& gathered) const
{
    bool ok = false;
    juce::String error;
    auto tree = load_tree_from_file(patch, ProductInfo::PLUGIN_ID, ok, error);
    if (! ok)
    {
        log_static_error("Create Pack: " + error);
        return "Could not read preset file: " + patch.getFullPathName();
    }

    auto parts = tree.getChildWithName(StateIds::PARTS);
    if (error = gather_samples(parts, patch_name_from_path(patch.getFullPathName()), pack_name, gathered);
        error.isNotEmpty())
        return error;

    const auto copy = gathered.folder.getChildFile("Patches").getChildFile(patch.getFileName());
    if (error = save_tree_to_file(tree, copy); error.isNotEmpty())
        return error;
    gathered.entries.add({ copy, "Patches/" + patch.getFileName() });
    return {};
}

juce::String PackCreator::gather_samples(juce::ValueTree& parts, const juce::String& base_name,
                                         const juce::String& pack_name, Gathered& gathered) const
{
    for (int part = 0; part < static_cast<int>(pack_creator_cpp::part_ids.size()); ++part)
    {
        const auto part_name = pack_part_names()[part];
        auto source = parts.getChildWithName(pack_creator_cpp::part_ids[static_cast<size_t>(part)])
                          .getChildWithName(WaveIds::wave_src);
        const double rate = source.getProperty(WaveIds::src_sample_rate, 0.0);
        const auto samples = var_to_array(source[WaveIds::wave_data]);
        // A WAV file with no rate, or a rate no player can use, would be no sample at all; and a
        // part that plays nothing must not gain a sample file in the installed patch.
        if (! source.isValid() || samples.isEmpty() || ! is_plausible_sample_rate(rate))
        {
            log_static_line("Create Pack: " + base_name + " has no playable " + part_name + " sample; none is packed.");
            continue;
        }

        const auto file_name = base_name + " - " + part_name + ".wav";
        const auto wav = gathered.folder.getChildFile("Samples").getChildFile(part_name).getChildFile(file_name);
        if (auto error = write_wav_file(samples, wav, rate); error.isNotEmpty())
            return error;
        source.setProperty(WaveIds::file_path, installed_sample(pack_name, part, base_name).getFullPathName(), nullptr);
        gathered.entries.add({ wav, "Samples/" + part_name + "/" + file_name });
    }
    return {};
}

} // namespace vlmr
