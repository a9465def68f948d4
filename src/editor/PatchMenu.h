#pragma once

#include "content/PackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vlmr
{

// What the items of the main patch menu do; the editor fills them in. Every item carries its own
// action, so the menu needs no result ids and no callback.
struct PatchMenuActions
{
    std::function<void()> save;
    std::function<void()> load_patch_dialog;
    std::function<void()> save_patch_as_dialog;
    std::function<void()> load_init_patch;
    std::function<void()> reveal_user_patches;
    std::function<void()> reveal_rendered_kicks;
    std::function<void()> open_manual;
    std::function<void()> reveal_packs;
    std::function<void()> install_pack_dialog;
    std::function<void()> create_pack_dialog;
    // Loads a patch file chosen from one of the folder sub-menus.
    std::function<void(const juce::File&)> load_patch_file;
};

// The main patch menu and the patch stepping of the arrows. The folders are scanned every time
// the menu is built; nothing is cached. Message thread only.
namespace PatchMenu
{
// The menu: save and load, INIT, reveals and the manual, the pack actions, then one sub-menu per
// installed pack (in the order given, named by the pack), per factory sub-folder and the user folder,
// each only when it holds a patch.
juce::PopupMenu build(const PatchMenuActions& actions, const juce::Array<PackInfo>& installed_packs);

// One item per patch file directly inside the folder, in path order, named by its file name
// without extension; the extension matches in any letter case.
juce::PopupMenu build_submenu(const juce::File& folder, const std::function<void(const juce::File&)>& load);

// The patch file beside the last loaded one (the INIT patch's neighbours when none was loaded or
// it is no patch file), wrapping round at the ends of its folder.
juce::File step_target(const juce::String& last_loaded_patch, bool forward);
} // namespace PatchMenu

} // namespace vlmr
