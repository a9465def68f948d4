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

} // namespace vlmr::test
