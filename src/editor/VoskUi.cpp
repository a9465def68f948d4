/*
 * Builds the editor and keeps its status labels current. The constructor makes the seams and
 * dialogs, registers the code-made components under the layout's ids, builds the kit from the
 * layout text, binds widgets to parameters and then wires the actions, so each step finds what the
 * one before made. A widget looked up by id may be missing from the layout; every lookup here
 * skips a missing one. Each timer tick reads tempo, save state, pitch and the tooltip setting from
 * the engine and shows them.
 */
#include "editor/VoskUi.h"

#include "editor/FileDropLayout.h"
#include "editor/FileExistsDialog.h"
#include "editor/PackDialogs.h"
#include "editor/PatchDialogs.h"
#include "editor/WaveDisplay.h"
#include "editor/WaveSourceBrowser.h"
#include "identifiers/SettingsKeys.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "uikit/BinaryImage.h"
#include "uikit/OGL_Layout.h"
#include "uikit/Resources.h"
#include "widgets/ImageActionButton.h"
#include "widgets/LevelDisplay.h"
#include "widgets/SvgActionButton.h"
#include "widgets/TextActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"
#include "widgets/ToolTipWidget.h"
#include "widgets/UserMessageWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vlmr
{
namespace vosk_ui_cpp
{
// The logos show their state as opacity: normal, hovered, pressed.
constexpr float logo_opacity_normal = 0.8f;
constexpr float logo_opacity_over = 0.9f;
constexpr float logo_opacity_down = 1.0f;
// The release the editor names under the logo.
constexpr const char* version_text = "1.3";

// The caller hands the new button to the kit; its SVG is taken by name from the embedded
// resources.
SvgActionButton* make_symbol_button(const char* resource_name)
{
    const auto svg = EmbeddedResources::get_named(resource_name);
    return new SvgActionButton(svg.data, svg.size);
}

// The image is loaded by name from the embedded resources.
ImageActionButton* make_logo_button(const char* resource_name)
{
    BinaryImage image;
    image.load(resource_name);
    return new ImageActionButton(image.get_image(), logo_opacity_normal, logo_opacity_over, logo_opacity_down);
}
} // namespace vosk_ui_cpp

VoskUi::VoskUi(const EngineSurface& edited, EditorSeams desktop)
    : EngineSurfaceHolder(edited),
      PluginUi(EngineSurfaceHolder::engine),
      seams(std::move(desktop))
{
    log("VoskUi ctor");
    // Seams and helpers come first: the actions wired later dereference the launcher, the chooser
    // and the dialogs.
    make_seams_and_helpers();
    register_components();
    connect_pack_drop();
    // The kit is built only after every code-made component is registered, so the layout text
    // finds them under their ids.
    get_layout_reader().build_kit(get_kit());
    apply_initial_size();
    sync_widgets();
    connect_undo_redo();
    wire_widgets();
    connect_slider_selection();
}

VoskUi::~VoskUi()
{
    log("VoskUi dtor");
    // Parameters and the state outlive the editor: none of their signals may reach it while it
    // is taken apart.
    unlink_all();
    // Drops the editor's share of the dialog here; a copy held elsewhere keeps the dialog alive.
    file_exists_dialog.reset();
}

void VoskUi::register_components()
{
    using namespace vosk_ui_cpp;
    auto& editor_kit = get_kit();
    editor_kit.add("plugin_ui", this, false);
    editor_kit.add("ogl_master", new OGL_Layout(opengl_disabled, get_channel()), true);
    editor_kit.add("main_rows", new FileDropVLayout(), true);
    editor_kit.add("undo", new TextActionButton("UNDO"), true);
    editor_kit.add("redo", new TextActionButton("REDO"), true);
    editor_kit.add("vlmr_logo", make_logo_button("vlmr_logo_png"), true);
    editor_kit.add("vosk_logo", make_symbol_button("vosk_logo_svg"), true);
    editor_kit.add("wave_display", new WaveDisplay(engine), true);
    register_symbol_buttons();
    register_widget("kavro_logo", make_logo_button("kavro_logo_png"), true);
    register_widget("level_meter", new LevelDisplay(engine.shared_peak_meter()), true);
    register_widget("user_message", new UserMessageWidget(), true);
    register_widget("tooltips", new ToolTipWidget(engine.settings()), true);
    // Makes wave_1_layout to wave_3_layout, one drop panel per part.
    for (int part = 1; part <= num_parts; ++part)
        make_wave_drop_layout("wave_" + juce::String(part) + "_layout", part);
}

void VoskUi::register_symbol_buttons()
{
    using namespace vosk_ui_cpp;
    for (int part = 1; part <= num_parts; ++part)
    {
        // These buttons use the wav_N_ prefix, while the layouts and source labels use wave_N_;
        // both must match the layout text.
        const auto prefix = "wav_" + juce::String(part);
        register_widget(prefix + "_prev", make_symbol_button("back_svg"), true);
        register_widget(prefix + "_next", make_symbol_button("next_svg"), true);
    }
    // The three wave burgers and the patch burger all draw the same symbol.
    for (const auto* burger : { "wav_1_burger", "wav_2_burger", "wav_3_burger", "patch_burger" })
        register_widget(burger, make_symbol_button("burger_menu_svg"), true);
    register_widget("patch_prev", make_symbol_button("back_svg"), true);
    register_widget("patch_next", make_symbol_button("next_svg"), true);
}

void VoskUi::sync_widgets()
{
    get_kit().bind_syncables({}, *engine.param_registry());
}

void VoskUi::wire_widgets()
{
    if (auto* version = get_kit().get_as<TextLabel>("version"))
        version->set_text(vosk_ui_cpp::version_text);
    wire_actions();
    wire_wave_parts();
    connect_patch_name_label();
}

void VoskUi::connect_patch_name_label()
{
    show_patch_name();
    // The connection belongs to the editor, so the label stops following the name when the editor
    // goes.
    engine.state()->_on_patch_name_changed.connect(*this, [this] { show_patch_name(); });
}

void VoskUi::show_patch_name()
{
    if (auto* name = get_kit().get_as<TextLabel>("patch_name"))
        name->set_text(engine.state()->get_patch_name());
}

void VoskUi::on_timer()
{
    // A host may change mute and solo without notice, so each tick compares them with what the
    // panels show.
    follow_unannounced_mute_solo();
    show_tempo();
    show_save_state();
    show_pitch();
    show_tooltip_switch();
}

void VoskUi::show_tempo()
{
    // A host may report any tempo, NaN and infinities included: the label keeps the last one
    // that makes sense, and one beyond the integers shows the largest, as the cast of a larger
    // one is undefined.
    const double bpm = engine.tempo_bpm();
    if (! std::isfinite(bpm) || bpm <= 0.0)
        return;
    // For example, a reported tempo of 3e9 bpm shows as 2147483647.
    const double shown = std::min(bpm, static_cast<double>(std::numeric_limits<int>::max()));
    if (auto* label = get_kit().get_as<TextLabel>("bpm_value"))
        label->set_text(juce::String(static_cast<int>(std::lround(shown))));
}

void VoskUi::show_save_state()
{
    auto* save = get_kit().get_as<TextActionButton>("save_patch");
    if (save == nullptr)
        return;
    // The save button's text turns red while the state has unsaved changes.
    const juce::String wanted = engine.state()->is_dirty() ? "dialog_red" : "shade5";
    // Repaints only when the colour name changes, not on every tick.
    if (save->text_clr.name == wanted)
        return;
    save->text_clr.name = wanted;
    save->repaint();
}

void VoskUi::show_pitch()
{
    if (auto* note = get_kit().get_as<TextLabel>("pitch_estimate"))
        note->set_text(engine.pitch_note_text());
    if (auto* hertz = get_kit().get_as<TextLabel>("pitch_hz"))
        hertz->set_text(engine.pitch_hz_text() + "Hz");
}

void VoskUi::show_tooltip_switch()
{
    auto* tooltips_on = get_kit().get_as<TextToggleButton>("tooltips_on");
    if (tooltips_on == nullptr)
        return;
    const bool shown = engine.settings().getBoolValue(SettingsKeys::SHOW_TOOLTIPS, SettingsKeys::SHOW_TOOLTIPS_DEFAULT);
    // Setting the switch from the settings sends no change notification, so this refresh does not
    // write the setting back.
    tooltips_on->setToggleState(shown, juce::dontSendNotification);
}
} // namespace vlmr
