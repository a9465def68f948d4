#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace vlmr
{

// Carries "something changed" from any thread to the message thread without
// allocating, locking or calling the system on the posting side.
// Threads: post() may be called from any thread and only raises the atomic
// `pending` flag; the writer stores its value atomically before posting. The
// relay is created and destroyed on the message thread, and `deliver` runs there,
// from a process-wide timer hub that ticks every 10 ms while any relay exists.
// Several posts between two ticks give one delivery, which reads the latest value.
// The owner must stop its posting threads before destroying the relay.
class MessageThreadRelay
{
public:
    explicit MessageThreadRelay(std::function<void()> deliver);
    ~MessageThreadRelay();

    MessageThreadRelay(const MessageThreadRelay&) = delete;
    MessageThreadRelay& operator=(const MessageThreadRelay&) = delete;

    void post() noexcept { pending.store(true, std::memory_order_release); }

    // Runs the deliveries of every pending relay now instead of at the next tick.
    // Message thread only.
    static void deliver_pending();

    // The number of relays the hub knows about; zero means the hub and its timer
    // are gone.
    static size_t get_num_relays();

private:
    class Hub;

    std::atomic<bool> pending { false };
    // Shared so that a delivery which destroys its own relay keeps running on a
    // callable that is still whole.
    std::shared_ptr<const std::function<void()>> deliver;
};

} // namespace vlmr
