#include "editor/ResizeGrip.h"

#include "editor/PluginUi.h"

#include <algorithm>
#include <cmath>

namespace vlmr
{
namespace resize_grip_cpp
{
// The framework's own resize corner is this large: smaller is hard to hit.
constexpr int min_side = 18;
} // namespace resize_grip_cpp

juce::Point<int> ResizeGrip::size_for_drag(juce::Point<int> start, juce::Point<int> drag, float aspect,
                                           const Limits& limits)
{
    const int width_cap = std::max(limits.min_width, std::min(limits.max_width, limits.room.x));
    const int height_cap = std::max(limits.min_height, std::min(limits.max_height, limits.room.y));
    const auto wanted = start + drag;
    if (aspect <= 0.0f)
        return { juce::jlimit(limits.min_width, width_cap, wanted.x),
                 juce::jlimit(limits.min_height, height_cap, wanted.y) };
    const float lowest = std::max(static_cast<float>(limits.min_height), static_cast<float>(limits.min_width) / aspect);
    const float highest =
        std::max(lowest, std::min(static_cast<float>(height_cap), static_cast<float>(width_cap) / aspect));
    const float height =
        juce::jlimit(lowest, highest, std::max(static_cast<float>(wanted.y), static_cast<float>(wanted.x) / aspect));
    // Rounding the height down keeps the width within the room; only the smallest editor, which
    // wins over the room, may be wider.
    const int whole_height = static_cast<int>(std::floor(height));
    return { juce::roundToInt(static_cast<float>(whole_height) * aspect), whole_height };
}

ResizeGrip::ResizeGrip(PluginUi& edited) : editor(edited)
{
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

int ResizeGrip::side_for(int drawn_side)
{
    return std::max(drawn_side, resize_grip_cpp::min_side);
}

// The triangle of the corner, and a little more, as the framework's corner takes it.
bool ResizeGrip::hitTest(int x, int y)
{
    if (getWidth() <= 0)
        return false;
    const int diagonal_y = getHeight() - getHeight() * x / getWidth();
    return y >= diagonal_y - getHeight() / 4;
}

ResizeGrip::Limits ResizeGrip::limits_at_drag_start(juce::Point<int> editor_top_left) const
{
    const auto user_area = PluginUi::user_area_around({ editor_top_left, editor_top_left.translated(1, 1) });
    const auto* limits_now = editor.getConstrainer();
    Limits now;
    now.min_width = limits_now->getMinimumWidth();
    now.min_height = limits_now->getMinimumHeight();
    now.max_width = limits_now->getMaximumWidth();
    now.max_height = limits_now->getMaximumHeight();
    now.room = user_area.getBottomRight() - editor_top_left;
    return now;
}

// The pointer's position is asked of the window system: the editor's own idea of where it is on
// the screen may be older than the host's last move of its window.
void ResizeGrip::mouseDown(const juce::MouseEvent& e)
{
    start_pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const auto in_editor = e.getEventRelativeTo(&editor).position;
    limits = limits_at_drag_start((start_pointer - in_editor).roundToInt());
    const auto content = editor.get_content_bounds();
    start_size = { content.getWidth(), content.getHeight() };
}

void ResizeGrip::mouseDrag(const juce::MouseEvent&)
{
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const auto size =
        size_for_drag(start_size, (pointer - start_pointer).roundToInt(), editor.get_kit().aspect_ratio, limits);
    editor.setSize(size.x, size.y);
}
} // namespace vlmr
