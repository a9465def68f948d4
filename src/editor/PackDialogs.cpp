/*
 * Runs the editor's pack actions as chains of callbacks. Creating a pack asks for a folder, runs
 * the creator behind a progress panel, then asks where to save the pack and copies it there.
 * Installing asks for a pack file or takes a dropped one and runs the installer. Each callback
 * holds a WeakReference to these dialogs and does nothing if they are gone. Every outcome goes to
 * report.error or report.info.
 */
#include "editor/PackDialogs.h"

#include "content/PackFile.h"
#include "foundation/FileChecks.h"

#include <filesystem>
#include <system_error>

namespace vlmr
{

namespace pack_dialogs_cpp
{
// Through a temporary file and a rename, so that a failed copy keeps what the target held.
bool copy_safely(const juce::File& source, const juce::File& target)
{
    // The partial file sits beside the target, so the rename stays within one folder and replaces
    // the target in one step.
    const auto partial =
        target.getParentDirectory().getNonexistentChildFile("." + target.getFileName(), ".part", false);
    std::error_code error;
    if (source.copyFileTo(partial))
        std::filesystem::rename(to_std_path(partial), to_std_path(target), error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error)
        partial.deleteFile();
    return ! error;
}

FileChooserRequest request(const juce::String& title, const juce::File& start, FileChooserRequest::Mode mode)
{
    FileChooserRequest made;
    made.title = title;
    made.start = start;
    // Any name is accepted, so the choosers need no case widening.
    made.filters = "*";
    made.mode = mode;
    made.warn_about_overwriting = mode == FileChooserRequest::Mode::save_file;
    return made;
}

juce::File first_of(const juce::Array<juce::File>& chosen)
{
    // A cancelled chooser answers with an empty array, which becomes an empty File and is then
    // ignored by every caller.
    return chosen.isEmpty() ? juce::File() : chosen.getFirst();
}
} // namespace pack_dialogs_cpp

PackDialogs::PackDialogs(juce::Component& editor_component, PackCreator pack_creator, PackInstaller pack_installer,
                         juce::File store, Report reports, FileChooserSeam& file_chooser)
    : editor(editor_component),
      creator(std::move(pack_creator)),
      installer(std::move(pack_installer)),
      store_folder(std::move(store)),
      report(std::move(reports)),
      chooser(file_chooser)
{}

PackDialogs::~PackDialogs() = default;

void PackDialogs::create_pack_dialog()
{
    using namespace pack_dialogs_cpp;
    // One pack at a time: the panel of the running one is still over the editor.
    if (is_creating())
        return;
    juce::WeakReference<PackDialogs> self(this);
    chooser.choose(request("Select a directory containing the presets.", {}, FileChooserRequest::Mode::open_folder),
                   [self](const juce::Array<juce::File>& chosen) {
                       if (self != nullptr && first_of(chosen) != juce::File())
                           self->create_pack(first_of(chosen));
                   });
}

void PackDialogs::create_pack(const juce::File& folder)
{
    // The check is repeated because the chooser may answer after another creation has started.
    if (is_creating())
        return;
    juce::WeakReference<PackDialogs> self(this);
    running = ProgressWidget<PackResult>::launch(
        &editor, [job = creator, folder](Progress& progress) { return job.create(folder, progress); },
        "CREATE PACK ... ", "CANCEL",
        [self](const PackResult& result) {
            if (self != nullptr)
                self->pack_created(result);
        });
}

void PackDialogs::pack_created(const PackResult& result)
{
    using namespace pack_dialogs_cpp;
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
    // The save chooser proposes the pack's own file name inside store_folder.
    chooser.choose(request("Select a location to store the pack.", store_folder.getChildFile(zip.getFileName()),
                           FileChooserRequest::Mode::save_file),
                   [self, zip = zip](const juce::Array<juce::File>& chosen) {
                       if (self != nullptr && first_of(chosen) != juce::File())
                           self->store_pack(zip, first_of(chosen));
                   });
}

void PackDialogs::store_pack(const juce::File& zip, const juce::File& target)
{
    // When the chosen target resolves to the pack file itself, nothing is copied and success is
    // reported.
    if (resolved_path(target) != resolved_path(zip) && ! pack_dialogs_cpp::copy_safely(zip, target))
    {
        report.error("Can't save " + target.getFullPathName());
        return;
    }
    // The message names the created pack, not the file name the user chose.
    report.info("Successfully created pack " + zip.getFileName());
}

void PackDialogs::install_pack_dialog()
{
    using namespace pack_dialogs_cpp;
    juce::WeakReference<PackDialogs> self(this);
    chooser.choose(request("Select the BrimvalePack file.", {}, FileChooserRequest::Mode::open_file),
                   [self](const juce::Array<juce::File>& chosen) {
                       if (self != nullptr && first_of(chosen) != juce::File())
                           self->install_pack(first_of(chosen));
                   });
}

void PackDialogs::install_pack(const juce::File& zip)
{
    // An empty error string counts as a successful install.
    const auto error = installer.install(zip);
    if (error.isNotEmpty())
        report.error(error);
    else
        report.info("Installed pack - access via main patch menu.");
}

} // namespace vlmr
