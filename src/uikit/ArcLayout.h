#pragma once

#include "uikit/Layouts.h"

namespace vlmr
{
// Spreads its children along a circular arc, each centred on the arc at the
// middle of its share of the total weight W; widths are shared by weight as in
// H_Layout. With the defaults the centre lies two and a half heights below the
// top and the arc runs from 72 degrees left of straight up to 72 degrees right,
// through the layout's centre. Cells may reach outside the layout; nothing clips
// them. Message thread only.
class ArcLayout : public LayoutContainer
{
public:
    explicit ArcLayout(const LayoutParams& initial_params = {});

    void resized() override;

    // Centre offsets: cx in widths from the horizontal middle, cy in heights
    // below the vertical middle; the radius is the height times cy times rad.
    float cx = 0.0f;
    float cy = 2.0f;
    float rad = 1.0f;
    // Arc ends in turns from straight up, clockwise.
    float phi1 = -0.2f;
    float phi2 = 0.2f;
    // Size of each cell relative to its width share and the layout's height.
    float scale = 0.9f;
};
} // namespace vlmr
