#pragma once

#include "uikit/Layouts.h"
#include "uikit/NamedColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vlmr
{
// A layout that also takes files dragged in from outside the plug-in: while a drag it accepts
// hovers over it, its children make way for a coloured overlay with a short text ("DROP AUDIO"),
// and a drop hands the paths to the editor. The editor decides what is accepted; without an
// interest test nothing is. Message thread only (the framework delivers drags there).
template <class Base>
class FileDropLayout : public Base, public juce::FileDragAndDropTarget
{
public:
    using Paths = juce::StringArray;

    explicit FileDropLayout(const LayoutParams& initial_params = {});

    bool isInterestedInFileDrag(const Paths& paths) override;
    void fileDragEnter(const Paths& paths, int x, int y) override;
    void fileDragExit(const Paths& paths) override;
    void filesDropped(const Paths& paths, int x, int y) override;
    void paint(juce::Graphics& g) override;

    bool is_drop_active() const noexcept { return drop_active; }
    // The overlay's font height in pixels: text_h of the height, never below 2.
    float overlay_text_height() const;

    std::function<bool(const Paths&)> is_interested;
    std::function<void(const Paths&)> on_files_dropped;

    NamedColour drop_zone_clr { "green" };
    NamedColour text_clr { "shade9" };
    juce::String text;
    // A fraction of the layout's height.
    float text_h = 0.8f;
    // The most lines the text may take; truncated to a whole number.
    float n_lines = 1.0f;
    juce::Font font;

private:
    void begin_drop();
    void end_drop();

    bool drop_active = false;
    // Only the children the overlay hid come back: one that code had hidden stays hidden.
    std::vector<juce::Component::SafePointer<juce::Component>> hidden_children;

    JUCE_DECLARE_NON_COPYABLE(FileDropLayout)
};

extern template class FileDropLayout<V_Layout>;
using FileDropVLayout = FileDropLayout<V_Layout>;
} // namespace vlmr
