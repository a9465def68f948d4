#pragma once

#include <functional>

namespace vlmr::test
{

// Runs the message loop of this thread (the message thread in the test runners)
// for the given time, so that posted calls and timers fire.
void pump_messages(int milliseconds);

// Runs the message loop until the condition holds or the time is up; returns
// whether the condition held.
bool pump_until(const std::function<bool()>& condition, int timeout_milliseconds = 5000);

// Runs `call` on a thread of its own, as a host's thread would, while this thread (the message
// thread) runs its loop, which the calls a host makes from its threads may wait on. Returns once
// the call has returned, and whether it did within the time.
bool run_on_host_thread(const std::function<void()>& call, int timeout_milliseconds = 5000);

// A new instance loads its start-up patch and settles what the load sets off (the unsaved-changes
// flag follows half a second after it) within this time; what comes after is the test's own doing.
constexpr int start_up_settle_ms = 600;

} // namespace vlmr::test
