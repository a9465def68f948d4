#pragma once

#include <juce_events/juce_events.h>

namespace vlmr
{
// The one clock of every open editor: sliders, meters, the status line, the wave display, the
// tooltip line and the root layout all poll on its ticks. Each timer of its own would wake the
// message thread at a phase of its own, and an idle editor would cost a host a hundred and more
// wake-ups a second; together they cost twenty. 50 ms keeps host automation and meters moving
// visibly smoothly. Message thread only.
class PollTicker : private juce::Timer
{
public:
    static constexpr int interval_ms = 50;

    // A widget that polls: between start_polling and stop_polling (or its destruction) poll runs
    // on every tick of the shared timer.
    class Client
    {
    public:
        virtual ~Client();
        virtual void poll() = 0;

        void start_polling();
        void stop_polling();
        bool is_polling() const noexcept { return ticker != nullptr; }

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
