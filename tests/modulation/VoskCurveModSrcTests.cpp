/*
 * Tests for the curve modulation source. Each test builds one source from the registry's default
 * "VOSK_CURVE" tree with a chosen curve target, starts a note on a rig voice, steps the source
 * with block_start calls and then reads get_value. Expected values come from a clock that counts
 * samples since the last note start and reads the curve in seconds, at the 48000 samples per
 * second the expectations assume. The tests also pin down when curve edits reach the source and
 * what happens with no curve, no sample rate or a huge sample count. They also check that the
 * audio-thread calls never allocate.
 */
#include "CurveRig.h"
#include "SubBlock.h"
#include "foundation/AllocationCounter.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/VoskCurveModSrc.h"

#include <gtest/gtest.h>

#include <limits>

namespace vlmr::test
{
namespace vosk_curve_mod_src_tests_cpp
{

class VoskCurveModSrcTest : public testing::Test
{
protected:
    // Registering here ties the registry's curve sources to the rig's curve table, which
    // make_source depends on.
    VoskCurveModSrcTest() { register_curve_src(registry, rig.curves); }

    // A void target removes the target property, so the source is built from a tree with no target
    // at all. Any other value, even one naming no curve, is stored as given.
    std::shared_ptr<IModSrc> make_source(const juce::var& target)
    {
        auto tree = registry.make_default_tree("VOSK_CURVE");
        if (target.isVoid())
            tree.removeProperty(StateIds::CURVE_TARGET, nullptr);
        else
            tree.setProperty(StateIds::CURVE_TARGET, target, nullptr);
        return registry.create(tree, rig.synth.synth);
    }

    // Each call is one block, so the expected times are count times samples: 94 calls of 256 give
    // 24064 samples.
    static void play_blocks(IModSrc& source, int count, int samples = sub_block)
    {
        for (int i = 0; i < count; ++i)
            source.block_start(samples);
    }

    Voice& voice(int index) { return rig.synth.voice(index); }

    CurveRig rig;
    ModSrcRegistry registry;
};

TEST_F(VoskCurveModSrcTest, EachCurvePlaysAsItsOwnSource)
{
    // Every curve gets its own end value, so a source that played the wrong curve shows.
    const juce::StringArray keys { "crv_gain", "crv_sat", "crv_pitch", "crv_cutoff", "crv_reso", "crv_dirt" };
    for (int i = 0; i < keys.size(); ++i)
        rig.set_points(keys[i], { { 0.0f, 0.0f }, { 1.0f, 0.1f * static_cast<float>(i + 1) } });

    for (int i = 0; i < keys.size(); ++i)
    {
        SCOPED_TRACE(keys[i]);
        auto source = make_source(keys[i]);
        ASSERT_NE(source, nullptr);
        // A curve source reports unipolar output.
        EXPECT_FALSE(source->is_bipolar());
        source->note_started(voice(0));
        // 94 sub-blocks are 24064 samples, or 0.5013 s at 48000, so a curve rising linearly to e
        // over one second reads e times 0.5013.
        play_blocks(*source, 94);
        const float end_value = 0.1f * static_cast<float>(i + 1);
        EXPECT_NEAR(source->get_value(), end_value * 24064.0f / 48000.0f, 1e-6f);
    }
}

TEST_F(VoskCurveModSrcTest, FollowsTheCurveOverTimeSinceTheNoteStart)
{
    rig.set_points("crv_pitch", { { 0.0f, 0.0f }, { 1.0f, 1.0f } });
    auto source = make_source("crv_pitch");

    play_blocks(*source, 10);
    EXPECT_EQ(source->get_value(), 0.0f) << "no value before the first note";

    source->note_started(voice(3));
    EXPECT_EQ(source->get_value(), 0.0f) << "a note start leaves the value until the next block";
    play_blocks(*source, 94);
    // During a sub-block the value is the curve at the end of that sub-block.
    EXPECT_FLOAT_EQ(source->get_value(), 24064.0f / 48000.0f);
    // 93 sub-blocks would give 23808 / 48000 = 0.496, so a value above 0.5 shows the curve is read
    // at the end of the 94th sub-block, not at its start.
    EXPECT_GT(source->get_value(), 0.5f);

    // 96000 / 256 = 375 more sub-blocks take the clock well past the last point at one second.
    play_blocks(*source, 2 * 48000 / sub_block);
    EXPECT_FLOAT_EQ(source->get_value(), 1.0f);
    play_blocks(*source, 100);
    EXPECT_FLOAT_EQ(source->get_value(), 1.0f) << "the last point's value is held";

    // Only voice 3 started a note, yet every voice reads the same value, so the value is not kept
    // per voice.
    for (int i = 0; i < SynthRig::num_voices; ++i)
        EXPECT_FLOAT_EQ(source->get_voice_value(i), 1.0f) << "voice " << i;
}

TEST_F(VoskCurveModSrcTest, NextNoteRestartsTheClockWithAFreshSnapshot)
{
    rig.set_points("crv_cutoff", { { 0.0f, 0.0f }, { 1.0f, 1.0f } });
    auto source = make_source("crv_cutoff");
    source->note_started(voice(0));
    play_blocks(*source, 100);

    // The edit only reaches the source at the next note, of any voice.
    rig.set_points("crv_cutoff", { { 0.0f, 1.0f }, { 1.0f, 0.0f } });
    // The old snapshot still plays. 101 sub-blocks of 256 give 25856 samples, 0.5387 s, read on
    // the rising curve.
    play_blocks(*source, 1);
    EXPECT_FLOAT_EQ(source->get_value(), 101.0f * sub_block / 48000.0f);

    // A note on another voice restarts the clock at zero and takes the edited, falling curve, so
    // one sub-block later the value is 1 minus 256 / 48000.
    source->note_started(voice(7));
    play_blocks(*source, 1);
    EXPECT_FLOAT_EQ(source->get_value(), 1.0f - sub_block / 48000.0f);
}

TEST_F(VoskCurveModSrcTest, BeforeTheFirstPointTheFirstValueHolds)
{
    rig.set_points("crv_reso", { { 0.5f, 0.8f }, { 1.0f, 0.2f } });
    auto source = make_source("crv_reso");
    source->note_started(voice(0));
    // 10 sub-blocks are 2560 samples, 0.053 s, well before the first point at 0.5 s, so that
    // point's 0.8 holds.
    play_blocks(*source, 10);
    EXPECT_FLOAT_EQ(source->get_value(), 0.8f);
    // 48000 * 3 / 4 / 256 is 140 in integer division, so the clock ends at 140 sub-blocks, 35840
    // samples or 0.7467 s. The line from 0.8 to 0.2 reads about 0.504 there, within the tolerance
    // of 0.5.
    play_blocks(*source, 48000 * 3 / 4 / sub_block - 10);
    EXPECT_NEAR(source->get_value(), 0.5f, 0.01f);
}

TEST_F(VoskCurveModSrcTest, WithoutACurveTheValueStaysZero)
{
    rig.set_points("crv_gain", { { 0.0f, 1.0f }, { 1.0f, 1.0f } });
    // Three ways to have no curve: no target property, a key the curve table lacks, and an empty
    // name.
    for (const auto& target : { juce::var(), juce::var("crv_nothing"), juce::var("") })
    {
        SCOPED_TRACE(target.toString());
        auto source = make_source(target);
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(std::static_pointer_cast<VoskCurveModSrc>(source)->has_curve());
        source->note_started(voice(0));
        // 500 sub-blocks are 2.67 s, and the gain curve is 1 throughout, so a source that fell
        // back to any curve would not read 0.
        play_blocks(*source, 500);
        EXPECT_EQ(source->get_value(), 0.0f);
        EXPECT_EQ(source->get_voice_value(0), 0.0f);
    }
}

TEST_F(VoskCurveModSrcTest, ClockKeepsCountingPastTwoToTheThirtyOneSamples)
{
    // Half a day at 48 kHz is more than a 32-bit sample count holds.
    rig.set_points("crv_dirt", { { 0.0f, 0.0f }, { 1.0f, 0.25f } });
    auto source = make_source("crv_dirt");
    source->note_started(voice(0));
    // Each call adds 2^31 - 1 samples. Three of them make 6442450941, more than a 32-bit count
    // holds, so get_time must return the full 64-bit sum.
    constexpr int max_block = std::numeric_limits<int>::max();
    play_blocks(*source, 3, max_block);
    EXPECT_EQ(std::static_pointer_cast<VoskCurveModSrc>(source)->get_time(), 3 * static_cast<std::int64_t>(max_block));
    // At 48000 that is far past one second, so the last point's 0.25 holds.
    EXPECT_FLOAT_EQ(source->get_value(), 0.25f);

    // Restarting on the same voice still resets the clock: one sub-block later the time is 256 and
    // the value 0.25 * 256 / 48000.
    source->note_started(voice(0));
    play_blocks(*source, 1);
    EXPECT_EQ(std::static_pointer_cast<VoskCurveModSrc>(source)->get_time(), sub_block);
    EXPECT_FLOAT_EQ(source->get_value(), 0.25f * sub_block / 48000.0f);
}

TEST_F(VoskCurveModSrcTest, WithoutASampleRateTheClockWaits)
{
    rig.set_points("crv_gain", { { 0.0f, 0.5f }, { 1.0f, 1.0f } });
    rig.synth.synth.sample_rate = -1.0;
    auto source = make_source("crv_gain");
    // With a negative rate the clock stays at 0 and the value stays 0, even though the curve
    // starts at 0.5.
    source->note_started(voice(0));
    play_blocks(*source, 10);
    EXPECT_EQ(source->get_value(), 0.0f);
    EXPECT_EQ(std::static_pointer_cast<VoskCurveModSrc>(source)->get_time(), 0);
}

TEST_F(VoskCurveModSrcTest, AudioThreadCallsNeverAllocate)
{
    // 120 points alternating 0 and 1 every 0.01 s make a large curve, whose per-note snapshot is
    // part of what must not allocate.
    std::vector<VoskCurve::Point> points;
    for (int i = 0; i < 120; ++i)
        points.push_back({ 0.01f * static_cast<float>(i), (i % 2) == 0 ? 0.0f : 1.0f });
    rig.set_points("crv_sat", points);
    auto source = make_source("crv_sat");

    // Only calls after this point are counted, so building the source may allocate.
    ScopedAllocationCounter counter;
    for (int note = 0; note < 20; ++note)
    {
        // 20 notes of 50 sub-blocks each, cycling through the voices with note % num_voices.
        source->note_started(voice(note % SynthRig::num_voices));
        play_blocks(*source, 50);
        source->get_value();
    }
    EXPECT_EQ(counter.get_count(), 0u);
}

} // namespace vosk_curve_mod_src_tests_cpp
} // namespace vlmr::test
