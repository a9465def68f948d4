#pragma once

#include "editor/FileChooserSeam.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace vlmr
{
class EngineSurface;
class Logging;
class TheState;
class UserMessage;

// The editor's moves of the whole sound between the instance and patch files: the INIT patch,
// loading (importing) any patch through a chooser, saving under a chosen name and the one-click
// save into the user patch folder. The file format and the replacement of the state are the
// state's; this decides which file, which chooser, where the next chooser starts and what the
// user and the log are told. Message thread only; owned by the editor, and no chooser or
// dialog answer reaches it once it is gone.
class PatchDialogs
{
public:
    // Asks whether to overwrite or version an existing file; calls back with the file to write,
    // or not at all when the user cancels.
    using FileExistsPrompt =
        std::function<void(const juce::File& existing, std::function<void(const juce::File& target)> write)>;

    PatchDialogs(EngineSurface& engine, const Logging& log, FileChooserSeam& chooser,
                 FileExistsPrompt file_exists_prompt);
    ~PatchDialogs();

    void load_init_patch();
    void load_patch_dialog();
    // A patch picked from the menu: loaded and remembered, and a failure told like any other load.
    void load_patch_file(const juce::File& file);
    void save_patch_as_dialog();
    void save_patch();

    // The file the one-click save writes for a patch name: in the user patch folder, the name's
    // text from its last '.' on replaced by the patch extension.
    static juce::File user_patch_file(const juce::String& patch_name);

    static constexpr const char* patch_extension = ".Brimvale";

private:
    juce::File checked_browse_dir();
    void load_and_report(const juce::File& file, bool remember);
    void loaded_from_chooser(const juce::Array<juce::File>& chosen);
    void chosen_save_target(const juce::Array<juce::File>& chosen);
    void save_as(const juce::File& file);
    void follow_browse_dir(const juce::File& chosen);

    TheState& state;
    EngineSurface& engine;
    UserMessage& user_message;
    const Logging& log;
    FileChooserSeam& chooser;
    FileExistsPrompt file_exists_prompt;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PatchDialogs)
    JUCE_DECLARE_NON_COPYABLE(PatchDialogs)
};

} // namespace vlmr
