#include "foundation/DelayedCall.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace vlmr::test
{
namespace delayed_call_tests_cpp
{

TEST(DelayedCall, RunsOnceOnTheMessageThreadAfterItsDelayInTheOrderOfTheirTimes)
{
    std::vector<int> order;
    bool on_message_thread = true;
    const auto record = [&](int id) {
        return [&, id] {
            order.push_back(id);
            on_message_thread = on_message_thread && juce::MessageManager::existsAndIsCurrentThread();
        };
    };
    // The framework's timer thread counts the time it last slept against a timer started meanwhile,
    // by up to 100 ms, so only delays further apart than that keep their order for certain.
    call_after_delay(250, record(2));
    call_after_delay(1, record(1));
    EXPECT_TRUE(order.empty());

    ASSERT_TRUE(pump_until([&] { return order.size() == 2; }));
    pump_messages(100);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(on_message_thread);
}

} // namespace delayed_call_tests_cpp
} // namespace vlmr::test
