#pragma once

#include <functional>

namespace vlmr
{

// Runs a function once on the message thread after the given time, like the framework's
// Timer::callAfterDelay, except that a call still waiting when the framework shuts down (the
// last plug-in instance closes within the delay) is deleted with it instead of being left
// behind, never to be freed. Callable on any thread.
void call_after_delay(int delay_ms, std::function<void()> fn);

} // namespace vlmr
