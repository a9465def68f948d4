#include "foundation/DelayedCall.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace vlmr
{

namespace delayed_call_cpp
{
// Deletes itself when it fires; the framework's shutdown deletes it when it comes first.
class DelayedCall : public juce::Timer, private juce::DeletedAtShutdown
{
public:
    DelayedCall(int delay_ms, std::function<void()> fn) : call(std::move(fn)) { startTimer(delay_ms); }

    void timerCallback() override
    {
        const auto to_call = std::move(call);
        delete this;
        to_call();
    }

private:
    std::function<void()> call;
};
} // namespace delayed_call_cpp

void call_after_delay(int delay_ms, std::function<void()> fn)
{
    new delayed_call_cpp::DelayedCall(delay_ms, std::move(fn));
}

} // namespace vlmr
