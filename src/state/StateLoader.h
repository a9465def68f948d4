#pragma once

#include <juce_events/juce_events.h>

namespace vlmr
{

// Where a state replacement runs. The host may restore a state from any thread, but the
// state tree belongs to the message thread: a load there runs in place; a load asked for on
// another thread is posted there, or runs on the calling thread under the message thread's
// lock. Which of the two is the processor's choice, as it depends on the host and its editors.
enum class LoadRoute
{
    in_place,
    post_to_message_thread,
    in_place_holding_message_lock,
};

// True on the message thread and on a thread that holds the message manager's lock, where
// the state tree may be touched as on the message thread itself.
bool may_touch_message_thread_state();

// Holds the message manager's lock for its lifetime, so that the message thread's timers and
// editor stay off the state tree meanwhile; a no-op on the message thread. When the lock
// cannot be had (no message manager, or it is shutting down) nothing else runs there either,
// and the guard goes on without it rather than block.
class MessageThreadGuard
{
public:
    MessageThreadGuard();
    ~MessageThreadGuard();

    bool holds_lock() const noexcept { return held; }

private:
    juce::MessageManager::Lock lock;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE(MessageThreadGuard)
};

} // namespace vlmr
