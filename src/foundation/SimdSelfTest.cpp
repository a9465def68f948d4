/*
 * Checks the four-lane vector operations against hand-computed results once per process, and
 * reports the processor's SIMD level for the log header. run guards itself with the ran flag,
 * run_checks feeds fixed inputs through each operation, and every outcome passes through
 * simd_check, which counts it and logs a failure by name. The free functions all share one
 * process-wide instance, so they share one ran flag, one error flag and one counter.
 */
#include "foundation/SimdSelfTest.h"

#include "foundation/LogFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vlmr
{

namespace simd_self_test_cpp
{
// Copies the bit pattern into a float without a numeric conversion, so a constant given by its
// bits keeps that exact value.
float float_from_bits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace simd_self_test_cpp

const Float4 SimdConstants::one { 1.0f };
const Float4 SimdConstants::two { 2.0f };
const Float4 SimdConstants::hann_denominator { simd_self_test_cpp::float_from_bits(0x3ED68022u) };

// The numerator (s - 2) s + 1 equals (1 - s)^2: x = ±1 gives exactly 0, and x = 0 gives 1 / 1 = 1,
// matching cos^2 at both points.
Float4 fast_hann_pm1(Float4 x) noexcept
{
    const auto s = x * x;
    return ((s - SimdConstants::two) * s + SimdConstants::one) /
           (SimdConstants::hann_denominator * s + SimdConstants::one);
}

void SimdSelfTest::run()
{
    // exchange sets the flag and returns its old value, so only the first caller runs the checks
    // and any later or concurrent call returns at once.
    if (ran.exchange(true))
        return;

    run_checks();
    if (! found_errors.load())
        log_static("Performed " + juce::String(checks.load()) + " SIMD checks w/o any issue.");
}

bool SimdSelfTest::simd_check(bool passed, const juce::String& name)
{
    // Passed checks are counted too, so a full run ends at 23, the value of total_checks.
    ++checks;
    if (! passed)
    {
        log_static_error("error when running SIMD check: " + name);
        found_errors = true;
    }
    return passed;
}

void SimdSelfTest::run_checks()
{
    // The perfect squares 4, 9, 16 and 25 have exact roots, so lane n is compared with n + 2
    // without a tolerance.
    const Float4 roots = sqrt(Float4 { 4.0f, 9.0f, 16.0f, 25.0f });
    for (int lane = 0; lane < 4; ++lane)
        simd_check(roots.get(lane) == (float)(lane + 2), "sqrt test " + juce::String(lane));

    const Float4 quotients = Float4 { 10.0f, 9.0f, 1.0f, -7.0f } / Float4 { 4.0f, 3.0f, 8.0f, 2.0f };
    const Float4 expected_quotients { 2.5f, 3.0f, 0.125f, -3.5f };
    // The 0.1 tolerance lets an approximate division pass: 10 / 4 must land between 2.4 and 2.6.
    simd_check(all_lanes(abs(quotients - expected_quotients) <= Float4 { 0.1f }), "div test 1");

    Int4 lanes;
    for (int lane = 0; lane < 4; ++lane)
        lanes.set(lane, 100 + lane);
    for (int lane = 0; lane < 4; ++lane)
        simd_check(lanes.get(lane) == 100 + lane, "int init check " + juce::String(lane));

    // The expected lanes round to nearest (2.7 gives 3, 1.9 gives 2), unlike trunc below.
    simd_check(to_int(Float4 { 2.0f, 2.7f, 1.9f, 11.2f }) == Int4 { 2, 3, 2, 11 }, "float to int conversion");

    const Float4 p { 1.0f, 2.0f, 2.5f, 3.0f };
    const Float4 q { 3.0f, 2.0f, 2.4f, 1.0f };
    const Float4 one { 1.0f };
    // iff gives the second argument where the mask is true and 0 elsewhere; only lane 1 has p
    // equal to q.
    simd_check(all_equal(iff(p == q, one), Float4 { 0, 1, 0, 0 }), "iff EQ test");
    simd_check(all_equal(iff(p != q, one), Float4 { 1, 0, 1, 1 }), "iff NEQ test");
    simd_check(all_equal(iff(p > q, one), Float4 { 0, 0, 1, 1 }), "iff GT test");
    simd_check(all_equal(iff(p < q, one), Float4 { 1, 0, 0, 0 }), "iff LT test");
    simd_check(all_equal(iff(p >= q, one), Float4 { 0, 1, 1, 1 }), "iff GTEQ test");
    simd_check(all_equal(iff(p <= q, one), Float4 { 1, 1, 0, 0 }), "iff LTEQ test");
    simd_check(all_equal(max(p, q), Float4 { 3.0f, 2.0f, 2.5f, 3.0f }), "max test");
    simd_check(all_equal(min(p, q), Float4 { 1.0f, 2.0f, 2.4f, 1.0f }), "min test");

    const Float4 v { -1.0f, 0.0f, 1.0f, 2.0f };
    simd_check(all_equal(abs(v), Float4 { 1.0f, 0.0f, 1.0f, 2.0f }), "abs test");
    simd_check(all_equal(Float4 { 0.0f } - v, Float4 { 1.0f, 0.0f, -1.0f, -2.0f }), "minus test");
    // trunc goes toward zero: -0.3 gives 0 and -2.3 gives -2.
    simd_check(all_equal(trunc(Float4 { 1.7f, 1.3f, -0.3f, -2.3f }), Float4 { 1.0f, 1.0f, 0.0f, -2.0f }), "trunc test");
    // Clamps each lane to [-3, 3]: -7 becomes -3 and 4 becomes 3.
    simd_check(all_equal(limit(Float4 { -3.0f }, Float4 { 3.0f }, Float4 { -7.0f, -2.0f, 3.0f, 4.0f }),
                         Float4 { -3.0f, -2.0f, 3.0f, 3.0f }),
               "limits 1 test ");

    check_fast_hann();
}

void SimdSelfTest::check_fast_hann()
{
    constexpr float pi = 3.1415927f;
    float largest_error = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        // x runs from -1.0 to 0.99 in steps of 0.01; only lane 0 of the broadcast vector is read.
        const float x = (float)i * 0.01f - 1.0f;
        const float c = std::cos(x * pi * 0.5f);
        const float error = std::abs(fast_hann_pm1(Float4 { x }).get(0) - c * c);
        largest_error = std::max(largest_error, error);
    }
    simd_check(largest_error <= 0.012f, "fast_hann_pm1");
}

SimdSelfTest& process_simd_self_test()
{
    // Built on first use with thread-safe initialisation and kept until the process ends.
    static SimdSelfTest test;
    return test;
}

void run_simd_self_test()
{
    process_simd_self_test().run();
}

bool simd_test_has_run()
{
    return process_simd_self_test().has_run();
}

bool simd_implementation_has_errors()
{
    // Runs first, so the answer never comes from a test that has not started.
    run_simd_self_test();
    return process_simd_self_test().errors_found();
}

SimdFlags cpu_simd_flags()
{
    using Stats = juce::SystemStats;
    SimdFlags flags;
    flags.neon = Stats::hasNeon();
    flags.avx2 = Stats::hasAVX2();
    flags.avx = Stats::hasAVX();
    flags.sse42 = Stats::hasSSE42();
    flags.sse41 = Stats::hasSSE41();
    flags.ssse3 = Stats::hasSSSE3();
    flags.sse3 = Stats::hasSSE3();
    flags.sse2 = Stats::hasSSE2();
    flags.sse = Stats::hasSSE();
    return flags;
}

juce::String simd_level_name(const SimdFlags& flags)
{
    // Ordered from the best level down; the first supported entry wins, so flags with avx and sse2
    // set give "AVX".
    const std::pair<bool, const char*> levels[] = {
        { flags.neon, "NEON" },   { flags.avx2, "AVX2" },   { flags.avx, "AVX" },
        { flags.sse42, "SSE42" }, { flags.sse41, "SSE41" }, { flags.ssse3, "SSSE3" },
        { flags.sse3, "SSE3" },   { flags.sse2, "SSE2" },   { flags.sse, "SSE" },
    };
    for (const auto& [supported, name] : levels)
        if (supported)
            return name;
    return "unknown";
}

juce::String cpu_simd_level_name()
{
    return simd_level_name(cpu_simd_flags());
}

bool cpu_supports_plugin_simd()
{
    // Only the SSE flag decides, whatever level simd_level_name reports.
    return juce::SystemStats::hasSSE();
}

juce::String plugin_simd_variant_text()
{
    return "Plugin variant expects CPU with SSE using 4 floats per instruction. ";
}

juce::String cpu_simd_support_text()
{
    return "CPU supports SIMD with " + cpu_simd_level_name() + " standard.";
}

juce::String simd_compatibility_text()
{
    return cpu_supports_plugin_simd() ? "CPU is compatible with the plugin variant."
                                      : "ERROR - CPU does not support the SIMD standard of the plugin variant.";
}

} // namespace vlmr
