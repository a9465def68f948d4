#pragma once

#include "uikit/NodeMakers.h"

namespace vlmr
{
class SelectionGroups;

// The widget words of the layout text (Label, Slider, NonSelectableSlider, TextButton,
// ATVSlider, ModSrcValue, TextActionBtn, Choice, TextEditor). groups is where selectable
// sliders find their group; it must outlive the reader that makes them.
void add_widget_makers(NodeMakers& makers, SelectionGroups* groups);

// Every node word of the layout text: the layout containers and the widgets above.
NodeMakers make_node_makers(SelectionGroups* groups);
} // namespace vlmr
