#include "uikit/PollTicker.h"

namespace vlmr
{
PollTicker::Client::~Client()
{
    stop_polling();
}

void PollTicker::Client::start_polling()
{
    if (ticker != nullptr)
        return;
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

PollTicker::~PollTicker()
{
    stopTimer();
}

// A client may stop polling, or be destroyed, while the others are called: the list allows it.
void PollTicker::timerCallback()
{
    clients.call([](Client& client) { client.poll(); });
}
} // namespace vlmr
