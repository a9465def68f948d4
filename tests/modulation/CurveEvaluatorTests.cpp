/*
 * Tests the curve evaluator. It builds a table of (t, v) entries from curve points, a level and a
 * clamp flag, then interpolates between those entries. The tests cover held ends, steps at equal
 * times, the level added and clamped to 0..1, a cap of 100 entries, corrupt points being mended,
 * and zero from an evaluator never built.
 */
#include "modulation/CurveEvaluator.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vlmr
{
namespace curve_evaluator_tests_cpp
{

// Builds an evaluator from a vector; an empty vector passes a count of zero.
CurveEvaluator make(const std::vector<CurvePoint>& points, float level, bool clamp)
{
    CurveEvaluator e;
    e.build(points.data(), static_cast<int>(points.size()), level, clamp);
    return e;
}

TEST(CurveEvaluator, EvaluatesAtAndBetweenPoints)
{
    struct Probe
    {
        float x, expected;
    };
    struct Case
    {
        const char* what;
        std::vector<CurvePoint> points;
        float level;
        bool clamp;
        std::vector<Probe> probes; // rising x
    };
    // Worked values: the ramp gives 0.5 at 0.5 and holds 1.0 past its end. The step gives the
    // first point's 0.2 exactly at 0.1 and 0.8 just after. Adding a level of 0.5 to 0.5 and 0.9
    // gives 1.0 and 1.4, both clamped to 1.0. Adding 0.2 to -0.5 gives -0.3, clamped to 0.
    const Case cases[] = {
        { "empty curve is its level", {}, 0.3f, true, { { 0.0f, 0.3f }, { 5.0f, 0.3f }, { 2000.0f, 0.3f } } },
        { "one point holds everywhere",
          { { 0.2f, 0.5f } },
          0.0f,
          false,
          { { 0.0f, 0.5f }, { 0.2f, 0.5f }, { 9.0f, 0.5f } } },
        { "ramp then the added end holds",
          { { 0.0f, 0.0f }, { 1.0f, 1.0f } },
          0.0f,
          false,
          { { 0.5f, 0.5f }, { 2.0f, 1.0f } } },
        { "equal times make a step",
          { { 0.1f, 0.2f }, { 0.1f, 0.8f }, { 0.2f, 0.8f } },
          0.0f,
          false,
          { { 0.1f, 0.2f }, { 0.15f, 0.8f } } },
        { "level clamps to 0", { { 0.3f, -0.5f } }, 0.2f, true, { { 0.0f, 0.0f }, { 0.3f, 0.0f }, { 8.0f, 0.0f } } },
        { "level added, clamped to 1",
          { { 0.0f, 0.5f }, { 1.0f, 0.9f } },
          0.5f,
          true,
          { { 0.0f, 1.0f }, { 1.0f, 1.0f } } },
        { "unclamped values stay bipolar",
          { { 0.0f, -1.0f }, { 2.0f, 1.0f } },
          0.0f,
          false,
          { { 0.5f, -0.5f }, { 1.0f, 0.0f } } },
    };
    for (const auto& c : cases)
    {
        auto e = make(c.points, c.level, c.clamp);
        // Every case, even the empty curve, reports segments once built; only the never-built
        // evaluator in the last test has none.
        EXPECT_TRUE(e.has_segments()) << c.what;
        for (const auto& p : c.probes)
            EXPECT_FLOAT_EQ(e.value_at(p.x), p.expected) << c.what << " at " << p.x;
    }
}

TEST(CurveEvaluator, KeepsAtMostOneHundredEntries)
{
    std::vector<CurvePoint> points;
    // Points at t = 0.01 .. 1.20 alternate between 0 and 1. With the start entry added at t = 0,
    // only 99 of them fit, so the last kept is at 0.99. At t = 0.5 the point is i = 49, which is
    // odd, so its value is 1.
    for (int i = 0; i < 120; ++i)
        points.push_back({ 0.01f * static_cast<float>(i + 1), (i % 2 == 0) ? 0.0f : 1.0f });
    auto e = make(points, 0.0f, false);
    ASSERT_EQ(e.get_count(), 100);
    EXPECT_EQ(e.get_entry(0).t, 0.0f); // the added start entry
    EXPECT_FLOAT_EQ(e.get_entry(99).t, 0.99f);
    EXPECT_EQ(e.value_at(0.5f), 1.0f);
    // Past the last kept entry the value holds there; points cut off by the cap play no part.
    EXPECT_EQ(e.value_at(5.0f), e.get_entry(99).v); // nothing after the last kept entry
    EXPECT_EQ(e.value_at(500.0f), e.get_entry(99).v);
}

TEST(CurveEvaluator, MendsCorruptPoints)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN in t or v and an infinite v drop three points. The rest are clamped and sorted as the
    // next comment gives.
    auto e = make({ { nan, 0.5f }, { 0.5f, inf }, { 0.2f, 0.4f }, { 0.1f, nan }, { 5000.0f, -7.0f }, { -3.0f, 0.1f } },
                  0.0f, false);
    // Kept, sorted by t: (-3 -> 0, 0.1), (0.2, 0.4), (5000 -> 1000, -7 -> -1).
    EXPECT_EQ(e.get_source_points(), 3);
    EXPECT_FLOAT_EQ(e.value_at(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(e.value_at(0.2f), 0.4f);
    // Between (0.2, 0.4) and (1000, -1) the slope is -1.4 over 999.8, and 600.1 lies 599.9 past
    // the start.
    EXPECT_NEAR(e.value_at(600.1f), 0.4f - 1.4f * (599.9f / 999.8f), 1e-5f);
    // The probes run from 500.25 to 1400.25, past the clamped end at 1000, where the value holds
    // at -1.
    for (float x = 500.25f; x < 1500.0f; x += 100.0f)
    {
        const float v = e.value_at(x);
        EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << x;
    }

    // No usable point and a NaN level still read as 0, so the NaN does not reach the output.
    auto all_bad = make({ { nan, nan }, { inf, nan } }, nan, true);
    EXPECT_EQ(all_bad.get_source_points(), 0);
    EXPECT_EQ(all_bad.value_at(1.0f), 0.0f);
}

TEST(CurveEvaluator, ClearedEvaluatorReadsZero)
{
    CurveEvaluator e;
    EXPECT_FALSE(e.has_segments());
    // A default-constructed evaluator reads 0 without any build.
    EXPECT_EQ(e.value_at(3.0f), 0.0f);
}

} // namespace curve_evaluator_tests_cpp
} // namespace vlmr
