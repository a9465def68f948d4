/*
 * Connects the editor's widgets to what they do. make_seams_and_helpers fills any null seam with
 * the desktop one and makes the patch, wave-source and pack dialogs, which the later wiring
 * dereferences. Mouse-down hooks, toggle switches, the tempo drag and the patch-name editor then
 * reach the engine, the dialogs or the launcher, and each connection is tied to the editor.
 * Failures that the desktop reports come back as text and go to the message line.
 */
#include "content/FileUtils.h"
#include "content/PackList.h"
#include "editor/FileExistsDialog.h"
#include "editor/KickExport.h"
#include "editor/PackDialogs.h"
#include "editor/PatchDialogs.h"
#include "editor/PatchMenu.h"
#include "editor/SampleDrop.h"
#include "editor/VoskUi.h"
#include "editor/WaveDisplay.h"
#include "editor/WaveSourceBrowser.h"
#include "foundation/DataFolders.h"
#include "foundation/PlatformFolders.h"
#include "foundation/ProductInfo.h"
#include "foundation/UserManual.h"
#include "foundation/UserMessage.h"
#include "foundation/XdgOpenLauncher.h"
#include "identifiers/SettingsKeys.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "widgets/LabeledSlider.h"
#include "widgets/TextActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"
#include "widgets/UserMessageWidget.h"

#include <cmath>

namespace vlmr
{
namespace vosk_ui_actions_cpp
{
// A drag over the editor's whole height changes the tempo by this much.
constexpr float bpm_per_editor_height = 400.0f;
// A tempo drag never goes below min_bpm or above max_bpm.
constexpr double min_bpm = 20.0;
constexpr double max_bpm = 999.0;

// Only these characters may be typed into the patch name, and at most patch_name_max_len of them.
const juce::String patch_name_chars { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz _0123456789.+-" };
constexpr float patch_name_max_len = 36.0f;

// Opened by the kavro logo; the vlmr logo opens maker_page.
const juce::String brand_page { "https://velmora.audio/brimvale" };
const juce::String maker_page { ProductInfo::COMPANY_URL };

// The same rule show_tempo keeps: a finite tempo above zero.
bool is_usable_tempo(double bpm)
{
    return std::isfinite(bpm) && bpm > 0.0;
}
} // namespace vosk_ui_actions_cpp

void VoskUi::make_seams_and_helpers()
{
    // Only seams left null are replaced, so a test's own chooser, launcher or drag stays in use.
    if (seams.chooser == nullptr)
        seams.chooser = std::make_unique<AsyncFileChooser>();
    if (seams.launcher == nullptr)
        seams.launcher = std::make_unique<XdgOpenLauncher>();
    if (seams.drag == nullptr)
        seams.drag = std::make_unique<SystemFileDrag>(*this);
    // When the patch dialogs meet an existing file, they hand it and the write to
    // show_file_exists_dialog.
    patch_dialogs = std::make_unique<PatchDialogs>(
        engine, *this, *seams.chooser,
        [this](const juce::File& existing, std::function<void(const juce::File&)> write) {
            show_file_exists_dialog(existing, std::move(write));
        });
    wave_source_browser = std::make_unique<WaveSourceBrowser>(engine, *seams.chooser);
    // The pack is made in the rendered-kicks folder and first offered for the desktop.
    juce::Component::SafePointer<VoskUi> self(this);
    PackDialogs::Report report { [self](const juce::String& text) {
                                    if (self != nullptr)
                                        self->show_error_message(text);
                                },
                                 [self](const juce::String& text) {
                                     if (self != nullptr)
                                         self->show_info_message(text);
                                 } };
    // The installer puts packs into the packs folder; the creator is given both the rendered-kicks
    // folder and the packs folder.
    pack_dialogs = std::make_unique<PackDialogs>(
        *this, PackCreator(rendered_kicks_dir(), packs_dir()), PackInstaller(packs_dir()),
        juce::File::getSpecialLocation(juce::File::userDesktopDirectory), std::move(report), *seams.chooser);
}

void VoskUi::show_file_exists_dialog(const juce::File& file, std::function<void(const juce::File&)> write)
{
    // Made once, on first use, and shown again for every later file.
    if (file_exists_dialog == nullptr)
        file_exists_dialog = std::make_shared<FileExistsDialog>(*this);
    file_exists_dialog->show(file.getFullPathName(),
                             [write = std::move(write)](const juce::String& target) { write(juce::File(target)); });
}

void VoskUi::on_mouse_down(const juce::String& widget_id, std::function<void()> action)
{
    // A widget missing from the layout is logged and gets no action; the connection ends with the
    // editor.
    if (auto* widget = get_kit().get_layoutable(widget_id))
        widget->get_observer()._on_mouse_down.connect(*this, std::move(action));
    else
        log_error("uikit " + widget_id + " failed");
}

void VoskUi::wire_actions()
{
    for (int part = 1; part <= num_parts; ++part)
        wire_wave_source_actions(part);
    // A click on the vosk logo exports the newest kick; the other two logos open web pages through
    // the launcher.
    on_mouse_down("vosk_logo", [this] { export_rendered_kick(); });
    on_mouse_down("kavro_logo", [this] { seams.launcher->open(vosk_ui_actions_cpp::brand_page); });
    on_mouse_down("vlmr_logo", [this] { seams.launcher->open(vosk_ui_actions_cpp::maker_page); });
    on_mouse_down("auto_zoom", [this] { wave_source_browser->set_wave_zoom(); });
    if (auto* display = get_kit().get_as<WaveDisplay>("wave_display"))
    {
        display->on_auto_zoom = [this] { wave_source_browser->set_wave_zoom(); };
        display->_on_files_dropped.connect(
            *this, [this](const juce::StringArray& paths, int zone) { load_dropped_sample(engine, paths, zone); });
    }
    wire_tempo();
    wire_switches();
    wire_patch_name();
    on_mouse_down("patch_burger", [this] { show_patch_menu(); });
    on_mouse_down("patch_prev", [this] { step_patch(false); });
    on_mouse_down("patch_next", [this] { step_patch(true); });
    on_mouse_down("save_patch", [this] { patch_dialogs->save_patch(); });
    if (auto* line = get_kit().get_as<UserMessageWidget>("user_message"))
        line->connect(engine.user_message());
}

void VoskUi::wire_wave_source_actions(int part)
{
    const auto n = juce::String(part);
    // The part number is captured by value, so each lambda keeps its own part.
    on_mouse_down("wav_" + n + "_prev", [this, part] { wave_source_browser->previous_sample(*wave_part(part)); });
    on_mouse_down("wav_" + n + "_next", [this, part] { wave_source_browser->next_sample(*wave_part(part)); });
    on_mouse_down("wave_" + n + "_src", [this, part] { show_wave_source_menu(part); });
    on_mouse_down("wav_" + n + "_burger", [this, part] { show_wave_burger_menu(part); });
}

void VoskUi::wire_switches()
{
    if (auto* sync = get_kit().get_as<TextToggleButton>("tempo_sync"))
    {
        // The state is set before the connection exists, so this first synchronous notification
        // does not call back into the engine.
        sync->setToggleState(engine.follows_host_tempo(), juce::sendNotificationSync);
        sync->on_new_state.connect(*this, [this](bool on) { engine.set_follow_host_tempo(on); });
    }
    if (auto* auto_play = get_kit().get_as<TextToggleButton>("auto_play"))
    {
        auto_play->setToggleState(engine.is_auto_playing(), juce::sendNotificationSync);
        auto_play->on_new_state.connect(*this, [this](bool on) { engine.set_auto_play(on); });
    }
    // The tooltip switch gets no starting state here; the timer tick sets it from the settings.
    if (auto* tooltips = get_kit().get_as<TextToggleButton>("tooltips_on"))
        tooltips->on_new_state.connect(*this, [this](bool on) {
            auto& settings = engine.settings();
            settings.setValue(SettingsKeys::SHOW_TOOLTIPS, on);
            // saveIfNeeded writes the settings file now if the value changed.
            settings.saveIfNeeded();
        });
}

void VoskUi::wire_tempo()
{
    auto* bpm = get_kit().get_layoutable("bpm_value");
    if (bpm == nullptr)
        return;
    auto& mouse = bpm->get_observer();
    mouse._on_mouse_down.connect(*this, [this] { start_tempo_drag(); });
    // A mouse-up ends the drag by putting back the -1 that marks no drag.
    mouse._on_mouse_up.connect(*this, [this] { drag_start_bpm = -1.0; });
    mouse.mouse_drag.connect(*this, [this](const juce::MouseEvent& e) { drag_tempo(e); });
}

void VoskUi::start_tempo_drag()
{
    // Dragging takes the tempo off host sync, and the switch is set to show that.
    engine.set_follow_host_tempo(false);
    if (auto* sync = get_kit().get_as<TextToggleButton>("tempo_sync"))
        sync->setToggleState(false, juce::sendNotificationSync);
    // A host that reports no usable tempo gives nothing to drag from.
    const double bpm = engine.tempo_bpm();
    drag_start_bpm = vosk_ui_actions_cpp::is_usable_tempo(bpm) ? bpm : -1.0;
}

void VoskUi::drag_tempo(const juce::MouseEvent& e)
{
    using namespace vosk_ui_actions_cpp;
    // With no drag under way, or an editor of no height, the tempo stays as it is; the height
    // check keeps the division below from dividing by zero.
    if (drag_start_bpm < 0.0 || getHeight() <= 0)
        return;
    // Measured from the mouse-down, so each drag event sets the tempo from the start value rather
    // than adding up steps.
    const float dy = static_cast<float>(juce::roundToInt(e.position.y - e.mouseDownPosition.y));
    const float d = dy / static_cast<float>(getHeight()) * bpm_per_editor_height;
    // Dragging up gives a negative dy and raises the tempo: on a 400 px editor, a drag 100 px up
    // from 120 bpm gives d = -100 and 220 bpm.
    const double x = juce::jlimit(min_bpm, max_bpm, drag_start_bpm - static_cast<double>(d));
    // The fraction is cut off, so 220.7 becomes 220.
    engine.set_tempo_bpm(std::trunc(x));
}

void VoskUi::wire_patch_name()
{
    auto* name = get_kit().get_as<TextLabel>("patch_name");
    if (name == nullptr)
        return;
    name->allowed_chars = vosk_ui_actions_cpp::patch_name_chars;
    name->max_len = vosk_ui_actions_cpp::patch_name_max_len;
    // Each edit the label reports renames the patch and saves it at once.
    name->on_text_edited.connect(*this, [this](const juce::String& text) {
        engine.state()->set_patch_name(text, true);
        patch_dialogs->save_patch();
    });
}

void VoskUi::connect_undo_redo()
{
    on_mouse_down("undo", [this] { get_undo_manager()->undo_step(); });
    on_mouse_down("redo", [this] { get_undo_manager()->redo_step(); });
    // The buttons' enabled state follows every undo-manager action, and it is set once now for the
    // start.
    get_undo_manager()->_on_action.connect(*this, [this] { update_undo_redo_buttons(); });
    update_undo_redo_buttons();
}

void VoskUi::update_undo_redo_buttons()
{
    auto& undo = *get_undo_manager();
    if (auto* button = get_kit().get("undo"))
        button->setEnabled(undo.canUndo());
    if (auto* button = get_kit().get("redo"))
        button->setEnabled(undo.canRedo());
}

void VoskUi::connect_slider_selection()
{
    const auto group = get_selection_groups().get(LabeledSlider::group_name);
    // Selecting a slider in the slider group may switch the curve that the wave display shows.
    group->_the_selected._on_change.connect(*this, [this](Selectable* selected) { on_slider_selected(selected); });
}

void VoskUi::on_slider_selected(Selectable* selected)
{
    // Anything that is not a slider with a parameter, or a parameter whose id does not start with
    // crv_, leaves the display as it is.
    auto* slider = dynamic_cast<LabeledSlider*>(selected);
    if (slider == nullptr || slider->get_param() == nullptr)
        return;
    const auto param_id = slider->get_param()->def.id;
    if (! param_id.startsWith("crv_"))
        return;
    if (auto* display = get_kit().get_as<WaveDisplay>("wave_display"))
    {
        // The display gets the engine's curve for the id and the parameter itself, then repaints.
        display->curve = engine.curve(param_id);
        display->curve_param = engine.param_registry()->get_param(param_id);
        display->repaint();
    }
}

void VoskUi::show_menu_at(juce::PopupMenu menu, const juce::String& target_id)
{
    // withDeletionCheck dismisses the menu if the editor is deleted while the menu is open, so no
    // item runs on a deleted editor.
    auto options = juce::PopupMenu::Options().withDeletionCheck(*this);
    if (auto* target = get_kit().get(target_id))
        options = options.withTargetComponent(target);
    else
        log_error("uikit " + target_id + " failed");
    menu.showMenuAsync(options);
}

void VoskUi::show_patch_menu()
{
    PatchMenuActions actions;
    // The actions hold raw pointers to the dialogs the editor owns; the menu's deletion check
    // keeps them from running after the editor is gone.
    auto* dialogs = patch_dialogs.get();
    actions.save = [dialogs] { dialogs->save_patch(); };
    actions.load_patch_dialog = [dialogs] { dialogs->load_patch_dialog(); };
    actions.save_patch_as_dialog = [dialogs] { dialogs->save_patch_as_dialog(); };
    actions.load_init_patch = [dialogs] { dialogs->load_init_patch(); };
    actions.reveal_user_patches = [this] { reveal(user_patches_dir()); };
    actions.reveal_rendered_kicks = [this] { reveal(rendered_kicks_dir()); };
    actions.open_manual = [this] { open_manual(); };
    actions.reveal_packs = [this] { reveal(packs_dir()); };
    auto* packs = pack_dialogs.get();
    actions.install_pack_dialog = [packs] { packs->install_pack_dialog(); };
    actions.create_pack_dialog = [packs] { packs->create_pack_dialog(); };
    actions.load_patch_file = [dialogs](const juce::File& file) { dialogs->load_patch_file(file); };
    // The installed packs are listed afresh each time the menu opens.
    show_menu_at(PatchMenu::build(actions, list_installed_packs(packs_dir())), "patch_burger");
}

void VoskUi::step_patch(bool forward)
{
    // PatchMenu picks the file before or after the loaded patch file.
    const auto target = PatchMenu::step_target(engine.state()->loaded_patch_file, forward);
    // A file that cannot be read is reported like a failed load from the menu: otherwise the
    // arrows would seem dead, as the failed step leaves the next one aiming at the same file.
    if (is_regular_file(target.getFullPathName()))
        patch_dialogs->load_patch_file(target);
}

void VoskUi::open_manual()
{
    // The user's language code is logged before the manual opens.
    log("Detected user language code: '" + platform::user_language_code().toLowerCase() + "'");
    // An empty problem text means the launcher succeeded; any other text is shown as an error.
    const auto problem = open_user_manual(*seams.launcher);
    if (problem.isNotEmpty())
        show_error_message(problem);
}

void VoskUi::reveal(const juce::File& folder)
{
    const auto problem = seams.launcher->open(folder.getFullPathName());
    if (problem.isNotEmpty())
        show_error_message(problem);
}

void VoskUi::show_wave_source_menu(int part)
{
    auto menu = wave_source_browser->build_source_menu(wave_part(part));
    // A source menu with no items is not shown.
    if (menu.getNumItems() > 0)
        show_menu_at(std::move(menu), "wave_" + juce::String(part) + "_src");
}

void VoskUi::show_wave_burger_menu(int part)
{
    // The browser is given the part counted from 0.
    show_menu_at(wave_source_browser->build_burger_menu(part - 1, list_installed_packs(packs_dir())),
                 "wav_" + juce::String(part) + "_burger");
}

void VoskUi::export_rendered_kick()
{
    // The global qualifier calls the free export function, not this member of the same name, which
    // would call itself.
    const auto result = ::vlmr::export_rendered_kick(engine, engine.state()->get_patch_name(), *seams.drag);
    if (result.error.isNotEmpty())
        show_error_message(result.error);
}

} // namespace vlmr
