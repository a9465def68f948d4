#include "ModTestRig.h"
#include "SubBlock.h"
#include "foundation/AllocationCounter.h"
#include "identifiers/StateIds.h"
#include "state/HostParameterFixture.h"
#include "state/ParamRegistry.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{
namespace audio_path_tests_cpp
{

constexpr int voices_in_use = 4;

// The instance's modulation objects, and an audio thread that drives them the way the
// synthesiser does for every sub-block, counting its own allocations.
class AudioPathTest : public testing::Test
{
protected:
    void start_audio()
    {
        audio = std::thread([this] {
            ScopedAllocationCounter counter;
            while (! stop)
            {
                render_sub_block();
                ++blocks;
            }
            audio_allocations = counter.get_count();
        });
    }

    void stop_audio()
    {
        stop = true;
        audio.join();
    }

    void render_sub_block()
    {
        auto& provider = *rig.provider;
        provider.block_start(sub_block);
        registry.tick_block(sub_block);
        for (int i = 0; i < voices_in_use; ++i)
        {
            auto& voice = rig.voice(i);
            provider.voice_block_start(voice, sub_block);
            registry.tick_voice(voice.get_index(), sub_block);
            modulated_sum += gain->get_modulated_value(voice.get_index());
            provider.voice_block_end(voice, sub_block);
        }
        modulated_sum += gain->get_modulated_value();
        provider.block_end(sub_block);
        provider.advance_sample_count(sub_block);
    }

    // Waits for whole sub-blocks of the audio thread, so that it has seen what was published.
    void wait_blocks(long count)
    {
        const long target = blocks + count;
        ASSERT_TRUE(pump_until([&] { return blocks >= target; }));
    }

    ReleasePool::Handle pool;
    HostParameterRig host;
    SynthRig rig;
    ParamRegistry registry { host.processor.host_state, &host.undo_manager, SynthRig::num_voices };
    std::shared_ptr<PluginParam> gain = registry.get_param("master_gain");

    std::thread audio;
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    size_t audio_allocations = 0;
    float modulated_sum = 0.0f; // audio thread only; keeps the reads from being optimised away
};

TEST_F(AudioPathTest, SourcesComeAndGoWhileAudioRunsWithoutLocksOrAllocation)
{
    ASSERT_NE(gain, nullptr);
    juce::ValueTree strip(StateIds::mod_strip);
    start_audio();

    std::vector<std::shared_ptr<FakeSource>> removed;
    for (int i = 0; i < 300; ++i)
    {
        auto source = std::make_shared<FakeSource>("src" + juce::String(i), rig.synth, 0.5f);
        rig.provider->add(source);

        // A routing into master_gain and a dynamic parameter, as a new source brings them.
        auto routing = std::make_shared<ModValueOffsetComputer>();
        routing->add(source, std::make_shared<FixedDepth>(0.25f));
        gain->mod_offset.set_computer(routing);
        auto node = make_state_node(StateIds::DYN_PARAM);
        node.setProperty(StateIds::type_id, "amt", nullptr);
        strip.appendChild(node, nullptr);
        registry.on_child_added(strip, node);

        if (i >= 2)
        {
            const auto old_id = "src" + juce::String(i - 2);
            removed.push_back(std::static_pointer_cast<FakeSource>(rig.provider->find(old_id)));
            rig.provider->remove(old_id);
            auto old_node = strip.getChild(0);
            strip.removeChild(0, nullptr);
            registry.on_child_removed(strip, old_node, 0);
        }
        if (i % 50 == 0)
            pool->timerCallback(); // retired lists and maps die here, on this thread
        if (i % 10 == 0)
            wait_blocks(1); // make sure the audio side adopts while the changes go on
    }

    wait_blocks(3);
    std::vector<long> heard_before;
    for (const auto& source : removed)
        heard_before.push_back(source->block_samples);
    wait_blocks(3);
    stop_audio();

    EXPECT_EQ(audio_allocations, 0u);
    EXPECT_EQ(rig.provider->get_sources()->size(), 2u);
    EXPECT_EQ(registry.get_params()->size(), 36u + 2u);
    for (size_t i = 0; i < removed.size(); ++i)
        EXPECT_EQ(removed[i]->block_samples, heard_before[i]) << "removed source " << i << " still hears blocks";
    const auto newest = std::static_pointer_cast<FakeSource>(rig.provider->find("src299"));
    EXPECT_GT(newest->block_samples, 0);
    EXPECT_EQ(rig.provider->get_sample_count(), blocks * sub_block);
    // Routed at depth 0.25 from a source at 0.5.
    EXPECT_FLOAT_EQ(gain->mod_offset.global_offset(), 0.125f);
}

} // namespace audio_path_tests_cpp
} // namespace vlmr::test
