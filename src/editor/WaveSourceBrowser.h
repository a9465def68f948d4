#pragma once

#include "content/PackList.h"
#include "editor/FileChooserSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
class EngineSurface;
class ParamRegistry;
class VlmrUndoManager;
class WaveState;

// How each wave part picks its sample: the menu of the current sample's siblings, the part's
// burger menu (open a file, reset the part, folders from the history, the factory and the packs),
// previous and next, and the file chooser; and the automatic zoom
// that fits the display to the kick. Message thread only; owned by the editor. Menu actions and
// chooser answers do nothing once it is gone.
class WaveSourceBrowser
{
public:
    // Names of the parts in menus and pack folders, by part index 0..2.
    static const juce::StringArray part_names;
    static constexpr int max_history_folders = 10;

    WaveSourceBrowser(EngineSurface& engine, FileChooserSeam& chooser);
    ~WaveSourceBrowser();

    // One item per audio file beside the part's current source; empty when there is none.
    juce::PopupMenu build_source_menu(const std::shared_ptr<WaveState>& wave);
    // The burger menu of part 0..2, with the installed packs in the order given.
    juce::PopupMenu build_burger_menu(int part, const juce::Array<PackInfo>& installed_packs);

    void open_audio_file_dialog(const std::shared_ptr<WaveState>& wave);
    void load_first_sample_of_folder(const juce::String& folder, WaveState& wave);
    void next_sample(WaveState& wave);
    void previous_sample(WaveState& wave);
    // Resets the part's gain, offset, phase and pitch in one undo step.
    void init_wave_part(int part);
    void reset_folder_history();
    // Zooms the wave display to the newest kick's last audible sample plus a little room.
    void set_wave_zoom();

private:
    void step_sample(WaveState& wave, int step);
    juce::StringArray merged_folder_list(int& factory_count) const;
    void add_folder_items(juce::PopupMenu& menu, const std::shared_ptr<WaveState>& wave);

    EngineSurface& engine;
    ParamRegistry& registry;
    VlmrUndoManager& undo;
    juce::PropertiesFile& settings;
    FileChooserSeam& chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE(WaveSourceBrowser)
    JUCE_DECLARE_NON_COPYABLE(WaveSourceBrowser)
};

} // namespace vlmr
