/*
 * Tests the provider's source list and its event broadcast. Adding or removing a source publishes
 * a new list that later broadcasts walk in order. Duplicates stay listed, a null pointer is
 * skipped, removal drops only the first matching id, and an unknown id leaves the published list
 * untouched. Retired lists keep a removed source alive until the pool sweeps them, and the sample
 * count sums the advances.
 */
#include "ModTestRig.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace mod_src_provider_tests_cpp
{

// Reads the ids from the list snapshot that get_sources returns, in list order.
std::vector<juce::String> ids_of(const ModSrcProvider& provider)
{
    std::vector<juce::String> ids;
    const auto list = provider.get_sources();
    for (const auto& source : *list)
        ids.push_back(source->get_object_id());
    return ids;
}

class ModSrcProviderTest : public testing::Test
{
protected:
    std::shared_ptr<FakeSource> make(const juce::String& id) { return std::make_shared<FakeSource>(id, rig.synth); }

    // Declared before the rig, so it is built first and destroyed after the rig and its provider.
    ReleasePool::Handle pool;
    SynthRig rig;
    ModSrcProvider& provider = *rig.provider;
};

TEST_F(ModSrcProviderTest, StartsEmptyWithTheCounterAtZero)
{
    EXPECT_TRUE(provider.get_sources()->empty());
    EXPECT_EQ(provider.get_sample_count(), 0);
    provider.block_start(64); // an empty list is broadcast to without harm
}

TEST_F(ModSrcProviderTest, AnAddedSourceHearsTheNextBroadcast)
{
    auto source = make("a");
    provider.add(source);
    provider.block_start(256);
    EXPECT_EQ(source->block_samples, 256);
}

TEST_F(ModSrcProviderTest, EveryBroadcastReachesEverySourceInListOrder)
{
    std::vector<juce::String> order;
    // Records ids only on block_start; the counts checked below come from FakeSource itself.
    struct Ordered : FakeSource
    {
        Ordered(const juce::String& id, Synth& owner, std::vector<juce::String>& order_)
            : FakeSource(id, owner),
              order(order_)
        {}
        void block_start(int n) override
        {
            FakeSource::block_start(n);
            order.push_back(get_object_id());
        }
        std::vector<juce::String>& order;
    };
    auto first = std::make_shared<Ordered>("first", rig.synth, order);
    auto second = std::make_shared<Ordered>("second", rig.synth, order);
    provider.add(first);
    provider.add(second);
    auto& voice = rig.voice(3);

    provider.block_start(32);
    provider.voice_block_start(voice, 10);
    provider.voice_block_end(voice, 10);
    provider.note_started(voice);
    provider.note_released(voice);
    provider.voice_stopped(voice);
    provider.pressure_changed(voice);
    provider.pitchbend_changed(voice);
    provider.timbre_changed(voice);
    provider.key_state_changed(voice);
    provider.set_sample_rate(44100.0);
    provider.handle_controller(1, 1, 1);
    provider.master_pitchbend_changed(0.5f);
    provider.block_end(32);

    EXPECT_EQ(order, (std::vector<juce::String> { "first", "second" }));
    for (const auto* source : { first.get(), second.get() })
    {
        EXPECT_EQ(source->block_samples, 32);
        EXPECT_EQ(source->voice_block_samples, 10);
        EXPECT_EQ(source->voice_block_ends, 1);
        EXPECT_EQ(source->note_starts, 1);
        EXPECT_EQ(source->note_releases, 1);
        EXPECT_EQ(source->voice_stops, 1);
        // Seven events fall outside the counted kinds: pressure, pitchbend, timbre, key state,
        // sample rate, controller and master pitchbend.
        EXPECT_EQ(source->other_events, 7);
        EXPECT_EQ(source->block_ends, 1);
    }
}

// The source listed twice hears block_start(5) twice, so its block_samples sum to 10.
TEST_F(ModSrcProviderTest, AddingTwiceListsTwiceAndAnEmptyPointerIsIgnored)
{
    auto source = make("a");
    provider.add(source);
    provider.add(source);
    provider.add(nullptr);
    provider.block_start(5);
    EXPECT_EQ(ids_of(provider), (std::vector<juce::String> { "a", "a" }));
    EXPECT_EQ(source->block_samples, 10);
}

// Of the two sources sharing "x", only the first in list order goes; find then returns the one
// still listed.
TEST_F(ModSrcProviderTest, RemoveDropsOnlyTheFirstSourceWithTheId)
{
    auto first = make("x");
    auto second = make("x");
    provider.add(make("a"));
    provider.add(first);
    provider.add(make("b"));
    provider.add(second);

    provider.remove("x");
    provider.block_start(8);

    EXPECT_EQ(ids_of(provider), (std::vector<juce::String> { "a", "b", "x" }));
    EXPECT_EQ(provider.find("x"), second);
    EXPECT_EQ(first->block_samples, 0);
    EXPECT_EQ(second->block_samples, 8);
}

// Comparing the list pointers shows that no new list was published.
TEST_F(ModSrcProviderTest, RemovingAnUnknownIdPublishesNothing)
{
    provider.add(make("a"));
    const auto before = provider.get_sources();
    provider.remove("nope");
    EXPECT_EQ(provider.get_sources(), before);
    EXPECT_EQ(provider.find("nope"), nullptr);
}

// The source hears the first block of 4 samples but not the one sent after removal.
TEST_F(ModSrcProviderTest, ARemovedSourceStaysAliveForItsOtherHoldersButHearsNoMore)
{
    auto source = make("a");
    std::weak_ptr<FakeSource> watch = source;
    provider.add(source);
    provider.block_start(4);
    provider.remove("a");
    provider.block_start(4);
    EXPECT_EQ(source->block_samples, 4);

    // Retired lists still hold it until the pool's sweep; only then the last holder decides.
    source.reset();
    pool->timerCallback();
    EXPECT_TRUE(watch.expired());
}

// Worked sum: 256 + 31 = 287.
TEST_F(ModSrcProviderTest, SampleCountAdvancesByEverySubBlock)
{
    provider.advance_sample_count(256);
    provider.advance_sample_count(31);
    EXPECT_EQ(provider.get_sample_count(), 287);
}

} // namespace mod_src_provider_tests_cpp
} // namespace vlmr::test
