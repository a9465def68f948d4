#include "modulation/CurveEvaluator.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vlmr
{

namespace curve_evaluator_cpp
{
float limit_value(float v) noexcept
{
    return juce::jlimit(-1.0f, 1.0f, v);
}

// Points come from the state tree, which a corrupt patch can fill with anything:
// a NaN would poison every later sample, so only finite points in range pass.
int take_valid_points(const CurvePoint* points, int num_points,
                      std::array<CurvePoint, CurveEvaluator::max_entries>& out) noexcept
{
    int taken = 0;
    for (int i = 0; i < num_points && taken < CurveEvaluator::max_entries; ++i)
    {
        const CurvePoint p = points[i];
        if (! std::isfinite(p.t) || ! std::isfinite(p.v))
            continue;
        out[static_cast<size_t>(taken++)] = { juce::jlimit(0.0f, CurveEvaluator::max_time, p.t), limit_value(p.v) };
    }
    // Stable insertion sort: a list published sorted stays exactly as it is,
    // including the order of points at equal times.
    for (int i = 1; i < taken; ++i)
    {
        const CurvePoint p = out[static_cast<size_t>(i)];
        int j = i;
        for (; j > 0 && out[static_cast<size_t>(j - 1)].t > p.t; --j)
            out[static_cast<size_t>(j)] = out[static_cast<size_t>(j - 1)];
        out[static_cast<size_t>(j)] = p;
    }
    return taken;
}
} // namespace curve_evaluator_cpp

void CurveEvaluator::clear() noexcept
{
    // Entries past `count` are never read, so they need no wiping (a build runs at every note).
    count = 0;
    seg_start = {};
    seg_end = {};
    cursor = 0;
    last_x = 0.0f;
    source_points = 0;
}

void CurveEvaluator::build(const CurvePoint* points, int num_points, float level, bool clamp) noexcept
{
    using namespace curve_evaluator_cpp;
    clear();
    std::array<CurvePoint, max_entries> valid;
    source_points = points != nullptr ? take_valid_points(points, num_points, valid) : 0;

    if (source_points == 0)
        append({ 0.0f, 0.0f });
    else if (valid[0].t > 0.0f)
        append({ 0.0f, limit_value(valid[0].v) });
    for (int i = 0; i < source_points && count < max_entries; ++i)
        append(valid[static_cast<size_t>(i)]);
    if (count < max_entries)
        append({ max_time, source_points > 0 ? limit_value(valid[static_cast<size_t>(source_points - 1)].v) : 0.0f });

    if (! std::isfinite(level))
        level = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        auto& v = entries[static_cast<size_t>(i)].v;
        v = v + level;
        if (clamp)
            v = juce::jlimit(0.0f, 1.0f, v);
    }
    seg_start = entries[0];
    seg_end = entries[1];
    last_x = 0.0f;
    cursor = 0;
}

} // namespace vlmr
