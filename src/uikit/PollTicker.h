#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>

namespace vlmr
{
// The one clock of every open editor: sliders, meters, the status line, the wave display, the
// tooltip line and the root layout all poll on its ticks. Each timer of its own would wake the
// message thread at a phase of its own, and an idle editor would cost a host a hundred and more
// wake-ups a second; together they cost thirty, the rate at which sliders and meters follow host
// automation and the output level. A client with a longer period polls on the last tick before
// its period would be overrun, so that it never sees a change later than its period asks.
// Message thread only.
class PollTicker : private juce::Timer
{
public:
    static constexpr int ticks_per_second = 30;
    // The timer counts whole milliseconds; the clients' periods are counted in thirtieths of a
    // second, so a 100 ms client polls on every third tick, not now and then on a fourth.
    static constexpr int interval_ms = 1000 / ticks_per_second;

    // A widget that polls: between start_polling and stop_polling (or its destruction) poll runs
    // on the ticks of the shared timer that its period asks for.
    class Client
    {
    public:
        virtual ~Client();
        virtual void poll() = 0;

        // period_ms is one tick at the least. A longer period is the most that may pass between
        // two polls: 100 ms polls on every third tick, 50 ms on every tick, as two ticks would
        // be 67 ms. Polling already, the period stays as it was.
        void start_polling(int period_ms = interval_ms);
        void stop_polling();
        bool is_polling() const noexcept { return ticker != nullptr; }

    private:
        friend class PollTicker;
        // Milliseconds times ticks per second: a tick is exactly this many.
        static constexpr int units_per_tick = 1000;

        void tick();

        // Held while polling, so the ticker lives exactly as long as someone polls.
        std::unique_ptr<juce::SharedResourcePointer<PollTicker>> ticker;
        int period_units = units_per_tick;
        int elapsed_units = 0;
    };

    PollTicker() = default;
    ~PollTicker() override;

    // Runs that many ticks at once on the calling (message) thread, as the timer would: tests
    // count polls in ticks with it instead of waiting for them.
    static void advance(int ticks);

private:
    void timerCallback() override;

    juce::ListenerList<Client> clients;
};
} // namespace vlmr
