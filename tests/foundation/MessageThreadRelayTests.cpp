/*
 * Tests MessageThreadRelay, which turns posts from any thread into callbacks on the message
 * thread. Posts made before a delivery pass collapse into one call of the relay's callback. A pass
 * is run either by a test through deliver_pending or by the shared hub timer while messages are
 * pumped. The tests check that posting allocates nothing and that callbacks may create and destroy
 * relays, their own included. They also check that delivery resumes after the last relay is gone,
 * and that deliveries stay on the message thread while another thread posts.
 */
#include "foundation/MessageThreadRelay.h"
#include "foundation/Signal.h"
#include "support/MessagePump.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vlmr
{
namespace message_thread_relay_tests_cpp
{

// The shape every audio-side writer takes: an atomic value, a relay that emits
// the value's signal on the message thread.
struct AudioSideValue
{
    // The callback reads the atomic when it runs, not when posted, so coalesced posts deliver the
    // newest value.
    AudioSideValue() : relay([this] { _on_change.emit(value.load(std::memory_order_relaxed)); }) {}

    void set_from_any_thread(float new_value) noexcept
    {
        // Stored before the post, so a delivery caused by this post sees this value or a later
        // one.
        value.store(new_value, std::memory_order_relaxed);
        relay.post();
    }

    std::atomic<float> value { 0.0f };
    Signal<float> _on_change { "AudioSideValue::_on_change" };
    // Declared last, the relay is built after the value and signal its callback uses and destroyed
    // before them.
    MessageThreadRelay relay;
};

TEST(MessageThreadRelay, PostsBetweenTwoDeliveriesGiveOneEmitWithTheLatestValue)
{
    AudioSideValue source;
    Receiver r;
    std::vector<float> seen;
    source._on_change.connect(r, [&](float v) { seen.push_back(v); });

    source.set_from_any_thread(0.1f);
    source.set_from_any_thread(0.2f);
    source.set_from_any_thread(0.3f);
    // The first pass emits once with 0.3; the second finds nothing pending and emits nothing.
    MessageThreadRelay::deliver_pending();
    MessageThreadRelay::deliver_pending();
    EXPECT_EQ(seen, (std::vector<float> { 0.3f }));
}

TEST(MessageThreadRelay, TheHubTimerDeliversWithoutBeingAsked)
{
    AudioSideValue source;
    Receiver r;
    std::vector<float> seen;
    source._on_change.connect(r, [&](float v) { seen.push_back(v); });
    // Joined before pumping, so the post has already happened and only the hub timer can deliver
    // it.
    std::thread([&] { source.set_from_any_thread(0.7f); }).join();
    EXPECT_TRUE(test::pump_until([&] { return ! seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<float> { 0.7f }));
}

TEST(MessageThreadRelay, PostAllocatesNothing)
{
    MessageThreadRelay relay([] {});
    test::ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
        relay.post();
    // 100 posts and no allocation on this thread: posting needs no heap memory.
    EXPECT_EQ(counter.get_count(), 0u);
}

TEST(MessageThreadRelay, AllocationCounterSeesAllocationsOfThisThread)
{
    test::ScopedAllocationCounter counter;
    // Called by name: the compiler may leave out the allocation of a new-expression whose object
    // is never used, but not a call of the allocation function itself.
    void* memory = ::operator new(sizeof(int));
    ::operator delete(memory);
    EXPECT_EQ(counter.get_count(), 1u);
}

TEST(MessageThreadRelay, DeliveriesMayCreateAndDestroyRelaysIncludingTheirOwn)
{
    int victim_deliveries = 0, bystander_deliveries = 0, created_deliveries = 0;
    std::unique_ptr<MessageThreadRelay> self_destroying, victim, bystander, created;
    auto payload = std::make_shared<int>(42);
    int read_after_self_destruction = 0;

    // The callback resets another pending relay, creates and posts a new one, destroys its own
    // relay and then reads its capture. Expecting 42 checks that the read still works after its
    // relay is gone.
    self_destroying = std::make_unique<MessageThreadRelay>([&, payload] {
        victim.reset();
        created = std::make_unique<MessageThreadRelay>([&] { ++created_deliveries; });
        created->post();
        self_destroying.reset();
        read_after_self_destruction = *payload;
    });
    victim = std::make_unique<MessageThreadRelay>([&] { ++victim_deliveries; });
    bystander = std::make_unique<MessageThreadRelay>([&] { ++bystander_deliveries; });
    // The count covers every live relay: the three made here.
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), 3u);

    self_destroying->post();
    victim->post();
    bystander->post();
    MessageThreadRelay::deliver_pending();
    EXPECT_EQ(read_after_self_destruction, 42);
    // The victim was posted but destroyed before its turn, so its callback never runs.
    EXPECT_EQ(victim_deliveries, 0);
    EXPECT_EQ(bystander_deliveries, 1);
    // bystander and created remain.
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), 2u);

    // A relay created during a pass may already be delivered by it; either way it
    // is delivered exactly once.
    MessageThreadRelay::deliver_pending();
    EXPECT_EQ(created_deliveries, 1);
    created.reset();
    bystander.reset();
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), 0u);
}

TEST(MessageThreadRelay, TheLastRelayMayDestroyItselfFromTheTimerAndTheHubComesBack)
{
    std::unique_ptr<MessageThreadRelay> relay;
    // The only relay destroys itself from a timer delivery, leaving no relays.
    relay = std::make_unique<MessageThreadRelay>([&] { relay.reset(); });
    relay->post();
    EXPECT_TRUE(test::pump_until([&] { return relay == nullptr; }));
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), 0u);

    bool delivered = false;
    // A relay made after the count reached zero must still be delivered by the timer alone.
    MessageThreadRelay again([&] { delivered = true; });
    again.post();
    EXPECT_TRUE(test::pump_until([&] { return delivered; }));
}

TEST(MessageThreadRelay, PostsFromAnotherThreadWhileRelaysComeAndGoAreDeliveredOnTheMessageThreadOnly)
{
    constexpr int num_sources = 4;
    // 4 sources with 20000 posts each give 80000 posts racing with the churn below.
    constexpr int posts_per_source = 20000;
    std::vector<std::unique_ptr<AudioSideValue>> sources;
    Receiver r;
    std::atomic<int> off_thread_deliveries { 0 };
    std::vector<float> last_seen(num_sources, -1.0f);
    for (int i = 0; i < num_sources; ++i)
    {
        sources.push_back(std::make_unique<AudioSideValue>());
        sources.back()->_on_change.connect(r, [&, i](float v) {
            // Counts any delivery outside the message thread; last_seen is a plain vector written
            // only from these callbacks.
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++off_thread_deliveries;
            last_seen[(size_t)i] = v;
        });
    }

    std::atomic<bool> writer_done { false };
    std::thread writer([&] {
        for (int n = 1; n <= posts_per_source; ++n)
            for (auto& source : sources)
                source->set_from_any_thread((float)n);
        writer_done = true;
    });

    // Churn on the message thread: relays that post to themselves, destroy each
    // other from their deliveries and are replaced, while the writer keeps posting.
    std::vector<std::unique_ptr<MessageThreadRelay>> churn;
    int churn_deliveries = 0;
    // Runs at least 50 rounds and keeps going until the writer finishes, so the churn overlaps the
    // writing.
    for (int round = 0; ! writer_done || round < 50; ++round)
    {
        churn.push_back(std::make_unique<MessageThreadRelay>([&churn, &churn_deliveries] {
            ++churn_deliveries;
            // Once more than 8 are held, each delivery destroys the oldest, which may be the relay
            // being delivered.
            if (churn.size() > 8)
                churn.erase(churn.begin());
        }));
        churn.back()->post();
        // Every third round delivers directly; the others let the hub timer deliver through the
        // message loop.
        if (round % 3 == 0)
            MessageThreadRelay::deliver_pending();
        else
            test::pump_messages(1);
    }
    writer.join();
    // Destroying the churn relays first leaves only the sources for the last pass.
    churn.clear();
    // The writer has finished, so this pass delivers each source's final value, 20000.
    MessageThreadRelay::deliver_pending();

    EXPECT_GT(churn_deliveries, 0);
    EXPECT_EQ(off_thread_deliveries.load(), 0);
    for (float v : last_seen)
        EXPECT_EQ(v, (float)posts_per_source);
    sources.clear();
    // With the sources gone, no relay is left.
    EXPECT_EQ(MessageThreadRelay::get_num_relays(), 0u);
}

} // namespace message_thread_relay_tests_cpp
} // namespace vlmr
