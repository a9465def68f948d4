/*
 * Tests ReleasePool. keep_alive hands the pool a shared_ptr, and a sweep frees the entries no one
 * else holds. The sweep is run by the pool's timer on the message thread, or called here through
 * timerCallback. A ReleasePool::Handle keeps the pool in existence: when the last handle goes,
 * every entry is released, and keep_alive with no handle releases at once. release_if_unused lets
 * another thread free one entry early, only when the pool is its sole holder. Lifetimes counts the
 * TrackedObject instances created, alive and destroyed off the message thread.
 */
#include "TrackedObject.h"
#include "foundation/ReleasePool.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr
{
namespace release_pool_tests_cpp
{

using test::Lifetimes;
using test::TrackedObject;

class ReleasePoolTest : public testing::Test
{
protected:
    // Each object reports its construction and destruction to lifetimes.
    std::shared_ptr<TrackedObject> make(int serial) { return std::make_shared<TrackedObject>(lifetimes, serial); }

    // Holds the pool for the test, so keep_alive keeps objects rather than releasing them at once.
    ReleasePool::Handle pool;
    Lifetimes lifetimes;
};

TEST_F(ReleasePoolTest, SweepFreesWhatOnlyThePoolHoldsAndKeepsWhatOthersHold)
{
    auto held = make(1);
    ReleasePool::keep_alive(held);
    ReleasePool::keep_alive(make(2));
    // A null pointer adds nothing to keep alive.
    ReleasePool::keep_alive(nullptr);
    EXPECT_EQ(lifetimes.alive(), 2);

    // Frees object 2, which only the pool holds; held has a second owner.
    pool->timerCallback();
    EXPECT_EQ(lifetimes.alive(), 1);
    pool->timerCallback();
    EXPECT_EQ(lifetimes.alive(), 1) << "an object held elsewhere survives every sweep";
    // The two owners are the test and the pool.
    EXPECT_EQ(held.use_count(), 2);

    held = nullptr;
    // Dropping the outside owner frees nothing until the next sweep.
    EXPECT_EQ(lifetimes.alive(), 1);
    pool->timerCallback();
    EXPECT_EQ(lifetimes.alive(), 0);
    // The sweeps ran on this test's thread, so the off-thread counter stays 0.
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);
}

TEST_F(ReleasePoolTest, SweepsOnItsOwnTimerOnTheMessageThread)
{
    EXPECT_TRUE(pool->isTimerRunning());
    EXPECT_EQ(pool->getTimerInterval(), ReleasePool::sweep_interval_ms);

    ReleasePool::keep_alive(make(1));
    // Pumps messages for up to three sweep intervals, giving the timer time to sweep.
    EXPECT_TRUE(test::pump_until([&] { return lifetimes.alive() == 0; }, 3 * ReleasePool::sweep_interval_ms));
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);
}

// A freed object whose destructor publishes something itself, as an owner of a slot might.
struct Republisher
{
    Republisher(Lifetimes& counts) : lifetimes(counts) {}
    // Calls keep_alive from inside a sweep.
    ~Republisher() { ReleasePool::keep_alive(std::make_shared<TrackedObject>(lifetimes, 2)); }

    Lifetimes& lifetimes;
};

TEST_F(ReleasePoolTest, DestructorThatKeepsSomethingAliveDuringTheSweep)
{
    ReleasePool::keep_alive(std::make_shared<Republisher>(lifetimes));
    ReleasePool::keep_alive(make(1));

    pool->timerCallback();
    EXPECT_EQ(lifetimes.created, 2);
    // An object kept during a sweep is not freed by that same sweep.
    EXPECT_EQ(lifetimes.alive(), 1) << "the object kept alive by the destructor waits for the next sweep";

    pool->timerCallback();
    EXPECT_EQ(lifetimes.alive(), 0);
}

// A thread that may free (a non-real-time render) releases single objects without waiting for the
// sweep: only what nothing but the pool holds, on that thread, and each object only once.
TEST_F(ReleasePoolTest, ReleasingOneObjectFreesItHereOnlyWhenThePoolAloneHoldsIt)
{
    auto held = make(1);
    ReleasePool::keep_alive(held);
    // Kept twice, the pool holds two references to the same object.
    ReleasePool::keep_alive(held);
    const std::weak_ptr<const void> watched = held;
    auto other = make(2);
    ReleasePool::keep_alive(other);
    const std::weak_ptr<const void> bystander = other;
    // other now lives only in the pool.
    other = nullptr;

    bool released = true;
    // Runs on another thread and fails while the test still holds the object.
    std::thread worker([&] { released = pool->release_if_unused(watched); });
    worker.join();
    EXPECT_FALSE(released) << "held elsewhere";
    EXPECT_EQ(lifetimes.alive(), 2);

    held = nullptr;
    worker = std::thread([&] { released = pool->release_if_unused(watched); });
    worker.join();
    EXPECT_TRUE(released);
    // One successful call drops both of the pool's references and frees the object on the worker
    // thread.
    EXPECT_TRUE(watched.expired()) << "both of the pool's references are gone";
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 1);
    EXPECT_FALSE(bystander.expired()) << "what else waits in the pool is the sweep's";
    // An expired or empty weak pointer counts as released.
    EXPECT_TRUE(pool->release_if_unused(watched)) << "gone already";
    EXPECT_TRUE(pool->release_if_unused(std::weak_ptr<const void>())) << "never kept";

    pool->timerCallback();
    EXPECT_EQ(lifetimes.alive(), 0);
}

TEST(ReleasePoolLifetime, LastHolderReleasingThePoolReleasesEveryEntryAtOnce)
{
    Lifetimes lifetimes;
    auto held_elsewhere = std::make_shared<TrackedObject>(lifetimes, 1);
    {
        const ReleasePool::Handle pool;
        // Only when this is the sole handle does leaving the scope release the pool.
        ASSERT_EQ(pool.getReferenceCount(), 1) << "this test must be the pool's only holder";
        ReleasePool::keep_alive(held_elsewhere);
        ReleasePool::keep_alive(std::make_shared<TrackedObject>(lifetimes, 2));
        EXPECT_EQ(lifetimes.alive(), 2);
    }
    // Only object 2 died; held_elsewhere lost the pool's reference.
    EXPECT_EQ(lifetimes.alive(), 1);
    EXPECT_EQ(held_elsewhere.use_count(), 1);
}

TEST(ReleasePoolLifetime, KeepAliveWithoutAnyHolderReleasesAtOnce)
{
    Lifetimes lifetimes;
    ReleasePool::keep_alive(std::make_shared<TrackedObject>(lifetimes, 1));
    // With no handle the pool keeps nothing, so the object dies at once.
    EXPECT_EQ(lifetimes.alive(), 0);
}

} // namespace release_pool_tests_cpp
} // namespace vlmr
