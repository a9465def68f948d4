#include "content/PackFile.h"
#include "content/PackInstaller.h"
#include "content/WavePartFolders.h"
#include "editor/FileDropLayout.h"
#include "editor/SampleDrop.h"
#include "editor/VoskUi.h"
#include "editor/WavePartColours.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "identifiers/SettingsKeys.h"
#include "state/PluginParam.h"
#include "state/VlmrUndoManager.h"
#include "widgets/SvgActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"

#include <utility>

namespace vlmr
{
namespace vosk_ui_wave_parts_cpp
{
bool combines_solos(juce::ModifierKeys mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}
} // namespace vosk_ui_wave_parts_cpp

std::shared_ptr<WaveState> VoskUi::wave_part(int part) const
{
    return engine.wave_part(part - 1);
}

void VoskUi::wire_wave_parts()
{
    for (int part = 1; part <= num_parts; ++part)
    {
        connect_wave_source_label(part, "wave_" + juce::String(part) + "_src");
        for (const auto& param : { engine.mute_param(part - 1), engine.solo_param(part - 1) })
            param->value->_on_value01_changed.connect(*this, [this](float) { on_mute_solo_changed(); });
        wire_solo(part);
    }
    const std::pair<const char*, std::pair<int, int>> copies[] = { { "wave1_wave2", { 1, 2 } },
                                                                   { "wave2_wave1", { 2, 1 } },
                                                                   { "wave2_wave3", { 2, 3 } },
                                                                   { "wave3_wave2", { 3, 2 } } };
    for (const auto& [button_id, parts] : copies)
        if (auto* button = get_kit().get_layoutable(button_id))
            button->get_observer()._on_mouse_down.connect(
                *this, [this, from = parts.first, to = parts.second] { copy_wave_source(from, to); });
    // The layout text colours every panel as audible; a patch with a muted or soloed part must
    // look right from the first paint.
    on_mute_solo_changed();
}

void VoskUi::wire_solo(int part)
{
    if (auto* solo = get_kit().get_layoutable("wv" + juce::String(part) + "_solo"))
    {
        auto& solo_mouse = solo->get_observer();
        solo_mouse.mouse_down.connect(*this,
                                      [this, part](const juce::MouseEvent& e) { make_solo_exclusive(part, e.mods); });
        // A press that ends away from the switch toggles nothing and must not end other solos
        // later.
        solo_mouse._on_mouse_up.connect(*this, [this] { end_solo_click(); });
    }
    engine.solo_param(part - 1)->value->_on_value01_changed.connect(*this,
                                                                    [this, part](float) { on_solo_changed(part); });
}

void VoskUi::on_mute_solo_changed()
{
    // A plug-in's editor may be built and destroyed on the host's thread while that thread
    // holds the message manager's lock (the framework's own message thread runs until the
    // host's run loop takes over); only a call without the lock is a fault.
    if (! juce::MessageManager::existsAndIsLockedByCurrentThread())
        log_error("on_mute_solo_changed called outside MT");
    shown_mute_solo = current_mute_solo();
    for (int part = 1; part <= num_parts; ++part)
        colour_wave_part(part);
}

VoskUi::MuteSolo VoskUi::current_mute_solo() const
{
    MuteSolo now {};
    for (int part = 0; part < num_parts; ++part)
    {
        now[static_cast<size_t>(part)] = engine.mute_param(part)->is_on();
        now[static_cast<size_t>(num_parts) + static_cast<size_t>(part)] = engine.solo_param(part)->is_on();
    }
    return now;
}

void VoskUi::follow_unannounced_mute_solo()
{
    // A host may set these switches from its own thread without any notice reaching the
    // editor (they are not automatable, so their changes are not announced off the message
    // thread); the tick catches what the signals missed.
    if (current_mute_solo() == shown_mute_solo)
        return;
    on_mute_solo_changed();
    show_mute_solo_switches();
}

void VoskUi::show_mute_solo_switches()
{
    // Silently: the switches' syncers would otherwise write the value back as a user edit.
    for (int part = 1; part <= num_parts; ++part)
        for (const auto& [kind, param] :
             { std::pair { "_mute", engine.mute_param(part - 1) }, std::pair { "_solo", engine.solo_param(part - 1) } })
            if (auto* button = get_kit().get_as<TextToggleButton>("wv" + juce::String(part) + kind))
                button->setToggleState(param->is_on(), juce::dontSendNotification);
}

void VoskUi::colour_wave_part(int part)
{
    const auto wave = wave_part(part);
    const bool audible = engine.is_wave_audible(part - 1);
    for (const auto& colour : wave_part_colours(part, audible, engine.any_solo(), wave->source_file_exists()))
        set_colour(colour.widget_id, colour.attribute, colour.colour);
}

void VoskUi::set_colour(const juce::String& widget_id, const juce::String& attribute, const juce::String& colour_name)
{
    auto* widget = get_kit().get_layoutable(widget_id);
    auto* name = widget != nullptr ? widget->find_string_attribute(attribute) : nullptr;
    if (name == nullptr || *name == colour_name)
        return;
    *name = colour_name;
    // A symbol button draws prepared copies of its symbol, which must be recoloured.
    if (auto* symbol = dynamic_cast<SvgActionButton*>(&widget->get_component()))
        symbol->update_images();
    widget->get_component().repaint();
}

// The decision is taken at the mouse-down, where the modifiers are known; the other solos end
// once the click has changed this solo, inside the click's own undo step, so that one undo
// restores every solo as it was before the click. They end at the mouse-up, after the button's
// own handling: the change notice itself arrives while the framework holds the clicked
// parameter's listener lock, and changing another parameter there would take two such locks in
// either order.
void VoskUi::make_solo_exclusive(int part, juce::ModifierKeys mods)
{
    exclusive_solo_part = vosk_ui_wave_parts_cpp::combines_solos(mods) ? 0 : part;
}

void VoskUi::on_solo_changed(int part)
{
    if (exclusive_solo_part != part)
        return;
    exclusive_solo_part = 0;
    solo_click_changed_part = part;
}

void VoskUi::end_solo_click()
{
    exclusive_solo_part = 0;
    const int part = std::exchange(solo_click_changed_part, 0);
    if (part == 0)
        return;
    reset_other_solos(part);
    // Into the click's step now, before anything else can open a new one.
    get_undo_manager()->end_transaction();
}

void VoskUi::reset_other_solos(int part)
{
    for (int other = 1; other <= num_parts; ++other)
    {
        if (other == part)
            continue;
        auto& solo = *engine.solo_param(other - 1)->value;
        solo.begin_gesture();
        solo.set_value01_undoable(solo.get_default_value01());
        solo.end_gesture();
    }
}

void VoskUi::copy_wave_source(int source_part, int destination_part)
{
    const auto source = wave_part(source_part);
    if (source->source_file_exists())
        wave_part(destination_part)->load_file(source->get_source_path());
}

void VoskUi::connect_wave_source_label(int part, const juce::String& label_id)
{
    show_wave_source_name(part, label_id);
    wave_part(part)->_on_source_changed.connect(*this,
                                                [this, part, label_id] { show_wave_source_name(part, label_id); });
}

void VoskUi::show_wave_source_name(int part, const juce::String& label_id)
{
    const auto wave = wave_part(part);
    if (auto* label = get_kit().get_as<TextLabel>(label_id))
    {
        label->set_text(wave->get_source_name());
        const bool bright = engine.is_wave_audible(part - 1) && wave->source_file_exists();
        label->text_clr.name = bright ? "text_normal" : "shade4";
        label->repaint();
    }
    remember_source_folder(wave->get_source_file());
}

void VoskUi::remember_source_folder(const juce::File& source)
{
    if (source == juce::File())
        return;
    const auto folder = source.getParentDirectory();
    if (! WavePartFolders::holds_audio_file(folder))
        return;
    auto& settings = engine.settings();
    const auto history = settings.getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS);
    settings.setValue(SettingsKeys::RECENTLY_USED_WAV_DIRS,
                      WavePartFolders::with_folder_first(history, folder.getFullPathName()));
    settings.saveIfNeeded();
}

void VoskUi::make_wave_drop_layout(const juce::String& layout_id, int part)
{
    auto* layout = new FileDropVLayout();
    get_kit().add(layout_id, layout, true);
    layout->is_interested = &VoskUi::is_wave_drag;
    // The handler shares the part, which thus lives as long as its drop target.
    layout->on_files_dropped = [this, wave = wave_part(part)](const juce::StringArray& paths) {
        drop_on_wave_part(*wave, paths);
    };
}

bool VoskUi::is_wave_drag(const juce::StringArray& paths)
{
    return ! paths.isEmpty() && is_sample_drop(paths[0]);
}

void VoskUi::drop_on_wave_part(WaveState& part, const juce::StringArray& paths)
{
    if (is_wave_drag(paths))
        part.load_file(paths[0]);
}

void VoskUi::connect_pack_drop()
{
    if (auto* main_rows = get_kit().get_as<FileDropVLayout>("main_rows"))
    {
        main_rows->is_interested = &VoskUi::is_pack_drag;
        main_rows->on_files_dropped = [this](const juce::StringArray& paths) { drop_pack_files(paths); };
    }
}

bool VoskUi::is_pack_drag(const juce::StringArray& paths)
{
    return ! paths.isEmpty() && juce::File::isAbsolutePath(paths[0]) && is_pack_file(juce::File(paths[0]));
}

void VoskUi::drop_pack_files(const juce::StringArray& paths)
{
    if (! is_pack_drag(paths))
        return;
    const juce::File zip(paths[0]);
    const auto error = PackInstaller(packs_dir()).install(zip);
    if (error.isNotEmpty())
        show_error_message(error);
    else
        show_info_message("Installed pack " + pack_name_of(zip));
}
} // namespace vlmr
