/*
 * Tests PeakMeter. Its level jumps to the peak it is given and then falls by a factor of 0.992 on
 * each later silent one-sample call, dropping to zero once it has reached 0.001 or less. A sample
 * above 1.0 sets the clip flag, held for a sample countdown that scales with the sample rate.
 * get_level01 maps the level onto a 72 dB display scale.
 */
#include "foundation/PeakMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr
{
namespace peak_meter_tests_cpp
{

TEST(PeakMeter, JumpsToPeaksThenDecaysToZeroBelowTheFloor)
{
    PeakMeter meter(1.0f);
    const float peak = 1.0f;
    meter.process(&peak, 1);
    EXPECT_EQ(meter.level.load(), 1.0f);

    const float silence = 0.0f;
    float expected = 1.0f;
    // 0.992^861 is about 0.00099, the first power at or below 0.001, so the following call reads
    // zero.
    for (int i = 1; i <= 861; ++i)
    {
        meter.process(&silence, 1);
        expected *= 0.992f;
        ASSERT_FLOAT_EQ(meter.level.load(), expected) << i;
    }
    EXPECT_LE(meter.level.load(), 0.001f);
    meter.process(&silence, 1);
    EXPECT_EQ(meter.level.load(), 0.0f);
}

TEST(PeakMeter, HoldsTheClipFlagForTheHoldTimeInWholeBlocks)
{
    PeakMeter meter(1.0f);
    std::vector<float> block(256, 0.0f);
    block[10] = 1.5f;
    meter.process(block.data(), 256);
    EXPECT_TRUE(meter.clipped.load());
    std::fill(block.begin(), block.end(), 0.0f);
    // The countdown of 4410 loses 256 per block: after the clipping block and 16 silent ones, 4410
    // - 256*17 = 58 remain and the flag stays set.
    for (int b = 1; b <= 16; ++b)
    {
        meter.process(block.data(), 256);
        ASSERT_TRUE(meter.clipped.load()) << b;
    }
    meter.process(block.data(), 256); // 4410 - 256 * 18 < 0
    EXPECT_FALSE(meter.clipped.load());

    const float full_scale = 1.0f;
    meter.process(&full_scale, 1);
    EXPECT_FALSE(meter.clipped.load()); // exactly 1.0 is not a clip
}

TEST(PeakMeter, HoldScalesWithTheSampleRate)
{
    PeakMeter meter(1.0f);
    // At 48000 Hz the countdown is 4800 samples.
    meter.set_sample_rate(48000.0);
    std::vector<float> block(4800, 0.0f);
    block[0] = 2.0f;
    meter.process(block.data(), 1); // countdown 4800 - 1
    meter.process(block.data() + 1, 4799);
    EXPECT_TRUE(meter.clipped.load()); // exactly 0 left
    // The flag clears only once the countdown goes below zero, one sample after it reached exactly
    // zero.
    meter.process(block.data() + 1, 1);
    EXPECT_FALSE(meter.clipped.load());
}

TEST(PeakMeter, DisplayPositionsOnTheDecibelScale)
{
    struct Case
    {
        float level;
        float position;
    };
    // Positions are (dB + 60 + 3.0103) / 72, clamped to 0..1; 3.0103 is 20·log10(√2). A level of
    // 4.0 gives about 75.05 / 72, clamped to 1, and 1e-6 gives -120 dB, clamped to 0.
    const Case cases[] = { { 0.0f, 0.0f },
                           { 1e-6f, 0.0f },
                           { 1.0f, (60.0f + 3.0103f) / 72.0f },
                           { 4.0f, 1.0f },
                           { 0.001f, (60.0f - 60.0f + 3.0103f) / 72.0f } };
    PeakMeter meter(1.0f);
    for (const auto& c : cases)
    {
        meter.level = c.level;
        EXPECT_NEAR(meter.get_level01(), c.position, 1e-5f) << c.level;
    }
    // 0 dB sits at 60 / 72 of the display, which spans 72 dB above a -60 dB floor.
    EXPECT_FLOAT_EQ(meter.zero_db_position(), 60.0f / 72.0f);
}

} // namespace peak_meter_tests_cpp
} // namespace vlmr
