/*
 * Draws the latest rendered kick as a waveform with its three crossfaded parts (transient, body,
 * tail), their fade-out envelope, fade handles, a modulation curve, a time ruler with a beat
 * marker and, during a file drag, a highlighted drop zone. rebuild_paths samples the kick and the
 * fade weights across the width into paths, and close_areas turns the part curves into fillable
 * areas. paint keeps the waveform, envelope and parts in an offscreen image that is redrawn only
 * after a rebuild or when scale, thickness, clip state or colours change. The poll timer compares
 * the engine's render id, skew, zoom, tempo and curve with what was built and painted, and then
 * either rebuilds and repaints, only repaints, or does nothing.
 */
#include "editor/WaveDisplay.h"

#include "editor/PluginUi.h"
#include "editor/TimeRuler.h"
#include "engine/EngineSurface.h"
#include "engine/SamplePlayback.h"
#include "engine/VoskFadeConverter.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"

#include <cmath>

namespace vlmr
{

namespace wave_display_cpp
{
// A parameter missing from the registry reads as 0, so the display still draws without it.
float value_of(const std::shared_ptr<PluginParam>& param)
{
    return param != nullptr ? param->get_value() : 0.0f;
}

// A path being built column by column. A path that holds only its start counts as empty to
// the framework, so whether it has begun is kept beside it.
struct GrowingPath
{
    juce::Path& path;
    bool started = false;

    void extend(float x, float y)
    {
        if (started)
            path.lineTo(x, y);
        else
            path.startNewSubPath(x, y);
        started = true;
    }

    // A curve that starts later than the left edge rises from the plot bottom.
    void extend_from_bottom(float x, float y, float bottom)
    {
        // This happens only before the first point: a curve that begins at x = 0 starts at its own
        // height. For example, a first point (3.5, 40) with bottom 200 gives a move to (3.5, 200)
        // and then a line to (3.5, 40).
        if (! started && x > 0.0f)
            extend(x, bottom);
        extend(x, y);
    }
};

// A path holds a line segment once it has more than its start.
bool has_segment(const juce::Path& path)
{
    // A lone startNewSubPath gives one element, so a curve that only began has no segment and gets
    // no area.
    juce::Path::Iterator it(path);
    int elements = 0;
    while (it.next())
        ++elements;
    return elements > 1;
}

// Indexed by drop_zone, which runs from 0 to 2 in the same order as part_clr.
constexpr std::array<const char*, 3> drop_texts { "DROP TRANSIENT", "DROP BODY", "DROP TAIL" };

std::shared_ptr<PluginParam> surface_param(const EngineSurface& engine, const char* id)
{
    return engine.param_registry()->get_param(id);
}
} // namespace wave_display_cpp

// Each parameter is looked up once by id; any that is absent stays null and reads as 0. Polling
// starts at once.
WaveDisplay::WaveDisplay(const EngineSurface& engine_surface)
    : Layoutable(this),
      engine(engine_surface),
      undo(&engine_surface.undo_history()),
      fade_converter(engine_surface.fade_converter()),
      skew_param(wave_display_cpp::surface_param(engine_surface, "wd_skew")),
      zoom_param(wave_display_cpp::surface_param(engine_surface, "wd_zoom")),
      fade_1_length(wave_display_cpp::surface_param(engine_surface, "fade_1_length")),
      fade_2_length(wave_display_cpp::surface_param(engine_surface, "fade_2_length")),
      fade_out_center(wave_display_cpp::surface_param(engine_surface, "fade_out_center")),
      fade_out_length(wave_display_cpp::surface_param(engine_surface, "fade_out_length")),
      clip_on(wave_display_cpp::surface_param(engine_surface, "clip_on"))
{
    // Binds layout attribute names to these fields, so the layout sets the sizes and colour names.
    register_attributes();
    start_polling(refresh_interval_ms);
}

void WaveDisplay::register_attributes()
{
    add_float_attribute("grab_h", grab_h);
    add_float_attribute("wave_thick", wave_thick);
    add_float_attribute("curve_dot_size", curve_dot_size);
    add_float_attribute("dot_thick", dot_thick);
    add_float_attribute("curve_thick", curve_thick);
    add_float_attribute("fade_thick", fade_thick);
    add_float_attribute("grab_thick", grab_thick);
    add_float_attribute("bottom_h", bottom_h);
    add_float_attribute("next_beat_thick", next_beat_thick);
    add_string_attribute("wave_clr", wave_clr.name);
    add_string_attribute("ruler_back_clr", ruler_back_clr.name);
    add_string_attribute("ruler_tick_clr", ruler_tick_clr.name);
    add_string_attribute("next_beat_clr", next_beat_clr.name);
    add_string_attribute("fade_grab_clr", fade_grab_clr.name);
}

int WaveDisplay::current_render_id() const
{
    const auto kick = engine.latest_kick();
    // -1 means no kick yet; rebuild_paths stores the same value, so an idle display without a kick
    // never looks changed.
    return kick != nullptr ? kick->render_id : -1;
}

float WaveDisplay::ruler_height() const noexcept
{
    // Truncated to whole pixels: a height of 201 with bottom_h 0.1 gives 20.1, which becomes 20.
    return static_cast<float>(static_cast<int>(static_cast<float>(getHeight()) * bottom_h));
}

float WaveDisplay::handle_size() const noexcept
{
    return static_cast<float>(static_cast<int>(static_cast<float>(getHeight()) * grab_h));
}

void WaveDisplay::update_mapping()
{
    const float h = static_cast<float>(getHeight());
    mapping.width = static_cast<float>(getWidth());
    mapping.plot_bottom = h - ruler_height();
    // The top is a fraction grab_h of the plot bottom, which leaves room for the handles; for
    // example, a bottom of 180 with grab_h 0.1 puts the top at 18.
    mapping.plot_top = static_cast<float>(static_cast<int>(mapping.plot_bottom * grab_h));
    mapping.skew = wave_display_cpp::value_of(skew_param);
    // The raw zoom is kept separately because poll compares it with the parameter. Without a zoom
    // parameter, span keeps its previous value.
    zoom_value = wave_display_cpp::value_of(zoom_param);
    if (zoom_param != nullptr)
    {
        const auto& range = zoom_param->value->get_range();
        mapping.span = WaveMapping::span_for_zoom(zoom_value, range.start, range.end);
    }
}

WaveDisplay::Fades WaveDisplay::read_fades() const
{
    using namespace wave_display_cpp;
    // The centres come from the fade converter rather than from parameters; without a converter
    // they are 0.
    const float c1 = fade_converter != nullptr ? fade_converter->fade_1_center() : 0.0f;
    const float c2 = fade_converter != nullptr ? fade_converter->fade_2_position() : 0.0f;
    return {
        c1, value_of(fade_1_length), c2, value_of(fade_2_length), value_of(fade_out_center), value_of(fade_out_length)
    };
}

void WaveDisplay::rebuild_paths()
{
    const auto kick = engine.latest_kick();
    // Every path is emptied first, because close_areas only writes an area whose curve has a
    // segment; any other area stays empty.
    for (auto& path : paths)
        path.clear();
    update_mapping();
    const Fades fades = read_fades();

    // The kick is read at the rate it was rendered at, which may lag behind the model's rate.
    const bool has_kick = kick != nullptr && kick->samples != nullptr && kick->sample_rate > 0.0;
    const float* samples = has_kick ? kick->samples->getRawDataPointer() : nullptr;
    // Without a kick, samples is null and no interpolation is made, so the -1 limit is never used.
    const int limit = has_kick ? kick->samples->size() - 4 : -1;
    const float bottom = mapping.plot_bottom;
    wave_display_cpp::GrowingPath envelope { paths[fade_out_envelope] }, tail { paths[tail_curve] },
        body { paths[body_curve] }, wave { paths[waveform] }, transient { paths[transient_curve] };

    // Half-pixel steps: a 400-pixel width gives 800 points per path.
    for (float o = 0.0f; o < mapping.width; o += 0.5f)
    {
        const float t = mapping.x_to_time(o);
        // Seconds times the kick's rate gives a fractional sample index; t = 0.01 at 48000 Hz
        // reads index 480.
        const float sample = samples != nullptr ? interpolate_cubic(samples, t * kick->sample_rate, limit) : 0.0f;
        const auto fade_1 = crossfade_weights(fades.c1, fades.l1, t);
        const auto fade_2 = crossfade_weights(fades.c2, fades.l2, t);
        // The outgoing weight of the fade-out scales every part, and it is also drawn on its own
        // as the envelope.
        const float env = crossfade_weights(fades.co, fades.lo, t).out;

        envelope.extend(o, mapping.weight_to_y(fade_shape(env)));
        // Once the tail has begun it runs to the right edge even where its weight falls back to 0,
        // so its path never breaks.
        if (tail.started || fade_2.in > 0.0f)
            tail.extend_from_bottom(o, mapping.weight_to_y(fade_shape(fade_2.in * env)), bottom);
        // The body appears only where both its fade-in and the fade into the tail are above zero.
        if (fade_1.in * fade_2.out > 0.0f)
            body.extend_from_bottom(o, mapping.weight_to_y(fade_shape(fade_1.in * fade_2.out * env)), bottom);
        wave.extend(o, mapping.sample_to_y(sample));
        // The transient always starts at x = 0, so its area can close along the left edge.
        if (o == 0.0f || fade_1.out > 0.0f)
            transient.extend(o, mapping.weight_to_y(fade_shape(fade_1.out * fade_2.out * env)));
    }
    close_areas(fades);
    // Forces paint to redraw the cached image from the new paths.
    layer_valid = false;
    // paint rebuilds whenever the bounds differ from these.
    built_bounds = getLocalBounds();
    built_render_id = kick != nullptr ? kick->render_id : -1;
}

void WaveDisplay::close_areas(const Fades& fades)
{
    using namespace wave_display_cpp;
    const float bottom = mapping.plot_bottom;
    if (has_segment(paths[transient_curve]))
    {
        // The transient drops to the bottom at the end of fade 1 (centre plus half its length; c1
        // 0.05 s with l1 0.02 s ends at 0.06 s). Its area then runs back to the left edge and up
        // to plot_top.
        paths[transient_curve].lineTo(mapping.time_to_x(fades.c1 + fades.l1 / 2.0f), bottom);
        paths[transient_area] = paths[transient_curve];
        paths[transient_area].lineTo(0.0f, bottom);
        paths[transient_area].lineTo(0.0f, mapping.plot_top);
    }
    if (has_segment(paths[body_curve]))
    {
        paths[body_area] = paths[body_curve];
        // Closed along the bottom, from the end of fade 2 back to the start of fade 1.
        paths[body_area].lineTo(mapping.time_to_x(fades.c2 + fades.l2 / 2.0f), bottom);
        paths[body_area].lineTo(mapping.time_to_x(fades.c1 - fades.l1 / 2.0f), bottom);
        paths[body_area].closeSubPath();
    }
    if (has_segment(paths[tail_curve]))
    {
        paths[tail_area] = paths[tail_curve];
        // Runs to the right edge and then back along the bottom to the start of fade 2.
        paths[tail_area].lineTo(mapping.width, bottom);
        paths[tail_area].lineTo(mapping.time_to_x(fades.c2 - fades.l2 / 2.0f), bottom);
        paths[tail_area].closeSubPath();
    }
}

void WaveDisplay::resized()
{
    rebuild_paths();
}

void WaveDisplay::stroke(juce::Graphics& g, const juce::Path& path, float thickness) const
{
    // Mitered joins and butt ends keep the half-pixel columns sharp and stop strokes from running
    // past their ends.
    g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Also before the first render and with an empty kick, whose waveform lies flat at zero: the
// fades and the points of a silent kick can still be moved.
void WaveDisplay::paint(juce::Graphics& g)
{
    // A paint can come after a size change that has not yet been rebuilt.
    if (built_bounds != getLocalBounds())
        rebuild_paths();
    // This must come before the curve is drawn, because paint_curve uses the curve_offset stored
    // here.
    remember_painted_state();
    paint_kick_layer(g);
    draw_handle(g, handle_centre(0), grab_1_clr.colour());
    draw_handle(g, handle_centre(1), grab_2_clr.colour());
    draw_handle(g, handle_centre(2), fade_grab_clr.colour());
    paint_curve(g);
    paint_ruler(g);
    paint_drop_zone(g);
}

// The tick compares with these and repaints only on a difference, so an idle display asks for
// no repaint, with or without a kick. The curve is drawn with the offset kept here.
void WaveDisplay::remember_painted_state()
{
    painted_render_id = built_render_id;
    painted_tempo = engine.tempo_bpm();
    painted_curve = curve.get();
    painted_curve_version = curve != nullptr ? curve->get_version() : -1;
    curve_offset = curve_param != nullptr ? curve_param->get_value() : 0.0f;
}

bool WaveDisplay::LayerKey::operator!=(const LayerKey& other) const noexcept
{
    // Any difference at all makes paint_kick_layer redraw the image.
    return scale != other.scale || clip_lines != other.clip_lines || wave_thick != other.wave_thick ||
           fade_thick != other.fade_thick || colours != other.colours;
}

WaveDisplay::LayerKey WaveDisplay::layer_key_for(float scale)
{
    // clip_lines is true when the clipper is off, which is the same test paint_clip_lines makes.
    return { scale,
             wave_display_cpp::value_of(clip_on) < 0.5f,
             wave_thick,
             fade_thick,
             { wave_clr.get(), panel_back_clr.get(), fade_grab_clr.get(), part_clr[0].get(), part_clr[1].get(),
               part_clr[2].get() } };
}

void WaveDisplay::paint_kick_layer(juce::Graphics& g)
{
    // Drawn at the target's own resolution, so that a scaled editor stays sharp.
    const auto key = layer_key_for(std::max(0.01f, g.getInternalContext().getPhysicalPixelScaleFactor()));
    if (! layer_valid || key != layer_key)
        draw_kick_layer(key);
    // Draws the image back at logical size: at scale 2, an 800x400 image fills a 400x200 display.
    g.drawImageTransformed(kick_layer, juce::AffineTransform::scale(1.0f / key.scale));
}

void WaveDisplay::draw_kick_layer(const LayerKey& key)
{
    // Kept from build to build: a fresh image of this size per render costs many times its
    // drawing in page faults.
    const int w = std::max(1, juce::roundToInt(static_cast<float>(getWidth()) * key.scale));
    const int h = std::max(1, juce::roundToInt(static_cast<float>(getHeight()) * key.scale));
    // The image is allocated again only when its pixel size changes; otherwise it is just cleared.
    if (kick_layer.getWidth() != w || kick_layer.getHeight() != h)
        kick_layer = juce::Image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    else
        kick_layer.clear(kick_layer.getBounds());
    juce::Graphics g(kick_layer);
    // From here on, drawing uses logical coordinates that are scaled to the image's pixels.
    g.addTransform(juce::AffineTransform::scale(key.scale));
    g.setColour(wave_clr.colour());
    stroke(g, paths[waveform], wave_thick);
    paint_clip_lines(g);
    g.setColour(fade_grab_clr.colour());
    stroke(g, paths[fade_out_envelope], fade_thick);
    paint_parts(g);
    // Recorded so that paint_kick_layer can tell when the image is out of date.
    layer_key = key;
    layer_valid = true;
}

void WaveDisplay::paint_clip_lines(juce::Graphics& g)
{
    // Without the clipper the waveform is drawn clamped to full scale; these lines hide the
    // flat runs that the clamp leaves.
    if (wave_display_cpp::value_of(clip_on) >= 0.5f)
        return;
    g.setColour(panel_back_clr.colour());
    // The lines span from 0 to 10 seconds of the mapping.
    const float right = mapping.time_to_x(10.0f);
    for (const float y : { mapping.plot_bottom, mapping.plot_top })
        g.drawLine(mapping.time_to_x(0.0f), y, right, y, wave_thick + 1.0f);
}

void WaveDisplay::paint_parts(juce::Graphics& g)
{
    // Drawn in reverse, so the tail lies at the bottom and the transient on top.
    for (int part = 2; part >= 0; --part)
    {
        const auto colour = part_clr[static_cast<std::size_t>(part)].colour();
        g.setColour(colour);
        // The curve and area paths are indexed as a base plus the part, so both groups must follow
        // each other in transient, body, tail order, matching part_clr.
        stroke(g, paths[static_cast<std::size_t>(transient_curve) + static_cast<std::size_t>(part)], fade_thick);
        // Each fill fades from alpha 128 at the top to alpha 3 at the plot bottom.
        g.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(128)), 0.0f, 0.0f,
                                               colour.withAlpha(static_cast<juce::uint8>(3)), 0.0f, mapping.plot_bottom,
                                               false));
        g.fillPath(paths[static_cast<std::size_t>(transient_area) + static_cast<std::size_t>(part)]);
    }
}

void WaveDisplay::draw_handle(juce::Graphics& g, float x, juce::Colour colour) const
{
    const float s = handle_size();
    // The left edge is truncated to a whole pixel, so the grip bars stay crisp.
    const float left = static_cast<float>(static_cast<int>(x - s / 2.0f));
    g.setColour(colour);
    // Three bars, each a sixth of the size high, at 0, 1/3 and 2/3 of it, form the grip.
    for (const float top : { 0.0f, s * 2.0f / 6.0f, s * 4.0f / 6.0f })
        g.fillRect(left, top, s, s / 6.0f);
    const float centre = left + s / 2.0f;
    // The stem reaches half a fade stroke below the plot bottom, meeting the envelope's line.
    g.drawLine(centre, 0.0f, centre, mapping.plot_bottom + fade_thick / 2.0f, grab_thick);
}

void WaveDisplay::paint_curve(juce::Graphics& g)
{
    if (curve == nullptr || curve_param == nullptr)
        return;

    const auto points = curve->get_points();
    const int count = points != nullptr ? points->size() : 0;
    // Every value is shifted by the offset that remember_painted_state captured.
    const auto y_of = [this](float v) { return mapping.value_to_y(v + curve_offset); };
    juce::Path line;
    if (count == 0)
    {
        // With no points, the curve is a flat line at the offset alone.
        line.startNewSubPath(0.0f, y_of(0.0f));
        line.lineTo(mapping.width, y_of(0.0f));
    }
    else
    {
        const auto& first = points->getReference(0);
        line.startNewSubPath(mapping.time_to_x(0.0f), y_of(first.v));
        // A first point at t = 0 is skipped because the subpath already starts there; otherwise a
        // flat run leads from x(0) to the first point.
        for (int i = first.t == 0.0f ? 1 : 0; i < count; ++i)
            line.lineTo(mapping.time_to_x(points->getReference(i).t), y_of(points->getReference(i).v));
        const auto& last = points->getReference(count - 1);
        // After the last point the value is held flat to the right edge.
        if (mapping.time_to_x(last.t) < mapping.width)
            line.lineTo(mapping.width, y_of(last.v));
    }
    g.setColour(curve_clr.colour());
    stroke(g, line, curve_thick);

    // The dot diameter scales with the display height.
    const float diameter = static_cast<float>(getHeight()) * curve_dot_size;
    for (int i = 0; i < count; ++i)
    {
        const auto& p = points->getReference(i);
        const auto dot = juce::Rectangle<float>(diameter, diameter).withCentre({ mapping.time_to_x(p.t), y_of(p.v) });
        // Each dot is filled with the background first, so the line does not show through it.
        g.setColour(panel_back_clr.colour());
        g.fillEllipse(dot);
        g.setColour(curve_clr.colour());
        g.drawEllipse(dot, dot_thick);
    }
}

void WaveDisplay::paint_ruler(juce::Graphics& g)
{
    // The ruler band starts a fade stroke below the plot, so the two do not overlap.
    const float g_top = mapping.plot_bottom + fade_thick;
    const float f = ruler_height() - fade_thick;
    g.setColour(ruler_back_clr.colour());
    g.fillRect(0.0f, g_top, mapping.width, f);

    const TimeRuler ruler(mapping.span);
    g.setColour(ruler_tick_clr.colour());
    g.setFont(f * 0.9f);
    for (int i = 1; i <= ruler.num_ticks; ++i)
    {
        const float x = mapping.time_to_x(ruler.tick_seconds(i));
        // Tick 10 is drawn full height and thicker than the others.
        if (i == 10)
            g.drawLine(x, g_top, x, g_top + f, 2.0f);
        else
            g.drawLine(x, g_top, x, g_top + 0.6f * f, 1.0f);
        const auto text = ruler.label(i);
        if (text.isNotEmpty())
            g.drawSingleLineText(text, static_cast<int>(x) + 5, static_cast<int>(g_top + f - 0.2f * f));
    }

    const auto beat = beat_seconds();
    if (! beat.has_value())
        return;
    const float beat_x = mapping.time_to_x(*beat);
    g.setColour(next_beat_clr.colour());
    // The marker runs from the ruler's bottom up to a fade stroke above the plot top.
    g.drawLine(beat_x, g_top + f, beat_x, mapping.plot_top - fade_thick, next_beat_thick);
}

std::optional<float> WaveDisplay::beat_seconds() const
{
    // A tempo of 0, below 0 or not finite would put the marker at infinity or at the start;
    // such a tempo shows no marker.
    const double tempo = engine.tempo_bpm();
    // Written negated, so that a NaN tempo fails it as well.
    if (! (std::isfinite(tempo) && tempo > 0.0))
        return std::nullopt;
    const auto seconds = static_cast<float>(60.0 / tempo);
    // The division can overflow float: a tempo of 1e-300 gives 6e301 seconds, which is infinite as
    // a float.
    return std::isfinite(seconds) ? std::optional<float>(seconds) : std::nullopt;
}

void WaveDisplay::paint_drop_zone(juce::Graphics& g)
{
    // A zone outside 0 to 2 draws nothing, so drop_texts and part_clr are never read out of range.
    if (! file_drag_active || ! juce::isPositiveAndBelow(drop_zone, 3))
        return;
    const auto bounds = getLocalBounds().toFloat();
    const float zone_width = bounds.getWidth() / 3.0f;
    // Each part owns a third of the width; on a 300-wide display, zone 1 covers x = 100 to 200.
    const auto zone = bounds.withX(zone_width * static_cast<float>(drop_zone)).withWidth(zone_width);
    g.setColour(shade2.colour());
    g.fillRect(zone);
    g.setColour(part_clr[static_cast<std::size_t>(drop_zone)].colour());
    g.setFont(static_cast<float>(getHeight()) * 0.25f);
    g.drawFittedText(wave_display_cpp::drop_texts[static_cast<std::size_t>(drop_zone)], zone.toNearestInt(),
                     juce::Justification::centred, 2, 0.0f);
}

bool WaveDisplay::curve_changed() const
{
    const float offset = curve_param != nullptr ? curve_param->get_value() : 0.0f;
    const int version = curve != nullptr ? curve->get_version() : -1;
    // The pointer, the offset and the version are compared with what was last painted; any one of
    // them differing means the curve must be drawn again.
    return curve.get() != painted_curve || offset != curve_offset || version != painted_curve_version;
}

void WaveDisplay::poll()
{
    const int render_id = current_render_id();
    // A new render, or a change in skew or zoom, moves every path, so these need a rebuild; exact
    // float comparison is enough, because the values stored were read from the same parameters.
    if (render_id != built_render_id || wave_display_cpp::value_of(skew_param) != mapping.skew ||
        wave_display_cpp::value_of(zoom_param) != zoom_value)
    {
        rebuild_paths();
        repaint();
        return;
    }
    // A tempo that is not a number never equals itself; it counts as unchanged while it stays so.
    const double tempo = engine.tempo_bpm();
    const bool tempo_changed = tempo != painted_tempo && ! (std::isnan(tempo) && std::isnan(painted_tempo));
    // Otherwise only the overlays drawn straight onto the display may have changed, so a repaint
    // without a rebuild is enough.
    if (curve_changed() || render_id != painted_render_id || tempo_changed)
        repaint();
}

} // namespace vlmr
