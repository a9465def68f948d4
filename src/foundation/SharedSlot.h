#pragma once

#include "foundation/ReleasePool.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vlmr
{

// Publishes immutable objects from the message thread to the audio thread, copy-on-write.
// Threads: writers (store, store_and_adopt) and get_latest run on the message thread and take
// `lock` spinning, yielding after a short run of failed tries; the audio thread reads through
// get_current with a single try of `lock` and adopts `pending` into `current`, which only it
// writes. Every published object is handed to the ReleasePool first, so the audio thread only
// ever drops references and never frees. A publication counter lets a read with nothing new
// skip the lock altogether, which keeps the many per-note reads of the audio thread cheap.
template <typename T>
class SharedSlot
{
public:
    using Pointer = std::shared_ptr<T>;

    SharedSlot() = default;

    // Publishes `value` (may be empty) as the newest object; the audio side adopts it at its next
    // successful read.
    void store(Pointer value)
    {
        const juce::SpinLock::ScopedLockType guard(lock);
        if (value != nullptr)
            ReleasePool::keep_alive(value);
        pending = std::move(value);
        published.fetch_add(1, std::memory_order_release);
    }

    // Publishes `value` and makes it current at once. Only while no audio-side reader reads this
    // slot, for example before its owner is first played.
    void store_and_adopt(Pointer value)
    {
        const juce::SpinLock::ScopedLockType guard(lock);
        ReleasePool::keep_alive(value);
        pending = value;
        current = std::move(value);
        adopted.store(published.fetch_add(1, std::memory_order_release) + 1, std::memory_order_relaxed);
    }

    // The newest published object, adopted by the audio side or not. Message thread.
    Pointer get_latest() const
    {
        const juce::SpinLock::ScopedLockType guard(lock);
        return pending;
    }

    // The audio-side read: never waits and never frees. When a writer holds the lock, the object
    // adopted earlier is returned and the newer one is picked up by a later read.
    Pointer get_current() noexcept
    {
        adopt_pending();
        return current;
    }

    // The same read without taking a reference: the object stays valid until the next read of
    // this slot on this thread, since `current` holds it. For hot audio-thread loops.
    const T* get_current_raw() noexcept
    {
        adopt_pending();
        return current.get();
    }

private:
    friend struct SharedSlotTestAccess;

    void adopt_pending() noexcept
    {
        const auto newest = published.load(std::memory_order_acquire);
        if (newest == adopted.load(std::memory_order_relaxed) || ! lock.tryEnter())
            return;
        if (pending.get() != current.get())
            current = pending;
        adopted.store(published.load(std::memory_order_relaxed), std::memory_order_relaxed);
        lock.exit();
    }

    Pointer current;
    Pointer pending;
    mutable juce::SpinLock lock;
    // Publications so far, and the count the audio side last adopted.
    std::atomic<uint32_t> published { 0 };
    std::atomic<uint32_t> adopted { 0 };

    JUCE_DECLARE_NON_COPYABLE(SharedSlot)
};

} // namespace vlmr
