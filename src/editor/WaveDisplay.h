#pragma once

#include "editor/WaveMapping.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace vlmr
{
class EngineSurface;
class ParamRegistry;
class PluginParam;
class VoskCurve;
class VoskFadeConverter;

// The large panel that shows the rendered kick: its waveform over a zoomed and skewed span, the
// TRANSIENT, BODY and TAIL weights as fade curves over tinted areas, the fade-out envelope, the
// three fade handles, the selected point curve, a time ruler and a marker one beat after the
// start. The waveform and fade paths are built only when the size, the render, the zoom or the
// skew change; a 50 ms tick compares a few numbers and repaints on change.
// Message thread only; the engine surface and the registry must outlive it.
class WaveDisplay : public juce::Component, public Layoutable, private juce::Timer
{
public:
    static constexpr int refresh_interval_ms = 50;

    WaveDisplay(PluginUi* owner_ui, const EngineSurface& engine_surface, const ParamRegistry& registry);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The curve the selected curve slider edits and that slider's parameter, whose value is the
    // curve's offset; either empty means no curve is shown.
    std::shared_ptr<VoskCurve> curve;
    std::shared_ptr<PluginParam> curve_param;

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

    void timerCallback() override;
    void register_attributes();
    void rebuild_paths();
    void update_mapping();
    Fades read_fades() const;
    void close_areas(const Fades& fades);
    int current_render_id() const;
    bool has_kick() const;
    float ruler_height() const noexcept;
    float handle_size() const noexcept;

    void stroke(juce::Graphics& g, const juce::Path& path, float thickness) const;
    void paint_clip_lines(juce::Graphics& g);
    void paint_parts(juce::Graphics& g);
    void draw_handle(juce::Graphics& g, float x, juce::Colour colour) const;
    void paint_curve(juce::Graphics& g);
    void paint_ruler(juce::Graphics& g);
    void paint_drop_zones(juce::Graphics& g);
    bool curve_changed() const;

    const EngineSurface& engine;
    const std::shared_ptr<VoskFadeConverter> fade_converter;
    const std::shared_ptr<PluginParam> skew_param, zoom_param, fade_1_length, fade_2_length, fade_out_center,
        fade_out_length, clip_on;

    WaveMapping mapping;
    float zoom_value = 1.0f;
    float curve_offset = 0.0f;
    std::array<juce::Path, num_paths> paths;
    juce::Rectangle<int> built_bounds;
    int built_render_id = -2;
    int painted_render_id = -1;
    const VoskCurve* painted_curve = nullptr;
    int painted_curve_version = -1;
    double painted_tempo = -1.0;

    NamedColour grab_1_clr { "grab_1_clr" }, grab_2_clr { "grab_2_clr" }, panel_back_clr { "panel_back_clr" },
        curve_clr { "curve_clr" }, shade2 { "shade2" };
    std::array<NamedColour, 3> part_clr { NamedColour("wave_1_clr"), NamedColour("wave_2_clr"),
                                          NamedColour("wave_3_clr") };

    JUCE_DECLARE_NON_COPYABLE(WaveDisplay)
};

} // namespace vlmr
