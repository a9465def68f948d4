#pragma once

#include "foundation/Float4.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace vlmr
{

// Coefficients of fast_hann_pm1, created at load time.
struct SimdConstants
{
    static const Float4 one;
    static const Float4 two;
    static const Float4 hann_denominator; // 0.41894633f, bits 0x3ED68022
};

// cos^2(pi x / 2) on -1 <= x <= 1 within 0.012, without a cosine:
// ((s - 2) s + 1) / (0.41894633 s + 1) with s = x^2.
Float4 fast_hann_pm1(Float4 x) noexcept;

// Checks the four-lane vector operations against known results, so that a
// faulty build or an unsuitable processor shows in the log file rather than as
// wrong sound. Failures are logged as process-level error lines; nothing is
// switched off. Threads: run on the message thread when the first instance is
// built; later instances only read the flags, which are atomic.
class SimdSelfTest
{
public:
    static constexpr int total_checks = 23;

    virtual ~SimdSelfTest() = default;

    // Runs every check unless this test has run before; then, when all passed,
    // logs "Performed <count> SIMD checks w/o any issue.".
    void run();

    bool has_run() const noexcept { return ran.load(); }
    bool errors_found() const noexcept { return found_errors.load(); }
    int check_count() const noexcept { return checks.load(); }

protected:
    // Counts the check and logs a failed one by name; returns passed.
    virtual bool simd_check(bool passed, const juce::String& name);

private:
    void run_checks();
    void check_fast_hann();

    std::atomic<bool> ran { false };
    std::atomic<bool> found_errors { false };
    std::atomic<int> checks { 0 };
};

// The process-wide test: it runs at most once per process, whichever instance
// asks first.
SimdSelfTest& process_simd_self_test();
void run_simd_self_test();
bool simd_test_has_run();
// Runs the test if it has not run yet, then tells whether any check failed.
bool simd_implementation_has_errors();

// What the processor offers, as SystemStats reports it.
struct SimdFlags
{
    bool neon = false, avx2 = false, avx = false, sse42 = false, sse41 = false, ssse3 = false, sse3 = false,
         sse2 = false, sse = false;
};
SimdFlags cpu_simd_flags();
// The best level among the flags ("NEON", "AVX2", ... "SSE"), "unknown" when none.
juce::String simd_level_name(const SimdFlags& flags);
juce::String cpu_simd_level_name();
bool cpu_supports_plugin_simd();

// The three "SIMD   : " texts of the log header.
juce::String plugin_simd_variant_text();
juce::String cpu_simd_support_text();
juce::String simd_compatibility_text();

} // namespace vlmr
