/*
 * Runs the message loop from a test thread. pump_until dispatches in 2 ms slices until a condition
 * holds or a deadline passes. run_on_host_thread puts a call on a new thread while this thread
 * keeps dispatching, so a call that waits on the message thread can finish.
 */
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{

void pump_messages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool pump_until(const std::function<bool()>& condition, int timeout_milliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeout_milliseconds;
    while (! condition())
    {
        // At the deadline the condition is checked once more, so a change made by the last pump
        // still counts.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        pump_messages(2);
    }
    return true;
}

bool run_on_host_thread(const std::function<void()>& call, int timeout_milliseconds)
{
    std::atomic<bool> done { false };
    std::thread host([&] {
        call();
        done = true;
    });
    const bool returned = pump_until([&] { return done.load(); }, timeout_milliseconds);
    // The join happens even after a timeout. The return value only tells whether the call finished
    // in time.
    host.join();
    return returned;
}

} // namespace vlmr::test
