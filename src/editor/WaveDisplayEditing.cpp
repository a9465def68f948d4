// The mouse editing, file drop zones and help texts of the wave display; its drawing is in
// WaveDisplay.cpp.
#include "editor/SampleDrop.h"
#include "editor/WaveDisplay.h"
#include "engine/EngineSurface.h"
#include "engine/VoskFadeConverter.h"
#include "state/VlmrUndoManager.h"

#include <cmath>

namespace vlmr
{

namespace wave_display_editing_cpp
{
// Written only on change, so that a drag that comes back to where it was records nothing new.
void write_value01(PluginParam& param, float value01, bool always = false)
{
    // A value that has not changed is skipped, unless always asks for the write regardless.
    if (always || value01 != param.get_value01())
        param.value->set_value01_undoable(value01);
}

void write_real_value(PluginParam& param, float value, bool always = false)
{
    const auto& range = param.value->get_range();
    // The value is snapped to a legal step of the range before it is converted to 0-1.
    write_value01(param, range.convertTo0to1(range.snapToLegalValue(value)), always);
}

// The fifth power keeps small moves fine and still lets half the display's height add (down) or
// take (up) a whole second.
float dragged_fade_length(float start_length, int dy, int height)
{
    if (height <= 0)
        return start_length;
    // Travel is the vertical move relative to half the height. On a 400 px display, dy 200 gives 1
    // (+1 s), dy 100 gives 0.5 (+0.03125 s), and dy -200 gives -1.
    const float travel = 2.0f * static_cast<float>(dy) / static_cast<float>(height);
    // An odd power keeps the sign, so dragging up shortens the fade; the result is never below 0.
    return std::max(0.0f, start_length + std::pow(travel, 5.0f));
}

void begin_gesture(const std::shared_ptr<PluginParam>& param)
{
    if (param != nullptr)
        param->value->begin_gesture();
}

void end_gesture(const std::shared_ptr<PluginParam>& param)
{
    if (param != nullptr)
        param->value->end_gesture();
}

// Indexed by handle 0, 1, 2: the undo step names and help texts of the first fade, the second fade
// and the fade-out.
constexpr std::array<const char*, 3> fade_transactions { "fade_1", "fade_2", "fade_out" };
constexpr std::array<const char*, 3> handle_tooltips {
    "Drag left-right to set the fade point between TRANSIENT and BODY. Drag up-down to drag the fade-time.",
    "Drag left-right to set the fade point between BODY and TAIL. Drag up-down to drag the fade-time.",
    "Drag left-right to set the fade out position. Drag up-down to drag the fade-out-time."
};
// The 0-1 skew that a ruler double-click sets after the auto-zoom callback.
constexpr float auto_zoom_skew01 = 0.7f;
constexpr int beat_marker_reach = 3; // pixels either side
} // namespace wave_display_editing_cpp

float WaveDisplay::current_curve_offset() const
{
    // Without a curve parameter the curve is drawn and hit-tested with no offset.
    return curve_param != nullptr ? curve_param->get_value() : 0.0f;
}

float WaveDisplay::handle_centre(int handle) const
{
    const Fades fades = read_fades();
    const float centres[] = { fades.c1, fades.c2, fades.co };
    // handle must be 0, 1 or 2; it indexes this three-entry array directly.
    return mapping.time_to_x(centres[handle]);
}

juce::Rectangle<int> WaveDisplay::handle_square(int handle) const
{
    const int s = static_cast<int>(handle_size());
    // The square hangs from the top edge and is centred on the fade's x position.
    return { static_cast<int>(handle_centre(handle) - static_cast<float>(s) / 2.0f), 0, s, s };
}

juce::Rectangle<int> WaveDisplay::handle_hit_area(int handle) const
{
    // Twice as wide as drawn, same centre: a thin handle is hard to catch.
    const auto square = handle_square(handle);
    const int s = square.getWidth();
    // (s - 2 * s) / 2 is -s / 2, which moves the area left by half a square so that the doubled
    // width keeps the centre.
    return { square.getX() + (s - 2 * s) / 2, 0, 2 * s, s };
}

juce::Rectangle<float> WaveDisplay::ruler_band() const
{
    // The band starts fade_thick below the plot, leaving the fade strokes along the plot's bottom
    // edge out of the band.
    const float top = mapping.plot_bottom + fade_thick;
    return { 0.0f, top, mapping.width, ruler_height() - fade_thick };
}

int WaveDisplay::hit_test_point(juce::Point<int> position) const
{
    if (! has_editable_curve())
        return -1;
    // The published points are sorted by time, the tree keeps the order they were added in; the
    // index moved or removed is a tree index, so the points are read in tree order too.
    const float c = static_cast<float>(getHeight()) * curve_dot_size * 1.5f;
    const float offset = current_curve_offset();
    const auto x = static_cast<float>(position.x);
    const auto y = static_cast<float>(position.y);
    // Example: a 200 px tall display with curve_dot_size 0.05 gives a 15 px square around each
    // point. The box is closed on its left and top and open on its right and bottom, and the first
    // matching point wins.
    const int count = curve->num_points();
    for (int i = 0; i < count; ++i)
    {
        const auto p = curve->get_point(i);
        const float px = mapping.time_to_x(p.t);
        const float py = mapping.value_to_y(p.v + offset);
        // The point is placed with the offset added, the same way it is drawn.
        if (px - c / 2.0f <= x && x < px + c / 2.0f && py - c / 2.0f <= y && y < py + c / 2.0f)
            return i;
    }
    return -1;
}

VoskCurve::Point WaveDisplay::pixel_to_point(juce::Point<int> position) const
{
    // Time is clamped to the curve's own range, which may differ from the shown span.
    const float t = juce::jlimit(0.0f, VoskCurve::max_time, mapping.x_to_time(static_cast<float>(position.x)));
    const float height = mapping.plot_bottom - mapping.plot_top;
    // The plot top is 1 and the bottom 0. With plot_top 10, plot_bottom 210 and y 60, v is 0.75; a
    // collapsed plot gives 0.
    const float v = height > 0.0f ? 1.0f - (static_cast<float>(position.y) - mapping.plot_top) / height : 0.0f;
    // With an offset of 0.25 the stored value of that example is 0.5, kept within -1 to 1.
    return VoskCurve::make_point(t, juce::jlimit(-1.0f, 1.0f, v - current_curve_offset()));
}

void WaveDisplay::mouseDown(const juce::MouseEvent& e)
{
    // Both are cleared first, so a press that hits nothing leaves no drag from before.
    drag_mode = -1;
    point_index = -1;
    const auto position = e.getPosition();
    // Precedence: fade handles first, then curve points, then the ruler. A handle over a point
    // wins.
    for (int handle = 0; handle < 3; ++handle)
        if (handle_hit_area(handle).contains(position))
        {
            begin_fade_drag(handle);
            return;
        }
    if (has_editable_curve())
    {
        point_index = hit_test_point(position);
        if (point_index >= 0)
        {
            // The curve opens its own named step; the fade and ruler drags use the undo manager's
            // transactions instead.
            curve->begin_edit("move curve point");
            return;
        }
    }
    if (ruler_band().contains(position.toFloat()))
        begin_scale_drag();
}

void WaveDisplay::begin_fade_drag(int handle)
{
    using namespace wave_display_editing_cpp;
    // drag_mode is 1-based so that -1 can mean no fade drag.
    drag_mode = handle + 1;
    if (undo != nullptr)
        undo->begin_transaction(fade_transactions[static_cast<std::size_t>(handle)]);
    const std::shared_ptr<PluginParam> lengths[] = { fade_1_length, fade_2_length, fade_out_length };
    const auto& length = lengths[handle];
    // The first two fades move through the fade converter, the fade-out through its own centre
    // parameter. The length gesture opens in every case.
    if (handle == 0 && fade_converter != nullptr)
        fade_converter->begin_gesture();
    else if (handle == 1 && fade_converter != nullptr)
        fade_converter->begin_fade_2_gesture();
    else if (handle == 2)
        begin_gesture(fade_out_center);
    begin_gesture(length);
    // Lengths are measured from this value, so the vertical travel is relative to where the drag
    // started.
    start_length = length != nullptr ? length->get_value() : 0.0f;
}

void WaveDisplay::begin_scale_drag()
{
    // With either parameter missing, zoom_start stays -1, so no ruler drag runs and no step opens.
    // drag_scale can therefore dereference both pointers.
    if (zoom_param == nullptr || skew_param == nullptr)
        return;
    if (undo != nullptr)
        undo->begin_transaction("change scale");
    zoom_start = zoom_param->get_value01();
    skew_start = skew_param->get_value01();
    zoom_param->value->begin_gesture();
    skew_param->value->begin_gesture();
}

void WaveDisplay::mouseDrag(const juce::MouseEvent& e)
{
    if (drag_mode >= 1)
        drag_fade(e);
    // Each branch checks its own state; mouseDown sets at most one of them, so only one edit runs
    // per drag.
    if (zoom_start != -1.0f)
        drag_scale(e);
    if (point_index >= 0 && has_editable_curve())
        curve->set_point(point_index, pixel_to_point(e.getPosition()));
}

void WaveDisplay::drag_fade(const juce::MouseEvent& e)
{
    using namespace wave_display_editing_cpp;
    // The time is capped at the shown span, so the handle cannot be dragged beyond the display's
    // right end.
    const float t = std::min(mapping.span, mapping.x_to_time(static_cast<float>(e.getPosition().x)));
    const float length = dragged_fade_length(start_length, e.getDistanceFromDragStartY(), getHeight());
    if (drag_mode == 1 && fade_converter != nullptr && fade_1_length != nullptr)
    {
        fade_converter->set_fade_1_center(t);
        write_real_value(*fade_1_length, length);
    }
    else if (drag_mode == 2 && fade_converter != nullptr && fade_2_length != nullptr)
    {
        fade_converter->set_fade_2_position(t);
        write_real_value(*fade_2_length, length);
    }
    else if (drag_mode == 3 && fade_out_center != nullptr && fade_out_length != nullptr)
    {
        // Unlike the lengths, the fade-out position is written on every drag event, even when
        // unchanged.
        write_real_value(*fade_out_center, t, true);
        write_real_value(*fade_out_length, length);
    }
}

void WaveDisplay::drag_scale(const juce::MouseEvent& e)
{
    const float w = std::max(1.0f, static_cast<float>(getWidth()));
    const float h = std::max(1.0f, static_cast<float>(getHeight()));
    const auto dx = static_cast<float>(e.getDistanceFromDragStartX());
    const auto dy = static_cast<float>(e.getDistanceFromDragStartY());
    // A downward drag over the full height adds 1 to the 0-1 zoom.
    wave_display_editing_cpp::write_value01(*zoom_param, juce::jlimit(0.0f, 1.0f, zoom_start + dy / h));
    // Sideways the skew moves three times as fast: on a 600 px display, 100 px adds 0.5.
    wave_display_editing_cpp::write_value01(*skew_param, juce::jlimit(0.0f, 1.0f, skew_start + 3.0f * dx / w));
}

void WaveDisplay::mouseUp(const juce::MouseEvent&)
{
    // Both end functions check their own state, so calling both on every release is harmless.
    end_fade_drag();
    end_scale_drag();
    point_index = -1;
    drag_mode = -1;
}

void WaveDisplay::end_fade_drag()
{
    using namespace wave_display_editing_cpp;
    // A press that started no fade drag must not close a transaction it never opened.
    if (drag_mode < 1)
        return;
    if (drag_mode == 1 && fade_converter != nullptr)
        fade_converter->end_gesture();
    else if (drag_mode == 2 && fade_converter != nullptr)
        fade_converter->end_fade_2_gesture();
    else if (drag_mode == 3)
        end_gesture(fade_out_center);
    const std::shared_ptr<PluginParam> lengths[] = { fade_1_length, fade_2_length, fade_out_length };
    // drag_mode 1 to 3 picks the same length parameter whose gesture began_fade_drag opened.
    end_gesture(lengths[drag_mode - 1]);
    // The parameter edits of the drag are written into their step now, not at the next copy.
    if (undo != nullptr)
        undo->end_transaction();
}

void WaveDisplay::end_scale_drag()
{
    // Only a ruler drag that really began sets zoom_start, so the null checks of begin_scale_drag
    // cover these calls.
    if (zoom_start == -1.0f)
        return;
    zoom_param->value->end_gesture();
    skew_param->value->end_gesture();
    zoom_start = -1.0f;
    skew_start = -1.0f;
    if (undo != nullptr)
        undo->end_transaction();
}

void WaveDisplay::mouseDoubleClick(const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    if (ruler_band().contains(position.toFloat()))
    {
        if (on_auto_zoom == nullptr)
            return;
        // The callback may destroy this display, so it is checked before the skew is written.
        juce::Component::SafePointer<WaveDisplay> alive(this);
        on_auto_zoom();
        if (alive != nullptr && skew_param != nullptr)
            wave_display_editing_cpp::write_value01(*skew_param, wave_display_editing_cpp::auto_zoom_skew01);
        return;
    }
    if (! has_editable_curve())
        return;
    // A double-click on a point removes it and anywhere else adds one, each as its own named curve
    // edit.
    const int hit = hit_test_point(position);
    if (hit >= 0)
    {
        curve->begin_edit("remove curve point");
        curve->remove_point(hit);
    }
    else
    {
        curve->begin_edit("add curve point");
        curve->add_point(pixel_to_point(position));
    }
}

bool WaveDisplay::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Only the first file decides whether the drag is accepted.
    return ! files.isEmpty() && is_sample_drop(files[0]);
}

void WaveDisplay::fileDragEnter(const juce::StringArray& files, int x, int)
{
    if (! isInterestedInFileDrag(files))
        return;
    // The flag gates moves and the drop, so a drag rejected here is ignored to its end.
    file_drag_active = true;
    update_drop_zone(x);
    repaint();
}

void WaveDisplay::fileDragMove(const juce::StringArray&, int x, int)
{
    if (file_drag_active)
        update_drop_zone(x);
}

void WaveDisplay::update_drop_zone(int x)
{
    // Thirds of the width: on a 600 px display x 450 gives 2 (TAIL); x equal to the width gives 3,
    // clamped to 2.
    const int zone = getWidth() > 0 ? juce::jlimit(0, 2, x * 3 / getWidth()) : 0;
    if (zone == drop_zone)
        return;
    drop_zone = zone;
    repaint();
}

void WaveDisplay::fileDragExit(const juce::StringArray&)
{
    // drop_zone keeps its last value; the next enter sets it again.
    file_drag_active = false;
    repaint();
}

void WaveDisplay::filesDropped(const juce::StringArray& files, int, int)
{
    // A drop whose drag was rejected on entry does nothing.
    if (! file_drag_active)
        return;
    // A receiver may close the editor, and this display with it.
    if (_on_files_dropped.emit(files, drop_zone))
        return;
    fileDragExit(files);
}

juce::String WaveDisplay::get_tooltip()
{
    return tooltip_at(getMouseXYRelative());
}

juce::String WaveDisplay::tooltip_at(juce::Point<int> position) const
{
    // Tooltips use the drawn square, not the wider hit area, and follow the same precedence as the
    // mouse: handles, ruler, beat marker, then the curve.
    for (int handle = 0; handle < 3; ++handle)
        if (handle_square(handle).contains(position))
            return wave_display_editing_cpp::handle_tooltips[static_cast<std::size_t>(handle)];
    if (ruler_band().contains(position.toFloat()))
        return "Drag up-down to zoom. Drag left-right to skew. Double-click to autozoom.";
    // The next-beat tip applies within beat_marker_reach pixels of the red line and only inside
    // the component.
    if (const auto beat = beat_seconds(); beat.has_value() && getLocalBounds().contains(position) &&
                                          std::abs(static_cast<float>(position.x) - mapping.time_to_x(*beat)) <=
                                              static_cast<float>(wave_display_editing_cpp::beat_marker_reach))
        return "The red line indicates the next beat with the current BPM.";
    return curve_tooltip();
}

juce::String WaveDisplay::curve_tooltip() const
{
    const juce::String start = "Displays the waveform of the kick";
    // The text names the curve whenever one is set, even without its parameter.
    if (curve == nullptr)
        return start + ".";
    return start + " and the " + curve->label + " curve. Double-click to add / remove points.";
}

} // namespace vlmr
