/*
 * Checks the SIMD self test and the Float4 helpers it relies on. The fixture deletes the log file
 * before each test, so log text read back holds only what that test wrote. Once all checks pass, a
 * self test object logs one summary, even when run twice. Each failing check logs an error line
 * instead, and a subclass forces one named check to fail to reach that path. Further cases check
 * truncation, rounding, masks, clamping, the Hann approximation and how SIMD levels are named from
 * processor flags.
 */
#include "foundation/Logging.h"
#include "foundation/SimdSelfTest.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vlmr
{
namespace simd_self_test_tests_cpp
{

using test::count_in_log;
using test::count_of;
using test::log_text;

// Breaks one named check, as a faulty build or processor would.
class SelfTestWithBrokenCheck : public SimdSelfTest
{
public:
    explicit SelfTestWithBrokenCheck(juce::String broken) : broken_name(std::move(broken)) {}

protected:
    // Passes every result through the base, which still counts and logs it, but forces a failure
    // when the name matches.
    bool simd_check(bool passed, const juce::String& name) override
    {
        return SimdSelfTest::simd_check(passed && name != broken_name, name);
    }

private:
    juce::String broken_name;
};

class SimdSelfTestLog : public testing::Test
{
protected:
    void SetUp() override
    {
        // Deleting the log first keeps lines from earlier tests out of the counts.
        LogFile::location().deleteFile();
        logging = std::make_unique<Logging>(-1);
    }
    std::unique_ptr<Logging> logging;
};

TEST_F(SimdSelfTestLog, CorrectBuildPassesAllChecksAndReportsOnce)
{
    SimdSelfTest test;
    test.run();
    test.run();
    EXPECT_TRUE(test.has_run());
    EXPECT_FALSE(test.errors_found());
    EXPECT_EQ(test.check_count(), SimdSelfTest::total_checks);
    // Two calls to run() still give exactly one summary line and no error.
    EXPECT_EQ(count_in_log(" [ STATIC ] (-) Performed 23 SIMD checks w/o any issue."), 1);
    EXPECT_FALSE(log_text().contains("ERROR"));
}

TEST_F(SimdSelfTestLog, ProcessWideTestRunsOncePerProcess)
{
    run_simd_self_test();
    run_simd_self_test();
    EXPECT_TRUE(simd_test_has_run());
    EXPECT_FALSE(simd_implementation_has_errors());
    EXPECT_EQ(process_simd_self_test().check_count(), SimdSelfTest::total_checks);
    // The bound is at most one rather than exactly one, because the process-wide test may already
    // have run in an earlier test whose log has since been deleted.
    EXPECT_LE(count_in_log("Performed 23 SIMD checks"), 1);
}

TEST_F(SimdSelfTestLog, BrokenCheckIsReportedAsErrorAndSuppressesTheSummary)
{
    // The names must match the check names exactly, including the trailing blank in "limits 1 test
    // ".
    for (const juce::String name : { "sqrt test 2", "iff GTEQ test", "limits 1 test ", "fast_hann_pm1" })
    {
        SCOPED_TRACE(name);
        LogFile::location().deleteFile();
        SelfTestWithBrokenCheck test(name);
        test.run();
        EXPECT_TRUE(test.errors_found());
        // A failing check does not cut the run short, since every check is still counted.
        EXPECT_EQ(test.check_count(), SimdSelfTest::total_checks);
        const auto text = log_text();
        EXPECT_EQ(count_of("ERROR: error when running SIMD check: ", text), 1);
        // The error line is the check name, a blank and 52 '#' characters.
        EXPECT_TRUE(text.contains(" [ STATIC ] (-) ERROR: error when running SIMD check: " + name + " " +
                                  juce::String::repeatedString("#", 52)));
        // Any failure suppresses the "Performed ... checks" summary.
        EXPECT_FALSE(text.contains("Performed"));
    }
}

TEST(Float4, TruncationGoesTowardZeroAndConversionToNearest)
{
    // Truncation goes toward zero: -0.3 becomes 0 and -2.3 becomes -2.
    const auto truncated = trunc(Float4 { 1.7f, 1.3f, -0.3f, -2.3f });
    EXPECT_EQ(truncated.get(0), 1.0f);
    EXPECT_EQ(truncated.get(1), 1.0f);
    EXPECT_EQ(truncated.get(2), 0.0f);
    EXPECT_EQ(truncated.get(3), -2.0f);
    // to_int rounds to the nearest integer: 2.7 gives 3, 1.9 gives 2 and -2.7 gives -3.
    EXPECT_TRUE(to_int(Float4 { 2.0f, 2.7f, 1.9f, -2.7f }) == (Int4 { 2, 3, 2, -3 }));
}

TEST(Float4, ComparisonMasksSelectLanesAndLimitClamps)
{
    const Float4 p { 1.0f, 2.0f, 2.5f, 3.0f };
    const Float4 q { 3.0f, 2.0f, 2.4f, 1.0f };
    // p >= q holds in lanes 1 to 3 (2>=2, 2.5>=2.4, 3>=1) but not in lane 0 (1<3), so iff yields
    // 0, 5, 5, 5.
    EXPECT_TRUE(all_equal(iff(p >= q, Float4 { 5.0f }), Float4 { 0.0f, 5.0f, 5.0f, 5.0f }));
    EXPECT_FALSE(all_equal(p, q));
    // limit(low, high, x) clamps -9 up to -1 and 9 down to 1, and passes -0.5 and 0.5 unchanged.
    EXPECT_TRUE(all_equal(limit(Float4 { -1.0f }, Float4 { 1.0f }, Float4 { -9.0f, -0.5f, 0.5f, 9.0f }),
                          Float4 { -1.0f, -0.5f, 0.5f, 1.0f }));
    EXPECT_TRUE(all_equal(-Float4 { -1.0f, 0.0f, 1.0f, 2.0f }, Float4 { 1.0f, 0.0f, -1.0f, -2.0f }));
}

TEST(FastHann, MatchesSquaredCosineWithinTolerance)
{
    // fast_hann_pm1 approximates cos²(πx/2) on [-1, 1]: it is exactly 1 at 0, near 0 at both ends,
    // and within 0.012 across the sweep.
    EXPECT_EQ(fast_hann_pm1(Float4 { 0.0f }).get(0), 1.0f);
    EXPECT_NEAR(fast_hann_pm1(Float4 { 1.0f }).get(0), 0.0f, 1e-7f);
    EXPECT_NEAR(fast_hann_pm1(Float4 { -1.0f }).get(0), 0.0f, 1e-7f);
    for (float x = -1.0f; x <= 1.0f; x += 0.001f)
    {
        const float c = std::cos(x * 3.1415927f * 0.5f);
        ASSERT_NEAR(fast_hann_pm1(Float4 { x }).get(0), c * c, 0.012f) << "x = " << x;
    }
}

TEST(SimdLevel, NamesTheBestLevelTheProcessorOffers)
{
    SimdFlags x86_with_avx2;
    // The highest flag present wins: sse41 is unset here, yet AVX2 is still named.
    x86_with_avx2.avx2 = x86_with_avx2.avx = x86_with_avx2.sse42 = x86_with_avx2.sse2 = x86_with_avx2.sse = true;
    SimdFlags x86_without_avx;
    x86_without_avx.sse42 = x86_without_avx.sse41 = x86_without_avx.sse2 = x86_without_avx.sse = true;
    SimdFlags arm;
    arm.neon = true;
    SimdFlags only_sse;
    only_sse.sse = true;

    EXPECT_EQ(simd_level_name(x86_with_avx2), "AVX2");
    // Without AVX, SSE4.2 is the best level and is named "SSE42".
    EXPECT_EQ(simd_level_name(x86_without_avx), "SSE42");
    EXPECT_EQ(simd_level_name(arm), "NEON");
    EXPECT_EQ(simd_level_name(only_sse), "SSE");
    // With no flags set, the name is "unknown".
    EXPECT_EQ(simd_level_name(SimdFlags {}), "unknown");
}

TEST(SimdLevel, TextsOfTheLogHeader)
{
    // Describes what this build of the plugin expects from the processor.
    EXPECT_EQ(plugin_simd_variant_text(), "Plugin variant expects CPU with SSE using 4 floats per instruction. ");
    EXPECT_EQ(cpu_simd_support_text(), "CPU supports SIMD with " + cpu_simd_level_name() + " standard.");
    // This machine and every x86-64 processor have SSE.
    EXPECT_TRUE(cpu_supports_plugin_simd());
    EXPECT_EQ(simd_compatibility_text(), "CPU is compatible with the plugin variant.");
}

} // namespace simd_self_test_tests_cpp
} // namespace vlmr
