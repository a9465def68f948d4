#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
class PluginUi;

// The editor's one resize handle, over the grip the root layout draws in its bottom-right corner:
// the editor puts it where the layout is drawn, also when a host's frame letterboxes the layout.
// It paints nothing of its own. A drag sizes the editor to the layout's aspect as far as the
// pointer asks, within the editor's resize limits and within the user area of the display the
// editor is on, measured from the editor's top-left corner (hosts grow their window down and to
// the right), so the whole editor stays on the screen where there is room for its smallest size;
// where there is not, a drag gives it that smallest size, past the edge. Message thread only.
class ResizeGrip : public juce::Component
{
public:
    // What a drag may reach: the editor's resize limits and the room from its top-left corner to
    // the user area's bottom-right.
    struct Limits
    {
        int min_width = 0;
        int min_height = 0;
        int max_width = 0;
        int max_height = 0;
        juce::Point<int> room;
    };

    // The editor's size for a drag by `drag` pixels from a layout of `start` size: the grip
    // follows the axis the pointer moved further along, the other keeps the aspect (width over
    // height; 0 or less sizes freely).
    static juce::Point<int> size_for_drag(juce::Point<int> start, juce::Point<int> drag, float aspect,
                                          const Limits& limits);

    // The editor is the component sized; the grip is its child.
    explicit ResizeGrip(PluginUi& editor);

    // Side of the square the grip takes: the drawn grip's, and never smaller than a pointer hits.
    static int side_for(int drawn_side);

    bool hitTest(int x, int y) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;

private:
    Limits limits_at_drag_start(juce::Point<int> editor_top_left) const;

    PluginUi& editor;
    juce::Point<int> start_size;
    juce::Point<float> start_pointer;
    Limits limits;

    JUCE_DECLARE_NON_COPYABLE(ResizeGrip)
};
} // namespace vlmr
