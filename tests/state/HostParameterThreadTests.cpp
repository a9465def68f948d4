/*
 * Stress test: a host thread automates an automatable parameter continuously, with gestures, while
 * the message thread keeps creating and destroying listeners on the binding. It checks three
 * things: no signal ever fires off the message thread, the newest value still arrives, and the
 * host thread allocates nothing while it runs.
 */
#include "HostParameterFixture.h"
#include "foundation/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vlmr::test
{
namespace host_parameter_thread_tests_cpp
{

// Lives and dies on the message thread while the host automates.
struct ShortLivedListener : Receiver
{
    ShortLivedListener(FloatValue& value, std::atomic<int>& off_thread_calls, float& last_value)
    {
        value._on_value01_changed.connect(*this, [&](float v) {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++off_thread_calls;
            last_value = v;
        });
        value._on_gesture_changed.connect(*this, [&](bool) {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++off_thread_calls;
        });
    }
};

TEST(HostParameterThreads, AutomationWhileSlotsComeAndGoNeverEmitsOffTheMessageThreadNorAllocates)
{
    HostParameterRig rig;
    auto gain = rig.bind("wave_1_gain"); // automatable: notifies from any thread
    auto& parameter = rig.processor.parameter("wave_1_gain");

    std::atomic<int> off_thread_calls { 0 };
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    float last_value = -1.0f;
    // 0.625 is never one of the loop's values, which are multiples of 0.01, so seeing it proves
    // the final set was delivered.
    constexpr float final_value = 0.625f;

    std::atomic<size_t> counted_allocations { 0 };
    std::thread host([&] {
        // Counts only allocations made on this host thread, from here to the read below.
        const ScopedAllocationCounter allocations;
        // Makes at least 20000 changes and keeps going until the message thread sets stop. A
        // gesture opens every 1000 changes and closes 999 changes later.
        for (int i = 0; ! stop || i < 20000; ++i)
        {
            if (i % 1000 == 0)
                parameter.beginChangeGesture();
            parameter.setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
            if (i % 1000 == 999)
                parameter.endChangeGesture();
            ++changes;
        }
        parameter.setValueNotifyingHost(final_value);
        counted_allocations = allocations.get_count();
    });

    // Enough rounds to span many hub ticks while the host keeps automating.
    std::vector<std::unique_ptr<ShortLivedListener>> listeners;
    for (int round = 0; round < 100; ++round)
    {
        listeners.push_back(std::make_unique<ShortLivedListener>(*gain, off_thread_calls, last_value));
        // At most three listeners live at once, and the oldest is destroyed each round, so
        // connections come and go during automation.
        if (listeners.size() > 3)
            listeners.erase(listeners.begin());
        pump_messages(2);
    }
    stop = true;
    host.join();

    EXPECT_TRUE(pump_until([&] { return last_value == final_value; }));
    EXPECT_EQ(off_thread_calls, 0);
    EXPECT_EQ(counted_allocations, 0u) << "over " << changes << " changes";
}

} // namespace host_parameter_thread_tests_cpp
} // namespace vlmr::test
