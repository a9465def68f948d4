#include "foundation/ReleasePool.h"

#include <algorithm>
#include <iterator>

namespace vlmr
{

ReleasePool::ReleasePool()
{
    startTimer(sweep_interval_ms);
}

ReleasePool::~ReleasePool()
{
    // The last holder may let go off the message thread; the timer must be stopped before the
    // Timer base is destroyed there.
    stopTimer();
}

void ReleasePool::keep_alive(std::shared_ptr<const void> value)
{
    const Handle pool;
    pool->add(std::move(value));
}

void ReleasePool::add(std::shared_ptr<const void> value)
{
    const juce::ScopedLock guard(entries_lock);
    entries.push_back(std::move(value));
}

void ReleasePool::timerCallback()
{
    // The freed objects are destroyed after the lock is left, so that a destructor that
    // publishes or keeps something alive itself cannot change `entries` under the walk.
    std::vector<std::shared_ptr<const void>> released;
    {
        const juce::ScopedLock guard(entries_lock);
        const auto held_elsewhere = [](const std::shared_ptr<const void>& entry) {
            return entry != nullptr && entry.use_count() >= 2;
        };
        const auto first_released = std::partition(entries.begin(), entries.end(), held_elsewhere);
        released.assign(std::make_move_iterator(first_released), std::make_move_iterator(entries.end()));
        entries.erase(first_released, entries.end());
    }
}

} // namespace vlmr
