/*
 * Tests LockWithCounter as a lock that one thread may enter again, whose get_holders counts nested
 * entries, and which keeps other threads out. A ScopedLock releases it on any way out of its
 * block. DeferredCall runs its function when it is destroyed.
 */
#include "foundation/DeferredCall.h"
#include "foundation/LockWithCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vlmr
{
namespace lock_with_counter_tests_cpp
{

TEST(LockWithCounter, GuardedOperationCallingAnotherOnTheSameThreadCountsBothEntries)
{
    LockWithCounter lock;
    int inner_holders = -1;
    const auto inner = [&] {
        const LockWithCounter::ScopedLock guard(lock);
        inner_holders = lock.get_holders();
    };
    {
        // The inner guard enters a lock its own thread already holds and sees 2 holders; the count
        // falls back to 1 and then 0 as the guards go out of scope.
        const LockWithCounter::ScopedLock guard(lock);
        EXPECT_EQ(lock.get_holders(), 1);
        inner();
        EXPECT_EQ(lock.get_holders(), 1);
    }
    EXPECT_EQ(inner_holders, 2);
    EXPECT_EQ(lock.get_holders(), 0);
}

TEST(LockWithCounter, BlockLeftEarlyLeavesTheSectionForOtherThreads)
{
    LockWithCounter lock;
    const auto guarded_with_early_return = [&](bool leave_early) {
        const LockWithCounter::ScopedLock guard(lock);
        if (leave_early)
            return false;
        return true;
    };
    EXPECT_FALSE(guarded_with_early_return(true));
    EXPECT_EQ(lock.get_holders(), 0);

    bool other_thread_entered = false;
    // Had the early return left the lock held, this thread would wait at the guard and join would
    // never return.
    std::thread other([&] { other_thread_entered = guarded_with_early_return(false); });
    other.join();
    EXPECT_TRUE(other_thread_entered);
}

TEST(LockWithCounter, ExcludesOtherThreads)
{
    constexpr int rounds = 20000;
    LockWithCounter lock;
    int unguarded_total = 0;
    std::atomic<int> overlaps { 0 };

    const auto work = [&] {
        for (int i = 0; i < rounds; ++i)
        {
            const LockWithCounter::ScopedLock guard(lock);
            // Inside the guard the holder count must be exactly 1, and a plain int total short of
            // 40000 would also reveal increments lost to overlapping entries.
            if (lock.get_holders() != 1)
                ++overlaps;
            ++unguarded_total;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();

    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(unguarded_total, 2 * rounds);
    EXPECT_EQ(lock.get_holders(), 0);
}

TEST(DeferredCall, RunsInsideTheGuardedBlockWhenMadeThereAndAfterItWhenMadeBefore)
{
    LockWithCounter lock;
    std::vector<std::string> events;
    {
        const DeferredCall after_lock(
            [&] { events.push_back("after, holders " + std::to_string(lock.get_holders())); });
        // Locals are destroyed in reverse order, so inside_lock runs while the lock is still held
        // and after_lock runs once it is released.
        const LockWithCounter::ScopedLock guard(lock);
        const DeferredCall inside_lock(
            [&] { events.push_back("inside, holders " + std::to_string(lock.get_holders())); });
        events.push_back("body");
    }
    EXPECT_EQ(events, (std::vector<std::string> { "body", "inside, holders 1", "after, holders 0" }));
}

TEST(DeferredCall, EmptyFunctionDoesNothingAndAThrowingOneDoesNotEscape)
{
    EXPECT_NO_THROW({ const DeferredCall empty { std::function<void()>() }; });

    bool ran = false;
    EXPECT_NO_THROW({
        const DeferredCall throwing([&] {
            ran = true;
            throw std::runtime_error("failed while finishing");
        });
    });
    // The function did run, and its exception was kept from leaving the destructor.
    EXPECT_TRUE(ran);
}

} // namespace lock_with_counter_tests_cpp
} // namespace vlmr
