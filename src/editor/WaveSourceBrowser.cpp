/*
 * Builds the popup menus a wave part uses to pick its sample, and runs their actions: sibling
 * files of the current source, recently used and factory folders, installed packs, a file dialog,
 * stepping to the neighbouring file, resetting the part's parameters and zooming the display to
 * the kick. Menu callbacks hold a weak reference to the browser, so a menu picked after the
 * browser is gone does nothing. Loads go through the part's WaveState, and parameter changes
 * through the registry inside named undo transactions.
 */
#include "editor/WaveSourceBrowser.h"

#include "content/FileUtils.h"
#include "editor/MenuSeparators.h"
#include "engine/EngineSurface.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "identifiers/SettingsKeys.h"
#include "state/FloatValue.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/VlmrUndoManager.h"
#include "widgets/LookAndFeel.h"

namespace vlmr
{

const juce::StringArray WaveSourceBrowser::part_names { "Transient", "Body", "Tail" };

namespace wave_source_browser_cpp
{
// Samples after the last audible one that the automatic zoom keeps in view.
constexpr double zoom_room_samples = 1000.0;
// Below this a sample counts as silent for the automatic zoom.
constexpr float audible_threshold = 1e-20f;

juce::StringArray sorted_audio_files(const juce::File& folder)
{
    return list_matching_files(folder, false, audio_file_extensions());
}

// The file name without its extension; a name whose only dot leads it stays whole.
juce::String sample_item_text(const juce::String& path)
{
    // Both separators are stripped, so Windows and POSIX paths give the bare file name.
    const auto name = path.fromLastOccurrenceOf("\\", false, false).fromLastOccurrenceOf("/", false, false);
    const int dot = name.lastIndexOfChar('.');
    return dot > 0 ? name.substring(0, dot) : name;
}

juce::String last_path_part(const juce::String& path)
{
    return path.fromLastOccurrenceOf("\\", false, false).fromLastOccurrenceOf("/", false, false);
}
} // namespace wave_source_browser_cpp

WaveSourceBrowser::WaveSourceBrowser(EngineSurface& edited_engine, FileChooserSeam& file_chooser)
    : engine(edited_engine),
      registry(*edited_engine.param_registry()),
      undo(edited_engine.undo_history()),
      settings(edited_engine.settings()),
      chooser(file_chooser)
{}

WaveSourceBrowser::~WaveSourceBrowser() = default;

juce::PopupMenu WaveSourceBrowser::build_source_menu(const std::shared_ptr<WaveState>& wave)
{
    juce::PopupMenu menu;
    const auto current = wave->get_source_path();
    // A relative or empty source has no folder to browse, so the menu stays empty.
    if (! juce::File::isAbsolutePath(current))
        return menu;
    for (const auto& path : wave_source_browser_cpp::sorted_audio_files(juce::File(current).getParentDirectory()))
        menu.addItem(LookAndFeel::literal_menu_text(wave_source_browser_cpp::sample_item_text(path)), true, false,
                     [wave, current, path] {
                         if (path != current)
                             wave->load_file(path);
                     });
    return menu;
}

juce::StringArray WaveSourceBrowser::merged_folder_list(int& factory_count) const
{
    juce::StringArray folders;
    folders.addLines(settings.getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS));
    // The history is capped before the factory folders go in, and again after each insert.
    folders.removeRange(max_history_folders, folders.size());
    const auto factory = list_subfolders_sorted(common_data_dir().getChildFile("Samples"));
    for (const auto& folder : factory)
    {
        folders.removeString(folder);
        // Each factory folder is taken out of the history and then put at the front, so it is
        // never listed twice. The factory folders end up in reverse order: recent [A, B] with
        // factory [F1, F2] gives [F2, F1, A, B].
        folders.insert(0, folder);
        folders.removeRange(max_history_folders, folders.size());
    }
    // Callers rely on the first factory_count entries being the factory folders.
    factory_count = factory.size();
    return folders;
}

void WaveSourceBrowser::add_folder_items(juce::PopupMenu& menu, const std::shared_ptr<WaveState>& wave)
{
    int factory_count = 0;
    const auto folders = merged_folder_list(factory_count);
    // The reset item is offered only when there are history entries beyond the factory folders.
    if (factory_count < folders.size())
    {
        menu.addItem("RESET FOLDER HISTORY", [self = juce::WeakReference<WaveSourceBrowser>(this)] {
            if (self != nullptr)
                self->reset_folder_history();
        });
        add_separator_after_item(menu);
    }
    juce::StringArray shown;
    for (int i = 0; i < folders.size(); ++i)
    {
        // The separator marks where the history begins, even when the folder at that index is
        // skipped below.
        if (i == factory_count)
            add_separator_after_item(menu);
        const auto& folder = folders[i];
        // Folders that have since been deleted or moved stay in the history but are not shown.
        if (! juce::File::isAbsolutePath(folder) || ! juce::File(folder).isDirectory())
            continue;
        const auto text = wave_source_browser_cpp::last_path_part(folder).toUpperCase();
        // Two folders with the same last name, in any letter case, show once, the first one listed
        // winning.
        if (shown.contains(text))
            continue;
        shown.add(text);
        menu.addItem(LookAndFeel::literal_menu_text(text),
                     [self = juce::WeakReference<WaveSourceBrowser>(this), folder, wave] {
                         if (self != nullptr)
                             self->load_first_sample_of_folder(folder, *wave);
                     });
    }
}

juce::PopupMenu WaveSourceBrowser::build_burger_menu(int part, const juce::Array<PackInfo>& installed_packs)
{
    juce::PopupMenu menu;
    const auto wave = engine.wave_part(part);
    // An unknown part gives an empty menu rather than items that act on nothing.
    if (wave == nullptr)
        return menu;
    const auto self = juce::WeakReference<WaveSourceBrowser>(this);
    menu.addItem("OPEN FILE ... ", [self, wave] {
        if (self != nullptr)
            self->open_audio_file_dialog(wave);
    });
    menu.addItem("INIT " + part_names[part].toUpperCase(), [self, part] {
        if (self != nullptr)
            self->init_wave_part(part);
    });
    add_separator_after_item(menu);
    add_folder_items(menu, wave);
    if (! installed_packs.isEmpty())
        add_separator_after_item(menu);
    for (const auto& pack : installed_packs)
    {
        // A pack's samples for a part live in <pack folder>/Samples/<Transient|Body|Tail>.
        const auto folder =
            juce::File(pack.folder).getChildFile("Samples").getChildFile(part_names[part]).getFullPathName();
        menu.addItem(LookAndFeel::literal_menu_text(pack.name.toUpperCase()), [self, folder, wave] {
            if (self != nullptr)
                self->load_first_sample_of_folder(folder, *wave);
        });
    }
    return menu;
}

void WaveSourceBrowser::open_audio_file_dialog(const std::shared_ptr<WaveState>& wave)
{
    const auto current = wave->get_source_path();
    juce::StringArray patterns;
    for (const auto& extension : audio_file_extensions())
        patterns.add("*" + extension);
    FileChooserRequest request;
    request.title = "Open Audio File";
    request.start = juce::File::isAbsolutePath(current) ? juce::File(current) : juce::File();
    // The filter lists every known extension as "*.ext", separated by semicolons.
    request.filters = patterns.joinIntoString(";");
    request.mode = FileChooserRequest::Mode::open_file;
    chooser.choose(request, [self = juce::WeakReference<WaveSourceBrowser>(this), wave,
                             current](const juce::Array<juce::File>& chosen) {
        if (self == nullptr || chosen.isEmpty())
            return;
        const auto path = chosen.getFirst().getFullPathName();
        // A cancelled dialog, a path that is not a regular file and the file already loaded all
        // leave the part alone.
        if (is_regular_file(path) && path != current)
            wave->load_file(path);
    });
}

void WaveSourceBrowser::load_first_sample_of_folder(const juce::String& folder, WaveState& wave)
{
    if (! juce::File::isAbsolutePath(folder))
        return;
    const auto files = wave_source_browser_cpp::sorted_audio_files(juce::File(folder));
    // The first file in sorted order is loaded; an empty folder changes nothing.
    if (! files.isEmpty() && is_regular_file(files[0]))
        wave.load_file(files[0]);
}

void WaveSourceBrowser::step_sample(WaveState& wave, int step)
{
    const auto current = wave.get_source_path();
    // step_file picks the neighbouring audio file, +1 next and -1 previous. Loading happens only
    // if that gives a different, existing file.
    const auto target = step_file(current, audio_file_extensions(), step);
    if (target != current && is_regular_file(target))
        wave.load_file(target);
}

void WaveSourceBrowser::next_sample(WaveState& wave)
{
    step_sample(wave, 1);
}

void WaveSourceBrowser::previous_sample(WaveState& wave)
{
    step_sample(wave, -1);
}

void WaveSourceBrowser::init_wave_part(int part)
{
    // part is zero-based here (0 Transient), while the parameter names count from 1.
    if (part < 0 || part >= part_names.size())
        return;
    undo.begin_transaction("Init " + part_names[part]);
    const auto prefix = "wave_" + juce::String(part + 1) + "_";
    // Each reset is its own gesture, so a host sees a full edit; a parameter missing from the
    // registry is skipped.
    for (const auto* name : { "gain", "offset", "phase", "pitch" })
        if (const auto param = registry.get_param(prefix + name))
        {
            auto& value = *param->value;
            value.begin_gesture();
            value.set_value01_undoable(value.get_default_value01());
            value.end_gesture();
        }
}

void WaveSourceBrowser::reset_folder_history()
{
    // An empty string clears the history; saveIfNeeded writes it out at once.
    settings.setValue(SettingsKeys::RECENTLY_USED_WAV_DIRS, juce::String());
    settings.saveIfNeeded();
}

void WaveSourceBrowser::set_wave_zoom()
{
    // The kick carries the rate it was rendered at, so samples and rate always belong together.
    const auto kick = engine.latest_kick();
    const auto zoom = registry.get_param("wd_zoom");
    if (kick == nullptr || kick->samples == nullptr || zoom == nullptr || ! (kick->sample_rate > 0.0))
        return;
    const auto& samples = *kick->samples;
    int audible = samples.size();
    // Trailing samples at or below the threshold are trimmed. A kick that is silent throughout
    // leaves the zoom as it is.
    while (audible > 0 && std::abs(samples[audible - 1]) <= wave_source_browser_cpp::audible_threshold)
        --audible;
    if (audible == 0)
        return;
    // Example: 43100 audible samples at 44100 Hz give (43100 + 1000) / 44100 = 1.0 s.
    const auto seconds = static_cast<float>((audible + wave_source_browser_cpp::zoom_room_samples) / kick->sample_rate);
    const auto& range = zoom->value->get_range();
    // This inverts WaveMapping::span_for_zoom, so the display shows that many seconds, within the
    // zoom range.
    const auto value = juce::jlimit(range.start, range.end, range.start + range.end - seconds);
    undo.begin_transaction("Auto Zoom");
    zoom->value->set_value01_undoable(range.convertTo0to1(range.snapToLegalValue(value)));
}

} // namespace vlmr
