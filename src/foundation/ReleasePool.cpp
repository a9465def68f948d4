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

bool ReleasePool::release_if_unused(const std::weak_ptr<const void>& object)
{
    // Destroyed after the lock is left, as in the sweep.
    std::vector<std::shared_ptr<const void>> released;
    {
        const juce::ScopedLock guard(entries_lock);
        const auto is_other = [&object](const std::shared_ptr<const void>& entry) {
            return entry.owner_before(object) || object.owner_before(entry);
        };
        const auto first_kept = std::partition(entries.begin(), entries.end(), is_other);
        const auto kept = std::distance(first_kept, entries.end());
        // Nobody can take a new reference from the pool's entries, so a use count no higher than
        // the pool's own references stays that way.
        if (kept > 0 && first_kept->use_count() > kept)
            return false;
        released.assign(std::make_move_iterator(first_kept), std::make_move_iterator(entries.end()));
        entries.erase(first_kept, entries.end());
    }
    return true;
}

} // namespace vlmr
