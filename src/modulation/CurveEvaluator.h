#pragma once

#include <array>
#include <cstddef>

namespace vlmr
{

// One breakpoint of a point curve: t in seconds from the kick's start (0..1000),
// v the value (-1..1).
struct CurvePoint
{
    float t = 0.0f;
    float v = 0.0f;
};

// Linear interpolation over a curve's points with a forward-only cursor. A fixed
// table, so building one allocates nothing (the audio thread builds them too).
class CurveEvaluator
{
public:
    static constexpr int max_entries = 100;
    static constexpr float max_time = 1000.0f;

    CurveEvaluator() noexcept { clear(); }

    // points sorted by t (an unsorted list is sorted stably); points with a
    // non-finite t or v are dropped, the rest limited to 0..1000 s and -1..1.
    void build(const CurvePoint* points, int num_points, float level, bool clamp) noexcept;

    // Successive calls must not decrease x: the cursor only moves forward.
    float value_at(float x) noexcept
    {
        last_x = x;
        if (cursor == count - 2)
            x = seg_end.t;
        while (seg_end.t < x && cursor < count - 2)
            advance();
        while (seg_start.t == seg_end.t && cursor < count - 2)
            advance();
        if (seg_start.t == seg_end.t || (x > seg_end.t && cursor >= count - 2))
            return seg_end.v;
        return seg_start.v + (seg_end.v - seg_start.v) * (x - seg_start.t) / (seg_end.t - seg_start.t);
    }

    bool has_segments() const noexcept { return count > 1; }
    void clear() noexcept;

    // How many of the given points the table took (those that were valid).
    int get_source_points() const noexcept { return source_points; }
    int get_count() const noexcept { return count; }
    CurvePoint get_entry(int i) const noexcept { return entries[static_cast<std::size_t>(i)]; }

private:
    void append(CurvePoint p) noexcept { entries[static_cast<std::size_t>(count++)] = p; }
    void advance() noexcept
    {
        ++cursor;
        seg_start = entries[static_cast<std::size_t>(cursor)];
        seg_end = entries[static_cast<std::size_t>(cursor) + 1];
    }

    std::array<CurvePoint, max_entries> entries {};
    int count = 0;
    CurvePoint seg_start, seg_end;
    int cursor = 0;
    float last_x = 0.0f;
    int source_points = 0;
};

} // namespace vlmr
