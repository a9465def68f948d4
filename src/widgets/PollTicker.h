#pragma once

#include <juce_events/juce_events.h>

namespace vlmr
{
// One timer for every widget that polls what it shows at the same interval. Forty sliders with a
// timer each would wake the message thread many hundreds of times a second while the editor sits
// idle; together they wake it thirty times. Message thread only.
class PollTicker : private juce::Timer
{
public:
    static constexpr int interval_ms = 33;

    // A widget that polls: between start_polling and stop_polling (or its destruction) poll runs
    // on every tick of the shared timer.
    class Client
    {
    public:
        virtual ~Client();
        virtual void poll() = 0;

        void start_polling();
        void stop_polling();

    private:
        // Held while polling, so the ticker lives exactly as long as someone polls.
        std::unique_ptr<juce::SharedResourcePointer<PollTicker>> ticker;
    };

    PollTicker() = default;
    ~PollTicker() override;

private:
    void timerCallback() override;

    juce::ListenerList<Client> clients;
};
} // namespace vlmr
