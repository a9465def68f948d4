#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace vlmr
{

// The lock of one plug-in instance's state: loading, saving, undo and the edits that must not
// interleave with them. Re-entrant, so a guarded operation may call another one.
// Threads: the message thread and the host's state thread; never the audio thread. `holders` is
// atomic and only informative.
class LockWithCounter
{
public:
    // Takes the lock for a scope and leaves it on every way out.
    using ScopedLock = juce::GenericScopedLock<LockWithCounter>;

    LockWithCounter() = default;

    void enter() const noexcept;
    void exit() const noexcept;

    // The number of entries currently held, counting re-entries of one thread.
    int get_holders() const noexcept;

private:
    juce::CriticalSection section;
    mutable std::atomic<int> holders { 0 };

    JUCE_DECLARE_NON_COPYABLE(LockWithCounter)
};

} // namespace vlmr
