/*
 * Picks the ruler's step from a fixed table by the span's eleventh in milliseconds, then counts
 * the whole steps that fit into the span.
 */
#include "editor/TimeRuler.h"

#include <array>
#include <cmath>

namespace vlmr
{

namespace time_ruler_cpp
{
struct RulerRow
{
    float min_ms_per_eleventh;
    int step_ms;
    const char* first_label;
    const char* tenth_label;
};

// Rows run from the largest step down; the last row's zero threshold takes every eleventh the rows
// above miss.
constexpr std::array<RulerRow, 10> ruler_rows { {
    { 1000.0f, 1000, "1 s", "10 s" },
    { 500.0f, 500, "500 ms", "5 s" },
    { 200.0f, 200, "200 ms", "2 s" },
    { 100.0f, 100, "100 ms", "1 s" },
    { 50.0f, 50, "50 ms", "500 ms" },
    { 20.0f, 20, "20 ms", "200 ms" },
    { 10.0f, 10, "10 ms", "100 ms" },
    { 5.0f, 5, "5 ms", "50 ms" },
    { 2.0f, 2, "2 ms", "20 ms" },
    { 0.0f, 1, "1 ms", "10 ms" },
} };

// A negative or NaN eleventh passes no threshold, so the fallback returns the 1 ms row too.
const RulerRow& row_for(float ms_per_eleventh) noexcept
{
    for (const auto& row : ruler_rows)
        if (ms_per_eleventh >= row.min_ms_per_eleventh)
            return row;
    return ruler_rows.back();
}
} // namespace time_ruler_cpp

TimeRuler::TimeRuler(float span_seconds)
{
    // For a 2 s span the eleventh is about 182 ms, so the 100 ms row wins and the ruler has 20
    // ticks.
    const auto& row = time_ruler_cpp::row_for(span_seconds / 11.0f * 1000.0f);
    step_ms = row.step_ms;
    first_label = row.first_label;
    tenth_label = row.tenth_label;
    // A span that is not finite or not positive gets no ticks rather than an endless loop.
    const float ticks = span_seconds * 1000.0f / static_cast<float>(step_ms);
    num_ticks = std::isfinite(ticks) && ticks > 0.0f ? static_cast<int>(ticks) : 0;
}

juce::String TimeRuler::label(int i) const
{
    if (i == 1)
        return first_label;
    return i == 10 ? tenth_label : juce::String();
}

} // namespace vlmr
