/*
 * Checks how SamplePlayback turns a binary var and a rate into a readable buffer, and how
 * interpolate_cubic reads that buffer. Good float data is kept, and four zeros are readable past
 * its end. Bad bytes, a bad sample value or a bad rate each give an empty sample that still has a
 * positive rate. Cubic reads outside the range, or at NaN, return silence.
 */
#include "engine/SamplePlayback.h"

#include "foundation/ValueHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace vlmr
{
namespace sample_playback_tests_cpp
{

TEST(SamplePlayback, ReadsStoredFloatsAndAppendsFourZeros)
{
    juce::Array<float> data;
    // Only index 0 holds 1.0, so a read of the first sample cannot be confused with any other.
    for (int i = 0; i < 1000; ++i)
        data.add(i == 0 ? 1.0f : 0.5f);
    const SamplePlayback pb(array_to_var(data), 48000.0);
    EXPECT_EQ(pb.get_length(), 1000);
    EXPECT_EQ(pb.get_rate(), 48000.0);
    EXPECT_EQ(pb.get_samples()[0], 1.0f);
    // Indices 1000 to 1003 lie past get_length(), yet they must be readable and zero.
    for (int i = 1000; i < 1004; ++i)
        EXPECT_EQ(pb.get_samples()[i], 0.0f);
}

TEST(SamplePlayback, TreatsCorruptDataAsTheEmptySample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    juce::Array<float> good { 0.1f, 0.2f, 0.3f };
    juce::Array<float> with_nan { 0.1f, nan, 0.3f };
    juce::Array<float> with_inf { 0.1f, inf };
    juce::Array<float> absurd { 0.1f, 1e30f };
    juce::MemoryBlock odd_bytes("abcdefg", 7);
    struct Case
    {
        const char* what;
        juce::var data;
        double rate;
    };
    // Each case has exactly one bad field. A finite but huge sample such as 1e30 counts as corrupt
    // just like NaN or infinity.
    const Case cases[] = {
        { "not binary", juce::var("text"), 44100.0 },
        { "missing", juce::var(), 44100.0 },
        { "byte count not a multiple of 4", juce::var(odd_bytes), 44100.0 },
        { "NaN sample", array_to_var(with_nan), 44100.0 },
        { "infinite sample", array_to_var(with_inf), 44100.0 },
        { "absurd sample", array_to_var(absurd), 44100.0 },
        { "NaN rate", array_to_var(good), std::numeric_limits<double>::quiet_NaN() },
        { "zero rate", array_to_var(good), 0.0 },
        { "negative rate", array_to_var(good), -48000.0 },
        { "absurd rate", array_to_var(good), 1e12 },
        { "infinite rate", array_to_var(good), std::numeric_limits<double>::infinity() },
    };
    for (const auto& c : cases)
    {
        const SamplePlayback pb(c.data, c.rate);
        EXPECT_EQ(pb.get_length(), 0) << c.what;
        // The rate stays positive even when the rate passed in was zero, negative, NaN or
        // infinite.
        EXPECT_GT(pb.get_rate(), 0.0) << c.what;
        EXPECT_EQ(interpolate_cubic(pb.get_samples(), 0.0, pb.get_length()), 0.0f) << c.what;
    }
    // The same good data with a normal rate keeps its 3 samples, so each case above fails only for
    // its one bad field.
    EXPECT_EQ(SamplePlayback(array_to_var(good), 44100.0).get_length(), 3);
}

TEST(SamplePlayback, CubicReadRunsOneSampleAheadAndIsSilentOutside)
{
    const float data[] = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const SamplePlayback pb(data, 6, 44100.0);
    const float* s = pb.get_samples();
    // A read runs one sample ahead: position 0 returns data[1] = 1 and position 1 returns data[2]
    // = 0.
    EXPECT_EQ(interpolate_cubic(s, 0.0, 6), 1.0f);
    EXPECT_EQ(interpolate_cubic(s, 1.0, 6), 0.0f);
    EXPECT_EQ(interpolate_cubic(s, -0.001, 6), 0.0f);
    EXPECT_EQ(interpolate_cubic(s, 6.0001, 6), 0.0f);
    EXPECT_EQ(interpolate_cubic(s, std::numeric_limits<double>::quiet_NaN(), 6), 0.0f);
    // Catmull-Rom halfway between p1 = 1 and p2 = 0 with p0 = 0, p3 = 0: 0.5625.
    EXPECT_FLOAT_EQ(interpolate_cubic(s, 0.5, 6), 0.5625f);
}

} // namespace sample_playback_tests_cpp
} // namespace vlmr
