#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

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
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        pump_messages(2);
    }
    return true;
}

} // namespace vlmr::test
