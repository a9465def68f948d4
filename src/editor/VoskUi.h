#pragma once

#include "editor/ExternalDrag.h"
#include "editor/FileChooserSeam.h"
#include "editor/PluginUi.h"
#include "engine/EngineSurface.h"
#include "foundation/Launcher.h"

#include <array>
#include <functional>
#include <memory>

namespace vlmr
{
class FileExistsDialog;
class PackDialogs;
class PatchDialogs;
class Selectable;
class WaveSourceBrowser;
class WaveState;

// The editor's ways out to the desktop: file choosers, the opener of files, folders and web
// pages, and the drag of a file out of the editor. Null members get the real ones; tests give
// their own.
struct EditorSeams
{
    std::unique_ptr<FileChooserSeam> chooser;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<ExternalDrag> drag;
};

// The product's editor: the shell with the components code makes (root layout, drop panels, wave
// display, logos, symbol buttons, meter, message and tooltip lines) registered under the ids the
// layout text places, the kit built from that text, every widget that names a parameter bound to
// it, the three wave-part panels kept in step with mute, solo and their sources, and the status
// widgets refreshed on the shell's tick.
// Message thread only; mute and solo changes made on a host thread reach it through the message
// thread. The host may destroy it at any moment: every connection it makes ends with it.
class VoskUi : private EngineSurfaceHolder, public PluginUi
{
public:
    static constexpr int num_parts = 3;

    explicit VoskUi(const EngineSurface& engine, EditorSeams seams = {});
    ~VoskUi() override;

    void sync_widgets() override;
    // The status refresh: tempo, unsaved changes, pitch estimate, tooltip switch.
    void on_timer() override;

    // Wave-part panels; parts are numbered 1 to 3 (TRANSIENT, BODY, TAIL).
    // Colours every panel widget by whether its part sounds under mute and solo.
    void on_mute_solo_changed();
    // Recolours the panels and sets the switches when the values differ from what the panels
    // show: a host may change them without any notice.
    void follow_unannounced_mute_solo();
    // A plain mouse-down on a solo switch makes that solo exclusive: the other solos go off in
    // the same undo step as the click's own change. Shift, Ctrl or Alt let solos combine.
    void make_solo_exclusive(int part, juce::ModifierKeys mods);
    // Reloads the source part's sample file into the destination part; a missing or unreadable
    // file changes nothing.
    void copy_wave_source(int source_part, int destination_part);
    // Shows the part's source name in the label now and whenever the part takes a new source.
    void connect_wave_source_label(int part, const juce::String& label_id);
    void show_wave_source_name(int part, const juce::String& label_id);

    // Drop targets. A wave part takes an existing file that is not a zip, and loads it as its
    // sample; a file that does not load changes nothing.
    static bool is_wave_drag(const juce::StringArray& paths);
    void drop_on_wave_part(WaveState& part, const juce::StringArray& paths);
    // A pack file dropped anywhere on the editor is installed; the first path counts.
    static bool is_pack_drag(const juce::StringArray& paths);
    void drop_pack_files(const juce::StringArray& paths);

    // Widget actions.
    // The one file-exists dialog of this editor, made on first use.
    void show_file_exists_dialog(const juce::File& file, std::function<void(const juce::File&)> write);
    void show_patch_menu();
    void step_patch(bool forward);
    void open_manual();
    // Opens a folder in the desktop's file browser; a failure goes to the message line.
    void reveal(const juce::File& folder);
    void show_wave_source_menu(int part);
    void show_wave_burger_menu(int part);
    // The newest kick into the rendered-kicks folder and, once the file is complete, dragged out.
    void export_rendered_kick();
    void update_undo_redo_buttons();
    void on_slider_selected(Selectable* selected);

    PatchDialogs& get_patch_dialogs() noexcept { return *patch_dialogs; }
    PackDialogs& get_pack_dialogs() noexcept { return *pack_dialogs; }
    WaveSourceBrowser& get_wave_source_browser() noexcept { return *wave_source_browser; }
    // -1 outside a tempo drag.
    double get_drag_start_bpm() const noexcept { return drag_start_bpm; }

private:
    void register_components();
    void register_symbol_buttons();
    void make_wave_drop_layout(const juce::String& layout_id, int part);
    void connect_pack_drop();
    void make_seams_and_helpers();
    void wire_widgets();
    void connect_undo_redo();
    void connect_slider_selection();
    void wire_actions();
    void wire_wave_source_actions(int part);
    void wire_tempo();
    void wire_patch_name();
    void wire_switches();
    void on_mouse_down(const juce::String& widget_id, std::function<void()> action);
    void start_tempo_drag();
    void drag_tempo(const juce::MouseEvent& e);
    void show_menu_at(juce::PopupMenu menu, const juce::String& target_id);
    void connect_patch_name_label();
    void show_patch_name();
    void wire_wave_parts();
    void wire_solo(int part);
    void on_solo_changed(int part);
    void show_mute_solo_switches();
    void end_solo_click();
    void reset_other_solos(int part);
    void colour_wave_part(int part);
    void set_colour(const juce::String& widget_id, const juce::String& attribute, const juce::String& colour_name);
    void remember_source_folder(const juce::File& source);
    std::shared_ptr<WaveState> wave_part(int part) const;

    void show_tempo();
    void show_save_state();
    void show_pitch();
    void show_tooltip_switch();

    // The part whose solo click is under way and should end the other solos; 0 for none.
    int exclusive_solo_part = 0;
    // The part whose solo that click has changed, waiting for the mouse-up; 0 for none.
    int solo_click_changed_part = 0;
    // The three mutes, then the three solos, as the panels show them.
    using MuteSolo = std::array<bool, 2 * static_cast<std::size_t>(num_parts)>;
    MuteSolo current_mute_solo() const;
    MuteSolo shown_mute_solo {};
    double drag_start_bpm = -1.0;

    EditorSeams seams;
    std::unique_ptr<PatchDialogs> patch_dialogs;
    std::unique_ptr<WaveSourceBrowser> wave_source_browser;
    std::unique_ptr<PackDialogs> pack_dialogs;
    std::shared_ptr<FileExistsDialog> file_exists_dialog;

    JUCE_DECLARE_NON_COPYABLE(VoskUi)
};
} // namespace vlmr
