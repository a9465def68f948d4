/*
 * Tests SharedSlot, which passes shared_ptr objects from a writer to an audio-side reader. store
 * publishes under a spin lock. get_current adopts the newest stored object when it can take the
 * lock, and otherwise keeps returning the one it adopted before. Replaced objects go to the
 * ReleasePool, so a sweep on the message thread frees them, never the reader. store_and_adopt
 * makes an object current at once, get_latest returns the newest stored object, and
 * SharedSlotTestAccess reaches the private lock so a test can hold it as a writer does.
 */
#include "TrackedObject.h"
#include "foundation/SharedSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr
{

// Holds a slot's lock the way a writer does, to show what the audio-side read does meanwhile.
struct SharedSlotTestAccess
{
    // Holding this lock makes a read behave as it does while a store is in progress.
    template <typename T>
    static juce::SpinLock& lock_of(SharedSlot<T>& slot)
    {
        return slot.lock;
    }
};

namespace shared_slot_tests_cpp
{

using test::Lifetimes;
using test::TrackedObject;
using Slot = SharedSlot<TrackedObject>;

class SharedSlotTest : public testing::Test
{
protected:
    std::shared_ptr<TrackedObject> make(int serial) { return std::make_shared<TrackedObject>(lifetimes, serial); }
    // Runs one sweep directly instead of waiting for the pool's timer.
    void sweep() { pool->timerCallback(); }

    // The processor holds the pool like this for as long as an instance lives.
    ReleasePool::Handle pool;
    Lifetimes lifetimes;
};

TEST_F(SharedSlotTest, LatestIsTheStoredObjectBeforeTheAudioSideAdoptsIt)
{
    Slot slot;
    // An empty slot reads null.
    EXPECT_EQ(slot.get_current(), nullptr);

    auto first = make(1);
    slot.store(first);
    // get_latest sees the stored object before any reader adopts it.
    EXPECT_EQ(slot.get_latest(), first);

    EXPECT_EQ(slot.get_current(), first);
    EXPECT_EQ(slot.get_latest(), first);
}

TEST_F(SharedSlotTest, TwoStoresBeforeAReadAdoptOnlyTheSecondAndTheFirstIsFreedBySweep)
{
    Slot slot;
    slot.store(make(1));
    // Object 1 is replaced before any read, so it is never current.
    slot.store(make(2));

    EXPECT_EQ(slot.get_current()->serial, 2);
    // Both live until a sweep, because the pool holds object 1.
    EXPECT_EQ(lifetimes.alive(), 2);

    sweep();
    EXPECT_EQ(lifetimes.alive(), 1);
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);
    EXPECT_EQ(slot.get_current()->serial, 2);
}

TEST_F(SharedSlotTest, StoringEmptyEmptiesCurrentAtTheNextReadWithoutFreeingThere)
{
    Slot slot;
    slot.store(make(1));
    ASSERT_NE(slot.get_current(), nullptr);

    slot.store(nullptr);
    EXPECT_EQ(slot.get_latest(), nullptr);
    // The read adopts the empty value; object 1 leaves the reader but stays in the pool.
    EXPECT_EQ(slot.get_current(), nullptr);
    EXPECT_EQ(lifetimes.alive(), 1) << "the pool, not the reader, frees the retired object";

    sweep();
    EXPECT_EQ(lifetimes.alive(), 0);
}

TEST_F(SharedSlotTest, ReadWhileAWriterHoldsTheLockKeepsThePreviousObject)
{
    Slot slot;
    slot.store(make(1));
    ASSERT_EQ(slot.get_current()->serial, 1);
    slot.store(make(2));

    auto& lock = SharedSlotTestAccess::lock_of(slot);
    // The read cannot take the held lock and does not wait for it; it returns the object adopted
    // earlier.
    lock.enter();
    EXPECT_EQ(slot.get_current()->serial, 1);
    lock.exit();

    // With the lock free, the next read adopts object 2.
    EXPECT_EQ(slot.get_current()->serial, 2);
}

TEST_F(SharedSlotTest, RawReadAdoptsLikeTheSharedReadAndLaterStoresAreStillSeen)
{
    Slot slot;
    slot.store_and_adopt(make(1));
    EXPECT_EQ(slot.get_current_raw()->serial, 1);

    slot.store(make(2));
    const auto* adopted = slot.get_current_raw();
    EXPECT_EQ(adopted->serial, 2);
    // The raw and shared reads return the same adopted object.
    EXPECT_EQ(slot.get_current().get(), adopted);

    slot.store(nullptr);
    // An empty store is adopted as null by the raw read too.
    EXPECT_EQ(slot.get_current_raw(), nullptr);
    slot.store(make(3));
    EXPECT_EQ(slot.get_current_raw()->serial, 3);
}

TEST_F(SharedSlotTest, StoreAndAdoptIsCurrentAtOnceAndStillReleasedByThePool)
{
    Slot slot;
    slot.store_and_adopt(make(1));

    auto& lock = SharedSlotTestAccess::lock_of(slot);
    lock.enter();
    // store_and_adopt made object 1 current, so even a read that cannot take the lock returns it.
    EXPECT_EQ(slot.get_current()->serial, 1);
    lock.exit();
    EXPECT_EQ(slot.get_latest()->serial, 1);

    slot.store(make(2));
    EXPECT_EQ(slot.get_current()->serial, 2);
    sweep();
    // Object 1 was handed to the pool like any other store, and the sweep frees it.
    EXPECT_EQ(lifetimes.alive(), 1);
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);
}

TEST_F(SharedSlotTest, DestroyingTheSlotLeavesItsObjectsToTheNextSweep)
{
    auto reader_copy = std::shared_ptr<TrackedObject>();
    {
        Slot slot;
        slot.store(make(1));
        reader_copy = slot.get_current();
        slot.store(make(2));
    }
    sweep();
    // Object 2 is freed; object 1, still held by reader_copy, survives.
    EXPECT_EQ(lifetimes.alive(), 1) << "the object a reader still holds survives the sweep";

    reader_copy = nullptr;
    // The pool still holds object 1 too, so dropping the reader's copy frees nothing.
    EXPECT_EQ(lifetimes.alive(), 1);
    sweep();
    EXPECT_EQ(lifetimes.alive(), 0);
}

TEST_F(SharedSlotTest, AudioSideReaderNeverFreesWhatItDropsOnItsThread)
{
    Slot slot;
    slot.store(make(1));

    // Reads on other threads adopt without freeing; both objects wait for a sweep on this thread.
    std::thread reader([&] { EXPECT_EQ(slot.get_current()->serial, 1); });
    reader.join();

    slot.store(make(2));
    std::thread second_reader([&] { EXPECT_EQ(slot.get_current()->serial, 2); });
    second_reader.join();

    EXPECT_EQ(lifetimes.alive(), 2);
    sweep();
    EXPECT_EQ(lifetimes.alive(), 1);
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);
}

// A reader adopting in a tight loop while this (the message) thread publishes and sweeps: every
// object the reader sees is alive and no older than the one before, and nothing is freed on
// the reader's thread.
TEST_F(SharedSlotTest, ReaderInATightLoopWhileTheMessageThreadPublishes)
{
    constexpr int publications = 20000;
    // Sweeps every 500 publications, 40 in all, so objects are freed while the reader runs.
    constexpr int sweep_every = 500;

    Slot slot;
    // Adopted before the reader starts: until its first successful try a reader sees nothing.
    slot.store_and_adopt(make(0));

    std::atomic<bool> stop { false };
    std::atomic<int> last_seen { 0 };
    std::atomic<int> faults { 0 };
    std::thread reader([&] {
        auto last_serial = 0;
        while (! stop.load(std::memory_order_relaxed))
        {
            const auto object = slot.get_current();
            // A null read, a freed object (its alive mark gone) or a serial older than the last
            // one seen counts as a fault.
            if (object == nullptr || object->alive != TrackedObject::alive_mark || object->serial < last_serial)
                ++faults;
            else
                last_serial = object->serial;
            // Updated on every pass, so the main thread can wait until the reader has reached the
            // last serial.
            last_seen = last_serial;
        }
    });

    for (int serial = 1; serial <= publications; ++serial)
    {
        // Each store retires the previous newest object to the pool.
        slot.store(make(serial));
        if (serial % sweep_every == 0)
            sweep();
    }
    // Let the reader catch up with the last publication before it stops.
    while (last_seen < publications && faults == 0)
        std::this_thread::yield();
    stop = true;
    reader.join();

    EXPECT_EQ(faults, 0);
    EXPECT_EQ(lifetimes.destroyed_off_message_thread, 0);

    sweep();
    // After the last sweep, only the current object, 20000, is left.
    EXPECT_EQ(lifetimes.alive(), 1) << "only the current object remains";
}

} // namespace shared_slot_tests_cpp
} // namespace vlmr
