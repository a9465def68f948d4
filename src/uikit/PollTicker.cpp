/*
 * Shares one 30 Hz timer among all polling clients. Each client holds a shared reference to the
 * ticker while it polls and counts elapsed time in units to decide when to poll. Once the last
 * client releases it, the ticker is destroyed and its timer stops.
 */
#include "uikit/PollTicker.h"

namespace vlmr
{
PollTicker::Client::~Client()
{
    stop_polling();
}

void PollTicker::Client::start_polling(int period_ms)
{
    if (ticker != nullptr)
        return;
    // Units are milliseconds times 30, so 100 ms is 3000 units, or three ticks; any shorter period
    // becomes 1000.
    period_units = std::max(period_ms * ticks_per_second, units_per_tick);
    elapsed_units = 0;
    ticker = std::make_unique<juce::SharedResourcePointer<PollTicker>>();
    auto& shared = ticker->get();
    shared.clients.add(this);
    if (! shared.isTimerRunning())
        shared.startTimer(interval_ms);
}

void PollTicker::Client::stop_polling()
{
    if (ticker == nullptr)
        return;
    ticker->get().clients.remove(this);
    ticker.reset();
}

void PollTicker::Client::tick()
{
    elapsed_units += units_per_tick;
    // Polls on the last tick within the period. 100 ms: 2000 and 3000 pass, and at 3000 + 1000 >
    // 3000 it polls on every third tick. 50 ms polls on every tick.
    if (elapsed_units + units_per_tick <= period_units)
        return;
    elapsed_units = 0;
    poll();
}

PollTicker::~PollTicker()
{
    stopTimer();
}

void PollTicker::advance(int ticks)
{
    juce::SharedResourcePointer<PollTicker> shared;
    for (int tick = 0; tick < ticks; ++tick)
        shared->timerCallback();
}

// A client may stop polling, or be destroyed, while the others are called: the list allows it.
void PollTicker::timerCallback()
{
    clients.call([](Client& client) { client.tick(); });
}
} // namespace vlmr
