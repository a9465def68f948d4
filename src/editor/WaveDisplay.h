#pragma once

#include "editor/WaveMapping.h"
#include "foundation/Signal.h"
#include "modulation/VoskCurve.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/PollTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vlmr
{
class EngineSurface;
class ParamRegistry;
class PluginParam;
class VlmrUndoManager;
class VoskFadeConverter;

// The large panel that shows the rendered kick: its waveform over a zoomed and skewed span, the
// TRANSIENT, BODY and TAIL weights as fade curves over tinted areas, the fade-out envelope, the
// three fade handles, the selected point curve, a time ruler and a marker one beat after the
// start. The waveform and fade paths are built only when the size, the render, the zoom or the
// skew change; a 50 ms tick on the editors' shared clock compares a few numbers and repaints on
// change.
// The mouse edits the fades (left-right the position, up-down the length), zoom and skew (on the
// ruler) and the points of the shown curve, each gesture one named undo step; an audio file
// dragged over a third of the display is offered to the part of that third.
// Message thread only; the engine surface must outlive it.
class WaveDisplay : public juce::Component,
                    public Layoutable,
                    public juce::FileDragAndDropTarget,
                    private PollTicker::Client
{
public:
    static constexpr int refresh_interval_ms = 50;

    // Drags open their undo steps in the engine's undo history.
    explicit WaveDisplay(const EngineSurface& engine_surface);

    void paint(juce::Graphics& g) override;
    void resized() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // The help text for the mouse position; tooltip_at answers for any position.
    juce::String get_tooltip() override;
    juce::String tooltip_at(juce::Point<int> position) const;

    // The tree index of the shown curve's point under the position, -1 for none.
    int hit_test_point(juce::Point<int> position) const;
    // The curve point a position stands for, after taking the curve's offset away.
    VoskCurve::Point pixel_to_point(juce::Point<int> position) const;

    // The curve the selected curve slider edits and that slider's parameter, whose value is the
    // curve's offset; either empty means no curve is shown.
    std::shared_ptr<VoskCurve> curve;
    std::shared_ptr<PluginParam> curve_param;

    // Asked for by a double-click on the ruler, before the skew is set to its middle.
    std::function<void()> on_auto_zoom;
    // The dropped paths and the part (0 TRANSIENT, 1 BODY, 2 TAIL) of the third they fell on.
    Signal<juce::StringArray, int> _on_files_dropped;

    // The mapping of the last path build, for tests and for the mouse editing.
    const WaveMapping& get_mapping() const noexcept { return mapping; }

    float grab_h = 0.1f;
    float wave_thick = 2.0f;
    float curve_dot_size = 0.05f;
    float dot_thick = 2.0f;
    float curve_thick = 1.0f;
    float fade_thick = 3.0f;
    float grab_thick = 3.0f;
    float bottom_h = 0.1f;
    float next_beat_thick = 1.0f;
    NamedColour wave_clr { "wave_clr" };
    NamedColour ruler_back_clr { "shade5" };
    NamedColour ruler_tick_clr { "shade9" };
    NamedColour next_beat_clr { "red" };
    NamedColour fade_grab_clr { "fade_grab_clr" };

private:
    // The paths of one build, in the order they are named.
    enum PathIndex
    {
        waveform = 0,
        transient_curve,
        body_curve,
        tail_curve,
        transient_area,
        body_area,
        tail_area,
        fade_out_envelope,
        num_paths
    };

    struct Fades
    {
        float c1, l1, c2, l2, co, lo; // seconds
    };

    // What the kick's layer was drawn with; any difference draws it anew.
    struct LayerKey
    {
        float scale = 0.0f; // physical pixels per logical pixel
        bool clip_lines = false;
        float wave_thick = 0.0f;
        float fade_thick = 0.0f;
        std::array<juce::uint32, 6> colours {};

        bool operator!=(const LayerKey& other) const noexcept;
    };

    void poll() override;
    void register_attributes();
    void rebuild_paths();
    void update_mapping();
    Fades read_fades() const;
    void close_areas(const Fades& fades);
    int current_render_id() const;
    float ruler_height() const noexcept;
    float handle_size() const noexcept;

    void stroke(juce::Graphics& g, const juce::Path& path, float thickness) const;
    LayerKey layer_key_for(float scale);
    void paint_kick_layer(juce::Graphics& g);
    void draw_kick_layer(const LayerKey& key);
    void paint_clip_lines(juce::Graphics& g);
    void paint_parts(juce::Graphics& g);
    void draw_handle(juce::Graphics& g, float x, juce::Colour colour) const;
    void remember_painted_state();
    void paint_curve(juce::Graphics& g);
    void paint_ruler(juce::Graphics& g);
    void paint_drop_zone(juce::Graphics& g);
    bool curve_changed() const;

    float current_curve_offset() const;
    float handle_centre(int handle) const;
    juce::Rectangle<int> handle_square(int handle) const;
    juce::Rectangle<int> handle_hit_area(int handle) const;
    juce::Rectangle<float> ruler_band() const;
    bool has_editable_curve() const noexcept { return curve != nullptr && curve_param != nullptr; }
    std::optional<float> beat_seconds() const;
    void begin_fade_drag(int handle);
    void drag_fade(const juce::MouseEvent& e);
    void end_fade_drag();
    void begin_scale_drag();
    void drag_scale(const juce::MouseEvent& e);
    void end_scale_drag();
    void update_drop_zone(int x);
    juce::String curve_tooltip() const;

    const EngineSurface& engine;
    VlmrUndoManager* const undo;
    const std::shared_ptr<VoskFadeConverter> fade_converter;
    const std::shared_ptr<PluginParam> skew_param, zoom_param, fade_1_length, fade_2_length, fade_out_center,
        fade_out_length, clip_on;

    WaveMapping mapping;
    float zoom_value = 1.0f;
    float curve_offset = 0.0f;
    std::array<juce::Path, num_paths> paths;
    // The waveform, clip lines, fade-out envelope and parts as drawn from the paths: rasterising
    // a few thousand segments costs more than a repaint may, so it is done once per build.
    juce::Image kick_layer;
    LayerKey layer_key;
    bool layer_valid = false;
    juce::Rectangle<int> built_bounds;
    int built_render_id = -2;
    int painted_render_id = -1;
    const VoskCurve* painted_curve = nullptr;
    int painted_curve_version = -1;
    double painted_tempo = -1.0;

    // Editing: at most one of a fade drag (1 first fade, 2 second fade, 3 fade-out), a ruler drag
    // (zoom start not -1) and a point move (point index not -1) runs between down and up.
    int drag_mode = -1;
    float start_length = 0.0f;
    int point_index = -1;
    float zoom_start = -1.0f;
    float skew_start = -1.0f;
    bool file_drag_active = false;
    int drop_zone = -1;

    NamedColour grab_1_clr { "grab_1_clr" }, grab_2_clr { "grab_2_clr" }, panel_back_clr { "panel_back_clr" },
        curve_clr { "curve_clr" }, shade2 { "shade2" };
    std::array<NamedColour, 3> part_clr { NamedColour("wave_1_clr"), NamedColour("wave_2_clr"),
                                          NamedColour("wave_3_clr") };

    JUCE_DECLARE_NON_COPYABLE(WaveDisplay)
};

} // namespace vlmr
