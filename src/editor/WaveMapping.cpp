/*
 * Converts between the wave display's pixels and kick time or levels, and supplies the S curve the
 * fade weights are drawn through. Every member reads only the mapping's own fields, so the result
 * depends on nothing but width, span, skew and the plot bounds.
 */
#include "editor/WaveMapping.h"

#include <cmath>

namespace vlmr
{

float WaveMapping::span_for_zoom(float zoom, float range_start, float range_end) noexcept
{
    // Example: a range of 0.1 to 2 and a zoom of 1.5 give a span of 0.6 s.
    return range_start + range_end - zoom;
}

float WaveMapping::time_to_x(float t) const noexcept
{
    float u = t / span;
    if (u > 0.0f && u < 1.0f)
        u = std::pow(u, 1.0f / skew);
    return width * u;
}

float WaveMapping::x_to_time(float x) const noexcept
{
    // The width floor of 1 keeps a zero-width display from dividing by zero.
    float u = x / juce::jmax(width, 1.0f);
    if (u > 0.0f && u < 1.0f)
        u = std::pow(u, skew);
    return u * span;
}

float WaveMapping::value_to_y(float v) const noexcept
{
    return (plot_bottom - plot_top) * (1.0f - juce::jlimit(0.0f, 1.0f, v)) + plot_top;
}

float WaveMapping::sample_to_y(float sample) const noexcept
{
    return (1.0f - (juce::jlimit(-1.0f, 1.0f, sample) + 1.0f) / 2.0f) * (plot_bottom - plot_top) + plot_top;
}

float WaveMapping::weight_to_y(float weight) const noexcept
{
    return (1.0f - weight) * (plot_bottom - plot_top) + plot_top;
}

namespace wave_mapping_cpp
{
float logistic(float x) noexcept
{
    // A steepness of 10 around 0.5. Raw values at 0 and 1 miss 0 and 1 slightly, and fade_shape
    // rescales them.
    return 1.0f / (1.0f + std::exp((0.5f - x) * 10.0f));
}
} // namespace wave_mapping_cpp

float fade_shape(float x) noexcept
{
    using namespace wave_mapping_cpp;
    const float low = logistic(0.0f);
    return (logistic(x) - low) / (logistic(1.0f) - low);
}

} // namespace vlmr
