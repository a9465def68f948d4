#pragma once

#include "editor/ResizeGrip.h"
#include "engine/EngineSurface.h"
#include "foundation/Logging.h"
#include "uikit/LayoutReader.h"
#include "uikit/Layoutable.h"
#include "uikit/PollTicker.h"
#include "uikit/UiKit.h"
#include "widgets/SelectionGroups.h"
#include "widgets/SharedLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{
class VlmrUndoManager;

// The engine surface lives in a base before the shell (PluginUi), so that it outlasts the shell
// and its kit, whose components keep references to it.
struct EngineSurfaceHolder
{
    explicit EngineSurfaceHolder(const EngineSurface& surface) : engine(surface) {}
    EngineSurface engine;
};

// The base of the plug-in's editor window: the kit "plugin_ui" of every component by id, the
// layout reader that builds it from the layout text, the shared look-and-feel and UI font, the
// selection groups, the window size rules and a 50 ms tick on the editors' shared clock. A derived
// editor registers what it makes in code, lets the reader build the kit, calls apply_initial_size
// and then sync_widgets.
// Message thread only; the host may destroy it at any moment. It reaches the engine through the
// surface alone, which must outlive it.
class PluginUi : public juce::AudioProcessorEditor, public Layoutable, private PollTicker::Client, public Logging
{
public:
    static constexpr int reference_height = 800;
    static constexpr int tick_interval_ms = 50;
    static constexpr float min_scale = 0.25f;
    static constexpr float max_scale = 4.0f;

    explicit PluginUi(EngineSurface& engine);
    ~PluginUi() override;

    // UiKit::add on the editor's kit; with owned the kit destroys the component.
    void register_widget(const juce::String& id, juce::Component* component, bool owned);
    // Resize limits, aspect ratio and first size; once the kit is built, before the binding pass.
    void apply_initial_size();

    // Logs the text as an error and shows it in the message line.
    void show_error_message(const juce::String& text);
    // Logs the text and shows it in the message line.
    void show_info_message(const juce::String& text);

    // Where the layout is drawn: the largest area of its aspect ratio that the editor's size
    // holds, centred. The constrainer asks a resizing host for sizes of that aspect, but a host
    // may set any size all the same; the rest is left in the panel colour.
    juce::Rectangle<int> get_content_bounds() const;

    // The user area of the display that holds the screen area, or a 1920 x 1080 screen's when no
    // display does.
    static juce::Rectangle<int> user_area_around(juce::Rectangle<int> screen_area);
    const ResizeGrip& get_grip() const noexcept { return grip; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

    virtual bool on_key_pressed(const juce::KeyPress& key);
    // Binds the kit's widgets to the parameters.
    virtual void sync_widgets() = 0;
    virtual void on_timer() {}

    UiKit& get_kit() noexcept { return kit; }
    LayoutReader& get_layout_reader() noexcept { return layout_reader; }
    EngineSurface& get_engine() const noexcept { return surface; }
    VlmrUndoManager* get_undo_manager() const noexcept { return undo_manager; }
    SelectionGroups& get_selection_groups() noexcept { return selection_groups; }
    bool is_initial_size_applied() const noexcept { return initial_size_applied; }

    // DISABLE_OPEN_GL as it was when the editor opened.
    const bool opengl_disabled;

private:
    void poll() override;
    void set_size_limits();
    void place_grip(juce::Rectangle<int> content, float corner_size);
    void remember_scale(int content_height);
    // The editor's colours are read before anything that resolves one, the look-and-feel first.
    static SharedLookAndFeel::Handle read_colours_and_share_look();

    // First member, so that every component of the editor is gone before the look-and-feel
    // they draw with.
    SharedLookAndFeel::Handle look_and_feel;
    // Before the reader, whose slider makers keep a pointer to it.
    SelectionGroups selection_groups;
    LayoutReader layout_reader;
    UiKit kit { "plugin_ui" };
    EngineSurface& surface;
    VlmrUndoManager* const undo_manager;
    bool initial_size_applied = false;
    // The one resize handle: the framework's corner would sit in the editor's corner, away from
    // the layout's drawn grip whenever a host frame letterboxes the layout.
    ResizeGrip grip { *this };

    JUCE_DECLARE_NON_COPYABLE(PluginUi)
};
} // namespace vlmr
