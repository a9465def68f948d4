#include "uikit/PollTicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr
{
namespace poll_ticker_tests_cpp
{
struct CountingClient : PollTicker::Client
{
    void poll() override { ++polls; }
    int polls = 0;
};

// The ticks, counted from 1 after the client started, at which a client with that period polls.
std::vector<int> polled_ticks(int period_ms, int ticks)
{
    CountingClient client;
    client.start_polling(period_ms);
    std::vector<int> polled;
    for (int tick = 1; tick <= ticks; ++tick)
    {
        const int before = client.polls;
        PollTicker::advance(1);
        if (client.polls > before)
            polled.push_back(tick);
    }
    return polled;
}

struct PeriodCase
{
    int period_ms;
    int ticks;
    std::vector<int> polled;
};

// Thirty ticks a second: sliders and meters at 33 ms on every tick, the status line and the wave
// display at 50 ms on every tick too (two ticks apart would be 67 ms), the tooltip line and the
// root layout at 100 ms on every third. No client waits longer than its period.
TEST(PollTicker, EachClientPollsOnTheTicksThatKeepItsPeriod)
{
    const PeriodCase cases[] = {
        { PollTicker::interval_ms, 4, { 1, 2, 3, 4 } },
        { 10, 4, { 1, 2, 3, 4 } }, // shorter than a tick: every tick
        { 50, 4, { 1, 2, 3, 4 } },
        { 67, 6, { 2, 4, 6 } },
        { 100, 9, { 3, 6, 9 } },
        { 1000, 60, { 30, 60 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(polled_ticks(c.period_ms, c.ticks), c.polled) << c.period_ms << " ms";
}
} // namespace poll_ticker_tests_cpp
} // namespace vlmr
