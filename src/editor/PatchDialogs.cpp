/*
 * Turns the editor's patch commands into file choices and hands loading and saving to the state.
 * The file can be the INIT patch, a menu pick, a chooser answer or the user folder name. Results
 * go to the log and the message line. Chooser and prompt answers come back through callbacks that
 * hold a weak reference, so an answer that arrives after this object is destroyed does nothing.
 * The remembered browse folder is checked before each chooser opens and moves to the folder of
 * each chosen file.
 */
#include "editor/PatchDialogs.h"

#include "engine/EngineSurface.h"
#include "foundation/DataFolders.h"
#include "foundation/Logging.h"
#include "foundation/UserMessage.h"
#include "state/PatchFile.h"
#include "state/TheState.h"

namespace vlmr
{

namespace patch_dialogs_cpp
{
juce::String patch_filter()
{
    return juce::String("*") + PatchDialogs::patch_extension;
}

// Where choosers go when the remembered folder has vanished: the user's documents folder, or no
// folder at all when there is none (the chooser then starts where it likes).
juce::File documents_dir()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File();
}
} // namespace patch_dialogs_cpp

PatchDialogs::PatchDialogs(EngineSurface& edited_engine, const Logging& log_channel, FileChooserSeam& file_chooser,
                           FileExistsPrompt prompt)
    : state(*edited_engine.state()),
      engine(edited_engine),
      user_message(edited_engine.user_message()),
      log(log_channel),
      chooser(file_chooser),
      file_exists_prompt(std::move(prompt))
{}

PatchDialogs::~PatchDialogs() = default;

juce::File PatchDialogs::user_patch_file(const juce::String& patch_name)
{
    const auto folder = user_patches_dir();
    // Example: "Kick.v2" gives Kick.Brimvale in the folder, because withFileExtension replaces the
    // text from the last dot on; "Kick" also gives Kick.Brimvale.
    auto file = folder.getChildFile(patch_name).withFileExtension(patch_extension);
    // A name such as ".." or "" would otherwise lead out of the folder; the state's default
    // name stands in for it.
    if (file.getParentDirectory() != folder || file.getFileNameWithoutExtension().isEmpty())
        return folder.getChildFile(juce::String("PRESET") + patch_extension);
    return file;
}

juce::File PatchDialogs::checked_browse_dir()
{
    auto dir = engine.patch_browse_dir();
    // A missing or deleted folder is replaced and stored, so no chooser opens on a path that is
    // gone; with no documents folder an empty File is stored and this check repeats next time.
    if (! dir.isDirectory())
    {
        dir = patch_dialogs_cpp::documents_dir();
        engine.set_patch_browse_dir(dir);
    }
    return dir;
}

void PatchDialogs::follow_browse_dir(const juce::File& chosen)
{
    const auto parent = chosen.getParentDirectory();
    // A parent that is not a directory leaves the remembered folder as it was.
    if (parent.isDirectory())
        engine.set_patch_browse_dir(parent);
}

void PatchDialogs::load_and_report(const juce::File& file, bool remember)
{
    // The flag goes to the state unchanged: true for files the user picked, false for the INIT
    // patch.
    if (state.set_plugin_state_from_file(file, remember, {}))
    {
        log.log("Preset " + state.get_patch_name() + " has been imported from " + file.getFullPathName());
        return;
    }
    // The state has said why it refused a patch too large; "Can't access" would hide that.
    if (is_oversized_patch_file(file))
        return;
    // Every other failure is both logged and shown in the message line.
    const auto text = "Can't access file " + file.getFullPathName();
    log.log_error(text);
    user_message.post_error(text);
}

void PatchDialogs::load_init_patch()
{
    load_and_report(init_patch_file(), false);
}

void PatchDialogs::load_patch_file(const juce::File& file)
{
    load_and_report(file, true);
}

void PatchDialogs::load_patch_dialog()
{
    FileChooserRequest request;
    request.title = "Load Preset";
    request.start = checked_browse_dir();
    request.filters = patch_dialogs_cpp::patch_filter();
    request.mode = FileChooserRequest::Mode::open_file;
    // The answer may come after the editor has closed; the weak reference then turns it into a
    // no-op.
    chooser.choose(request, [self = juce::WeakReference<PatchDialogs>(this)](const juce::Array<juce::File>& chosen) {
        if (self != nullptr)
            self->loaded_from_chooser(chosen);
    });
}

void PatchDialogs::loaded_from_chooser(const juce::Array<juce::File>& chosen)
{
    // An empty array means the chooser was dismissed without a file.
    if (chosen.isEmpty())
        return;
    const auto file = chosen.getFirst();
    load_and_report(file, true);
    // The browse folder follows the chosen file even when loading failed.
    follow_browse_dir(file);
}

void PatchDialogs::save_patch_as_dialog()
{
    const auto dir = checked_browse_dir();
    const auto name = state.get_patch_name();
    FileChooserRequest request;
    request.title = "Save Patch " + name;
    // Suggests a free name in the folder: with "Kick.Brimvale" already there it becomes "Kick
    // (2).Brimvale"; without a folder the chooser gets no start.
    request.start = dir == juce::File() ? juce::File() : dir.getNonexistentChildFile(name, patch_extension, true);
    request.filters = patch_dialogs_cpp::patch_filter();
    request.mode = FileChooserRequest::Mode::save_file;
    request.warn_about_overwriting = true;
    chooser.choose(request, [self = juce::WeakReference<PatchDialogs>(this)](const juce::Array<juce::File>& chosen) {
        if (self != nullptr)
            self->chosen_save_target(chosen);
    });
}

void PatchDialogs::chosen_save_target(const juce::Array<juce::File>& chosen)
{
    if (chosen.isEmpty())
        return;
    auto file = chosen.getFirst();
    follow_browse_dir(file);
    // A file with any extension, even another one, is written as named, since the chooser has
    // already warned about overwriting it.
    if (file.getFileExtension().isNotEmpty())
    {
        save_as(file);
        return;
    }
    // The Linux choosers return the name as typed. With the extension added it names another
    // file than the one the chooser warned about, so an existing one is asked about again.
    file = file.withFileExtension(patch_extension);
    if (! file.exists())
    {
        save_as(file);
        return;
    }
    // The prompt decides the final target, which may differ from this file, and does not call back
    // when the user cancels.
    file_exists_prompt(file, [self = juce::WeakReference<PatchDialogs>(this)](const juce::File& target) {
        if (self != nullptr)
            self->save_as(target);
    });
}

void PatchDialogs::save_as(const juce::File& file)
{
    // Only a successful write is logged and shown; nothing is told here on failure.
    if (! state.save_plugin_state_to_file(file))
        return;
    const auto text = "Current state has been exported as file '" + file.getFullPathName() + "'";
    log.log(text);
    user_message.post_info(text);
}

void PatchDialogs::save_patch()
{
    // Unlike the dialogs, the one-click save neither moves the browse folder nor logs or shows a
    // message.
    const auto file = user_patch_file(state.get_patch_name());
    if (! file.exists())
    {
        state.save_plugin_state_to_file(file);
        return;
    }
    file_exists_prompt(file, [self = juce::WeakReference<PatchDialogs>(this)](const juce::File& target) {
        if (self != nullptr)
            self->state.save_plugin_state_to_file(target);
    });
}

} // namespace vlmr
