#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// How the wave display places time and levels: a span of T seconds over the width, bent by the
// skew exponent so that a larger skew gives the start of the kick more room, and levels between
// the plot top and bottom. Plain numbers; any thread.
struct WaveMapping
{
    // The zoom parameter's range start plus end less its value: the largest zoom shows the
    // shortest span, the smallest zoom the longest.
    static float span_for_zoom(float zoom, float range_start, float range_end) noexcept;

    float time_to_x(float t) const noexcept;
    float x_to_time(float x) const noexcept;
    // Curve value (offset already added) 1 at the plot top, 0 at its bottom.
    float value_to_y(float v) const noexcept;
    // Full scale +1 at the plot top, -1 at its bottom.
    float sample_to_y(float sample) const noexcept;
    float weight_to_y(float weight) const noexcept;

    float width = 0.0f;
    float span = 1.0f; // seconds
    float skew = 1.0f;
    float plot_top = 0.0f;
    float plot_bottom = 0.0f;
};

// The weights are shown through a logistic S curve scaled to pass through (0, 0), (0.5, 0.5)
// and (1, 1), so that a linear crossfade reads as the ear hears it.
float fade_shape(float x) noexcept;

} // namespace vlmr
