/*
 * Builds the main patch menu and its folder sub-menus from fresh folder listings, and finds the
 * neighbouring patch for the step arrows. Each item carries its own action. Folder items capture
 * the load function and their file, so a pick calls load with that file. A folder sub-menu is
 * added only when its listing yields at least one item.
 */
#include "editor/PatchMenu.h"

#include "content/FileUtils.h"
#include "editor/MenuSeparators.h"
#include "foundation/DataFolders.h"
#include "widgets/LookAndFeel.h"

namespace vlmr::PatchMenu
{

namespace patch_menu_cpp
{
// Same text as PatchDialogs::patch_extension; the listing filter and the stepping both use it.
const juce::String patch_extension = ".Brimvale";

void add_action(juce::PopupMenu& menu, const juce::String& text, const std::function<void()>& action)
{
    menu.addItem(text, true, false, action);
}

void add_folder_submenu(juce::PopupMenu& menu, const juce::String& title, const juce::File& folder,
                        const std::function<void(const juce::File&)>& load)
{
    auto submenu = build_submenu(folder, load);
    // A folder with no patch file adds no sub-menu at all, not even its title.
    if (submenu.getNumItems() > 0)
        menu.addSubMenu(LookAndFeel::literal_menu_text(title.toUpperCase()), submenu, true);
}

// The name between the last path separator and the last dot; a name that is all extension
// stays whole.
juce::String item_text(const juce::String& path)
{
    const int start = juce::jmax(path.lastIndexOfChar('/'), path.lastIndexOfChar('\\')) + 1;
    const int end = path.lastIndexOfChar('.');
    // Examples: "/p/Kick.Brimvale" gives "Kick"; in "/p/.Brimvale" the dot sits right after the
    // separator, so ".Brimvale" stays whole; "/p.d/Kick" has its last dot before the name and
    // gives "Kick".
    return start < end ? path.substring(start, end) : path.substring(start);
}

bool has_patch_extension(const juce::String& path)
{
    const int dot = path.lastIndexOfChar('.');
    const int separator = juce::jmax(path.lastIndexOfChar('/'), path.lastIndexOfChar('\\'));
    // The comparison is case-sensitive, so "Kick.BRIMVALE" fails here and stepping starts from the
    // INIT patch; a dot inside a folder name does not count.
    return dot > separator && path.substring(dot) == patch_extension;
}
} // namespace patch_menu_cpp

juce::PopupMenu build_submenu(const juce::File& folder, const std::function<void(const juce::File&)>& load)
{
    juce::PopupMenu submenu;
    const auto files = filter_by_wildcards(list_files(folder, false, true), { patch_menu_cpp::patch_extension });
    for (const auto& path : files)
        submenu.addItem(LookAndFeel::literal_menu_text(patch_menu_cpp::item_text(path)), true, false,
                        [load, file = juce::File(path)] { load(file); });
    return submenu;
}

juce::PopupMenu build(const PatchMenuActions& actions, const juce::Array<PackInfo>& installed_packs)
{
    using namespace patch_menu_cpp;
    juce::PopupMenu menu;
    add_action(menu, "SAVE", actions.save);
    add_action(menu, "LOAD PATCH ...", actions.load_patch_dialog);
    add_action(menu, "SAVE PATCH AS ...", actions.save_patch_as_dialog);
    add_separator_after_item(menu);
    add_action(menu, "INIT PATCH", actions.load_init_patch);
    add_separator_after_item(menu);
    add_action(menu, "REVEAL USER PATCH DIR", actions.reveal_user_patches);
    add_action(menu, "REVEAL RENDERED KICKS DIR", actions.reveal_rendered_kicks);
    add_action(menu, "OPEN MANUAL", actions.open_manual);
    add_separator_after_item(menu);
    // The pack reveal and the separator after the pack actions appear only when a pack is
    // installed.
    if (! installed_packs.isEmpty())
        add_action(menu, "REVEAL PACKS DIR", actions.reveal_packs);
    add_action(menu, "INSTALL PACK ...", actions.install_pack_dialog);
    add_action(menu, "CREATE PACK ...", actions.create_pack_dialog);
    if (! installed_packs.isEmpty())
        add_separator_after_item(menu);
    for (const auto& pack : installed_packs)
        add_folder_submenu(menu, pack.name, juce::File(pack.folder).getChildFile("Patches"), actions.load_patch_file);
    add_separator_after_item(menu);
    for (const auto& path : list_subfolders_sorted(factory_patches_dir()))
    {
        const juce::File folder(path);
        add_folder_submenu(menu, folder.getFileName(), folder, actions.load_patch_file);
    }
    add_folder_submenu(menu, "USER", user_patches_dir(), actions.load_patch_file);
    return menu;
}

juce::File step_target(const juce::String& last_loaded_patch, bool forward)
{
    using namespace patch_menu_cpp;
    // A last loaded path without the patch extension, or an empty one, steps from the INIT patch
    // instead.
    const auto current =
        has_patch_extension(last_loaded_patch) ? last_loaded_patch : init_patch_file().getFullPathName();
    const auto target = forward ? next_file(current, { patch_extension }) : previous_file(current, { patch_extension });
    // A result that is not an absolute path comes back as an empty File.
    return juce::File::isAbsolutePath(target) ? juce::File(target) : juce::File();
}

} // namespace vlmr::PatchMenu
