#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// The geometry attributes a parent layout reads from a child. W and H are the
// child's relative width and height (weights in stacked layouts, fractions in
// the fixed-position layout); L, R, T, B are single-edge margins, S both sides,
// V top and bottom, A all round, each a fraction of the cell; X and Y are the
// fixed-position layout's hints. A layout line starts from these defaults.
struct LayoutParams
{
    float W = 1.0f;
    float H = 1.0f;
    float L = 0.0f;
    float R = 0.0f;
    float S = 0.0f;
    float V = 0.0f;
    float A = 0.0f;
    float T = 0.0f;
    float B = 0.0f;
    float X = 0.0f;
    float Y = 0.0f;
};

// The cell shrunk by the margins; each margin is truncated toward zero and the
// size never drops below zero, so oversized margins leave an empty component at
// the cell's inset corner. Negative margins grow the component beyond its cell.
juce::Rectangle<int> apply_margins(const LayoutParams& params, juce::Rectangle<int> cell);

// A square as large as fits into r. A justification of -1 or less keeps the
// leading edge, 1 or more the trailing edge, exactly 0 centres; any other value
// leaves that axis as it was.
juce::Rectangle<int> fit_square(juce::Rectangle<int> r, float h_just, float v_just);
} // namespace vlmr
