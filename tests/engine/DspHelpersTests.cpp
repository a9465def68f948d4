/*
 * Tests the DSP helpers: the rational tanh approximation, the ladder filter against a reference
 * written out by hand, the JUCE Linkwitz-Riley crossover and the pitch estimator. The ladder tests
 * compare sample by sample at fixed coefficients, then check linearity at drive one and the cutoff
 * glide. The pitch tests check a valid estimate with its note and text, then the cases that must
 * leave an estimate invalid.
 */
#include "engine/FastTanh.h"
#include "engine/LadderFilter.h"
#include "engine/PitchEstimator.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace vlmr
{
namespace dsp_helpers_tests_cpp
{

// The rational form slightly exceeds 1 just below the knee, at about 1.0000013, and is pinned to
// exactly ±1 beyond it; inside, it stays within 2e-3 of std::tanh for the sampled inputs.
TEST(FastTanh, FollowsTheRationalFormAndPinsBeyondTheKnee)
{
    EXPECT_EQ(fast_tanh(0.0f), 0.0f);
    EXPECT_NEAR(fast_tanh(3.647f), 1.0000013f, 2e-7f);
    EXPECT_EQ(fast_tanh(3.6471f), 1.0f);
    EXPECT_EQ(fast_tanh(-3.6471f), -1.0f);
    EXPECT_EQ(fast_tanh(100.0f), 1.0f);
    for (float x : { -3.0f, -1.0f, -0.25f, 0.5f, 2.0f })
    {
        const float x2 = x * x;
        const float x4 = x2 * x2;
        EXPECT_EQ(fast_tanh(x), x * (x4 + 105.0f * x2 + 945.0f) / (15.0f * x4 + 420.0f * x2 + 945.0f));
        EXPECT_NEAR(fast_tanh(x), std::tanh(x), 2e-3f);
    }
}

// The ladder written out once more from its definition, to pin every constant.
struct LadderByHand
{
    // b is the per-stage pole, k the feedback amount; s[0] holds the last stage input u and s[1]
    // to s[4] the four stage outputs.
    float b, k, drive, s[5] {};
    float step(float x)
    {
        // A drive of 2.5 gives 0.04 · 2.5 + 0.96 = 1.06; at drive 1 both tanh steps are skipped,
        // which keeps the filter linear.
        const float drive_feedback = 0.04f * drive + 0.96f;
        if (drive != 1.0f)
            x = fast_tanh(drive * x);
        float fb = s[4];
        if (drive != 1.0f)
            fb = fast_tanh(fb * drive_feedback);
        const float xi = x * std::pow(drive, -1.2221125f);
        const float u = xi - 4.0f * k * (fb * std::pow(drive_feedback, -1.2221125f) - xi * 0.5f);
        // b + a + c = 1, so each stage passes a constant input at unity gain.
        const float a = (1.0f - b) * 0.23076923f;
        const float c = (1.0f - b) * 0.7692308f;
        const float s1 = b * s[1] + a * s[0] + c * u;
        const float s2 = b * s[2] + a * s[1] + c * s1;
        const float s3 = b * s[3] + a * s[2] + c * s2;
        const float s4 = b * s[4] + a * s[3] + c * s3;
        s[0] = u;
        s[1] = s1;
        s[2] = s2;
        s[3] = s3;
        s[4] = s4;
        // The output is taken from the second stage, not the fourth that feeds back.
        return 1.2f * s2;
    }
};

TEST(LadderFilter, MatchesItsDefiningEquationsAtSteadyCoefficients)
{
    for (float drive : { 1.0f, 2.5f, 20.0f })
    {
        LadderFilter ladder;
        ladder.set_sample_rate(48000.0);
        ladder.set_drive(drive);
        ladder.set_cutoff_and_resonance_now(700.0f, 0.6f);
        // b = exp(-2π · 700 / 48000) ≈ 0.9125 and k = 0.9 · 0.6 + 0.1 = 0.64, the same mapping the
        // filter must use.
        LadderByHand hand { std::exp(700.0f * (-6.2831855f / 48000.0f)), 0.9f * 0.6f + 0.1f, drive };
        for (int i = 0; i < 400; ++i)
        {
            // A slow sine plus a 0.5 impulse every 50 samples exercises both smooth and sudden
            // input.
            const float x = 0.8f * std::sin(0.05f * static_cast<float>(i)) + (i % 50 == 0 ? 0.5f : 0.0f);
            ASSERT_FLOAT_EQ(ladder.process_sample(x), hand.step(x)) << "drive " << drive << " sample " << i;
        }
    }
}

TEST(LadderFilter, IsLinearAtDriveOneAndGlidesToNewCutoffsOverTwoMilliseconds)
{
    LadderFilter a, b;
    for (auto* f : { &a, &b })
    {
        f->set_sample_rate(44100.0);
        f->set_drive(1.0f);
        f->set_cutoff_and_resonance_now(300.0f, 0.3f);
    }
    for (int i = 0; i < 200; ++i)
    {
        const float x = std::sin(0.1f * static_cast<float>(i));
        // At drive 1 the filter must be linear, so doubling the input doubles every output.
        EXPECT_FLOAT_EQ(b.process_sample(2.0f * x), 2.0f * a.process_sample(x));
    }

    // floor(0.002 * 44100) = 88 steps: an impulse response after a cutoff jump
    // differs from the settled filter during the ramp, and matches it after.
    LadderFilter gliding, settled;
    for (auto* f : { &gliding, &settled })
    {
        f->set_sample_rate(44100.0);
        f->set_drive(1.0f);
    }
    gliding.set_cutoff_and_resonance_now(100.0f, 0.0f);
    gliding.set_cutoff(5000.0f);
    settled.set_cutoff_and_resonance_now(5000.0f, 0.0f);
    // Zero input keeps both states at zero, so the next output differs only if the coefficients
    // still differ.
    for (int i = 0; i < 88; ++i)
    {
        gliding.process_sample(0.0f);
        settled.process_sample(0.0f);
    }
    EXPECT_FLOAT_EQ(gliding.process_sample(1.0f), settled.process_sample(1.0f));
}

TEST(LinkwitzRileyCrossover, BandsSumToTheAllPassOfTheInput)
{
    juce::dsp::LinkwitzRileyFilter<float> split, allpass;
    split.setType(juce::dsp::LinkwitzRileyFilterType::lowpass);
    allpass.setType(juce::dsp::LinkwitzRileyFilterType::allpass);
    for (auto* f : { &split, &allpass })
    {
        f->setCutoffFrequency(100.0f);
        f->prepare({ 48000.0, 128, 1 });
        f->reset();
    }
    // Energy is summed only over the second half second, after the filters have settled.
    double low_energy_30 = 0.0, high_energy_30 = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        const float x = std::sin(2.0f * juce::MathConstants<float>::pi * 30.0f * static_cast<float>(i) / 48000.0f);
        float low = 0.0f, high = 0.0f;
        split.processSample(0, x, low, high);
        // The low and high outputs must add up to the allpass response within 1e-5 at every
        // sample.
        EXPECT_NEAR(low + high, allpass.processSample(0, x), 1e-5f);
        if (i > 24000)
        {
            low_energy_30 += low * low;
            high_energy_30 += high * high;
        }
    }
    EXPECT_GT(low_energy_30, 100.0 * high_energy_30); // 30 Hz stays in the low band
}

TEST(PitchEstimator, FindsFiftyHertzAsGAndTruncatesTheHzText)
{
    const auto samples = test::sine(50.0, 44100.0, 0.5f, 44100);
    const auto estimate =
        estimate_pitch(juce::Array<float>(samples.data(), static_cast<int>(samples.size())), 44100.0, 0.5, 0.1);
    ASSERT_TRUE(estimate.valid);
    EXPECT_LT(estimate.hz, 50.0);
    EXPECT_GT(estimate.hz, 49.5);
    EXPECT_NEAR(estimate.note, 31.35, 0.01);
    EXPECT_EQ(estimate.reference_hz, 440.0);
    EXPECT_EQ(estimate.note_name(), "G");
    // The estimate lies just below 50 Hz, so the truncated text reads "49", not "50".
    EXPECT_EQ(estimate.hz_text(), "49");
}

TEST(PitchEstimator, StaysInvalidWithoutEnoughCrossingsOrOutsideTheRange)
{
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        double start, length;
    };
    // Empty input, a constant signal, a 25 ms window with too few crossings, and tones above 5 kHz
    // and below 20 Hz; the 15 Hz tone gets a 2 s window so its length is not what fails.
    const Case cases[] = {
        { "silence", {}, 0.5, 0.1 },
        { "dc", std::vector<float>(44100, 0.4f), 0.5, 0.1 },
        { "three pairs only", test::sine(50.0, 44100.0, 0.5f, 44100), 0.5, 0.025 },
        { "above 5 kHz", test::sine(6000.0, 44100.0, 0.5f, 44100), 0.5, 0.1 },
        { "below 20 Hz", test::sine(15.0, 44100.0, 0.5f, 3 * 44100), 0.5, 2.0 },
    };
    for (const auto& c : cases)
    {
        const auto estimate = estimate_pitch(juce::Array<float>(c.samples.data(), static_cast<int>(c.samples.size())),
                                             44100.0, c.start, c.length);
        EXPECT_FALSE(estimate.valid) << c.what;
        EXPECT_EQ(estimate.hz, 0.0) << c.what;
        EXPECT_EQ(estimate.note_name(), "?") << c.what;
        EXPECT_EQ(estimate.hz_text(), "???") << c.what;
    }
}

} // namespace dsp_helpers_tests_cpp
} // namespace vlmr
