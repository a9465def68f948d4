/*
 * Tests ModValueOffset, which holds a global offset and one offset per voice for a fixed voice
 * count. The offsets are sums of depth times source value over the routings of a
 * ModValueOffsetComputer. set_computer publishes a new list of routings, and is_modulated follows
 * it at once. The offsets themselves move only when update_global or update_voice recomputes them.
 * The fixture builds computers from (depth, value) pairs using FixedDepth and FakeSource.
 */
#include "ModTestRig.h"
#include "state/ModValueOffset.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vlmr::test
{
namespace mod_value_offset_tests_cpp
{

class ModValueOffsetTest : public testing::Test
{
protected:
    // Sets only the global value; per-voice values stay 0 unless a test sets them.
    std::shared_ptr<FakeSource> source(float value) { return std::make_shared<FakeSource>("s", rig.synth, value); }

    // Routings as (depth, source value) pairs.
    std::shared_ptr<ModValueOffsetComputer> routings(const std::vector<std::pair<float, float>>& pairs)
    {
        auto computer = std::make_shared<ModValueOffsetComputer>();
        // Each pair sets only a source's global value, so these computers feed the global offset.
        for (auto [depth, value] : pairs)
            computer->add(source(value), std::make_shared<FixedDepth>(depth));
        return computer;
    }

    // Declared before rig and offset, so it outlives both, as members are destroyed in reverse
    // order.
    ReleasePool::Handle pool;
    SynthRig rig;
    ModValueOffset offset { SynthRig::num_voices };
};

TEST_F(ModValueOffsetTest, WithoutRoutingsEveryOffsetIsZero)
{
    offset.update_global();
    offset.update_voice(0);
    EXPECT_EQ(offset.global_offset(), 0.0f);
    EXPECT_EQ(offset.voice_offset(0), 0.0f);
    EXPECT_FALSE(offset.is_modulated());
}

struct SumCase
{
    const char* name;
    std::vector<std::pair<float, float>> routings; // (depth, source value)
    float expected;
};

class ModValueOffsetSums : public ModValueOffsetTest, public testing::WithParamInterface<SumCase>
{};

// For example, 0.8 * 1 + 0.7 * 1 gives 1.5, beyond 1, and 0 * 1 + 0.5 * 0.5 gives 0.25.
TEST_P(ModValueOffsetSums, GlobalOffsetIsTheUnclampedSumOfDepthTimesValue)
{
    offset.set_computer(routings(GetParam().routings));
    offset.update_global();
    EXPECT_FLOAT_EQ(offset.global_offset(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModValueOffsetSums,
    testing::Values(SumCase { "TwoFullSourcesAddBeyondOne", { { 0.8f, 1.0f }, { 0.7f, 1.0f } }, 1.5f },
                    SumCase { "NegativeDepthSubtracts", { { -1.0f, 0.25f } }, -0.25f },
                    SumCase { "NegativeSourceTimesNegativeDepthAdds", { { -0.5f, -0.5f } }, 0.25f },
                    SumCase { "ZeroDepthContributesNothing", { { 0.0f, 1.0f }, { 0.5f, 0.5f } }, 0.25f }),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ModValueOffsetTest, EachVoiceKeepsItsOwnOffset)
{
    auto fast = source(0.0f);
    auto slow = source(0.0f);
    // Voice 2 gives 0.5 * 0.5 + 0.25 * 0 = 0.25, and voice 7 gives 0.5 * 1 + 0.25 * -1 = 0.25.
    fast->voice_values[2] = 0.5f;
    fast->voice_values[7] = 1.0f;
    slow->voice_values[7] = -1.0f;
    auto computer = std::make_shared<ModValueOffsetComputer>();
    computer->add(fast, std::make_shared<FixedDepth>(0.5f));
    computer->add(slow, std::make_shared<FixedDepth>(0.25f));
    offset.set_computer(computer);

    offset.update_voice(2);
    offset.update_voice(7);

    EXPECT_FLOAT_EQ(offset.voice_offset(2), 0.25f);
    EXPECT_FLOAT_EQ(offset.voice_offset(7), 0.25f);
    // Voice 3 was never updated, so it reads 0.
    EXPECT_EQ(offset.voice_offset(3), 0.0f);
    EXPECT_EQ(offset.global_offset(), 0.0f); // per-voice updates leave the global offset alone
}

TEST_F(ModValueOffsetTest, AVoiceOutsideTheVoiceCountReadsZeroAndIsNotWritten)
{
    // Only voices 0 and 1 exist here.
    ModValueOffset small(2);
    auto computer = std::make_shared<ModValueOffsetComputer>();
    auto full = source(1.0f);
    for (auto& v : full->voice_values)
        v = 1.0f;
    computer->add(full, std::make_shared<FixedDepth>(1.0f));
    small.set_computer(computer);

    const int unindexed = -1; // a voice never added to a synthesiser
    // Indices 5 and -1 are out of range, so they are ignored and read back 0; voice 1 is in range
    // and gets 1 * 1.
    small.update_voice(5);
    small.update_voice(unindexed);
    small.update_voice(1);

    EXPECT_EQ(small.voice_offset(5), 0.0f);
    EXPECT_EQ(small.voice_offset(unindexed), 0.0f);
    EXPECT_FLOAT_EQ(small.voice_offset(1), 1.0f);
}

TEST_F(ModValueOffsetTest, RemovingTheLastRoutingZeroesTheOffsetsAtTheNextUpdate)
{
    auto computer = routings({ { 1.0f, 0.5f } });
    // Casts the computer's only source back to FakeSource to set its voice 0 value, giving voice 0
    // an offset of 1 * 0.5.
    std::static_pointer_cast<FakeSource>(computer->get_sources().front())->voice_values[0] = 0.5f;
    offset.set_computer(computer);
    offset.update_global();
    offset.update_voice(0);
    ASSERT_FLOAT_EQ(offset.global_offset(), 0.5f);

    // An empty computer, not a null one, stands for "no routings" here.
    offset.set_computer(std::make_shared<ModValueOffsetComputer>());
    EXPECT_FALSE(offset.is_modulated());
    EXPECT_FLOAT_EQ(offset.global_offset(), 0.5f); // nothing moves before the next update
    offset.update_global();
    offset.update_voice(0);
    EXPECT_EQ(offset.global_offset(), 0.0f);
    EXPECT_EQ(offset.voice_offset(0), 0.0f);
}

TEST_F(ModValueOffsetTest, IsModulatedFollowsTheNewestRoutingsBeforeTheAudioSideTakesThem)
{
    offset.set_computer(routings({ { 0.5f, 1.0f } }));
    // True right after set_computer, while the global offset stays 0 until an update.
    EXPECT_TRUE(offset.is_modulated());
    EXPECT_EQ(offset.global_offset(), 0.0f);
}

TEST_F(ModValueOffsetTest, AnEmptyComputerHandleActsAsNoRoutings)
{
    offset.set_computer(routings({ { 0.5f, 1.0f } }));
    // A null handle is accepted and behaves like an empty computer.
    offset.set_computer(nullptr);
    offset.update_global();
    EXPECT_EQ(offset.global_offset(), 0.0f);
    EXPECT_FALSE(offset.is_modulated());
}

TEST(ModValueOffsetComputer, LeavesOutRoutingsWithoutSourceOrDepth)
{
    SynthRig rig;
    ModValueOffsetComputer computer;
    // Both incomplete routings are skipped, so size counts only full pairs and get_depths stays as
    // long as get_sources.
    computer.add(nullptr, std::make_shared<FixedDepth>(1.0f));
    computer.add(std::make_shared<FakeSource>("s", rig.synth), nullptr);
    EXPECT_TRUE(computer.empty());
    computer.add(std::make_shared<FakeSource>("s", rig.synth), std::make_shared<FixedDepth>(1.0f));
    EXPECT_EQ(computer.size(), 1u);
    EXPECT_EQ(computer.get_depths().size(), 1u);
}

} // namespace mod_value_offset_tests_cpp
} // namespace vlmr::test
