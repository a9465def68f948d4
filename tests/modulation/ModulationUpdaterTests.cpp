/*
 * Tests how routings in the registry reach each PluginParam's mod_offset through the
 * ModulationUpdater. An added or removed routing publishes a new computer for its destination,
 * while depth edits are read live and publish nothing. A loaded state replaces the routings and
 * binds them to this instance's own live sources. A RenderLoop thread plays the audio side: it
 * drives the provider and parameters for each 256-sample sub-block and counts allocations.
 * Meanwhile the test thread changes routings under the state lock, and at the end it checks that
 * no allocations happened and that the offsets match the last routings.
 */
#include "ModStateRig.h"
#include "foundation/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{
namespace modulation_updater_tests_cpp
{

class ModulationUpdaterTest : public testing::Test
{
protected:
    // jassert stops a debug build when the key names no parameter.
    PluginParam& param(const juce::String& key)
    {
        auto found = rig.params->get_param(key);
        jassert(found != nullptr);
        return *found;
    }

    ModStateRig rig;
};

struct OffsetSumCase
{
    std::vector<float> source_values;
    std::vector<double> depths;
    float expected_offset;
};

TEST_F(ModulationUpdaterTest, GlobalOffsetIsTheSumOfDepthTimesSourceValue)
{
    const OffsetSumCase cases[] = {
        { {}, {}, 0.0f },
        { { 1.0f, 1.0f }, { 0.8, 0.7 }, 1.5f }, // not clamped
        { { 0.25f }, { -1.0 }, -0.25f },
        { { -0.5f, 0.5f }, { 0.5, 1.0 }, 0.25f },
        { { 0.3f }, { 0.0 }, 0.0f },
    };
    // Each case gets a fresh rig, so routings from one case cannot reach the next.
    for (const auto& c : cases)
    {
        ModStateRig fresh;
        for (size_t i = 0; i < c.depths.size(); ++i)
            fresh.add_routing(fresh.add_source(c.source_values[i])->get_object_id(), "master_gain", c.depths[i]);
        auto& gain = *fresh.params->get_param("master_gain");
        gain.mod_offset.update_global();
        // For example, -0.5 * 0.5 + 0.5 * 1 gives 0.25; with no routings the sum is 0.
        EXPECT_NEAR(gain.mod_offset.global_offset(), c.expected_offset, 1e-6f) << c.depths.size() << " routings";
        // has_modulation is true exactly when the case has at least one routing.
        EXPECT_EQ(gain.has_modulation(), ! c.depths.empty());
    }
}

TEST_F(ModulationUpdaterTest, TheModulatedValueIsClampedToTheRange)
{
    auto& gain = param("master_gain");
    // Starting from the middle of the range, an offset of 1.5 pushes the result past the end,
    // where it is clamped.
    gain.value->set_value01(0.5f);
    const auto a = rig.add_source(1.0f), b = rig.add_source(1.0f);
    rig.add_routing(a->get_object_id(), "master_gain", 0.8);
    rig.add_routing(b->get_object_id(), "master_gain", 0.7);

    gain.mod_offset.update_global();

    EXPECT_FLOAT_EQ(gain.mod_offset.global_offset(), 1.5f);
    EXPECT_FLOAT_EQ(gain.get_modulated_value(), gain.value->get_range().end);
}

TEST_F(ModulationUpdaterTest, VoiceOffsetsSumEachVoicesOwnSourceValues)
{
    const auto a = rig.add_source(), b = rig.add_source();
    // Voice 3 gives 0.5 * 0.5 + 0.25 * -1 = 0, and voice 7 gives 0 * 0.5 + 1 * -1 = -1.
    a->voice_values[3] = 0.5f;
    b->voice_values[3] = 0.25f;
    b->voice_values[7] = 1.0f;
    rig.add_routing(a->get_object_id(), "wd_zoom", 0.5);
    rig.add_routing(b->get_object_id(), "wd_zoom", -1.0);
    auto& zoom = param("wd_zoom");

    for (int i = 0; i < ModStateRig::num_voices; ++i)
        zoom.mod_offset.update_voice(i);

    EXPECT_FLOAT_EQ(zoom.mod_offset.voice_offset(3), 0.0f);
    EXPECT_FLOAT_EQ(zoom.mod_offset.voice_offset(7), -1.0f);
    EXPECT_FLOAT_EQ(zoom.mod_offset.voice_offset(0), 0.0f);
    EXPECT_FLOAT_EQ(zoom.mod_offset.global_offset(), 0.0f); // no global update yet
}

TEST_F(ModulationUpdaterTest, DepthEditsNeedNoSignalAndRoutingChangesRebuildTheList)
{
    const auto a = rig.add_source(1.0f), b = rig.add_source(0.5f);
    auto to_a = rig.add_routing(a->get_object_id(), "master_gain", 0.5);
    auto& offset = param("master_gain").mod_offset;
    // Keeps the published computer, so the test can check below that a depth edit does not replace
    // it.
    const auto after_add = offset.get_latest_computer();

    to_a.setProperty(StateIds::value, 0.25, nullptr);
    // The same computer after the edit shows that no rebuild happened, yet the next update reads
    // the new depth: 1 * 0.25.
    EXPECT_EQ(offset.get_latest_computer(), after_add);
    offset.update_global();
    EXPECT_FLOAT_EQ(offset.global_offset(), 0.25f);

    auto to_b = rig.add_routing(b->get_object_id(), "master_gain", 1.0);
    offset.update_global();
    // 0.25 from a plus 1 * 0.5 from b gives 0.75; after to_a goes, only 0.5 is left.
    EXPECT_FLOAT_EQ(offset.global_offset(), 0.75f);

    rig.mods->get_tree().removeChild(to_a, nullptr);
    offset.update_global();
    EXPECT_FLOAT_EQ(offset.global_offset(), 0.5f);

    // The last routing gone: an empty list, and offsets of 0 at the next recomputation.
    rig.mods->get_tree().removeChild(to_b, nullptr);
    EXPECT_FALSE(offset.is_modulated());
    // The last removal publishes an empty computer, not a null one.
    ASSERT_NE(offset.get_latest_computer(), nullptr);
    offset.update_global();
    EXPECT_FLOAT_EQ(offset.global_offset(), 0.0f);
}

TEST_F(ModulationUpdaterTest, OtherParametersAndUnknownDestinationsAreLeftAlone)
{
    const auto a = rig.add_source(1.0f);
    const auto zoom_before = param("wd_zoom").mod_offset.get_latest_computer();

    rig.add_routing(a->get_object_id(), "master_gain", 1.0);
    // Calling the updater directly with an unknown destination must leave every parameter as it
    // was.
    rig.updater->on_modulation_changed(a->get_object_id(), "no_such_param");

    EXPECT_EQ(param("wd_zoom").mod_offset.get_latest_computer(), zoom_before);
    EXPECT_FALSE(param("wd_zoom").has_modulation());
}

TEST_F(ModulationUpdaterTest, ALoadedStateBringsItsRoutingsToTheParameters)
{
    ModStateRig other;
    const auto source = other.add_source();
    other.add_routing(source->get_object_id(), "master_gain", 0.5);
    const auto stale = rig.add_source(1.0f);
    rig.add_routing(stale->get_object_id(), "wd_zoom", 1.0);

    // The load removes the stale "wd_zoom" routing, and the loaded "master_gain" routing resolves
    // its source id through this rig's provider.
    rig.load(other.save());

    EXPECT_TRUE(param("master_gain").has_modulation());
    EXPECT_FALSE(param("wd_zoom").has_modulation());
    // The routing reads this instance's live source, not the other's.
    const auto computer = param("master_gain").mod_offset.get_latest_computer();
    ASSERT_EQ(computer->size(), 1u);
    EXPECT_EQ(computer->get_sources()[0], rig.provider->find(source->get_object_id()));
    EXPECT_NE(computer->get_sources()[0], source);
}

// The audio side of one instance, driven the way the synthesiser drives it for every sub-block
// of 256 samples, on its own thread and counting its own allocations.
class RenderLoop
{
public:
    // The thread starts in the body, after every member, stopping included, has been initialised.
    RenderLoop(ModStateRig& rig_, PluginParam& watched_) : rig(rig_), watched(watched_)
    {
        thread = std::thread([this] { run(); });
    }

    ~RenderLoop() { stop(); }

    // Returns at once when the thread was already joined, so the destructor after an explicit stop
    // does nothing.
    void stop()
    {
        if (! thread.joinable())
            return;
        stopping = true;
        thread.join();
    }

    // Waits for whole sub-blocks, so that the loop has seen what was published before.
    bool wait_blocks(long count)
    {
        // Counts from the blocks already done, so only sub-blocks begun after this call can meet
        // the target; the test asserts the result of pump_until.
        const long target = blocks + count;
        return pump_until([&] { return blocks >= target; });
    }

    std::atomic<long> blocks { 0 };
    // Written only by the loop thread; the test reads it after stop has joined that thread.
    size_t allocations = 0;
    float sum = 0.0f; // keeps the reads from being optimised away

private:
    static constexpr int sub_block = 256;

    void run()
    {
        // Counts the allocations made while the loop runs; the count is stored once the loop ends.
        ScopedAllocationCounter counter;
        while (! stopping)
        {
            // Each sub-block goes: block start, parameter tick, then each voice's start, tick,
            // read and end, then the global read, block end and sample advance.
            rig.provider->block_start(sub_block);
            rig.params->tick_block(sub_block);
            for (auto* voice : rig.synth.voice_list)
            {
                rig.provider->voice_block_start(*voice, sub_block);
                rig.params->tick_voice(voice->get_index(), sub_block);
                sum += watched.get_modulated_value(voice->get_index());
                rig.provider->voice_block_end(*voice, sub_block);
            }
            sum += watched.get_modulated_value();
            rig.provider->block_end(sub_block);
            rig.provider->advance_sample_count(sub_block);
            // Incremented only after a whole sub-block, so wait_blocks counts complete ones.
            ++blocks;
        }
        allocations = counter.get_count();
    }

    ModStateRig& rig;
    PluginParam& watched;
    std::thread thread;
    std::atomic<bool> stopping { false };
};

TEST_F(ModulationUpdaterTest, RoutingsComeAndGoWhileTheAudioThreadRecomputesWithoutLocksOrAllocation)
{
    auto& gain = param("master_gain");
    auto& zoom = param("wd_zoom");
    std::vector<std::shared_ptr<FakeSource>> sources;
    auto add_source = [&] {
        sources.push_back(rig.add_source(0.5f));
        for (auto& v : sources.back()->voice_values)
            v = 0.25f;
    };
    for (int i = 0; i < 4; ++i)
        add_source();

    RenderLoop audio(rig, gain);
    // The message thread holds the state lock while it changes routings, as loads and undo
    // do: the audio thread must never wait for it.
    for (int round = 0; round < 400; ++round)
    {
        // Held for every round, while the render loop never takes it, so the audio side must keep
        // working while the message thread owns the lock.
        const LockWithCounter::ScopedLock lock(*rig.lock);
        const auto& source = sources[static_cast<size_t>(round % 4)];
        // Depths go 0, 0.1, ... 0.4 with round % 5, and every third round targets "wd_zoom".
        rig.add_routing(source->get_object_id(), round % 3 == 0 ? "wd_zoom" : "master_gain", 0.1 * (round % 5));
        // Keeps at most six routings by dropping the oldest.
        if (rig.mods->get_tree().getNumChildren() > 6)
            rig.mods->get_tree().removeChild(0, nullptr);
        // Rounds 0, 40, ... 360 remove the strip's first source, whose routings remain, and add a
        // new one, so sources keeps the strip's order.
        if (round % 40 == 0)
        {
            // A source going and a new one coming, with routings still naming the old one.
            rig.strip->get_tree().removeChild(0, nullptr);
            sources.erase(sources.begin());
            add_source();
        }
        // Rounds 0, 50, ... 350 let the pool free retired lists on this thread.
        if (round % 50 == 0)
            rig.pool->timerCallback(); // retired lists die here, on the message thread
    }

    // One known set of routings at the end.
    rig.mods->get_tree().removeAllChildren(nullptr);
    rig.add_routing(sources[0]->get_object_id(), "master_gain", 0.5);
    rig.add_routing(sources[1]->get_object_id(), "master_gain", -1.0);
    // Four whole sub-blocks ensure the loop has recomputed with the final two routings.
    ASSERT_TRUE(audio.wait_blocks(4));
    audio.stop();

    EXPECT_EQ(audio.allocations, 0u);
    // Every source has value 0.5 and voice values 0.25: the global offset is 0.5 * 0.5 - 1 * 0.5 =
    // -0.25, and the voice offset is 0.5 * 0.25 - 0.25 = -0.125.
    EXPECT_FLOAT_EQ(gain.mod_offset.global_offset(), -0.25f);
    EXPECT_FLOAT_EQ(gain.mod_offset.voice_offset(14), -0.125f);
    EXPECT_FALSE(zoom.has_modulation());
    EXPECT_FLOAT_EQ(zoom.mod_offset.global_offset(), 0.0f);
}

} // namespace modulation_updater_tests_cpp
} // namespace vlmr::test
