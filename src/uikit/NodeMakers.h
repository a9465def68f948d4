#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

namespace vlmr
{

// What the layout reader makes for each node word of the layout text. The reader knows no
// widget class: the layers above it fill this table (the widgets library its widgets, this
// library its layout containers), so the reader creates classes it cannot include. Every
// made component must also be a Layoutable.
struct NodeMakers
{
    using Maker = std::function<std::unique_ptr<juce::Component>()>;

    // Words whose nodes open a level: the lines indented below them are their children.
    std::map<juce::String, Maker> layouts;
    // Words whose nodes are leaves, placed under the innermost open layout.
    std::map<juce::String, Maker> widgets;
};

// The layout containers' words: VL, HL, TL, SVL, SHL, LL, FPL and ArcLayout.
void add_layout_makers(NodeMakers& makers);
} // namespace vlmr
