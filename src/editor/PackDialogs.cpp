#include "editor/PackDialogs.h"

#include "editor/PackFile.h"

#include <filesystem>
#include <system_error>

namespace vlmr
{

namespace
{
std::filesystem::path to_path(const juce::File& file)
{
    return std::filesystem::u8path(file.getFullPathName().toStdString());
}

// Through a temporary file and a rename, so that a failed copy keeps what the target held.
bool copy_safely(const juce::File& source, const juce::File& target)
{
    const auto partial =
        target.getParentDirectory().getNonexistentChildFile("." + target.getFileName(), ".part", false);
    std::error_code error;
    if (source.copyFileTo(partial))
        std::filesystem::rename(to_path(partial), to_path(target), error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error)
        partial.deleteFile();
    return ! error;
}
} // namespace

PackDialogs::PackDialogs(juce::Component& editor_component, PackCreator pack_creator, PackInstaller pack_installer,
                         juce::File store, Report reports, std::unique_ptr<PackChooser> file_chooser)
    : editor(editor_component),
      creator(std::move(pack_creator)),
      installer(std::move(pack_installer)),
      store_folder(std::move(store)),
      report(std::move(reports)),
      chooser(std::move(file_chooser))
{}

PackDialogs::~PackDialogs() = default;

void PackDialogs::create_pack_dialog()
{
    // One pack at a time: the panel of the running one is still over the editor.
    if (is_creating())
        return;
    juce::WeakReference<PackDialogs> self(this);
    chooser->choose({ "Select a directory containing the presets.", {}, PackChooser::Mode::open_folder },
                    [self](const juce::File& folder) {
                        if (self != nullptr && folder != juce::File())
                            self->create_pack(folder);
                    });
}

void PackDialogs::create_pack(const juce::File& folder)
{
    if (is_creating())
        return;
    juce::WeakReference<PackDialogs> self(this);
    running = ProgressWidget<PackResult>::launch(
        &editor, [job = creator, folder](Progress& progress) { return job.create(folder, progress); },
        "CREATE PACK ... ", "CANCEL",
        [self](PackResult result) {
            if (self != nullptr)
                self->pack_created(result);
        });
}

void PackDialogs::pack_created(const PackResult& result)
{
    // The panel has handed over its result and may go now.
    running.reset();
    const auto& [zip, error] = result;
    if (error.isNotEmpty())
    {
        report.error(error);
        return;
    }
    if (zip == juce::File())
        return; // cancelled

    juce::WeakReference<PackDialogs> self(this);
    chooser->choose({ "Select a location to store the pack.", store_folder.getChildFile(zip.getFileName()),
                      PackChooser::Mode::save_file },
                    [self, zip = zip](const juce::File& target) {
                        if (self != nullptr && target != juce::File())
                            self->store_pack(zip, target);
                    });
}

void PackDialogs::store_pack(const juce::File& zip, const juce::File& target)
{
    if (resolved_path(target) != resolved_path(zip) && ! copy_safely(zip, target))
    {
        report.error("Can't save " + target.getFullPathName());
        return;
    }
    report.info("Successfully created pack " + zip.getFileName());
}

void PackDialogs::install_pack_dialog()
{
    juce::WeakReference<PackDialogs> self(this);
    chooser->choose({ "Select the BrimvalePack file.", {}, PackChooser::Mode::open_file },
                    [self](const juce::File& zip) {
                        if (self != nullptr && zip != juce::File())
                            self->install_pack(zip);
                    });
}

void PackDialogs::install_pack(const juce::File& zip)
{
    const auto error = installer.install(zip);
    if (error.isNotEmpty())
        report.error(error);
    else
        report.info("Installed pack - access via main patch menu.");
}

} // namespace vlmr
