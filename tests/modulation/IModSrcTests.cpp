/*
 * Tests the base modulation source. A parameterised table checks max_over_active_voices against
 * hand-set voice states, the synthesiser's active count and stored per-voice values. Two further
 * tests check that a source gets the provider's sample counter only once it is added, and that a
 * source overriding just the two value getters accepts every broadcast hook and reads as bipolar.
 */
#include "ModTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr::test
{
namespace i_mod_src_tests_cpp
{

// One row of the table: which voices are marked playing, the stored values, the active count the
// synthesiser reports, and the maximum the walk must return.
struct ActiveVoicesCase
{
    const char* name;
    std::vector<int> playing;  // voice indices set playing
    std::vector<float> values; // per-voice values, indexed by voice
    int active_count;          // the synthesiser's count, normally playing.size()
    float expected;
};

class MaxOverActiveVoices : public testing::TestWithParam<ActiveVoicesCase>
{};

TEST_P(MaxOverActiveVoices, TakesTheLargestValueOfThePlayingVoicesOnly)
{
    const auto& c = GetParam();
    SynthRig rig;
    FakeSource source("src", rig.synth);
    for (int index : c.playing)
        rig.voice(index).state = Voice::playing;
    rig.synth.active_voice_count = c.active_count;

    // std::atomic cannot be copied, so the vector is sized first and each element is stored one by
    // one.
    std::vector<std::atomic<float>> values(c.values.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = c.values[i];

    // Example from the cases: with voices 0 and 5 playing but an active count of 1, only voice 0's
    // 0.2 is read, not voice 5's 0.8.
    EXPECT_FLOAT_EQ(source.max_over_active_voices(values.data(), values.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxOverActiveVoices,
    testing::Values(
        ActiveVoicesCase { "NoActiveVoiceGivesZeroWhateverIsStored", {}, { 0.9f, 0.7f, 0.5f }, 0, 0.0f },
        ActiveVoicesCase { "IdleVoicesAreSkipped", { 1 }, { 0.9f, 0.3f, 0.8f }, 1, 0.3f },
        ActiveVoicesCase { "LargestOfSeveral", { 0, 2, 4 }, { 0.1f, 0.9f, 0.6f, 1.0f, 0.2f }, 3, 0.6f },
        ActiveVoicesCase { "ShortArrayCountsMissingVoicesAsZero", { 3, 14 }, { 0.0f, 0.0f, 0.0f, -0.5f }, 2, 0.0f },
        ActiveVoicesCase { "NegativeValuesNeverGoBelowZero", { 0, 1 }, { -0.4f, -0.2f }, 2, 0.0f },
        ActiveVoicesCase { "WalkStopsOnceTheActiveCountIsSeen", { 0, 5 }, { 0.2f, 0, 0, 0, 0, 0.8f }, 1, 0.2f },
        ActiveVoicesCase { "ReleasedVoicesCount", { 6 }, { 0, 0, 0, 0, 0, 0, 0.4f }, 1, 0.4f }),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The counter is the provider's own. After add hands it over, two advances of 256 and 100 show
// through it as 356.
TEST(IModSrc, HasNoSampleCounterUntilAProviderTakesIt)
{
    SynthRig rig;
    auto source = std::make_shared<FakeSource>("src", rig.synth);
    EXPECT_EQ(source->get_sample_counter(), nullptr);

    rig.provider->add(source);
    ASSERT_NE(source->get_sample_counter(), nullptr);
    rig.provider->advance_sample_count(256);
    rig.provider->advance_sample_count(100);
    EXPECT_EQ(source->get_sample_counter()->load(), 356);
}

TEST(IModSrc, DefaultsAreBipolarAndIgnoreEveryEvent)
{
    // Only the two value getters are overridden, so every hook and is_bipolar below come from
    // IModSrc.
    struct Minimal : IModSrc
    {
        using IModSrc::IModSrc;
        float get_voice_value(int) override { return 0.25f; }
        float get_value() override { return 0.5f; }
    };
    SynthRig rig;
    auto source = std::make_shared<Minimal>("abc", rig.synth);
    rig.provider->add(source);
    auto& voice = rig.voice(0);

    // The synthesiser calls every hook on every source; the defaults must take them all.
    rig.provider->block_start(10);
    rig.provider->note_started(voice);
    rig.provider->pressure_changed(voice);
    rig.provider->master_pitchbend_changed(-1.0f);
    rig.provider->handle_controller(1, 7, 100);
    rig.provider->set_sample_rate(48000.0);
    rig.provider->block_end(10);

    EXPECT_TRUE(source->is_bipolar());
    EXPECT_EQ(source->get_object_id(), "abc");
    EXPECT_EQ(&source->get_synth(), &rig.synth);
}

} // namespace i_mod_src_tests_cpp
} // namespace vlmr::test
